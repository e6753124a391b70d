#include "shop/shopcats.hpp"

#include "game/by_name.hpp"

namespace zw {

rt::Kind* shopcat_kind(const rt::Engine& e, int player) {
    return player == 2 ? kind_for<roadkillcatshop>(e) : kind_for<voltpugshop>(e);
}

RT_KIND(voltpugshop, rt::Instance);
RT_KIND(roadkillcatshop, rt::Instance);

}  // namespace zw
