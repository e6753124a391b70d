#pragma once
// The merchant cat of the shop scene. A purchase hands it the bought item to spit back at the
// buyer's cat. Stand-in until the shop scene is built: it keeps what a purchase hands it and does
// nothing with it yet.
#include <string>

#include "runtime/core/engine.hpp"

namespace zw {

class merchantcatshop : public rt::Instance {
public:
    std::string topuke = "nothing";  // the item of a purchase still to be answered
    double puketo = 0;               // the player who made it, 1 or 2; 0 when none

    void on_draw() override {}
    void fields(rt::FieldSink& f) const override {
        f.add("topuke", topuke);
        f.add("puketo", puketo);
    }
};

}  // namespace zw
