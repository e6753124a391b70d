#pragma once
// The four bitmap fonts every screen uses, built at start-up from glyph strips and a character map
// listing the characters in strip order. All four are proportional.
#include <string_view>

namespace rt {
class Engine;
}

namespace zw {

struct FontDef {
    const char* name;       // the global that holds the font, and the glyph strip's sprite
    std::string_view map;   // the characters in strip order
    int spacing;            // pixels between characters
};

inline constexpr FontDef kFontDefs[] = {
    // The character between "/" and "(" is a backslash, a glyph of its own.
    {"font1", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!?:;'/\\()[]{}<=>^+-_#$&", 2},
    {"font2", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-", 2},
    {"shopfont", "ABCDEFGHIJKLMNOPQRSTUVWXYZ$0123456789.!?,-%:=+/@*", 1},
    // Lower case only for the "x" of counts such as "x12".
    {"amofont", "0123456789.ABCDEFGHIJKLMNOPQRSTUVWXYZx~/", 0},
};
static_assert(kFontDefs[0].map.size() == 61 && kFontDefs[1].map.size() == 37 &&
              kFontDefs[2].map.size() == 49 && kFontDefs[3].map.size() == 40);

// Builds the four fonts into their globals (font1, font2, shopfont, amofont).
void build_fonts(rt::Engine& engine);

}  // namespace zw
