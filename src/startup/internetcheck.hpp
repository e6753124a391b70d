#pragma once
// The first room's controller: probes the network, gives every global its default around the load
// of the save file, builds the fonts and shows a status screen until it is time to move on.
#include <cstdint>
#include <string>

#include "game/drawing.hpp"
#include "runtime/core/engine.hpp"

namespace zw {

inline constexpr const char* kCheckingText = "CHECKING NETWORK CONNECTION...";
inline constexpr const char* kSuccessText = "CONNECTION SUCCESSFUL!";
inline constexpr const char* kNoInternetText = "YOU HAVE NO INTERNET.#OFFLINE MODE!";
inline constexpr const char* kTimeoutText = "INTERNET TIME-OUT!#OFFLINE MODE!#VOLTPUG'S IMPATIENT FOR YOU!";

// What the first room gives the game besides the probe: every global's default around the load of
// the save file, the fonts and the master gain. A run that starts in another room gets it too.
void give_start_up_state(rt::Engine& engine);

class internetcheck : public rt::Instance {
public:
    static constexpr int kTimeoutAlarm = 0;
    static constexpr int kLeaveAlarm = 1;
    static constexpr int kTimeoutFrames = 300;
    static constexpr int kLeaveFrames = 60;

    int probe = 0;       // the probe's request id
    std::string text;    // the status text; "#" breaks the line
    // This frame's tremble of the status text, drawn anew every frame.
    Tremble shake;  // this frame's colour, scale and tilt of the text

    void on_create() override;
    void on_http(const rt::HttpAnswer& answer) override;
    void on_alarm(int n) override;
    RT_DRAWS_NOTHING
    void on_draw_gui() override;
    void on_room_end() override;
    void on_destroy() override;
    void fields(rt::FieldSink& f) const override;

private:
    int surface = -1;  // the view's size, re-created when lost
};

}  // namespace zw
