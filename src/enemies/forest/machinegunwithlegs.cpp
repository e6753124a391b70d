#include "enemies/forest/machinegunwithlegs.hpp"

namespace zw {

RT_KIND(machinegunwithlegs, enemyparent);

}  // namespace zw
