#include "run/staygenerated.hpp"

#include "game/by_name.hpp"

namespace zw {

// Its picture is only a shape: a 16-px square that the placing generator may scale.
void staygenerated::on_create() { sprite_index = sprite_id(eng(), "staygenerated"); }

RT_KIND(staygenerated, rt::Instance);

}  // namespace zw
