#include "run/changeparent.hpp"

namespace zw {

RT_KIND(changeparent, rt::Instance);

}  // namespace zw
