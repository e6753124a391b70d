#include "enemies/sewers/ufoboss.hpp"

namespace zw {

RT_KIND(ufoboss, rt::Instance);

}  // namespace zw
