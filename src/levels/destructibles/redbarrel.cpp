#include "levels/destructibles/redbarrel.hpp"

namespace zw {

RT_KIND(redbarrel, enemyparent);

}  // namespace zw
