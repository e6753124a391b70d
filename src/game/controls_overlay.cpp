/*
 * Builds and draws a labelled pad picture from a button layout. scheme_layout picks the layout,
 * overlay_labels matches each action's bound code against a fixed table of places, and
 * draw_controls_overlay puts down the sprite frames and then writes the labels over them. Labels
 * are rebuilt on each draw, so a changed binding shows at once.
 */
#include "game/controls_overlay.hpp"

#include "game/by_name.hpp"
#include "game/drawing.hpp"
#include "game/glowtext.hpp"
#include "runtime/input/input_event.hpp"

namespace zw {

namespace {

struct Place {
    int code;
    double x, y;
    rt::HAlign align;
};
constexpr rt::HAlign kL = rt::HAlign::left, kR = rt::HAlign::right;
// The order here is the order of the labels that overlay_labels returns, since it copies entry by
// entry.
constexpr Place kPlaces[14] = {
    {rt::pad::stick_left, 86, 8, kR}, {rt::pad::stick_right, 88, 8, kL}, {rt::pad::trigger_left, 73, 18, kR},
    {rt::pad::trigger_right, 101, 18, kL},   {rt::pad::shoulder_left, 53, 30, kR},   {rt::pad::shoulder_right, 121, 30, kL},
    {rt::pad::dpad_right, 9, 61, kL},   {rt::pad::dpad_up, 9, 71, kL},      {rt::pad::dpad_left, 9, 81, kL},
    {rt::pad::dpad_down, 9, 91, kL},    {rt::pad::face2, 165, 61, kR},      {rt::pad::face4, 165, 71, kR},
    {rt::pad::face3, 165, 81, kR},      {rt::pad::face1, 165, 91, kR},
};

// The binding is a pointer to a Layout member, so one loop can read every action's button from
// whichever layout is passed in.
struct Action {
    double Layout::*binding;
    const char* label;
};
// The order in which the actions claim their buttons: a later one wins.
constexpr Action kActions[] = {
    {&Layout::run, "RUN"},           {&Layout::jump, "JUMP"},         {&Layout::shoot, "SHOOT"},
    {&Layout::wpnslcr, "WPNSLCR"},   {&Layout::wpnslcl, "WPNSLCL"},   {&Layout::amoslcu, "AMOSLCU"},
    {&Layout::amoslcd, "AMOSLCD"},   {&Layout::lockon, "LOCK ON"},    {&Layout::switchtarget, "SWCHTGT"},
};

struct Fixed {
    double x, y;
    const char* text;
};
constexpr Fixed kFixed[] = {{27, 41, "MOVE"}, {114, 51, "AIM"}, {72, 69, "PAUSE"}};

}  // namespace

const Layout& scheme_layout(const GameGlobals& g, double scheme) {
    if (scheme == 1) return g.a;
    if (scheme == 2) return g.b;
    return g.d;
}

std::array<OverlayLabel, 14> overlay_labels(const Layout& l) {
    std::array<OverlayLabel, 14> out;
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = {kPlaces[i].code, kPlaces[i].x, kPlaces[i].y, kPlaces[i].align, "NOTHING"};
    // Actions form the outer loop so that a later one overwrites: with RUN and JUMP both on face1,
    // the button reads JUMP.
    for (const Action& a : kActions)
        for (OverlayLabel& o : out)
            if (l.*a.binding == o.code) o.text = a.label;
    return out;
}

void draw_controls_overlay(const rt::Engine& e, rt::Renderer& r, double x, double y, const Layout& l,
                           double backing_alpha, double picture_alpha) {
    DrawStateKeeper keep(r);
    TextStateKeeper text(r);
    if (const int sheet = sprite_id(e, "zwompcontrolsov"); sheet >= 0) {
        r.draw_sprite_ext(sheet, 2, x, y, 1, 1, 0, rt::kWhite, backing_alpha);
        r.draw_sprite_ext(sheet, 0, x, y, 1, 1, 0, rt::kWhite, picture_alpha);
        r.draw_sprite_ext(sheet, 1, x, y, 1, 1, 0, rt::kWhite, picture_alpha);
    }
    const rt::Font* f = font(glob().shopfont);
    // Without the font the picture still shows, unlabelled, and the two keepers restore the state
    // on this return too.
    if (!f) return;
    r.set_font(f);
    r.set_colour(rt::kWhite);
    r.set_alpha(picture_alpha);
    r.set_valign(rt::VAlign::bottom);
    for (const OverlayLabel& o : overlay_labels(l)) {
        r.set_halign(o.align);
        r.draw_text(x + o.x, y + o.y, o.text);
    }
    // The last button's label is right-aligned, so the alignment must be set back for the fixed
    // labels.
    r.set_halign(rt::HAlign::left);
    for (const Fixed& t : kFixed) r.draw_text(x + t.x, y + t.y, t.text);
}

}  // namespace zw
