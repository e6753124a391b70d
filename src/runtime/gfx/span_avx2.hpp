#pragma once
// Hand-written AVX2 versions of the rasteriser's hottest span kernels. Each gives exactly the
// pixels of its portable twin in raster.cpp (the same integer formulas, worked in 16-bit lanes
// where every intermediate value provably fits), so the choice between them never shows.
// Callers must check available() first; on other processors these functions must not be called.
#include <cstdint>

#include "runtime/gfx/image.hpp"

namespace rt::avx2 {

bool available();

// Premultiplied "over": d = s + d x (255 - alpha(s)) / 255, rounded.
void over(Pixel* d, const Pixel* s, int n);
// The source first multiplied per channel by k / 256 (k 0..256), then "over".
void scale4_over(Pixel* d, const Pixel* s, int n, std::uint32_t ka, std::uint32_t kr,
                 std::uint32_t kg, std::uint32_t kb);
// One premultiplied colour over the whole span: over() of a source that needs no reading.
void colour_over(Pixel* d, int n, Pixel p);
// Channel-wise saturating sum.
void add(Pixel* d, const Pixel* s, int n);
// Every channel times its k / 256 (k 0..256), in place.
void scale4(Pixel* b, int n, std::uint32_t ka, std::uint32_t kr, std::uint32_t kg, std::uint32_t kb);
// Factors stepping along the span in 16.16, clamped to 0..256 and each colour at or below the
// opacity's; in place.
void gouraud(Pixel* b, int n, std::int32_t ma, std::int32_t mr, std::int32_t mg, std::int32_t mb,
             std::int32_t da, std::int32_t dr, std::int32_t dg, std::int32_t db);
// The source shaded as gouraud() does, then "over".
void gouraud_over(Pixel* d, const Pixel* s, int n, std::int32_t ma, std::int32_t mr, std::int32_t mg,
                  std::int32_t mb, std::int32_t da, std::int32_t dr, std::int32_t dg, std::int32_t db);
// gouraud_over() of opaque white texels (an untextured polygon) at one opacity along the span
// (da = 0), where no factor needs holding to its bounds: then the shading is whole-number steps
// alone. False (and nothing done) where the span is not such: the caller takes gouraud_over().
bool gouraud_over_white(Pixel* d, int n, std::int32_t ma, std::int32_t mr, std::int32_t mg, std::int32_t mb,
                        std::int32_t da, std::int32_t dr, std::int32_t dg, std::int32_t db);
// Nearest texels along a line lying wholly inside the picture.
void fetch_inside(const Pixel* px, int w, std::int32_t u, std::int32_t v, std::int32_t du,
                  std::int32_t dv, int n, Pixel* out);

// Nearest texels along one row of `w` texels, the span's texels all inside it.
void fetch_row(const Pixel* row, int w, std::int32_t u, std::int32_t du, int n, Pixel* out);

// Heat haze: nearest texels at spots moved by the two sine tables, indexed by the row's and the
// column's 16.16 phases (which wrap with the 32-bit word); coordinates held to the picture.
// `alpha` is or-ed into every texel stored (0xFF000000 lays them opaque straight into a target).
void fetch_haze(const Pixel* px, int w, int h, std::int32_t u, std::int32_t v, std::int32_t du, std::int32_t dv,
                int n, Pixel* out, const std::int32_t* tab_u, const std::int32_t* tab_v, std::uint32_t pv,
                std::uint32_t dpv, std::uint32_t pu, std::uint32_t dpu, std::uint32_t alpha = 0);
// The same on an unturned row, whose row phase and so its column shift `off_u` stay put, with the
// row shifts of the span's columns already looked up (`off_v`, n entries).
void fetch_haze_unturned(const Pixel* px, int w, int h, std::int32_t u, std::int32_t v, std::int32_t du, int n,
                         Pixel* out, std::int32_t off_u, const std::int32_t* off_v, std::uint32_t alpha = 0);
// Radial blur: the mean of six texels on the way towards the centre, brightened. Worked in 32-bit
// lanes, so only for spans whose ends and the centre lie within radial_fits().
bool radial_fits(std::int32_t u, std::int32_t v, std::int32_t du, std::int32_t dv, int n, std::int32_t cu,
                 std::int32_t cv);
void fetch_radial(const Pixel* px, int w, int h, std::int32_t u, std::int32_t v, std::int32_t du,
                  std::int32_t dv, int n, Pixel* out, std::int32_t cu, std::int32_t cv, std::int32_t strength,
                  std::int32_t brightness);

// Blur: for each of the n pixels, every channel's weighted sum over the taps (tap k reads
// rows[k][i], weights in 1/4096), shifted down by 12 and packed as the portable kernel packs it.
// Worked in 16-bit products summed in pairs, so only for weights that fit 16 bits: blur_fits().
bool blur_fits(const int* weights, int taps);
void blur(const Pixel* const* rows, const int* weights, int taps, int n, Pixel* out);

// A whole small polygon in one pass: for every run (a stretch of one target row and the texel
// position of its first pixel) the nearest texels, held to the picture's edge, optionally tinted
// by k / 256 per channel, optionally given the flat colour at their own opacity, then blended.
// Gives the pixels of the staged kernels above; positions along a run must not pass 32 bits.
struct SpanRun {
    Pixel* d;
    int n;
    std::int32_t u, v;
};
enum class RunBlend { over, add, opaque };
struct RunStages {
    const Pixel* px = nullptr;  // none: opaque white texels
    int w = 0, h = 0;
    std::int32_t du = 0, dv = 0;
    RunBlend blend = RunBlend::over;
    bool tint = false;
    std::uint32_t ka = 256, kr = 256, kg = 256, kb = 256;
    bool flash = false;
    std::uint32_t flash_colour = 0;
    // One past the target's last pixel (none: unknown); runs must lie before it.
    const Pixel* end = nullptr;
};
void fill_runs(const SpanRun* runs, int count, const RunStages& s);

// The flat colour (0xRRGGBB) at each pixel's own opacity, in place.
void flash(Pixel* b, int n, std::uint32_t colour);

// Grey of weights 77, 150, 29 (of 256) for red, green, blue; opacity kept; in place.
void greyscale(Pixel* b, int n);

}  // namespace rt::avx2
