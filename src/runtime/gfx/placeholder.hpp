#pragma once
// Placeholder pictures: what a sprite looks like while no art is installed. Every row of the asset
// table names its role, and the role decides how its frames are painted, so that like things look
// alike across the table and a player can tell ground, cats, enemies, shots and menus apart.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/gfx/image.hpp"

namespace rt {

enum class PaintRole {
    plain,     // a filled shape with letters: anything without a role yet
    terrain,   // ground tiles: each frame a piece (face, rim, fringe, corner)
    trim,      // thin parts drawn beside terrain or over the screen: planks, posts, frames, sliders
    actor,     // the players' characters and friendly figures: own colour, face, outline
    enemy,     // everything that hurts the players on purpose: hostile hue, eyes, initials
    shot,      // projectiles: a bright core with a dark rim
    pickup,    // things to collect: shape with a shine, coins turn
    hazard,    // spikes, fire, saws, lava, mines: warning stripes and teeth
    effect,    // explosions, particles, flashes: soft shapes that grow and fade over the frames
    labels,    // menu label sheets: each frame a word, highlighted frames inverted and framed
    icons,     // sheets of pictures named per frame: a distinct shape and the name's initials
    worn,      // things worn on a character (hats, bands): small, above the head, frame 0 empty
    panel,     // HUD and menu panels: a plate with a border and letters
    prop,      // neutral stage objects: crates, doors, the exit box
    backdrop,  // pictures behind the play layer: calm, low contrast, with a title where named
    font,      // a font's glyph strip
    hidden,    // sprites that are never meant to be seen (controllers, masks): transparent
};

std::optional<PaintRole> parse_role(std::string_view name);
std::string_view role_name(PaintRole role);

// How a placeholder looks: a role, a colour, a shape and words.
struct SpriteLook {
    PaintRole role = PaintRole::plain;
    Colour colour = rgb(200, 200, 200);
    // A second colour: grass on terrain, the glow of effects; by default a lighter `colour`.
    std::optional<Colour> accent;
    // rect, ellipse, triangle, diamond, ring, bar, cross, none; or glyphs: a font's strip, frame k
    // showing the k-th character of `letters` (the font's character map)
    std::string shape = "rect";
    std::string letters;
    // Per frame: the words of a label, the name of an icon or the title of a backdrop. Frames past
    // the list, or with an empty entry, show the row's letters and the frame number.
    std::vector<std::string> labels;
    // Label sheets: the highlighted frames; empty means every odd frame (pairs of plain and lit).
    std::vector<int> lit;
    // Terrain and trim: the piece each frame shows, as "kind" or "kind:where" (see placeholder.cpp).
    std::vector<std::string> pieces;
    // Frames tell themselves apart by a marker along the bottom edge; pictures laid over a whole
    // screen (paper, washes) go without, or the marker would show as a blot on every screen.
    bool marker = true;
};

// Whether frame `frame` of a label sheet is a highlighted one.
bool label_lit(const SpriteLook& look, int frame);

// Paints `frames` pictures of width x height by the look's role.
std::vector<Image> make_placeholder(const SpriteLook& look, int width, int height, int frames);
// Frame `frame` of those `frames`, painted on its own: the same picture as in the whole set.
Image make_placeholder_frame(const SpriteLook& look, int width, int height, int frame, int frames);

}  // namespace rt
