#pragma once
// The notice that falls through the shop after an item's first purchase ever, naming the mode the
// item can now be used in. It falls 3 pixels a frame and goes once it is far below the view.
#include <string>

#include "runtime/core/engine.hpp"

namespace zw {

class ibioparticle : public rt::Instance {
public:
    static constexpr double kFall = 3;

    std::string in = "ZWOMP-PAIGN";  // the mode the notice names

    void on_create() override;
    void on_draw() override;
    void fields(rt::FieldSink& f) const override { f.add("in", in); }

    std::string text() const { return "YOU CAN NOW USE THIS ITEM IN " + in + "!"; }
};

}  // namespace zw
