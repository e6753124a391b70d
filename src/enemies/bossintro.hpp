#pragma once
// A boss fight's title banner: the room's title typed out one letter at a time, held, then gone.
// While one exists the boss music waits. Rooms without a title remove it at once.
#include <string>
#include <string_view>

#include "runtime/core/engine.hpp"

namespace zw {

class bossintro : public rt::Instance {
public:
    enum Alarm : int { kType = 0, kHold = 1 };
    static constexpr double kFirstLetter = 15, kEachLetter = 7, kHoldFrames = 90;

    // The room's title; empty for a room that has none.
    static std::string_view title_for(std::string_view room);

    std::string istring;  // the title
    double ipos = 0;      // letters shown

    void on_create() override;
    void on_alarm(int n) override;
    RT_DRAWS_NOTHING
    void on_draw_gui() override;
    void fields(rt::FieldSink& f) const override;
};

}  // namespace zw
