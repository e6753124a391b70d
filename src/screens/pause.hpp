#pragma once
// The pause screen. So far only the kind that the pause key and the lost-pad check create, with the
// player tag that says whose pause it is; the menu, the sleep of the room and the resume belong with
// the pause screen itself.
#include <string>

#include "runtime/core/engine.hpp"

namespace zw {

class pause : public rt::Instance {
public:
    std::string pl;  // "vp" (player 1), "rk" (player 2) or "both"
    void on_draw() override {}
    void fields(rt::FieldSink& f) const override { f.add("pl", pl); }
};

}  // namespace zw
