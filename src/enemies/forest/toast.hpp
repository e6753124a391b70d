#pragma once
// The toast a toaster launches (and the box's cells make): it walks, jumps at a cat within 48 px,
// drifts in the air and cries tears, sideways from its eyes on ground and straight down in the air.
#include "enemies/forest/forestwalker.hpp"

namespace zw {

struct EnemyPass;

class toast : public forestwalker {
public:
    static constexpr int kFirstEye = 0, kSecondEye = 1;

    // Its layer in the camera's world draw pass.
    static void world_draw(const WorldPass& p);
    // Its block in the behaviour pass.
    static void block(EnemyPass& pass, rt::Instance& self);


    void on_create() override;
    void on_alarm(int n) override;

private:
    void cry(double x, double y, int next);
};

// The toast's drift in the air: every block of the room is asked, standing at its own x and the
// toast's height, whether it would overlap the toast, and again moved by `vardir`. False (no drift)
// only when some block would overlap where it stands and none once moved.
bool toast_drifts(const rt::Instance& self, double vardir);

}  // namespace zw
