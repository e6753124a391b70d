#include "levels/pickups/coin.hpp"

#include "game/by_name.hpp"
#include "game/globals.hpp"

namespace zw {

void coin::on_create() {
    rt::Engine& e = eng();
    sprite_index = sprite_id(e, "coin");
    if (e.fps_real <= 10 || e.count(kind()) > kCoinLimit) {
        destroy();
        return;
    }
    gravity_direction = glob().gravdir;
}

RT_KIND(coin, rt::Instance);

}  // namespace zw
