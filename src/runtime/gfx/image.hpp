#pragma once
// Pictures in memory. Every picture of the renderer, sprite frames and surfaces alike, is an Image of
// 32-bit pixels 0xAARRGGBB with PREMULTIPLIED alpha: red, green and blue are already multiplied by
// the pixel's opacity. Premultiplied pixels make "over", additive and surface-into-surface blending
// one multiply-add each and keep a surface drawn onto another looking as it did when painted.
#include <cstdint>
#include <string>
#include <vector>

namespace rt {

using Pixel = std::uint32_t;

// Colours in the drawing API are 0xRRGGBB (no alpha; opacity is always passed on its own).
using Colour = std::uint32_t;
constexpr Colour rgb(int r, int g, int b) {
    return (static_cast<Colour>(r & 255) << 16) | (static_cast<Colour>(g & 255) << 8) |
           static_cast<Colour>(b & 255);
}
constexpr int colour_red(Colour c) { return static_cast<int>((c >> 16) & 255); }
constexpr int colour_green(Colour c) { return static_cast<int>((c >> 8) & 255); }
constexpr int colour_blue(Colour c) { return static_cast<int>(c & 255); }
constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kBlack = 0x000000;

constexpr Pixel pixel_alpha(Pixel p) { return p >> 24; }
// A premultiplied pixel from a straight colour and an opacity 0..255.
Pixel premultiply(Colour c, int alpha);
// The straight colour of a premultiplied pixel (black for a fully transparent one).
Colour unpremultiply(Pixel p);

struct Image {
    int width = 0, height = 0;
    std::vector<Pixel> pixels;  // row-major, width * height

    Image() = default;
    Image(int w, int h, Pixel fill = 0);
    bool empty() const { return width <= 0 || height <= 0; }
    Pixel at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    Pixel& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    Pixel* row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
    const Pixel* row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width; }
    void fill(Pixel p);
    // A copy of the w x h area at (x, y); parts outside the picture come out transparent.
    Image crop(int x, int y, int w, int h) const;
    // Nearest-neighbour resize, used to fit user art to the size its sprite row declares.
    Image resized(int w, int h) const;
};

// FNV-1a over the size and pixels: golden tests compare tiny pictures by this number.
std::uint64_t image_hash(const Image& img);

// PNG input and output. Reading never throws: a missing or broken file gives false and leaves
// `out` untouched.
bool read_png(const std::string& path, Image& out);
bool decode_png(const unsigned char* data, std::size_t size, Image& out);
// Writes the picture as straight-alpha RGBA; with `opaque` every pixel is written at full opacity
// (a screenshot of the screen, whose uncovered pixels are black).
bool write_png(const Image& img, const std::string& path, bool opaque = true);

}  // namespace rt
