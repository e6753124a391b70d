#pragma once
// The exit box at a level's far end (or where a zone boss died). A cat that drops into it is done;
// when the last player is done, or the partner has no lives or no body, the box closes, and 60
// frames after its closing animation the game moves on to the next room (`title` from the tutorial).
// The done test runs in the begin step, before the cats move in the frame.
#include <vector>

#include "run/changeparent.hpp"
#include "runtime/core/engine.hpp"

namespace zw {

class goal : public changeparent {
public:
    enum Alarm : int { kLeave = 0, kClearSpot = 1, kSafety = 2 };
    static constexpr double kLeaveFrames = 60;
    static constexpr double kFirstClearFrames = 120, kClearFrames = 900, kSafetyFrames = 30;
    static constexpr int kClosedFrame = 11;

    double ay = 0;  // bobbing offset of the pointer arrow, 0 down to -4

    static std::vector<const char*> collision_kinds() { return {"block"}; }

    void on_create() override;
    void on_begin_step() override;
    void on_step() override;
    void on_end_step() override;
    void on_alarm(int n) override;
    void on_collision(rt::Instance& other) override;
    void on_animation_end() override;
    void on_outside_room() override;
    void on_draw() override;
    void fields(rt::FieldSink& f) const override;

    bool closing() const;  // showing the closing sprite
    void back_to_start();

private:
    void clear_spot(double px, double py);
    void done_test();
    bool enters(int player);  // that player's cat drops in now
    void close();
};

}  // namespace zw
