#include "startup/fonts.hpp"

#include "runtime/core/engine.hpp"
#include "startup/globals.hpp"

namespace zw {

void build_fonts(rt::Engine& /*engine*/) {
    // Without a renderer there are no glyphs to build from: the globals keep -1 (no font), which
    // every text drawing treats as its fallback font.
    GameGlobals& g = glob();
    g.font1 = g.font2 = g.shopfont = g.amofont = -1;
}

}  // namespace zw
