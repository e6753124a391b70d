#include "levels/vortex.hpp"

#include "levels/stage.hpp"

namespace zw {

void vortex::on_create() { sprite_index = sprite_id(eng(), "vortex"); }

RT_KIND(vortex, rt::Instance);

}  // namespace zw
