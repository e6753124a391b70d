#pragma once
// The forest's toaster: it walks toward the nearer cat, cries tears from its two eyes in turn while
// it holds its toast, and launches the toast at a cat that comes within 80 px; empty, it stays
// empty.
#include "enemies/forest/forestwalker.hpp"

namespace zw {

struct EnemyPass;

class toaster : public forestwalker {
public:
    static constexpr int kFirstEye = 0, kSecondEye = 1;

    // Its layer in the camera's world draw pass.
    static void world_draw(const WorldPass& p);
    // Its block in the behaviour pass.
    static void block(EnemyPass& pass, rt::Instance& self);

    bool loaded = true;  // holds its toast (look `toasterwtoast`)

    void on_create() override;
    void on_alarm(int n) override;
    void fields(rt::FieldSink& f) const override {
        forestwalker::fields(f);
        f.add("loaded", loaded);
    }
};

// The walker's tear timers: both stopped means the chain ended (an eye found nothing to do, or the
// instance was parked); the first eye then starts it again.
void restart_tears(rt::Instance& self, int first, int second);

}  // namespace zw
