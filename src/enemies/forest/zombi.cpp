#include "enemies/forest/zombi.hpp"

namespace zw {

RT_KIND(zombi, enemyparent);

}  // namespace zw
