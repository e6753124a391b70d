#include "players/catarm.hpp"

#include "game/by_name.hpp"
#include "players/catbody.hpp"

namespace zw {

void catarm::on_create() { sprite_index = sprite_id(eng(), player == 0 ? "voltpugarm" : "roadkillcatarm"); }

void catarm::on_end_step() {
    rt::Instance* body = first_named(eng(), body_kind_of(player));
    if (!body) return;
    x = body->x;
    y = body->y;
}

RT_KIND(voltpugarm, rt::Instance);
RT_KIND(roadkillcatarm, rt::Instance);

}  // namespace zw
