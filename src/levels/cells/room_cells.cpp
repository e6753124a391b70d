/*
 * Sizes the room cells by stretching the block sprite: a width of 368 gives an x scale of 23.
 */
#include "levels/cells/room_cells.hpp"

#include "game/by_name.hpp"
#include "runtime/collision/space.hpp"

namespace zw {

void roomcell::shape(double w, double h) {
    sprite_index = sprite_id(eng(), "block");
    image_xscale = w / 16;
    image_yscale = h / 16;
}

// Cells in hell2 are twice as tall, with a y scale of 22 instead of 11.
void hellroom::on_create() { shape(360, eng().room_name() == "hell2" ? 352 : 176); }

RT_KIND(sewerroom, rt::Instance);
RT_KIND(hellroom, rt::Instance);
RT_KIND(cityroom, rt::Instance);
RT_KIND(boxroom, rt::Instance);

}  // namespace zw
