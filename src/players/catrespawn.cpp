// Stand-ins for the respawn capsules, which the run controller's co-op revive creates above the
// partner and its watchdogs look for. Until the capsules' own work stands (recovery platforms,
// clearing blocks on the way), a capsule falls at 8 px a frame and lets its player's new body out
// on the first terrain it meets; one that falls out of the room brings no body.
#include "game/by_name.hpp"
#include "levels/terrain/block.hpp"
#include "levels/terrain/jumpthrupf.hpp"
#include "players/catbody.hpp"
#include "runtime/collision/space.hpp"

namespace zw {

class catrespawn : public rt::Instance {
public:
    explicit catrespawn(int player_index) : player(player_index) {}
    const int player;
    static constexpr double kFallSpeed = 8;
    static constexpr double kRecovery = 60;

    void on_create() override {
        sprite_index = sprite_id(eng(), "boxfallin");
        set_vspeed(kFallSpeed);
    }
    void on_step() override {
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
};

class voltpugrespawn : public catrespawn {
public:
    voltpugrespawn() : catrespawn(0) {}
};
class roadkillrespawn : public catrespawn {
public:
    roadkillrespawn() : catrespawn(1) {}
};
RT_KIND(voltpugrespawn, rt::Instance);
RT_KIND(roadkillrespawn, rt::Instance);

}  // namespace zw
