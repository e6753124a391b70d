#include "levels/vortex.hpp"

#include "game/by_name.hpp"

namespace zw {

void vortex::on_create() { sprite_index = sprite_id(eng(), "vortex"); }

RT_KIND(vortex, rt::Instance);

}  // namespace zw
