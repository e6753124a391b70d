/*
 * Jitters a sprite around its spawn point. Each step takes a fresh offset from xstart and ystart,
 * so the offsets never add up to a drift.
 */
#include "frontend/titlefly.hpp"

#include "game/by_name.hpp"
#include "game/globals.hpp"

namespace zw {

void titlefly::on_create() {
    if (glob().beatgame != 1) {
        destroy();
        return;
    }
    sprite_index = sprite_id(eng(), "titlefly");
}

void titlefly::on_step() {
    rt::Random& rnd = eng().random;
    x = xstart + rnd.random_range(-kJitter, kJitter);
    y = ystart + rnd.random_range(-kJitter, kJitter);
    image_xscale = image_yscale = 1;
}

RT_KIND(titlefly, rt::Instance);

}  // namespace zw
