#pragma once
// How game code reaches the renderer and the game's fonts. An engine may have no renderer (tests
// that only count frames): every drawing handler asks here first and draws nothing then.
#include <cstdint>
#include <string>

#include "runtime/core/random.hpp"
#include "runtime/gfx/font.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/gfx/sprite_bank.hpp"

namespace rt {
class Engine;
}

namespace zw {

struct GameGlobals;

// The renderer the engine draws through, or nullptr.
rt::Renderer* renderer(const rt::Engine& engine);
// The sprite pictures, or nullptr when the engine has none.
const rt::SpriteBank* sprite_bank(const rt::Engine& engine);

// The game's bitmap fonts by id. Building a font under a name it already had keeps its id, so a
// restart that builds the fonts again reuses their ids.
int store_font(const std::string& name, rt::Font font);
// The font of an id held in a font global; nullptr for -1 or an unknown id.
const rt::Font* font(double id);
// Deletes a font built where it is used; its id then names no font until the name is built again.
void drop_font(double id);

// Every screen that shows the world lays its 360 x 176 layout (or the doubled 720 x 352 one over
// the same area) into one calibrated part of the display. `screenxs` and `screenys` add to the
// base scale 0.9. `screenx` and `screeny` count units of the 360 x 176 layout at the display's full
// size (display width / 360, display height / 176 pixels each), whichever layout is laid: so one
// step of the calibration menu moves the picture the same share of any window, and its limits of
// 180 and 88 carry the picture's centre to the display's edge.
rt::GuiLayer calibrated_layout(int display_w, int display_h, double layout_w, double layout_h, const GameGlobals& g);
// Makes `layer` the GUI layer and draws on it from now on, ending the drawing on the one before.
void switch_gui_layer(rt::Renderer& r, const rt::GuiLayer& layer);
// The paper texture `paptex` over the whole layout: its picture is 360 x 176, so `scale` is 1 on
// the 360 x 176 layout and 2 on the 720 x 352 one. Frame 1 once the campaign has been won.
void draw_paper(rt::Renderer& r, const rt::SpriteBank* bank, double frame, double scale, double alpha);
// The frame of the paper texture: 1 once the campaign has been won (`beatsp` or `beatmp`).
double paper_frame(const GameGlobals& g);

// The colour filter shader of a colour mode (`acmode`): 1 pass-through, 2 red and blue swapped, 3
// green and blue swapped, 4 greyscale, 5 inverted; null for any other value (drawn unfiltered).
const char* colour_filter(double acmode);

// The game's current time in milliseconds, from the frame count: the shaders' time inputs advance
// with the game, so a headless run paints the same picture every time.
double game_millis(const rt::Engine& engine);

// A surface the size of the view for a screen's own picture of it: -1 without a renderer. The
// owner tests it before use, makes it again when lost and frees it at destroy and room end.
int make_view_surface(rt::Engine& e);
void free_surface(rt::Engine& e, int& surface);  // and sets it to -1
// A new surface of w x h cleared to transparent; -1 without a renderer or when none can be made.
int make_cleared_surface(rt::Renderer* r, double w, double h);
// A view surface, cleared to transparent, into which the room's view renders from now on: the
// room-layer drawing of every instance lands in it, for the screen's GUI drawing to lay into the
// calibrated screen. -1 without a renderer.
int make_view_target(rt::Engine& e);
// Frees it, and the view renders to the screen again if it rendered into this surface.
void release_view_target(rt::Engine& e, int& surface);

// The GUI layer of a screen outside play: cleared to black, the colour filter of `acmode`, the
// view's picture stretched into the calibrated port between 32-unit black bands at top and bottom,
// a black cover over it at `cover` opacity (none at 0), the paper over everything, and the
// renderer's state as the caller had it.
void compose_view_screen(rt::Engine& e, rt::Renderer& r, int view_surface, double cover);

// The shaking look of the start-up screens' texts, drawn afresh every frame: a random colour, a
// scale from `scale_from` up to `scale_from + scale_range` on each axis, a tilt of +-`tilt` degrees.
struct Tremble {
    std::uint32_t colour = 0xFFFFFF;
    double xscale = 1, yscale = 1, angle = 0;
};
Tremble random_tremble(rt::Random& rnd, double scale_from, double scale_range, double tilt);
// A colour of three random channels, 0 to 255 each, drawn red first.
std::uint32_t random_rgb(rt::Random& rnd);

// The text state (font and alignment), taken when made and put back when gone; with
// DrawStateKeeper (game/glowtext.hpp) a drawing can change all it needs and leave none of it behind.
class TextStateKeeper {
public:
    explicit TextStateKeeper(rt::Renderer& r) : r_(r), font_(r.font()), halign_(r.halign()), valign_(r.valign()) {}
    ~TextStateKeeper() {
        r_.set_font(font_);
        r_.set_halign(halign_);
        r_.set_valign(valign_);
    }
    TextStateKeeper(const TextStateKeeper&) = delete;
    TextStateKeeper& operator=(const TextStateKeeper&) = delete;

private:
    rt::Renderer& r_;
    const rt::Font* font_;
    rt::HAlign halign_;
    rt::VAlign valign_;
};

// Four (or more) tilings of the whole target, 32 units apart down it: even rows drift left and
// down by 5 units a step of `c`, odd rows right and up.
void scrolling_rows(rt::Renderer& r, int sprite, double even_frame, double odd_frame, double c, int rows,
                    rt::Colour colour, double alpha);

// The motion smear of a fast object: its sprite stretched over the quadrilateral from the
// previous point (px, py) to the current one (cx, cy), w x h wide on the side its heading points
// to; a heading on an axis draws both sides.
void draw_motion_smear(rt::Renderer& r, int sprite, double frame, double px, double py, double cx, double cy,
                       double w, double h, double direction, double alpha);

// For as long as it lives: the screen cleared to black and the calibrated 360 x 176 layout in use,
// the text state (font, alignment, colour) the caller's own; then the caller's layer and text state
// come back.
class CalibratedScreen {
public:
    CalibratedScreen(rt::Renderer& r, const GameGlobals& g);
    ~CalibratedScreen();
    CalibratedScreen(const CalibratedScreen&) = delete;
    CalibratedScreen& operator=(const CalibratedScreen&) = delete;

private:
    rt::Renderer& r_;
    rt::GuiLayer caller_;
    const rt::Font* font_;
    rt::HAlign halign_;
    rt::VAlign valign_;
    rt::Colour colour_;
};

}  // namespace zw
