/*
 * Queues input events by frame and turns those due into pad and keyboard state. Posting touches
 * only the queue; begin_frame clears the last frame's presses and releases, passes each due event
 * through apply and logs it, and the queries read the result until the next begin_frame. Dead
 * zones bypass the queue: setting one takes effect at once and is not recorded.
 */
#include "runtime/input/input.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/input/input_script.hpp"

namespace rt {

// The clamp keeps every slot below slots_ a valid index into pads_, which holds kMaxPadSlots: 6
// becomes 4, -1 becomes 0.
Input::Input(int pad_slots) : slots_(std::clamp(pad_slots, 0, kMaxPadSlots)) {}

void Input::post(const InputEvent& e) {
    // upper_bound lands after events of the same frame, which keeps posting order: with frames 3,
    // 5, 5, 8 queued, a new 5 goes in before the 8.
    auto at = std::upper_bound(pending_.begin(), pending_.end(), e.frame,
                               [](long f, const InputEvent& q) { return f < q.frame; });
    pending_.insert(at, e);
}

void Input::post(const std::vector<InputEvent>& events) {
    for (const auto& e : events) post(e);
}

void Input::post_live(InputEvent e) {
    // frame_ starts at -1, so an event posted before the first begin_frame is stamped 0.
    e.frame = frame_ + 1;
    post(e);
}

void Input::begin_frame(long frame) {
    frame_ = frame;
    applied_.clear();
    for (auto& p : pads_) {
        p.pressed.fill(false);
        p.released.fill(false);
    }
    key_pressed_.fill(false);
    key_released_.fill(false);

    auto due = std::upper_bound(pending_.begin(), pending_.end(), frame,
                                [](long f, const InputEvent& q) { return f < q.frame; });
    // Nothing called in this loop may post: an insertion into pending_ could invalidate the
    // iterators.
    for (auto it = pending_.begin(); it != due; ++it) {
        InputEvent e = *it;
        e.frame = frame;  // a late event is recorded where it took effect, so replays match
        apply(e);
        // Logged and recorded even when apply ignored it, for instance for a slot out of range.
        applied_.push_back(e);
        if (recorder_) recorder_->write(e);
    }
    pending_.erase(pending_.begin(), due);
}

void Input::apply(const InputEvent& e) {
    if (e.kind == InputKind::key) {
        auto k = static_cast<std::size_t>(e.key);
        if (k >= key_held_.size()) return;
        // Only a change of state counts, so a repeated down gives no second press. Down then up
        // within one frame sets both flags and leaves the key not held.
        if (e.down && !key_held_[k]) key_pressed_[k] = true;
        if (!e.down && key_held_[k]) key_released_[k] = true;
        key_held_[k] = e.down;
        return;
    }
    if (e.slot < 0 || e.slot >= slots_) return;
    Pad& p = pads_[static_cast<std::size_t>(e.slot)];
    switch (e.kind) {
    case InputKind::pad_connect:
        // A connect for a pad already connected changes nothing, so its held buttons survive.
        if (!p.connected) {
            double dz = p.deadzone;
            p = Pad{};
            p.deadzone = dz;
            p.connected = true;
        }
        break;
    case InputKind::pad_disconnect: {
        // Buttons held at the unplug must not read as held or released later: the pad is gone.
        double dz = p.deadzone;
        p = Pad{};
        p.deadzone = dz;
        break;
    }
    case InputKind::pad_button: {
        // Events for an unconnected pad are dropped, not kept, so the connect must come earlier in
        // the queue.
        if (!p.connected || !pad::is_button(e.code)) return;
        auto b = static_cast<std::size_t>(e.code - pad::first_button);
        if (e.down && !p.held[b]) p.pressed[b] = true;
        if (!e.down && p.held[b]) p.released[b] = true;
        p.held[b] = e.down;
        break;
    }
    case InputKind::pad_axis: {
        if (!p.connected || !pad::is_axis(e.code)) return;
        // Infinities read as 0 too, not as full travel; clamp alone would let NaN through.
        double v = std::isfinite(e.value) ? std::clamp(e.value, -1.0, 1.0) : 0.0;
        p.axes[static_cast<std::size_t>(e.code - pad::first_axis)] = v;
        break;
    }
    case InputKind::key: break;
    }
}

// The pad queries go through here, so an unplugged pad reads like a slot out of range.
const Input::Pad* Input::pad_at(int slot) const {
    if (slot < 0 || slot >= slots_) return nullptr;
    const Pad& p = pads_[static_cast<std::size_t>(slot)];
    return p.connected ? &p : nullptr;
}

bool Input::connected(int slot) const { return pad_at(slot) != nullptr; }

int Input::connected_count() const {
    int n = 0;
    for (int s = 0; s < slots_; ++s) n += connected(s) ? 1 : 0;
    return n;
}

bool Input::pressed(int slot, int code) const {
    const Pad* p = pad_at(slot);
    return p && pad::is_button(code) && p->pressed[static_cast<std::size_t>(code - pad::first_button)];
}

bool Input::held(int slot, int code) const {
    const Pad* p = pad_at(slot);
    return p && pad::is_button(code) && p->held[static_cast<std::size_t>(code - pad::first_button)];
}

bool Input::released(int slot, int code) const {
    const Pad* p = pad_at(slot);
    return p && pad::is_button(code) &&
           p->released[static_cast<std::size_t>(code - pad::first_button)];
}

double Input::axis_raw(int slot, int code) const {
    const Pad* p = pad_at(slot);
    if (!p || !pad::is_axis(code)) return 0;
    return p->axes[static_cast<std::size_t>(code - pad::first_axis)];
}

double Input::axis(int slot, int code) const {
    const Pad* p = pad_at(slot);
    if (!p) return 0;
    double v = axis_raw(slot, code);
    // Values past the dead zone are not rescaled: with 0.2, an input of 0.2 gives 0 and 0.21 gives
    // 0.21.
    return std::fabs(v) <= p->deadzone ? 0.0 : v;
}

void Input::set_deadzone(int slot, double deadzone) {
    // Checks the range without pad_at, so a dead zone can be set before a pad is connected.
    if (slot < 0 || slot >= slots_) return;
    pads_[static_cast<std::size_t>(slot)].deadzone =
        std::isfinite(deadzone) ? std::clamp(deadzone, 0.0, 1.0) : 0.0;
}

double Input::deadzone(int slot) const {
    if (slot < 0 || slot >= slots_) return 0;
    return pads_[static_cast<std::size_t>(slot)].deadzone;
}

bool Input::key_pressed(Key key) const {
    auto k = static_cast<std::size_t>(key);
    // The bound also turns away Key::count_, whose index is one past the end.
    return k < key_pressed_.size() && key_pressed_[k];
}
bool Input::key_held(Key key) const {
    auto k = static_cast<std::size_t>(key);
    return k < key_held_.size() && key_held_[k];
}
bool Input::key_released(Key key) const {
    auto k = static_cast<std::size_t>(key);
    return k < key_released_.size() && key_released_[k];
}
bool Input::any_key_pressed() const {
    return std::any_of(key_pressed_.begin(), key_pressed_.end(), [](bool b) { return b; });
}
bool Input::any_key_held() const {
    return std::any_of(key_held_.begin(), key_held_.end(), [](bool b) { return b; });
}

}  // namespace rt
