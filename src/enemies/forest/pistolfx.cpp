/*
 * Starts the sprite running from frame 0, so that on_animation_end can later destroy the instance.
 */
#include "enemies/forest/pistolfx.hpp"

#include "game/by_name.hpp"

namespace zw {

void pistolfx::on_create() {
    sprite_index = sprite_id(eng(), "pistolfx");
    image_index = 0;
    image_speed = 1;
}

RT_KIND(pistolfx, rt::Instance);

}  // namespace zw
