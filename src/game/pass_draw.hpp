#pragma once
// What a kind is handed when a pass of another kind paints it: the run controller's draw pass
// calls, in its fixed order, a static `run_draw` that each kind it paints defines in its own file.
// Also the few drawing steps those kinds' shares have in common.
#include "runtime/core/engine.hpp"
#include "runtime/gfx/renderer.hpp"

namespace zw {

struct PassDraw {
    rt::Engine& e;
    // Null where nothing is drawn: the pass still makes its random draws and its changes to the
    // world, so that a run without a screen keeps step with one.
    rt::Renderer* r;
    double F;                // measured frames a second
    double clock;            // the run controller's clock: the frame every coin shows
    double game_clock;       // the game's running clock, which does not restart with rooms
    double vx, vy, vw, vh;   // the view
    int sprite(const char* name) const;  // the sprite's number, -1 for none
};

// The instance's own sprite, frame, place, scale, turn and blend, at `alpha`.
void draw_as_is(rt::Renderer& r, const rt::Instance& i, double alpha);
// A filled rectangle in `c` at `alpha`; the renderer's colour and opacity stay the caller's.
void fill_rect(rt::Renderer& r, double x1, double y1, double x2, double y2, rt::Colour c, double alpha);
// One to n copies: 1 + a whole count of random(n).
int one_to(rt::Random& r, int n);
// The glow of a fire, after the fire itself: its own opacity set to a random 0.7 to 0.9, one to four
// copies of its previous frame at its previous place enlarged by 0.2 to 0.5 at opacity 0.3 to 0.55,
// then the fire again. The draws are made without a renderer too (`r` null), so runs keep step.
void fire_glow(rt::Renderer* r, rt::Random& rnd, rt::Instance& fire);

}  // namespace zw
