#pragma once
// The vomit shot of the item "antiantiemetic": a glob thrown from the cat's mouth with every bullet
// set up. It falls, shrinks and spins, stuns the first enemy it hits for 10 frames and is gone; it
// goes beyond its range, with the view, and on terrain once 5 frames old. A glob that circles its
// owner with its bullet neither shrinks nor is stopped by terrain. The world draw pass draws it.
#include "players/parentamo.hpp"

namespace zw {

class pukeamo : public parentamo {
public:
    enum Alarm : int { kWallGuard = 0 };
    static constexpr double kStun = 10;
    static constexpr int kGuardFrames = 5;

    double walls = 0;  // 1 once terrain may remove it

    void on_create() override;
    void on_alarm(int n) override;
    void on_step() override;
    void on_end_step() override;
    void on_outside_view() override { destroy(); }
    RT_DRAWS_NOTHING
    void fields(rt::FieldSink& f) const override;
};

// What the two kinds of vomit share: the size and sound they start with, and their step's fall,
// shrink and spin. The fall is the room's gravity toward `gravdir`, a third of it in sewage; each
// axis shrinks by its own random(0.02) unless `shrinks` is false. False when the glob has shrunk
// away (it is then gone).
void start_vomit(parentamo& v);
bool vomit_fall(parentamo& v, bool shrinks);

}  // namespace zw
