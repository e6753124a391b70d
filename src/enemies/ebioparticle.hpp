#pragma once
// The "ENEMY BIO UNLOCKED!" text that rises from the first kill of a kind with a bio and falls out
// of view; it has no other end.
#include "runtime/core/engine.hpp"

namespace zw {

class ebioparticle : public rt::Instance {
public:
    double counter = 0;  // the tilt's clock, as the damage number's

    void on_create() override;
    void on_step() override { counter += 1; }
    void on_outside_view() override { destroy(); }
    void on_draw() override;
    void fields(rt::FieldSink& f) const override { f.add("counter", counter); }
};

}  // namespace zw
