#pragma once
// The controls overlay: a picture of a player's pad with each of its fourteen buttons labelled by
// the action the player's scheme binds to it, and the fixed labels for moving, aiming and pausing.
// The pause screen and the run set-up screen both show it, each at its own place and opacity.
#include <array>
#include <string>

#include "game/globals.hpp"
#include "runtime/core/engine.hpp"
#include "runtime/gfx/renderer.hpp"

namespace zw {

// The layout a control scheme plays with: 0 the fixed default, 1 layout A, 2 layout B. Any other
// scheme plays with the default.
const Layout& scheme_layout(const GameGlobals& g, double scheme);

// One button's label on the overlay: the button, the label's place from the overlay's origin (a
// right-aligned label ends there) and what it says.
struct OverlayLabel {
    int code;
    double x, y;
    rt::HAlign align;
    std::string text;
};

// The fourteen labels of a layout, in the order of the pad's buttons from the stick clicks to the
// face buttons. A button starts as "NOTHING"; the nine actions are taken in a fixed order and a
// later one wins a button it shares with an earlier one; an unbound action, or one bound to a code
// that is not among the fourteen (the pause button, a stick), shows nowhere.
std::array<OverlayLabel, 14> overlay_labels(const Layout& l);

// The overlay with its origin at (x, y): the backing (sheet frame 2) at `backing_alpha`, the pad
// picture (frames 0 and 1) and every label in `shopfont`, white, anchored at their bottom edge, at
// `picture_alpha`. A caller that wants a black silhouette switches the flat-colour override on
// around it. Leaves the drawing state as it found it.
void draw_controls_overlay(const rt::Engine& e, rt::Renderer& r, double x, double y, const Layout& l,
                           double backing_alpha, double picture_alpha);

}  // namespace zw
