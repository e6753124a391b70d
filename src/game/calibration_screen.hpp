#pragma once
// Pieces the menu screens that show settings draw alike: a frame of a named sprite, dark ink over a
// white halo for numbers and questions, and the screen-calibration page with its four values.
#include <string>
#include <string_view>

#include "game/globals.hpp"
#include "runtime/gfx/renderer.hpp"

namespace zw {

// A volume (0 to 1) as the settings screens show it: 100 x volume and "%", whole numbers plain and
// others with two decimals ("72.50%").
std::string percent_text(double volume);
// A calibration scale as its share of the screen: 100 x (0.9 + scale) and "%" (0 shows "90%").
std::string scale_text(double scale);

// Frame `frame` of the named sprite at (x, y), unscaled; nothing when the bank lacks it.
void draw_sprite_named(rt::Renderer& r, const rt::SpriteBank* bank, std::string_view name, double frame, double x,
                       double y, double alpha = 1);
// A text in dark grey (35, 35, 35) over the white glowing-text halo, in the current font and
// alignment; "#" breaks lines. The colour is the caller's again afterwards.
void draw_ink_text(rt::Renderer& r, double x, double y, std::string_view text);
// The calibration page on the 360 x 176 picture: `picturemenu`, then `screenx` and `screeny`
// right-aligned to x 170 and the two scales as percentages (100 x (0.9 + scale)) from x 190, at
// y 80 and 96 in `shopfont`, and the back row highlighted at y 160. The text state is the caller's
// again afterwards.
void draw_calibration_screen(rt::Renderer& r, const rt::SpriteBank* bank, const GameGlobals& g);

}  // namespace zw
