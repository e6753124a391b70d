#pragma once
// The run controller's draw pass while the level is live: the room's backdrop painted into the
// background surface and laid under the world with the murder-streak wobble and blur, then, in a
// fixed order, the kinds it draws on others' behalf (coins, the fade cover, platforms, aim lines,
// smoke, blood, the forest boss's tank scene, fires, shields, lava, charge glows, gravity specks
// and sparks). Each built kind's share is its static `run_draw` in its own file (game/pass_draw.hpp
// says what it is handed); kinds still to be built are drawn here, found by their pending names,
// until they arrive.
#include <string_view>

#include "runtime/core/engine.hpp"
#include "runtime/gfx/renderer.hpp"

namespace zw {

class gamecontrol;

// Frame-rate gates of the pass (measured frames a second).
constexpr double kBackdropRepaintFps = 22;  // F > this: the backdrop is painted afresh
constexpr double kStreakBlurFps = 40;       // F >= this: the radial blur of a streak
constexpr double kHeatHazeFps = 45;         // F >= this: forest heat haze and large light shafts
constexpr double kCityLayersFps = 30;       // F > this: the city strips and skyline repaint

// Where and how the background surface is laid over the view this frame.
struct Wobble {
    double xscale = 1, yscale = 1, angle = 0, cx = 0, cy = 0;
};
// Fresh random values each call; with no streak the surface sits still on the view's centre at
// 1.08 x 1.056 of a 360 x 176 view.
Wobble backdrop_wobble(rt::Random& random, double murderstreak, const rt::View& view);


// The pass itself, run from the controller's draw event.
void draw_pass(rt::Engine& engine, gamecontrol& gc);

}  // namespace zw
