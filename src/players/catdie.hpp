#pragma once
// The cats' death kinds, `voltpugdie` and `roadkillcatdie`: the dead body itself, turned in place
// into its player's death kind. Made, it ends the murder streak, spends a life and either sends a
// respawn capsule falling toward a recovery platform or starts the end of the run; at the end of
// its animation a death behind the vortex with no partner left starts the room over (in `box` it
// ends the run). Both players' deaths are one implementation on the per-player table.
//
// Decisions taken where the design leaves a point open:
// - The two death sprites are the two stock explosion pictures of the cosmetic flash; the death
//   is drawn as that flash is.
// - In the tutorial, when no station lies at or left of the death point and none is an extra-life
//   station, the nearest station is taken, so the capsule still lands on one. Without any station
//   the respawn x is the death point's.
#include <vector>

#include "runtime/core/engine.hpp"

namespace zw {

// A tutorial station as the respawn search sees it.
struct RespawnStation {
    double x;
    double distance;  // from the death point
    bool extra_life;  // a `tutstextralife`
};
// The tutorial's respawn x: the nearest station when it lies at or left of the death point;
// otherwise, from the second nearest on, the first that does or is an extra-life station; failing
// that, the nearest. `stations` is in instance order (it breaks ties of distance) and not empty.
double tutorial_respawn_x(std::vector<RespawnStation> stations, double death_x);

// Where a player's respawn capsule is aimed when that player's cat dies at (x, y): the capsule is
// made 176 px above this point and its platform 8 px left of it.
struct RespawnPoint {
    double x, y;
};
RespawnPoint respawn_point(const rt::Engine& engine, int player, double x, double y);

class catdie : public rt::Instance {
public:
    static constexpr double kCapsuleAbove = 176;
    static constexpr double kRunEndFrames = 90;  // the run controller's game-over timer

    explicit catdie(int player_index) : player(player_index) {}
    const int player;

    void on_create() override;
    void on_animation_end() override;
    void on_draw() override;

    // Whether this death lies behind the vortex: above its front where the vortex comes down from
    // above (`hell1`, `hell2`, `box`), in its catch zone elsewhere.
    bool behind(const rt::Instance& vortex) const;
};
class voltpugdie : public catdie {
public:
    voltpugdie() : catdie(0) {}
};
class roadkillcatdie : public catdie {
public:
    roadkillcatdie() : catdie(1) {}
};

}  // namespace zw
