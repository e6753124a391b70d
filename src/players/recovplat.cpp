/*
 * Shifts a platform made at the room's top or bottom edge inward once, at creation, so a y of 0
 * becomes 64.
 */
#include "players/recovplat.hpp"

#include "game/by_name.hpp"
#include "game/room_traits.hpp"

namespace zw {

void recovplat::on_create() {
    rt::Engine& e = eng();
    sprite_index = sprite_id(e, "recovplat");
    image_index = 0;
    image_speed = 1;
    if (y >= e.room_height) y -= kLiftAtBottom;
    if (y <= 0) y += kDropAtTop;
}

void recovplat::on_outside_view() {
    if (!room_traits(eng().room_name()).final_boss) destroy();
}

RT_KIND(recovplat, jumpthrupf);

}  // namespace zw
