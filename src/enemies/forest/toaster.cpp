#include "enemies/forest/toaster.hpp"

namespace zw {

RT_KIND(toaster, enemyparent);

}  // namespace zw
