#pragma once
// The merchant cat of the shop scene. A purchase hands it the bought item, which it spits back at
// the buyer's cat the next frame; it spits coins' worth of nothing itself, but takes its spitting
// look while a cat's coins come in, and rests only once nothing is in flight.
#include <string>

#include "runtime/core/engine.hpp"

namespace zw {

class merchantcatshop : public rt::Instance {
public:
    std::string topuke = "nothing";  // the item of a purchase still to be answered
    double puketo = 0;               // the player who made it, 1 or 2; 0 when none

    void on_create() override;
    void on_step() override;
    void fields(rt::FieldSink& f) const override {
        f.add("topuke", topuke);
        f.add("puketo", puketo);
    }
};

}  // namespace zw
