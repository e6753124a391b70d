/*
 * Gives the invisible marker a sprite, which its creator then scales.
 */
#include "levels/forest/generateobs.hpp"

#include "game/by_name.hpp"

namespace zw {

void generateobs::on_create() {
    sprite_index = sprite_id(eng(), "generateobs");
    visible = false;
}

RT_KIND(generateobs, rt::Instance);

}  // namespace zw
