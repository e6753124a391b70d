#include "enemies/bossintro.hpp"

namespace zw {

RT_KIND(bossintro, rt::Instance);

}  // namespace zw
