#include "screens/pause.hpp"

namespace zw {

RT_KIND(pause, rt::Instance);

}  // namespace zw
