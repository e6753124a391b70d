/*
 * Registers head and neck as separate kinds, both under enemyparent.
 */
#include "enemies/hell/neckmanhead.hpp"

namespace zw {

RT_KIND(neckmanhead, enemyparent);
RT_KIND(neckmanneck, enemyparent);

}  // namespace zw
