#pragma once
// The third start-up room's controller. On the first run of a save it asks player 1 to fit the
// picture to the television and whether scores may be posted online, saving each answer at once;
// then, at every start, it shows the seizure warning and moves on to the title room.
#include <string>

#include "game/drawing.hpp"
#include "runtime/core/engine.hpp"

namespace zw {

inline constexpr const char* kSeizureWarning = "WARNING!#THIS GAME MAY GIVE#YOU A SEIZURE!";

class warningcon : public rt::Instance {
public:
    static constexpr int kStartAlarm = 0;
    static constexpr int kHoldAlarm = 1;
    static constexpr int kHoldFrames = 180;  // from the warning's first visible frame to its fade-out
    static constexpr double kFadeStep = 0.01;
    // mode
    static constexpr double kWaiting = 5, kShowing = 1, kFading = -1;
    // the calibration's bounds
    static constexpr double kShiftX = 180, kShiftY = 88, kScaleOffset = 0.3;

    double alpha = 0;         // the warning's opacity
    double mode = kWaiting;
    std::string menu = "none";  // "none", "picture" or "postscores"
    double option = 1;          // in the question: 1 post scores, 2 do not
    double saved = 0;           // the saved picture's countdown: 3 after a save, less 0.1 a frame
    // A stick push counts once; it counts again only after the stick was back at rest.
    double uplatch = 1, downlatch = 1;
    // This frame's tremble of the warning text.
    Tremble shake;  // this frame's colour, scale and tilt of the text

    void on_create() override;
    void on_alarm(int n) override;
    void on_key_any() override;
    void on_step() override;
    void on_end_step() override;
    void on_draw() override;
    void on_draw_gui() override;
    void on_room_end() override;
    void on_destroy() override;
    void fields(rt::FieldSink& f) const override;

private:
    void assign_pad();
    void calibrate();
    void question();
    void tick(const char* sound, bool again = false);
    int surface = -1;  // the view's size, re-created when lost
    bool hold_armed = false;
};

}  // namespace zw
