#pragma once
// The one bullet kind of all six weapons. The muzzle lays it out with its pattern fields (range,
// launch speed, direction offset, damage factor, firing arm); one frame later the bullet sets
// itself up: it takes the arm's aim as it is then, applies its owner's items (muscle drink, charge,
// chill pill, vomit) and either turns into the projectile of the loaded ammo kind or flies on as a
// plain bullet, which slows, falls, and ends on its first hit, beyond its range, on terrain or
// out of the view.
//
// Decisions taken where the behaviour is left open:
// - Before its set-up the bullet keeps still: its flight rules (slowing, gravity, range, size,
//   terrain) begin with the set-up frame, so the spawn point the muzzle chose is where it starts.
#include "players/parentamo.hpp"

namespace zw {

struct WorldPass;

class playerbullet : public parentamo {
public:
    enum Alarm : int { kSetUp = 0, kDestroyable = 1 };

    double spd = 0, dur = 0;         // launch speed, direction offset from the arm's aim
    const rt::Kind* pl = nullptr;    // the firing player's arm kind
    double hh = 0, destroyable = 0;  // hh 1: fired backwards by the helping hand
    bool set_up = false;             // the set-up has run

    void on_create() override;
    void on_alarm(int n) override;
    void on_step() override;
    // Final: it begins with the sweep and ends at once on a miss, which lets a volley's sweeps
    // share the enemies' boxes; a child's own end step could break that.
    void on_end_step() final;
    void on_outside_view() override { destroy(); }
    RT_DRAWS_NOTHING  // the world draw pass draws the bullets
    void fields(rt::FieldSink& f) const override;

    // Its row of the world draw pass: a streak while fast, then the bullet.
    static void world_draw(const WorldPass& p);

private:
    void setup();
    int player() const;  // the firing player, 0 or 1; -1 for an arm kind of neither
    bool convert(rt::Instance* glow);
};

}  // namespace zw
