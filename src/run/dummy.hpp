#pragma once
// The placeholder a parked instance turns into: it keeps the instance (its fields and alarms)
// inside until the run controller brings it back, and does nothing on its own but come to rest.
#include "runtime/core/engine.hpp"

namespace zw {

class dummy : public rt::Placeholder {
public:
    static constexpr int kSettleAlarm = 7;  // a parked block's: it stops one frame later
    static constexpr int kStopAlarm = 1;

    // Whether the instance inside was visible: the stand-in itself is hidden, so that the draw
    // passes skip the thousands a long level parks, and the instance gets its own value back
    // (bring it back through zw::bring_back, not the engine's unpark alone).
    bool shown = true;

    void on_alarm(int n) override;
    // What it holds ends unseen with it: it lets go of what it holds outside itself.
    void on_destroy() override { release_body(); }
    void on_room_end() override { release_body(); }
    // A stand-in is never seen: what it stands for is far outside the view.
    RT_DRAWS_NOTHING

private:
    void release_body();
};

}  // namespace zw
