#include "players/catdie.hpp"

#include "game/by_name.hpp"

namespace zw {

void catdie::on_create() {
    sprite_index = sprite_id(eng(), kind()->name);
    mask_index = -1;
    image_index = 0;
    image_speed = 1;
    gravity = 0;
    set_speed(0);
}

RT_KIND(voltpugdie, rt::Instance);
RT_KIND(roadkillcatdie, rt::Instance);

}  // namespace zw
