#pragma once
// One piece of outside input, stamped with the frame at whose start it takes effect. Live sources,
// scripts and recordings all speak this one form, so a recording replays exactly.
#include <optional>
#include <string>
#include <string_view>

namespace rt {

inline constexpr int kMaxPadSlots = 4;

// Pad control codes as the game stores them in its bindings and save file.
namespace pad {
inline constexpr int face1 = 32769;  // bottom face button: confirm
inline constexpr int face2 = 32770;  // right face button: back
inline constexpr int face3 = 32771;  // left face button
inline constexpr int face4 = 32772;  // top face button
inline constexpr int shoulder_left = 32773;
inline constexpr int shoulder_right = 32774;
inline constexpr int trigger_left = 32775;  // a trigger counts as down past half travel
inline constexpr int trigger_right = 32776;
inline constexpr int select = 32777;
inline constexpr int start = 32778;
inline constexpr int stick_left = 32779;  // stick clicks
inline constexpr int stick_right = 32780;
inline constexpr int dpad_up = 32781;
inline constexpr int dpad_down = 32782;
inline constexpr int dpad_left = 32783;
inline constexpr int dpad_right = 32784;
inline constexpr int axis_left_h = 32785;  // up and left are negative
inline constexpr int axis_left_v = 32786;
inline constexpr int axis_right_h = 32787;
inline constexpr int axis_right_v = 32788;

inline constexpr int first_button = face1;
inline constexpr int last_button = dpad_right;
inline constexpr int button_count = last_button - first_button + 1;
inline constexpr int first_axis = axis_left_h;
inline constexpr int last_axis = axis_right_v;
inline constexpr int axis_count = last_axis - first_axis + 1;

constexpr bool is_button(int code) { return code >= first_button && code <= last_button; }
constexpr bool is_axis(int code) { return code >= first_axis && code <= last_axis; }
}  // namespace pad

// Keyboard keys the runtime tells apart. Keys outside this list still count for "any key" as
// `other`.
enum class Key {
    a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z,
    num0, num1, num2, num3, num4, num5, num6, num7, num8, num9,
    space, enter, backspace, escape, tab, up, down, left, right, shift, ctrl, alt,
    other,
    count_
};
inline constexpr int kKeyCount = static_cast<int>(Key::count_);

// Upper-case names as they appear in input scripts ("W", "SPACE", "ENTER", "0").
std::string_view key_name(Key key);
std::optional<Key> key_from_name(std::string_view name);

enum class InputKind { pad_connect, pad_disconnect, pad_button, pad_axis, key };

struct InputEvent {
    long frame = 0;
    InputKind kind = InputKind::key;
    int slot = 0;         // pad events
    int code = 0;         // pad_button and pad_axis
    bool down = false;    // pad_button and key
    double value = 0;     // pad_axis, in [-1, 1]
    Key key = Key::other; // key

    bool operator==(const InputEvent&) const = default;
};

// The script line for an event, without a line break: "12 pad0 32769 down".
std::string format_input_event(const InputEvent& e);

}  // namespace rt
