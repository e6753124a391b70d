#include "enemies/forest/slime.hpp"

namespace zw {

RT_KIND(slime, enemyparent);

}  // namespace zw
