#pragma once
// Gamepads and keyboard as the game sees them: state that changes only at frame boundaries.
// Every outside source (the platform layer, a script, a test) queues events; begin_frame applies
// those due, so a frame's input depends on nothing but the queue, and a recording replays exactly.
#include <array>
#include <vector>

#include "runtime/input/input_event.hpp"

namespace rt {

class InputRecorder;

class Input {
public:
    // The game counts two pad slots on a desktop and three on the console.
    explicit Input(int pad_slots = 2);

    int pad_slots() const { return slots_; }

    // Queues an event for the frame it is stamped with; one stamped with a frame already begun
    // takes effect at the next begin_frame. Events of one frame apply in the order posted.
    void post(const InputEvent& e);
    void post(const std::vector<InputEvent>& events);
    // Queues an event from a live device for the next frame to begin, whatever its stamp.
    void post_live(InputEvent e);

    // Applies every queued event due by `frame` and starts that frame's pressed/released reading.
    void begin_frame(long frame);
    long frame() const { return frame_; }
    // The events the last begin_frame applied, in order, stamped with that frame.
    const std::vector<InputEvent>& applied() const { return applied_; }
    bool has_pending() const { return !pending_.empty(); }

    // Every applied event is also written here (nullptr: none). Not owned.
    void set_recorder(InputRecorder* recorder) { recorder_ = recorder; }

    // Pads. Slots out of range and unknown codes read as an absent pad and a button never pressed.
    bool connected(int slot) const;
    int connected_count() const;
    bool pressed(int slot, int code) const;   // went down this frame (also when it came up again)
    bool held(int slot, int code) const;      // down at the end of the frame's events
    bool released(int slot, int code) const;  // came up this frame
    // In [-1, 1]; inside the pad's dead zone (|value| <= dead zone) exactly 0.
    double axis(int slot, int code) const;
    double axis_raw(int slot, int code) const;
    // A slot's dead zone stays with the slot across unplugging, as the game sets it per room.
    void set_deadzone(int slot, double deadzone);
    double deadzone(int slot) const;

    // Keyboard.
    bool key_pressed(Key key) const;
    bool key_held(Key key) const;
    bool key_released(Key key) const;
    bool any_key_pressed() const;
    bool any_key_held() const;

private:
    struct Pad {
        bool connected = false;
        double deadzone = 0;
        std::array<bool, pad::button_count> held{}, pressed{}, released{};
        std::array<double, pad::axis_count> axes{};
    };

    void apply(const InputEvent& e);
    const Pad* pad_at(int slot) const;

    int slots_;
    long frame_ = -1;
    std::vector<InputEvent> pending_;  // ordered by frame, stable within a frame
    std::vector<InputEvent> applied_;
    InputRecorder* recorder_ = nullptr;
    std::array<Pad, kMaxPadSlots> pads_{};
    std::array<bool, kKeyCount> key_held_{}, key_pressed_{}, key_released_{};
};

}  // namespace rt
