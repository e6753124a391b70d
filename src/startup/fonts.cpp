/*
 * Turns each entry of the font table into a stored font and writes its id to a global, which stays
 * -1 when the glyph frames are missing.
 */
#include "startup/fonts.hpp"

#include <string>

#include "game/drawing.hpp"
#include "game/globals.hpp"
#include "runtime/core/engine.hpp"

namespace zw {

void build_fonts(rt::Engine& engine) {
    GameGlobals& g = glob();
    // Same order as kFontDefs, because one index walks both.
    double* slots[] = {&g.font1, &g.font2, &g.shopfont, &g.amofont};
    const rt::SpriteBank* bank = sprite_bank(engine);
    for (std::size_t i = 0; i < std::size(kFontDefs); ++i) {
        const FontDef& def = kFontDefs[i];
        *slots[i] = -1;  // no glyph strip, no font: texts in it are then not drawn
        if (!bank) continue;
        const std::vector<rt::Image>* frames = bank->frames(bank->find(std::string(def.name) + "glyphs"));
        if (!frames || frames->empty()) continue;
        *slots[i] = store_font(def.name, rt::Font::from_strip(*frames, def.map, def.spacing, true));
    }
}

}  // namespace zw
