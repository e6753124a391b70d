/*
 * Asks for a key press, so holding F toggles once; without input or presenter nothing happens.
 */
#include "frontend/fullscreen_key.hpp"

#include "runtime/gfx/presenter.hpp"
#include "runtime/input/input.hpp"

namespace zw {

void serve_fullscreen_key(rt::Engine& engine) {
    if (engine.input && engine.presenter && engine.input->key_pressed(rt::Key::f))
        engine.presenter->toggle_fullscreen();
}

}  // namespace zw
