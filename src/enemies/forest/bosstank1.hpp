#pragma once
// The forest boss's tank, created when `forestboss` goes live. So far only its kind and the
// fields others read; its intro, cannons and pilot belong with the forest boss.
#include "runtime/core/engine.hpp"

namespace zw {

struct PassDraw;

class bosstank1 : public rt::Instance {
public:
    // Its share of the run controller's draw pass: every instance, painted on the pass's clock.
    static void run_draw(const PassDraw& d);
    double intro = 1;  // 1 while the intro scene runs
    void on_draw() override {}
    void fields(rt::FieldSink& f) const override { f.add("intro", intro); }
};

}  // namespace zw
