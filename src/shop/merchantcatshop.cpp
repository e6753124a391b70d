#include "shop/merchantcatshop.hpp"

namespace zw {

RT_KIND(merchantcatshop, rt::Instance);

}  // namespace zw
