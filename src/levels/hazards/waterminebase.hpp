#pragma once
// The anchor of a water mine, standing on a floor (vertical scale 1) or hanging from a ceiling (-1).
// A frame after it is made it lets out its mine on a chain of random length, and it draws the chain
// up (or down) to where the mine began: in the mine's frame while the mine is there, in frame 0 once
// it is gone.
#include "game/ref.hpp"
#include "runtime/core/engine.hpp"

namespace zw {

class waterminebase : public rt::Instance {
public:
    static constexpr int kMineAlarm = 0;
    static constexpr double kLink = 7;  // px between two links of the chain

    Ref<> mine;       // the mine it let out (none before)
    double miny = 0;  // where that mine began

    void on_create() override;
    void on_alarm(int n) override;
    void on_draw() override;
    void fields(rt::FieldSink& f) const override;
};

}  // namespace zw
