#pragma once
// A play room of the run controller, emptied, with a floor far below and the level live, in which a
// test places its enemies, hazards and cats and kills or hurts them itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../run/play_room_fixture.hpp"
#include "enemies/enemy_die.hpp"
#include "enemies/enemyparent.hpp"
#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "players/catbody.hpp"
#include "runtime/collision/space.hpp"

namespace zw_test {

class EnemyRoom {
public:
    explicit EnemyRoom(const std::string& room = "forest1", int players = 1, double live1 = 3, double live2 = 3)
        : play({play_room(room, 1440, 352)}) {
        // Pads plugged in: a cat without one would pause the room at the lost-pad check.
        play.start(room, players, live1, live2);
        play.live();
        e().fps_real = 60;
    }
    rt::Engine& e() { return play.e(); }
    zw::enemyparent* enemy(const char* kind, double x, double y) {
        return dynamic_cast<zw::enemyparent*>(zw::create_named(e(), kind, x, y));
    }
    zw::voltpug* cat(double x, double y) { return e().create<zw::voltpug>(x, y); }
    zw::roadkillcat* cat2(double x, double y) { return e().create<zw::roadkillcat>(x, y); }
    static int Count(rt::Engine& e, const char* kind) { return static_cast<int>(zw::instances_named(e, kind).size()); }
    int count(const char* kind) { return static_cast<int>(zw::instances_named(play.e(), kind).size()); }
    // Kills a zombie at (x, y), by default in the view through the one way an ordinary enemy dies.
    void kill(double x = 200, double y = 100, double coins = 10, const char* kind = "zombi") {
        zw::enemy_die(*enemy(kind, x, y), coins, 1);
    }
    void frames(int n) { play.frames(n); }

    PlayRoom play;
};

// Puts the cat's box `gap` px off one side ("above", "below", "left" or "right") of the target's
// box, centred on the target's position along that side; `right_more` adds to the gap on the
// right (for a target about to move left).
inline void put_beside(rt::Engine& e, rt::Instance& cat, const rt::Instance& target, const std::string& side,
                       double gap, double right_more = 0) {
    const rt::Box t = e.space().box(target);
    const rt::Box k = e.space().box(cat);
    const double w = k.right - k.left, h = k.bottom - k.top;
    double left = target.x - w / 2, top = target.y - h / 2;
    if (side == "above") top = t.top - gap - h;
    if (side == "below") top = t.bottom + gap;
    if (side == "left") left = t.left - gap - w;
    if (side == "right") left = t.right + gap + right_more;
    cat.x += left - k.left;
    cat.y += top - k.top;
    e.space().refresh(cat);
}

// The forest boss's tanks hurt a cat that meets them from above or from the left only.
struct HurtSide {
    const char* side;  // as put_beside takes it
    bool hurts;
};
inline constexpr HurtSide kHurtSides[] = {{"above", true}, {"left", true}, {"right", false}, {"below", false}};

}  // namespace zw_test
