#include "players/catarm.hpp"

#include "game/by_name.hpp"
#include "players/cats.hpp"

namespace zw {

void catarm::on_create() { sprite_index = sprite_id(eng(), kind()->name); }

void catarm::on_end_step() {
    rt::Instance* body = eng().first(cat_kinds(player).body());
    if (!body) return;
    x = body->x;
    y = body->y;
}

RT_KIND(voltpugarm, rt::Instance);
RT_KIND(roadkillcatarm, rt::Instance);

}  // namespace zw
