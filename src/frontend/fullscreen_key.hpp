#pragma once
// The keyboard's F, where a screen serves it (the title menus, the pause screen, the mini-game):
// pressed, it switches the window between full screen and windowed. Alt+Enter is the window's own
// and works everywhere.
#include "runtime/core/engine.hpp"

namespace zw {

void serve_fullscreen_key(rt::Engine& engine);

}  // namespace zw
