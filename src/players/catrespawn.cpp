#include "players/catrespawn.hpp"

#include "game/by_name.hpp"
#include "levels/terrain/block.hpp"
#include "levels/terrain/jumpthrupf.hpp"
#include "players/catbody.hpp"
#include "runtime/collision/space.hpp"

namespace zw {

void catrespawn::on_create() {
    sprite_index = sprite_id(eng(), "boxfallin");
    set_vspeed(kFallSpeed);
}

void catrespawn::on_step() {
    rt::Engine& e = eng();
    set_vspeed(kFallSpeed);
    if (y > e.room_height + 16) {
        destroy();
        return;
    }
    const bool landed = e.space().place_meeting(*this, x, y, rt::kind_of<block>()) ||
                        e.space().place_meeting(*this, x, y, rt::kind_of<jumpthrupf>());
    if (!landed || y < e.view.y) return;
    const double bx = x, by = y - 8;
    destroy();
    catbody* cat = player == 0 ? static_cast<catbody*>(e.create<voltpug>(bx, by))
                               : static_cast<catbody*>(e.create<roadkillcat>(bx, by));
    if (cat) cat->recov = kRecovery;
}

RT_KIND(voltpugrespawn, rt::Instance);
RT_KIND(roadkillrespawn, rt::Instance);

}  // namespace zw
