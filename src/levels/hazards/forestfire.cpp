#include "levels/hazards/forestfire.hpp"

#include "game/by_name.hpp"

namespace zw {

void forestfire::on_create() { sprite_index = sprite_id(eng(), "forestfire"); }
void lava::on_create() { sprite_index = sprite_id(eng(), "lava"); }

RT_KIND(forestfire, changeparent);
RT_KIND(lava, rt::Instance);

}  // namespace zw
