#pragma once
// Bitmap fonts built from a strip of glyph pictures and a character map listing the characters in
// strip order, as the game builds its fonts from sprites.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/gfx/image.hpp"

namespace rt {

class Font {
public:
    struct Glyph {
        Image picture;   // the glyph's used columns only (proportional) or the whole frame
        int advance = 0; // width taken by the glyph itself, before the font's spacing
    };

    // Proportional fonts trim every glyph to its non-transparent columns; monospaced ones keep the
    // frame width. `spacing` is added between neighbouring characters of a line.
    static Font from_strip(const std::vector<Image>& frames, std::string_view char_map, int spacing,
                           bool proportional = true);

    // A glyph for the byte, or nullptr when the font has none (drawn as a blank of space width).
    const Glyph* glyph(unsigned char c) const {
        int i = index_[c];
        return i < 0 ? nullptr : &glyphs_[static_cast<std::size_t>(i)];
    }
    int line_height() const { return line_height_; }
    int spacing() const { return spacing_; }
    int space_width() const { return space_width_; }
    bool empty() const { return glyphs_.empty(); }
    // Tells fonts apart for caches of drawn text: every font made gets its own number, and copies
    // of a font (the same glyphs) share it.
    std::uint64_t serial() const { return serial_; }

private:
    std::vector<Glyph> glyphs_;
    std::uint64_t serial_ = 0;
    std::array<int, 256> index_{};
    int line_height_ = 0, spacing_ = 0, space_width_ = 0;
};

// The studio's own small pixel font (5 x 7 cells), for placeholder art and the game's fonts while
// no glyph art is installed. Lower-case letters are drawn as small capitals.
// A glyph picture: `scale` screen pixels per font pixel, in `colour`, with a one-pixel dark outline
// when `outline` is set (the picture is then 2 pixels wider and taller).
Image pixel_glyph(char c, int scale, Colour colour, bool outline);
// A glyph strip for a character map, each frame the same size.
std::vector<Image> pixel_glyph_strip(std::string_view char_map, int scale, Colour colour, bool outline);
// Writes text in the pixel font straight into a picture (placeholder letters).
void pixel_text(Image& img, int x, int y, std::string_view text, int scale, Colour colour);
int pixel_text_width(std::string_view text, int scale);

}  // namespace rt
