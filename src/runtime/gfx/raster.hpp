#pragma once
// The rasteriser under the Renderer: convex polygons in target pixels, optionally textured through
// an affine map and coloured per vertex. Each span goes through fixed stages (fetch, modulate,
// colour filter, flat colour, blend) chosen once per span, never per pixel, and works in 16.16 fixed
// point between spans. Pixel centres decide coverage (left and top edges inclusive), so polygons
// that share an edge never paint a pixel twice and never leave a gap.
#include <array>
#include <cstdint>

#include "runtime/gfx/image.hpp"

namespace rt {

enum class BlendMode {
    normal,  // premultiplied "over"
    add,     // colour and opacity added, saturating
    opaque,  // alpha blending off: the colour is written and the pixel becomes fully opaque
};

enum class ShaderKind {
    none,
    passthrough,
    swap_rb,
    swap_gb,
    greyscale,
    invert,
    haze,  // heat haze, followed by one of the colour treatments below
    haze_rb,
    haze_gb,
    haze_gs,
    haze_invert,
    radial,     // radial blur towards a centre given in pixels of a reference resolution
    radblur,    // radial blur towards a centre given in texture units
    posterize,
    blur,
};

// The parameters a shader reads, already turned from named uniforms into numbers.
struct ShaderState {
    ShaderKind kind = ShaderKind::none;
    // haze: amplitude x, amplitude y (texture units), phase, waves across the picture
    std::array<float, 4> haze{0, 0, 0, 0};
    // radial kinds: centre (texture units), strength (fraction of the distance), brightness
    float centre_u = 0.5f, centre_v = 0.5f, strength = 0, brightness = 1;
    float levels = 4;        // posterize
    float sigma = 0.001f;    // blur: deviation in taps
    float blur_step = 0;     // blur: distance between taps in texture units
};

struct ClipRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 exclusive
};

struct RasterState {
    Image* target = nullptr;
    ClipRect clip;
    BlendMode blend = BlendMode::normal;
    bool flash = false;
    Colour flash_colour = 0;
    const ShaderState* shader = nullptr;
};

// A vertex in target pixels; (u, v) in source pixels; colour and alpha multiply the source.
struct RasterVertex {
    double x = 0, y = 0;
    double u = 0, v = 0;
    Colour colour = kWhite;
    double alpha = 1;
};

// Fills the convex polygon of `n` (3..64) vertices in order (either winding). With `tex` the
// picture is mapped through the affine map given by the first three vertices. With `per_vertex`
// colour and alpha vary linearly through the first three vertices' values (exact on a triangle;
// on a larger polygon the other corners get the linear continuation); otherwise vertex 0's colour
// and alpha apply to the whole polygon. With `wrap` the picture repeats (tiling).
void fill_convex(const RasterState& st, const RasterVertex* v, int n, const Image* tex,
                 bool per_vertex, bool wrap = false);

// The span kernels come in a portable build and, where the processor has AVX2, a vector build that
// gives the same pixels; the vector one is used when available. Tests switch it off to compare the
// two. Returns whether it was in use.
bool use_vector_kernels(bool on);
// Shortcuts for common cases (texels blended where they lie, a tiling's picture tinted once,
// shading and blending in one pass) give the same pixels as the staged pipeline; tests switch
// them off to compare. Returns whether they were in use.
bool use_shortcuts(bool on);
// Small polygons are drawn in one pass over all their rows, with the same pixels as row by row;
// tests switch it off to compare. Returns whether it was in use.
bool use_one_pass_polygons(bool on);

}  // namespace rt
