#pragma once
// The forest boss's tank, created when `forestboss` goes live. So far only its kind and the
// fields others read; its intro, cannons and pilot belong with the forest boss.
#include "runtime/core/engine.hpp"

namespace zw {

class bosstank1 : public rt::Instance {
public:
    double intro = 1;  // 1 while the intro scene runs
    void on_draw() override {}
    void fields(rt::FieldSink& f) const override { f.add("intro", intro); }
};

}  // namespace zw
