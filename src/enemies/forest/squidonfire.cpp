#include "enemies/forest/squidonfire.hpp"

namespace zw {

RT_KIND(squidonfire, enemyparent);

}  // namespace zw
