#pragma once
// Outside input for the frame a test game runs next: pads plugged, sticks moved, keys and buttons
// held, and taps (down in one frame, which runs, and up in the next). A fixture that owns an input
// and a game derives from it.
#include "game_fixture.hpp"
#include "runtime/input/input.hpp"

namespace zw_test {

class InputPoster {
public:
    // Both are only kept: a fixture may hand over its members before they are built.
    InputPoster(rt::Input& input, Game& game) : input_(input), game_(game) {}

    // Events for the next frame to run.
    rt::InputEvent next(rt::InputKind kind) const {
        rt::InputEvent e;
        e.frame = game_.engine->frame() + 1;
        e.kind = kind;
        return e;
    }
    void plug(int slot) {
        rt::InputEvent e = next(rt::InputKind::pad_connect);
        e.slot = slot;
        input_.post(e);
    }
    void stick(int slot, int code, double value) {
        rt::InputEvent e = next(rt::InputKind::pad_axis);
        e.slot = slot;
        e.code = code;
        e.value = value;
        input_.post(e);
    }
    void hold_key(rt::Key k, bool down) {
        rt::InputEvent e = next(rt::InputKind::key);
        e.key = k;
        e.down = down;
        input_.post(e);
    }
    void hold_button(int slot, int code, bool down) {
        rt::InputEvent e = next(rt::InputKind::pad_button);
        e.slot = slot;
        e.code = code;
        e.down = down;
        input_.post(e);
    }
    // Down in the next frame and up in the one after; runs that one frame.
    void tap(rt::Key k) {
        hold_key(k, true);
        game_.run(1);
        hold_key(k, false);
    }
    void tap_button(int slot, int code) {
        hold_button(slot, code, true);
        game_.run(1);
        hold_button(slot, code, false);
    }

private:
    rt::Input& input_;
    Game& game_;
};

}  // namespace zw_test
