#include "enemies/forest/gunsquid.hpp"

namespace zw {

RT_KIND(gunsquid, enemyparent);

}  // namespace zw
