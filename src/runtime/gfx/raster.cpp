#include "runtime/gfx/raster.hpp"

#include <array>
#include <algorithm>
#include <utility>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "runtime/gfx/kept_rows.hpp"
#include "runtime/gfx/span_avx2.hpp"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace rt {
namespace {

constexpr int kChunk = 256;

bool g_vector = avx2::available();
bool g_shortcuts = true;
bool g_one_pass = true;
// Polygons whose box is at most this many pixels each way (damage numbers, coins, explosion
// copies, turned sprites) go through one pass over all their rows: their cost is the set-up of
// each row's stages, not the pixels.
constexpr int kOnePassSide = 64;
constexpr double kTwoPi = 6.283185307179586;
// The fractions c / 255 of the colour channels, looked up: the same quotients, without three
// divisions a vertex.
constexpr std::array<double, 256> kFractions = [] {
    std::array<double, 256> f{};
    for (int c = 0; c < 256; ++c) f[static_cast<std::size_t>(c)] = c / 255.0;
    return f;
}();

// Span kernels, branch-free so that the compiler can vectorise them; built for AVX2 as well as the
// baseline, picked once at load time. Integer arithmetic only, so every build gives the same pixels.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define RT_SPAN_KERNEL __attribute__((target_clones("avx2", "default")))
#else
#define RT_SPAN_KERNEL
#endif

// The destination's share of premultiplied "over": every channel of q times ia / 255, rounded.
inline std::uint32_t kept_under(std::uint32_t q, std::uint32_t ia) {
    std::uint32_t rb = (q & 0xFF00FFu) * ia;
    std::uint32_t ag = ((q >> 8) & 0xFF00FFu) * ia;
    rb = ((rb + 0x800080u + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    ag = (ag + 0x800080u + ((ag >> 8) & 0xFF00FFu)) & 0xFF00FF00u;
    return rb + ag;
}

RT_SPAN_KERNEL void span_over(Pixel* __restrict d, const Pixel* __restrict s, int n) {
    for (int i = 0; i < n; ++i) {
        std::uint32_t p = s[i];
        d[i] = p + kept_under(d[i], 255u - (p >> 24));
    }
}

// One premultiplied colour over the whole span: "over" whose source needs no reading.
RT_SPAN_KERNEL void span_colour_over(Pixel* __restrict d, int n, Pixel p) {
    const std::uint32_t ia = 255u - (p >> 24);
    for (int i = 0; i < n; ++i) d[i] = p + kept_under(d[i], ia);
}

RT_SPAN_KERNEL void span_add(Pixel* __restrict d, const Pixel* __restrict s, int n) {
    for (int i = 0; i < n; ++i) {
        std::uint32_t p = s[i], q = d[i];
        std::uint32_t rb = (q & 0xFF00FFu) + (p & 0xFF00FFu);
        std::uint32_t ag = ((q >> 8) & 0xFF00FFu) + ((p >> 8) & 0xFF00FFu);
        std::uint32_t crb = rb & 0x1000100u, cag = ag & 0x1000100u;
        rb |= crb - (crb >> 8);
        ag |= cag - (cag >> 8);
        d[i] = (rb & 0xFF00FFu) | ((ag & 0xFF00FFu) << 8);
    }
}

RT_SPAN_KERNEL void span_opaque(Pixel* __restrict d, const Pixel* __restrict s, int n) {
    for (int i = 0; i < n; ++i) d[i] = 0xFF000000u | s[i];
}

// Every channel times k / 256 (k 0..256).
RT_SPAN_KERNEL void span_scale(Pixel* b, int n, std::uint32_t k) {
    for (int i = 0; i < n; ++i) {
        std::uint32_t p = b[i];
        std::uint32_t rb = (((p & 0xFF00FFu) * k + 0x800080u) >> 8) & 0xFF00FFu;
        std::uint32_t ag = (((p >> 8) & 0xFF00FFu) * k + 0x800080u) & 0xFF00FF00u;
        b[i] = rb | ag;
    }
}

// Channels times their own factors (0..256): opacity ka, red kr, green kg, blue kb.
RT_SPAN_KERNEL void span_scale4(Pixel* b, int n, std::uint32_t ka, std::uint32_t kr, std::uint32_t kg,
                                std::uint32_t kb) {
    for (int i = 0; i < n; ++i) {
        std::uint32_t p = b[i];
        std::uint32_t a = (((p >> 24) * ka + 128u) >> 8);
        std::uint32_t r = ((((p >> 16) & 255u) * kr + 128u) >> 8);
        std::uint32_t g = ((((p >> 8) & 255u) * kg + 128u) >> 8);
        std::uint32_t bl = (((p & 255u) * kb + 128u) >> 8);
        b[i] = (a << 24) | (r << 16) | (g << 8) | bl;
    }
}

// Per-pixel factors stepping along the span (16.16 fixed point, 0..256 after the shift), each
// colour factor held at or below the opacity's so pixels stay premultiplied.
RT_SPAN_KERNEL void span_gouraud(Pixel* b, int n, std::int32_t ma, std::int32_t mr, std::int32_t mg,
                                 std::int32_t mb, std::int32_t da, std::int32_t dr, std::int32_t dg,
                                 std::int32_t db) {
    for (int i = 0; i < n; ++i) {
        std::int32_t a = std::min(std::max((ma + da * i) >> 16, 0), 256);
        std::int32_t r = std::min(std::max((mr + dr * i) >> 16, 0), a);
        std::int32_t g = std::min(std::max((mg + dg * i) >> 16, 0), a);
        std::int32_t c = std::min(std::max((mb + db * i) >> 16, 0), a);
        std::uint32_t p = b[i];
        std::uint32_t pa = (((p >> 24) * static_cast<std::uint32_t>(a) + 128u) >> 8);
        std::uint32_t pr = ((((p >> 16) & 255u) * static_cast<std::uint32_t>(r) + 128u) >> 8);
        std::uint32_t pg = ((((p >> 8) & 255u) * static_cast<std::uint32_t>(g) + 128u) >> 8);
        std::uint32_t pb = (((p & 255u) * static_cast<std::uint32_t>(c) + 128u) >> 8);
        b[i] = (pa << 24) | (pr << 16) | (pg << 8) | pb;
    }
}

// Tinted and blended in one pass (no filter, no flat colour): the common tinted sprite.
RT_SPAN_KERNEL void span_scale4_over(Pixel* __restrict d, const Pixel* __restrict s, int n, std::uint32_t ka,
                                     std::uint32_t kr, std::uint32_t kg, std::uint32_t kb) {
    for (int i = 0; i < n; ++i) {
        std::uint32_t p = s[i];
        std::uint32_t a = (((p >> 24) * ka + 128u) >> 8);
        std::uint32_t r = ((((p >> 16) & 255u) * kr + 128u) >> 8);
        std::uint32_t g = ((((p >> 8) & 255u) * kg + 128u) >> 8);
        std::uint32_t b = (((p & 255u) * kb + 128u) >> 8);
        d[i] = ((a << 24) | (r << 16) | (g << 8) | b) + kept_under(d[i], 255u - a);
    }
}

// The flat colour: each pixel takes (fr, fg, fb) at its own opacity.
RT_SPAN_KERNEL void span_flash(Pixel* b, int n, std::uint32_t frb, std::uint32_t fg) {
    for (int i = 0; i < n; ++i) {
        std::uint32_t a = b[i] >> 24;
        std::uint32_t rb = frb * a, g = fg * a;
        rb = ((rb + 0x800080u + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
        g = ((g + 0x80u + ((g >> 8) & 0xFFu)) >> 8) & 0xFFu;
        b[i] = (a << 24) | rb | (g << 8);
    }
}

// The vector kernels where the processor has them; the portable ones otherwise.
inline void blend_over(Pixel* d, const Pixel* s, int n) {
    if (g_vector) avx2::over(d, s, n);
    else span_over(d, s, n);
}
inline void blend_colour_over(Pixel* d, int n, Pixel p) {
    if (g_vector) avx2::colour_over(d, n, p);
    else span_colour_over(d, n, p);
}
inline void blend_add(Pixel* d, const Pixel* s, int n) {
    if (g_vector) avx2::add(d, s, n);
    else span_add(d, s, n);
}
inline void blend_scale4_over(Pixel* d, const Pixel* s, int n, std::uint32_t ka, std::uint32_t kr,
                              std::uint32_t kg, std::uint32_t kb) {
    if (g_vector) avx2::scale4_over(d, s, n, ka, kr, kg, kb);
    else span_scale4_over(d, s, n, ka, kr, kg, kb);
}
inline void tint_scale(Pixel* b, int n, std::uint32_t k) {
    if (g_vector) avx2::scale4(b, n, k, k, k, k);
    else span_scale(b, n, k);
}
inline void tint_scale4(Pixel* b, int n, std::uint32_t ka, std::uint32_t kr, std::uint32_t kg, std::uint32_t kb) {
    if (g_vector) avx2::scale4(b, n, ka, kr, kg, kb);
    else span_scale4(b, n, ka, kr, kg, kb);
}
inline void tint_gouraud(Pixel* b, int n, std::int32_t ma, std::int32_t mr, std::int32_t mg, std::int32_t mb,
                         std::int32_t da, std::int32_t dr, std::int32_t dg, std::int32_t db) {
    if (g_vector) avx2::gouraud(b, n, ma, mr, mg, mb, da, dr, dg, db);
    else span_gouraud(b, n, ma, mr, mg, mb, da, dr, dg, db);
}

const Pixel* white_run();

// Shaded and blended; the portable way goes through `buf`, which may already hold the texels.
inline void shade_over(Pixel* d, const Pixel* s, Pixel* buf, int n, std::int32_t ma, std::int32_t mr,
                       std::int32_t mg, std::int32_t mb, std::int32_t da, std::int32_t dr, std::int32_t dg,
                       std::int32_t db) {
    if (g_vector) {
        if (s == white_run() && avx2::gouraud_over_white(d, n, ma, mr, mg, mb, da, dr, dg, db)) return;
        avx2::gouraud_over(d, s, n, ma, mr, mg, mb, da, dr, dg, db);
        return;
    }
    if (s != buf) std::memcpy(buf, s, static_cast<std::size_t>(n) * sizeof(Pixel));
    span_gouraud(buf, n, ma, mr, mg, mb, da, dr, dg, db);
    span_over(d, buf, n);
}

inline int ch(Pixel p, int shift) { return static_cast<int>((p >> shift) & 255u); }
inline Pixel pack(int a, int r, int g, int b) {
    return (static_cast<Pixel>(a) << 24) | (static_cast<Pixel>(r) << 16) |
           (static_cast<Pixel>(g) << 8) | static_cast<Pixel>(b);
}

// One affine function of the target position, f(x, y) = a x + b y + c.
struct Plane {
    double a = 0, b = 0, c = 0;
    double at(double x, double y) const { return a * x + b * y + c; }
};

Plane make_plane(const RasterVertex* v, double f0, double f1, double f2, double det) {
    double dx1 = v[1].x - v[0].x, dy1 = v[1].y - v[0].y;
    double dx2 = v[2].x - v[0].x, dy2 = v[2].y - v[0].y;
    Plane p;
    p.a = ((f1 - f0) * dy2 - (f2 - f0) * dy1) / det;
    p.b = (dx1 * (f2 - f0) - dx2 * (f1 - f0)) / det;
    p.c = f0 - p.a * v[0].x - p.b * v[0].y;
    return p;
}

// To 16.16 fixed point, rounded; a libm call per conversion showed in profiles.
inline std::int32_t fx(double v) {
    if (!(v == v)) v = 0;  // NaN from a degenerate caller's numbers
    v = std::clamp(v, -32767.0, 32767.0) * 65536.0 + 0.5;
    constexpr double kBias = 4294967296.0 * 64;  // keeps the sum positive so truncation floors
    return static_cast<std::int32_t>(static_cast<std::int64_t>(v + kBias) - static_cast<std::int64_t>(kBias));
}

// The same for a value known to be a number within the clamp.
inline std::int32_t fx_in_range(double v) {
    constexpr double kBias = 4294967296.0 * 64;
    return static_cast<std::int32_t>(static_cast<std::int64_t>(v * 65536.0 + 0.5 + kBias) - static_cast<std::int64_t>(kBias));
}

// ceil() without the library call; the argument is first held to a range where int is exact.
inline int ceil_clamped(double v, int lo, int hi) {
    if (!(v > lo)) return lo;
    if (v >= hi) return hi;
    int i = static_cast<int>(v);
    return i + (v > i);
}

struct Texture {
    const Pixel* px;
    int w, h;
    Pixel at(std::int32_t u, std::int32_t v) const {
        int iu = u >> 16, iv = v >> 16;
        iu = iu < 0 ? 0 : (iu >= w ? w - 1 : iu);
        iv = iv < 0 ? 0 : (iv >= h ? h - 1 : iv);
        return px[static_cast<std::size_t>(iv) * w + iu];
    }
};

// Per-draw tables and constants of the distorting shaders.
struct ShaderSetup {
    ShaderKind filter = ShaderKind::none;  // the colour treatment after fetching
    bool haze = false, radial = false, blur = false;
    std::int32_t* haze_u = nullptr;  // 1024 entries each, in a per-thread table
    std::int32_t* haze_v = nullptr;
    std::int64_t haze_kv = 0, haze_ku = 0;
    int haze_phase = 0;
    std::uint64_t haze_draw = 0;  // tells one draw's tables from another's
    std::int32_t cu = 0, cv = 0, strength = 0;  // radial: centre (16.16 px), strength (16.16)
    int brightness = 256;
    int taps = 0;
    std::int32_t tap_du[25], tap_dv[25];
    int tap_w[25];
    // The blur's taps merged where they land on one texel, for spans starting at the fraction of a
    // texel given: column and row from the span's first texel, weight. The same for every row of an
    // upright draw, so worked out once.
    struct MergedTaps {
        bool made = false;
        std::int32_t frac_u = 0, frac_v = 0;
        int count = 0;
        int col[25], row[25], w[25];
    };
    mutable MergedTaps merged;
};

void setup_shader(const ShaderState* s, const Texture* tex, ShaderSetup& out) {
    if (!s) return;
    switch (s->kind) {
        case ShaderKind::haze: out.filter = ShaderKind::passthrough; out.haze = true; break;
        case ShaderKind::haze_rb: out.filter = ShaderKind::swap_rb; out.haze = true; break;
        case ShaderKind::haze_gb: out.filter = ShaderKind::swap_gb; out.haze = true; break;
        case ShaderKind::haze_gs: out.filter = ShaderKind::greyscale; out.haze = true; break;
        case ShaderKind::haze_invert: out.filter = ShaderKind::invert; out.haze = true; break;
        case ShaderKind::radial:
        case ShaderKind::radblur: out.radial = true; break;
        case ShaderKind::blur: out.blur = true; break;
        default: out.filter = s->kind; break;
    }
    if (!tex) {
        out.haze = out.radial = out.blur = false;
        return;
    }
    if (out.haze) {
        static thread_local std::int32_t table_u[1024], table_v[1024];
        out.haze_u = table_u;
        out.haze_v = table_v;
        double amp_u = s->haze[0] * tex->w, amp_v = s->haze[1] * tex->h;
        // The sines themselves are the same for every draw; only their scaling differs.
        static const std::array<double, 1024> sines = [] {
            std::array<double, 1024> t{};
            for (int k = 0; k < 1024; ++k) t[static_cast<std::size_t>(k)] = std::sin(kTwoPi * k / 1024.0);
            return t;
        }();
        // A backdrop's copies and layers take the same amplitudes draw after draw: the tables made
        // last stand as they are.
        static thread_local double made_u = 0, made_v = 0;
        static thread_local bool made = false;
        if (!made || !(amp_u == made_u && amp_v == made_v)) {
            for (int k = 0; k < 1024; ++k) {
                double sn = sines[static_cast<std::size_t>(k)];
                out.haze_u[k] = fx(amp_u * sn);
                out.haze_v[k] = fx(amp_v * sn);
            }
            made = true;
            made_u = amp_u;
            made_v = amp_v;
        }
        double waves = s->haze[3];
        out.haze_kv = std::llround(waves * 1024.0 / tex->h * 65536.0);
        out.haze_ku = std::llround(waves * 1024.0 / tex->w * 65536.0);
        double ph = std::fmod(static_cast<double>(s->haze[2]), kTwoPi);
        if (ph < 0) ph += kTwoPi;
        out.haze_phase = static_cast<int>(ph / kTwoPi * 1024.0) & 1023;
        static thread_local std::uint64_t draws = 0;
        out.haze_draw = ++draws;
    }
    if (out.radial) {
        out.cu = fx(s->centre_u * tex->w);
        out.cv = fx(s->centre_v * tex->h);
        out.strength = static_cast<std::int32_t>(std::llround(std::clamp(s->strength, -4.0f, 4.0f) * 65536.0));
        out.brightness = static_cast<int>(std::lround(std::clamp(s->brightness, 0.0f, 16.0f) * 256.0));
    }
    if (out.blur) {
        double sigma = std::max(1e-4, static_cast<double>(s->sigma));
        double step_u = s->blur_step * tex->w, step_v = s->blur_step * tex->h;
        double wsum = 0, w[25];
        int n = 0;
        for (int j = -2; j <= 2; ++j)
            for (int i = -2; i <= 2; ++i) {
                w[n] = std::exp(-(i * i + j * j) / (2 * sigma * sigma));
                wsum += w[n];
                out.tap_du[n] = fx(i * step_u);
                out.tap_dv[n] = fx(j * step_v);
                ++n;
            }
        out.taps = 0;
        int total = 0, centre = -1;
        for (int k = 0; k < 25; ++k) {
            int wi = static_cast<int>(std::lround(w[k] / wsum * 4096.0));
            if (wi <= 0) continue;
            out.tap_du[out.taps] = out.tap_du[k];
            out.tap_dv[out.taps] = out.tap_dv[k];
            out.tap_w[out.taps] = wi;
            if (k == 12) centre = out.taps;
            total += wi;
            ++out.taps;
        }
        if (centre < 0 || out.taps <= 1) {
            out.blur = false;  // a kernel this narrow is the picture itself
        } else {
            out.tap_w[centre] += 4096 - total;  // exact unit gain
        }
    }
}

// Nearest texels along a line through the picture, coordinates held to its edges. Positions step
// as 32-bit words wrap, as the vector kernels' do: a map as steep as the fixed-point range steps
// past its ends within a span.
RT_SPAN_KERNEL void span_fetch_affine(const Pixel* __restrict px, int w, int h, std::int32_t u,
                                      std::int32_t v, std::int32_t du, std::int32_t dv, int n,
                                      Pixel* __restrict out) {
    const auto at = [](std::int32_t p, std::int32_t d, int i) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(p) +
                                         static_cast<std::uint32_t>(d) * static_cast<std::uint32_t>(i));
    };
    for (int i = 0; i < n; ++i) {
        int iu = at(u, du, i) >> 16, iv = at(v, dv, i) >> 16;
        iu = std::min(std::max(iu, 0), w - 1);
        iv = std::min(std::max(iv, 0), h - 1);
        out[i] = px[iv * w + iu];
    }
}

// Heat haze: each texel is taken from a spot moved by two sine tables, one indexed by the row's
// phase, one by the column's. Phases are 16.16 table positions that wrap with the 32-bit word.
RT_SPAN_KERNEL void span_fetch_haze(const Pixel* __restrict px, int w, int h, std::int32_t u,
                                    std::int32_t v, std::int32_t du, std::int32_t dv, int n,
                                    Pixel* __restrict out, const std::int32_t* __restrict tab_u,
                                    const std::int32_t* __restrict tab_v, std::uint32_t pv,
                                    std::uint32_t dpv, std::uint32_t pu, std::uint32_t dpu) {
    for (int i = 0; i < n; ++i) {
        std::uint32_t k = static_cast<std::uint32_t>(i);
        int kv = static_cast<int>(((pv + dpv * k) >> 16) & 1023u);
        int ku = static_cast<int>(((pu + dpu * k) >> 16) & 1023u);
        int iu = (u + du * i + tab_u[kv]) >> 16, iv = (v + dv * i + tab_v[ku]) >> 16;
        iu = std::min(std::max(iu, 0), w - 1);
        iv = std::min(std::max(iv, 0), h - 1);
        out[i] = px[iv * w + iu];
    }
}

// Radial blur: the mean of six texels on the way from the pixel towards the centre, brightened.
RT_SPAN_KERNEL void span_fetch_radial(const Pixel* __restrict px, int w, int h, std::int32_t u,
                                      std::int32_t v, std::int32_t du, std::int32_t dv, int n,
                                      Pixel* __restrict out, std::int32_t cu, std::int32_t cv,
                                      std::int32_t strength, std::int32_t brightness) {
    constexpr int kTaps = 6;
    for (int i = 0; i < n; ++i) {
        std::int32_t pu = u + du * i, pvv = v + dv * i;
        // Steps in 16.16 pixels: (centre - here) x strength / (taps - 1), the distance taken in
        // 1/256 pixels first. In 64 bits: far from the centre of a large picture at a strong blur
        // the product and the taps' positions pass 32 bits.
        const std::int64_t su = ((static_cast<std::int64_t>(cu) - pu) >> 8) * (strength >> 8) / (kTaps - 1);
        const std::int64_t sv = ((static_cast<std::int64_t>(cv) - pvv) >> 8) * (strength >> 8) / (kTaps - 1);
        std::uint32_t a = 0, r = 0, g = 0, b = 0;
        for (int k = 0; k < kTaps; ++k) {
            const auto tap = [](std::int64_t at, int size) {
                return static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(at >> 16, 0), size - 1));
            };
            const int iu = tap(pu + su * k, w);
            const int iv = tap(pvv + sv * k, h);
            std::uint32_t p = px[iv * w + iu];
            a += p >> 24; r += (p >> 16) & 255u; g += (p >> 8) & 255u; b += p & 255u;
        }
        std::uint32_t bright = static_cast<std::uint32_t>(brightness);
        a = std::min(255u, a / kTaps * bright >> 8);
        r = std::min(a, r / kTaps * bright >> 8);
        g = std::min(a, g / kTaps * bright >> 8);
        b = std::min(a, b / kTaps * bright >> 8);
        out[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
}

// One weighted tap of a blur over a row stretch: every channel of each pixel times the weight,
// added to that pixel's sums.
RT_SPAN_KERNEL void span_blur_tap(const Pixel* __restrict row, int n, int w, std::int32_t* __restrict a,
                                  std::int32_t* __restrict r, std::int32_t* __restrict g,
                                  std::int32_t* __restrict b) {
    for (int i = 0; i < n; ++i) {
        const std::uint32_t p = row[i];
        a[i] += static_cast<std::int32_t>(p >> 24) * w;
        r[i] += static_cast<std::int32_t>((p >> 16) & 255u) * w;
        g[i] += static_cast<std::int32_t>((p >> 8) & 255u) * w;
        b[i] += static_cast<std::int32_t>(p & 255u) * w;
    }
}

// The same without clamping, for spans known to lie inside the picture.
RT_SPAN_KERNEL void span_fetch_inside(const Pixel* __restrict px, int w, std::int32_t u, std::int32_t v,
                                      std::int32_t du, std::int32_t dv, int n, Pixel* __restrict out) {
    for (int i = 0; i < n; ++i) out[i] = px[((v + dv * i) >> 16) * w + ((u + du * i) >> 16)];
}

// For an unscaled, unturned span: the stretch [lo, hi) of its pixels whose taps all read columns
// inside the picture, where each tap reads a plain stretch of one row (a tap's row, held to the
// picture, is the same for the whole span). Empty when the span is scaled or turned.
std::pair<int, int> blur_inside_stretch(const Texture& t, const ShaderSetup& s, std::int32_t u, std::int32_t du,
                                        std::int32_t dv, int n) {
    if (!g_shortcuts || du != 65536 || dv != 0 || n <= 0) return {0, 0};
    int lo = 0, hi = n;
    for (int k = 0; k < s.taps; ++k) {
        const int iu = (u + s.tap_du[k]) >> 16;
        lo = std::max(lo, -iu);
        hi = std::min(hi, t.w - iu);
    }
    return {lo, std::max(lo, hi)};
}

// The blur of a row stretch whose taps all read inside the picture's columns. Taps that land on the
// same texel (a blur step under a pixel puts several on one) are one tap of their summed weight:
// the sums are the same whole numbers. A tap's row is held to the picture.
void blur_row(const Texture& t, const ShaderSetup& s, std::int32_t u, std::int32_t v, int n, Pixel* out) {
    ShaderSetup::MergedTaps& m = s.merged;
    const std::int32_t fu = u & 0xFFFF, fv = v & 0xFFFF;
    if (!m.made || m.frac_u != fu || m.frac_v != fv) {
        m.made = true;
        m.frac_u = fu;
        m.frac_v = fv;
        m.count = 0;
        for (int k = 0; k < s.taps; ++k) {
            // (u + d) >> 16 is (u >> 16) + ((fu + d) >> 16) for a whole number of texels in u.
            const int col = (fu + s.tap_du[k]) >> 16, row = (fv + s.tap_dv[k]) >> 16;
            int j = 0;
            while (j < m.count && !(m.col[j] == col && m.row[j] == row)) ++j;
            if (j == m.count) {
                m.col[j] = col;
                m.row[j] = row;
                m.w[j] = 0;
                ++m.count;
            }
            m.w[j] += s.tap_w[k];
        }
    }
    const Pixel* rows[25];
    const int* weights = m.w;
    const int taps = m.count;
    for (int k = 0; k < taps; ++k) {
        const int iv = std::clamp((v >> 16) + m.row[k], 0, t.h - 1);
        rows[k] = t.px + static_cast<std::size_t>(iv) * static_cast<std::size_t>(t.w) + ((u >> 16) + m.col[k]);
    }
    if (g_vector && avx2::blur_fits(weights, taps)) {
        avx2::blur(rows, weights, taps, n, out);
        return;
    }
    constexpr int kChunk = 256;
    alignas(32) std::int32_t a[kChunk], r[kChunk], g[kChunk], b[kChunk];
    for (int start = 0; start < n; start += kChunk) {
        const int len = std::min(kChunk, n - start);
        std::fill_n(a, len, 0);
        std::fill_n(r, len, 0);
        std::fill_n(g, len, 0);
        std::fill_n(b, len, 0);
        for (int k = 0; k < taps; ++k) span_blur_tap(rows[k] + start, len, weights[k], a, r, g, b);
        for (int i = 0; i < len; ++i) out[start + i] = pack(a[i] >> 12, r[i] >> 12, g[i] >> 12, b[i] >> 12);
    }
}

void fetch_plain(const Texture& t, std::int32_t u, std::int32_t v, std::int32_t du,
                 std::int32_t dv, int n, Pixel* out) {
    // Coordinates move linearly, so when both ends of the span fall inside the picture every
    // pixel between does, and no pixel needs clamping.
    std::int64_t ue = static_cast<std::int64_t>(u) + static_cast<std::int64_t>(du) * (n - 1);
    std::int64_t ve = static_cast<std::int64_t>(v) + static_cast<std::int64_t>(dv) * (n - 1);
    const std::int64_t W = static_cast<std::int64_t>(t.w) << 16, H = static_cast<std::int64_t>(t.h) << 16;
    bool inside = u >= 0 && u < W && ue >= 0 && ue < W && v >= 0 && v < H && ve >= 0 && ve < H;
    if (!inside) {
        span_fetch_affine(t.px, t.w, t.h, u, v, du, dv, n, out);
        return;
    }
    if (dv == 0) {
        // An unturned row.
        const Pixel* row = t.px + static_cast<std::size_t>(v >> 16) * t.w;
        if (du == 65536) {
            std::memcpy(out, row + (u >> 16), static_cast<std::size_t>(n) * sizeof(Pixel));
            return;
        }
        if (g_vector) {
            avx2::fetch_row(row, t.w, u, du, n, out);
            return;
        }
        for (int i = 0; i < n; ++i, u += du) out[i] = row[u >> 16];
        return;
    }
    if (g_vector) avx2::fetch_inside(t.px, t.w, u, v, du, dv, n, out);
    else span_fetch_inside(t.px, t.w, u, v, du, dv, n, out);
}

// Repeating fetch for tiling: coordinates wrap around the picture instead of stopping at its edge.
void fetch_wrap(const Texture& t, std::int32_t u32, std::int32_t v32, std::int32_t du32,
                std::int32_t dv32, int n, Pixel* out) {
    const std::int64_t W = static_cast<std::int64_t>(t.w) << 16, H = static_cast<std::int64_t>(t.h) << 16;
    auto wrap = [](std::int64_t a, std::int64_t m) {
        a %= m;
        return a < 0 ? a + m : a;
    };
    std::int64_t u = wrap(u32, W), v = wrap(v32, H);
    std::int64_t du = du32 % W, dv = dv32 % H;
    if (dv == 0 && du == 65536) {
        // Unscaled rows: whole runs of the picture's row at a time.
        // Unscaled rows: the rest of the picture's row, one whole row, then that period copied
        // onto itself in doubling runs, so narrow tiles cost a few copies per span.
        const Pixel* row = t.px + static_cast<std::size_t>(v >> 16) * t.w;
        int x = static_cast<int>(u >> 16);
        int first = std::min(n, t.w - x);
        std::memcpy(out, row + x, static_cast<std::size_t>(first) * sizeof(Pixel));
        int filled = first;
        if (filled < n) {
            int full = std::min(n - filled, t.w);
            std::memcpy(out + filled, row, static_cast<std::size_t>(full) * sizeof(Pixel));
            filled += full;
        }
        while (filled < n) {
            int periods = (filled - first) / t.w * t.w;
            int run = std::min(n - filled, periods);
            std::memcpy(out + filled, out + first, static_cast<std::size_t>(run) * sizeof(Pixel));
            filled += run;
        }
        return;
    }
    if (dv == 0) {
        // Scaled but unturned: one picture row, only the column wraps.
        const Pixel* row = t.px + static_cast<std::size_t>(v >> 16) * t.w;
        std::int32_t uw = static_cast<std::int32_t>(u), dw = static_cast<std::int32_t>(du),
                     Ww = static_cast<std::int32_t>(std::min<std::int64_t>(W, 0x7fff0000));
        for (int i = 0; i < n; ++i) {
            out[i] = row[uw >> 16];
            uw += dw;
            uw -= uw >= Ww ? Ww : 0;
            uw += uw < 0 ? Ww : 0;
        }
        return;
    }
    for (int i = 0; i < n; ++i) {
        out[i] = t.px[static_cast<std::size_t>(v >> 16) * t.w + static_cast<std::size_t>(u >> 16)];
        u += du;
        if (u >= W) u -= W; else if (u < 0) u += W;
        v += dv;
        if (v >= H) v -= H; else if (v < 0) v += H;
    }
}

// The row shifts of a hazed span's columns depend on the column's phase alone, which an unturned
// span takes from where it starts: every row of an upright picture has the same ones. They are kept
// for each stretch (`slot`) of a target row between the rows of one draw.
struct HazeColumns {
    std::uint64_t draw = 0;
    std::uint32_t pu = 0, dpu = 0;
    std::vector<std::int32_t> off_v;
};
const std::int32_t* haze_columns(const ShaderSetup& s, std::size_t slot, std::uint32_t pu, std::uint32_t dpu, int n) {
    static thread_local std::vector<HazeColumns> kept;
    if (kept.size() <= slot) kept.resize(slot + 1);
    HazeColumns& c = kept[slot];
    if (c.draw != s.haze_draw || c.pu != pu || c.dpu != dpu) {
        c.draw = s.haze_draw;
        c.pu = pu;
        c.dpu = dpu;
        c.off_v.clear();
    }
    for (int k = static_cast<int>(c.off_v.size()); k < n; ++k)
        c.off_v.push_back(s.haze_v[((pu + dpu * static_cast<std::uint32_t>(k)) >> 16) & 1023u]);
    return c.off_v.data();
}

// The distorted texels of a span; `alpha` is or-ed into each (0xFF000000 lays them opaque, so
// `out` may be the target's row itself).
void fetch_shaded(const ShaderSetup& s, const Texture& t, std::int32_t u, std::int32_t v,
                  std::int32_t du, std::int32_t dv, int n, Pixel* out, std::size_t slot, Pixel alpha = 0) {
    const auto or_alpha = [&] {
        if (alpha != 0)
            for (int i = 0; i < n; ++i) out[i] |= alpha;
    };
    if (s.haze) {
        auto phase = [](std::int32_t coord, std::int64_t k) {
            return static_cast<std::uint32_t>((static_cast<std::int64_t>(coord) * k) >> 16);
        };
        std::uint32_t pv = phase(v, s.haze_kv) + (static_cast<std::uint32_t>(s.haze_phase) << 16);
        std::uint32_t pu = phase(u, s.haze_ku) + (static_cast<std::uint32_t>(s.haze_phase * 3) << 16);
        if (g_vector && dv == 0)
            avx2::fetch_haze_unturned(t.px, t.w, t.h, u, v, du, n, out, s.haze_u[(pv >> 16) & 1023u],
                                      haze_columns(s, slot, pu, phase(du, s.haze_ku), n), alpha);
        else if (g_vector)
            avx2::fetch_haze(t.px, t.w, t.h, u, v, du, dv, n, out, s.haze_u, s.haze_v, pv, phase(dv, s.haze_kv), pu,
                             phase(du, s.haze_ku), alpha);
        else {
            span_fetch_haze(t.px, t.w, t.h, u, v, du, dv, n, out, s.haze_u, s.haze_v, pv, phase(dv, s.haze_kv), pu,
                            phase(du, s.haze_ku));
            or_alpha();
        }
        return;
    }
    if (s.radial) {
        if (g_vector && avx2::radial_fits(u, v, du, dv, n, s.cu, s.cv))
            avx2::fetch_radial(t.px, t.w, t.h, u, v, du, dv, n, out, s.cu, s.cv, s.strength, s.brightness);
        else
            span_fetch_radial(t.px, t.w, t.h, u, v, du, dv, n, out, s.cu, s.cv, s.strength, s.brightness);
        or_alpha();
        return;
    }
    if (s.blur) {
        auto clamped = [&](int from, int to) {
            std::int32_t pu = u + du * from, pv = v + dv * from;
            for (int i = from; i < to; ++i, pu += du, pv += dv) {
                int a = 0, r = 0, g = 0, b = 0;
                for (int k = 0; k < s.taps; ++k) {
                    Pixel p = t.at(pu + s.tap_du[k], pv + s.tap_dv[k]);
                    int w = s.tap_w[k];
                    a += ch(p, 24) * w; r += ch(p, 16) * w; g += ch(p, 8) * w; b += ch(p, 0) * w;
                }
                out[i] = pack(a >> 12, r >> 12, g >> 12, b >> 12);
            }
        };
        // The stretch whose taps all fall inside the picture goes row by row; the ends, where
        // taps are clamped to the edge, pixel by pixel.
        const auto [lo, hi] = blur_inside_stretch(t, s, u, du, dv, n);
        if (lo >= hi) {
            clamped(0, n);
        } else {
            clamped(0, lo);
            blur_row(t, s, u + du * lo, v, hi - lo, out + lo);
            clamped(hi, n);
        }
        or_alpha();
        return;
    }
    fetch_plain(t, u, v, du, dv, n, out);
    or_alpha();
}

RT_SPAN_KERNEL void span_swap_rb(Pixel* buf, int n) {
    for (int i = 0; i < n; ++i) {
        Pixel p = buf[i];
        buf[i] = (p & 0xFF00FF00u) | ((p >> 16) & 255u) | ((p & 255u) << 16);
    }
}

RT_SPAN_KERNEL void span_swap_gb(Pixel* buf, int n) {
    for (int i = 0; i < n; ++i) {
        Pixel p = buf[i];
        buf[i] = (p & 0xFFFF0000u) | ((p >> 8) & 255u) | ((p & 255u) << 8);
    }
}

RT_SPAN_KERNEL void span_greyscale(Pixel* buf, int n) {
    for (int i = 0; i < n; ++i) {
        Pixel p = buf[i];
        Pixel l = (((p >> 16) & 255u) * 77u + ((p >> 8) & 255u) * 150u + (p & 255u) * 29u) >> 8;
        buf[i] = (p & 0xFF000000u) | (l << 16) | (l << 8) | l;
    }
}

void apply_filter(ShaderKind f, float levels, Pixel* buf, int n) {
    switch (f) {
        case ShaderKind::swap_rb: span_swap_rb(buf, n); break;
        case ShaderKind::swap_gb: span_swap_gb(buf, n); break;
        case ShaderKind::greyscale:
            if (g_vector) avx2::greyscale(buf, n);
            else span_greyscale(buf, n);
            break;
        case ShaderKind::invert:
            for (int i = 0; i < n; ++i) {
                Pixel p = buf[i];
                int a = ch(p, 24);
                buf[i] = pack(a, a - ch(p, 16), a - ch(p, 8), a - ch(p, 0));
            }
            break;
        case ShaderKind::posterize: {
            const int steps = std::clamp(static_cast<int>(std::lround(levels)), 2, 255) - 1;
            // A channel's level, on the pixel's own opacity a: the straight colour snapped to the
            // nearest of the levels, covered again.
            const auto level = [steps](int c, int a) {
                const int straight = std::min(255, c * 255 / a);
                const int snapped = (straight * steps + 127) / 255;
                return (snapped * 255 / steps) * a / 255;
            };
            if (!g_shortcuts) {
                for (int i = 0; i < n; ++i) {
                    const Pixel p = buf[i];
                    const int a = ch(p, 24);
                    if (a == 0) continue;
                    buf[i] = pack(a, level(ch(p, 16), a), level(ch(p, 8), a), level(ch(p, 0), a));
                }
                break;
            }
            // The same numbers looked up: one table of the 256 channel values for each opacity,
            // made when a pixel of that opacity first comes (three divisions a channel otherwise).
            struct Levels {
                int steps = 0;
                std::array<bool, 256> made{};
                std::array<std::array<std::uint8_t, 256>, 256> of{};
            };
            static thread_local std::unique_ptr<Levels> kept;
            if (!kept) kept = std::make_unique<Levels>();
            Levels& t = *kept;
            if (t.steps != steps) {
                t.made.fill(false);
                t.steps = steps;
            }
            for (int i = 0; i < n; ++i) {
                const Pixel p = buf[i];
                const auto a = static_cast<std::size_t>(p >> 24);
                if (a == 0) continue;
                std::array<std::uint8_t, 256>& row = t.of[a];
                if (!t.made[a]) {
                    for (int c = 0; c < 256; ++c) row[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(level(c, static_cast<int>(a)));
                    t.made[a] = true;
                }
                buf[i] = (p & 0xFF000000u) | (Pixel{row[ch(p, 16)]} << 16) | (Pixel{row[ch(p, 8)]} << 8) | Pixel{row[ch(p, 0)]};
            }
            break;
        }
        default: break;
    }
}

// The texels of an unscaled, unturned span that lies within one row of the picture, where they
// lie; nullptr when the span needs fetching.
const Pixel* texels_in_place(const Texture& t, std::int32_t u, std::int32_t v, std::int32_t du,
                             std::int32_t dv, int n, bool wrap) {
    if (dv != 0 || du != 65536) return nullptr;
    // A large picture (a surface the size of the screen) is mostly out of the cache; the bulk copy
    // brings it in faster than the blending kernel's own loads do, so it is copied after all.
    if (static_cast<std::int64_t>(t.w) * t.h > 65536) return nullptr;
    const std::int64_t W = static_cast<std::int64_t>(t.w) << 16, H = static_cast<std::int64_t>(t.h) << 16;
    std::int64_t uu = u, vv = v;
    if (wrap) {
        uu %= W;
        if (uu < 0) uu += W;
        vv %= H;
        if (vv < 0) vv += H;
    }
    std::int64_t ue = uu + static_cast<std::int64_t>(du) * (n - 1);
    if (uu < 0 || ue >= W || vv < 0 || vv >= H) return nullptr;
    return t.px + static_cast<std::size_t>(vv >> 16) * static_cast<std::size_t>(t.w) + static_cast<std::size_t>(uu >> 16);
}

// An untextured span's texels: opaque white.
const Pixel* white_run() {
    static const std::array<Pixel, kChunk> run = [] {
        std::array<Pixel, kChunk> r;
        r.fill(0xFFFFFFFFu);
        return r;
    }();
    return run.data();
}

// The texels of a target row of up to `width` pixels, and for each chunk of the row the texel
// position and picture row they were fetched from.
struct RowTexels {
    std::vector<Pixel> texels;
    std::vector<std::int32_t> u, row;
};
RowTexels& row_texels(int width) {
    static thread_local RowTexels r;
    const auto w = static_cast<std::size_t>(width);
    if (r.texels.size() < w) r.texels.resize(w);
    if (r.u.size() < w / kChunk + 1) {
        r.u.resize(w / kChunk + 1);
        r.row.resize(w / kChunk + 1);
    }
    return r;
}

// The two chains of edges of a convex polygon from its top vertex down to its bottom one, one
// going forward round the polygon and one backward. An edge is always walked downward from its
// upper end, starting on the first row whose centre it spans, so two polygons sharing an edge get
// the same crossings on every row.
struct PolygonChains {
    struct Chain {
        int a, b, step;
        double x = 0, slope = 0;
    };
    const RasterVertex* v;
    int n, bottom = 0;
    Chain left{0, 0, 1}, right{0, 0, 1};
    PolygonChains(const RasterVertex* vertices, int count) : v(vertices), n(count) {
        int top = 0;
        for (int i = 1; i < n; ++i) {
            if (v[i].y < v[top].y) top = i;
            if (v[i].y > v[bottom].y) bottom = i;
        }
        start(top);
    }
    // The same with the top and bottom vertices already found (the first highest and lowest).
    PolygonChains(const RasterVertex* vertices, int count, int top, int last) : v(vertices), n(count), bottom(last) {
        start(top);
    }
    void start(int top) {
        left = {top, top + 1 == n ? 0 : top + 1, 1};
        right = {top, top == 0 ? n - 1 : top - 1, n - 1};
    }
    // Puts the chain on its edge that spans the row centre yc and its crossing there; false where
    // the chain ends above it.
    bool enter(Chain& ch, double yc) const {
        while (v[ch.b].y <= yc) {
            if (ch.b == bottom) return false;
            ch.a = ch.b;
            ch.b += ch.step;  // a step of 1 or n - 1 round the polygon, without a division
            if (ch.b >= n) ch.b -= n;
        }
        ch.slope = (v[ch.b].x - v[ch.a].x) / (v[ch.b].y - v[ch.a].y);
        ch.x = v[ch.a].x + (yc - v[ch.a].y) * ch.slope;
        return true;
    }
};

// A polygon's box and its first highest and first lowest vertices (the ones PolygonChains finds),
// in one pass over the corners with x and y side by side; false where a corner is not a finite
// point. The minima and maxima are std::min's and std::max's, ties included. Built for AVX2 as well,
// whose three-operand forms drop a third of the loop's instructions (a circle has 24 corners and a
// few rows); the same operations either way.
struct PolygonBox {
    double minx, maxx, miny, maxy;
    int top, bottom;
};
RT_SPAN_KERNEL bool polygon_box(const RasterVertex* v, int n, PolygonBox& box) {
#if defined(__x86_64__) && defined(__GNUC__)
    static_assert(offsetof(RasterVertex, y) == offsetof(RasterVertex, x) + sizeof(double));
    __m128d lo = _mm_loadu_pd(&v[0].x), hi = lo;
    // p - p is 0 for a finite p and NaN for an infinite one or NaN, and NaN stays in the sum.
    __m128d sum = _mm_sub_pd(lo, lo);
    int top = 0, bottom = 0;
    for (int i = 1; i < n; ++i) {
        const __m128d p = _mm_loadu_pd(&v[i].x);
        sum = _mm_add_pd(sum, _mm_sub_pd(p, p));
        // Bit 1: y below the lowest so far (a new top), above the highest (a new bottom).
        if (_mm_movemask_pd(_mm_cmplt_pd(p, lo)) & 2) top = i;
        if (_mm_movemask_pd(_mm_cmpgt_pd(p, hi)) & 2) bottom = i;
        lo = _mm_min_pd(p, lo);  // p < lo ? p : lo, as std::min(lo, p)
        hi = _mm_max_pd(p, hi);  // p > hi ? p : hi, as std::max(hi, p)
    }
    if (_mm_movemask_pd(_mm_cmpunord_pd(sum, sum))) return false;
    box.minx = _mm_cvtsd_f64(lo);
    box.miny = _mm_cvtsd_f64(_mm_unpackhi_pd(lo, lo));
    box.maxx = _mm_cvtsd_f64(hi);
    box.maxy = _mm_cvtsd_f64(_mm_unpackhi_pd(hi, hi));
    box.top = top;
    box.bottom = bottom;
    return true;
#else
    box = {v[0].x, v[0].x, v[0].y, v[0].y, 0, 0};
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(v[i].x) || !std::isfinite(v[i].y)) return false;
        if (v[i].y < box.miny) box.top = i;
        if (v[i].y > box.maxy) box.bottom = i;
        box.miny = std::min(box.miny, v[i].y);
        box.maxy = std::max(box.maxy, v[i].y);
        box.minx = std::min(box.minx, v[i].x);
        box.maxx = std::max(box.maxx, v[i].x);
    }
    return true;
#endif
}

// Hands each row of the convex polygon from y0 to y1 that it reaches to `row(y, yc, xl, xr)` with
// the polygon's crossings of the row's centre line, xl < xr, the chains walked row by row.
template <class Row>
inline void each_crossing(const RasterVertex* v, int n, int y0, int y1, Row&& row) {
    const PolygonChains chains(v, n);
    PolygonChains::Chain left = chains.left, right = chains.right;
    bool alive = chains.enter(left, y0 + 0.5) && chains.enter(right, y0 + 0.5);
    for (int y = y0; y < y1; ++y) {
        double yc = y + 0.5;
        if (y > y0) {
            if (yc >= v[left.b].y) alive = alive && chains.enter(left, yc);
            else left.x += left.slope;
            if (yc >= v[right.b].y) alive = alive && chains.enter(right, yc);
            else right.x += right.slope;
        }
        if (!alive) break;
        double xl = std::min(left.x, right.x), xr = std::max(left.x, right.x);
        if (!(xl < xr)) continue;
        row(y, yc, xl, xr);
    }
}

// Hands each row of the polygon to `span(y, yc, ix0, ix1)` with the pixels [ix0, ix1) whose
// centres lie inside, held to [x0, x1) (possibly none).
template <class Span>
inline void each_span(const RasterVertex* v, int n, int y0, int y1, int x0, int x1, Span&& span) {
    each_crossing(v, n, y0, y1, [&](int y, double yc, double xl, double xr) {
        span(y, yc, ceil_clamped(xl - 0.5, x0, x1), ceil_clamped(xr - 0.5, x0, x1));
    });
}

// Whether both texel coordinates' planes keep within the one pass's 32-bit positions over the box
// of the polygon (two pixels around it): their steps small, their values well inside the fixed
// point's range at the box's corners, and so everywhere inside. The two planes are worked side by
// side, each with the products and sums of Plane::at.
inline bool fits_in_one_pass(const Plane& pu, const Plane& pv, double minx, double maxx, double miny, double maxy) {
#if defined(__x86_64__) && defined(__GNUC__)
    const __m128d a = _mm_set_pd(pv.a, pu.a), b = _mm_set_pd(pv.b, pu.b), c = _mm_set_pd(pv.c, pu.c);
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF));
    const __m128d limit = _mm_set1_pd(16000);
    const __m128d x0 = _mm_set1_pd(minx - 2), x1 = _mm_set1_pd(maxx + 2);
    const __m128d y0 = _mm_set1_pd(miny - 2), y1 = _mm_set1_pd(maxy + 2);
    const auto within = [&](__m128d x, __m128d y) {
        const __m128d at = _mm_add_pd(_mm_add_pd(_mm_mul_pd(a, x), _mm_mul_pd(b, y)), c);
        return _mm_cmplt_pd(_mm_and_pd(at, magnitude), limit);
    };
    const __m128d steps = _mm_cmplt_pd(_mm_and_pd(a, magnitude), _mm_set1_pd(128));
    const __m128d all = _mm_and_pd(_mm_and_pd(_mm_and_pd(steps, within(x0, y0)), _mm_and_pd(within(x0, y1), within(x1, y0))),
                                   within(x1, y1));
    return _mm_movemask_pd(all) == 3;
#else
    const auto fits = [&](const Plane& p) {
        return std::fabs(p.a) < 128 && std::fabs(p.at(minx - 2, miny - 2)) < 16000 &&
               std::fabs(p.at(minx - 2, maxy + 2)) < 16000 && std::fabs(p.at(maxx + 2, miny - 2)) < 16000 &&
               std::fabs(p.at(maxx + 2, maxy + 2)) < 16000;
    };
    return fits(pu) && fits(pv);
#endif
}

#if defined(__x86_64__) && defined(__GNUC__)
#define RT_WALK_AVX2 __attribute__((target("avx2"), flatten))
#else
#define RT_WALK_AVX2
#endif

// A small polygon's runs for the one pass: every row's pixels as each_span finds them and the
// 16.16 texel position of the row's first pixel centre as fx_in_range gives it, both ends and
// both coordinates of a row worked side by side in one register. The same operations in the same
// order as the scalar ones, and exact where those are: the two chains are stepped as each_crossing
// steps them (an edge entered on the row whose centre reaches its upper end, its crossing moved by
// its slope on every row below), the rows between two corners without looking at the corners; an
// end's ceiling held to [x0, x1] is ceil_clamped's (x0 is never negative), and a row whose ends meet
// is empty whichever way they were found; a biased sum that is floored, unbiased (exact: both are
// whole numbers below 2^53) and converted to 32 bits is the 64-bit truncation, for positions that
// the polygon's fit already holds well within 32 bits. The runs are painted as they fill a batch,
// so a tall polygon goes through in several. Needs the vector kernels.
template <bool Textured>
RT_WALK_AVX2 void walk_runs_as(const RasterVertex* v, int n, const PolygonBox& box, int y0, int y1, int x0, int x1,
                               Pixel* row0, std::size_t stride, const Plane* pu, const Plane* pv,
                               const avx2::RunStages& stages) {
#if defined(__x86_64__) && defined(__GNUC__)
    const PolygonChains chains(v, n, box.top, box.bottom);
    PolygonChains::Chain left = chains.left, right = chains.right;
    double yc = y0 + 0.5;
    if (!chains.enter(left, yc) || !chains.enter(right, yc)) return;
    // Left crossing in the low lane, right in the high one; the next corner either chain reaches.
    __m128d x = _mm_set_pd(right.x, left.x), slopes = _mm_set_pd(right.slope, left.slope);
    double corner = std::min(v[left.b].y, v[right.b].y);

    const __m128d half = _mm_set1_pd(0.5), lo = _mm_set1_pd(x0), hi = _mm_set1_pd(x1);
    const __m128d a = Textured ? _mm_set_pd(pv->a, pu->a) : _mm_setzero_pd();
    const __m128d b = Textured ? _mm_set_pd(pv->b, pu->b) : _mm_setzero_pd();
    const __m128d c = Textured ? _mm_set_pd(pv->c, pu->c) : _mm_setzero_pd();
    const __m128d unit = _mm_set1_pd(65536.0), bias = _mm_set1_pd(4294967296.0 * 64);
    avx2::SpanRun runs[kOnePassSide];
    int count = 0;
    Pixel* row = row0 + static_cast<std::size_t>(y0) * stride;
    // The run [ix0, ix1) of the row at yc, whose first pixel centre is xc and a xc is `ax`.
    const auto add_run = [&](int ix0, int ix1, __m128d ax) RT_WALK_AVX2 {
        avx2::SpanRun& run = runs[count];
        run.d = row + ix0;
        run.n = ix1 - ix0;
        if (Textured) {
            const __m128d at = _mm_add_pd(_mm_add_pd(ax, _mm_mul_pd(b, _mm_set1_pd(yc))), c);
            const __m128d biased = _mm_add_pd(_mm_add_pd(_mm_mul_pd(at, unit), half), bias);
            const __m128i q = _mm_cvttpd_epi32(_mm_sub_pd(_mm_floor_pd(biased), bias));
            run.u = _mm_cvtsi128_si32(q);
            run.v = _mm_extract_epi32(q, 1);
        } else {
            run.u = run.v = 0;
        }
        if (++count == kOnePassSide) {
            avx2::fill_runs(runs, count, stages);
            count = 0;
        }
    };
    const auto first_centre_times_a = [&](__m128d ends) RT_WALK_AVX2 {
        return Textured ? _mm_mul_pd(a, _mm_add_pd(_mm_movedup_pd(ends), half)) : _mm_setzero_pd();
    };
    // Both chains on upright edges: their crossings, and so every row's ends, stay put down to the
    // next corner (adding a zero slope changes at most a zero's sign, which the ends' ceiling and
    // clamp do not see), so the rows between take the ends of the first.
    const auto upright = [](__m128d s) RT_WALK_AVX2 { return _mm_movemask_pd(_mm_cmpeq_pd(s, _mm_setzero_pd())) == 3; };
    bool flat = upright(slopes);
    for (int y = y0;;) {
        const __m128d other = _mm_shuffle_pd(x, x, 1);
        const __m128d ordered = _mm_unpacklo_pd(_mm_min_pd(x, other), _mm_max_pd(x, other));
        const __m128d ends = _mm_min_pd(_mm_max_pd(_mm_ceil_pd(_mm_sub_pd(ordered, half)), lo), hi);
        const __m128i ix = _mm_cvttpd_epi32(ends);
        const int ix0 = _mm_cvtsi128_si32(ix), ix1 = _mm_extract_epi32(ix, 1);
        if (ix0 < ix1) add_run(ix0, ix1, first_centre_times_a(ends));
        if (++y >= y1) break;
        row += stride;
        yc += 1.0;  // y + 0.5 exactly
        if (yc < corner) {
            if (!flat) {
                x = _mm_add_pd(x, slopes);
                continue;
            }
            const __m128d ax = first_centre_times_a(ends);
            bool ended = false;
            do {
                if (ix0 < ix1) add_run(ix0, ix1, ax);
                if (++y >= y1) {
                    ended = true;
                    break;
                }
                row += stride;
                yc += 1.0;
            } while (yc < corner);
            if (ended) break;
        }
        left.x = _mm_cvtsd_f64(x);
        right.x = _mm_cvtsd_f64(other);
        if (yc >= v[left.b].y) {
            if (!chains.enter(left, yc)) break;
        } else {
            left.x += left.slope;
        }
        if (yc >= v[right.b].y) {
            if (!chains.enter(right, yc)) break;
        } else {
            right.x += right.slope;
        }
        x = _mm_set_pd(right.x, left.x);
        slopes = _mm_set_pd(right.slope, left.slope);
        flat = upright(slopes);
        corner = std::min(v[left.b].y, v[right.b].y);
    }
    if (count > 0) avx2::fill_runs(runs, count, stages);
#else
    (void)v, (void)n, (void)box, (void)y0, (void)y1, (void)x0, (void)x1, (void)row0, (void)stride, (void)pu, (void)pv, (void)stages;
#endif
}

void walk_runs(const RasterVertex* v, int n, const PolygonBox& box, int y0, int y1, int x0, int x1, Pixel* row0,
               std::size_t stride, const Plane* pu, const Plane* pv, const avx2::RunStages& stages) {
    if (pu) walk_runs_as<true>(v, n, box, y0, y1, x0, x1, row0, stride, pu, pv, stages);
    else walk_runs_as<false>(v, n, box, y0, y1, x0, x1, row0, stride, pu, pv, stages);
}

// Steps 2 to 4 of the pipeline without shading, each texel on its own: the tint (factors 0..256),
// the colour filter, then the flat colour (every pixel takes the colour and keeps its opacity).
struct Recolour {
    bool identity = true;
    std::uint32_t k[4] = {256, 256, 256, 256};
    ShaderKind filter = ShaderKind::none;  // none where no filter changes a texel
    float levels = 4;
    bool flash = false;
    std::uint32_t flash_colour = 0;

    void filter_and_flash(Pixel* b, int len) const {
        if (filter != ShaderKind::none) apply_filter(filter, levels, b, len);
        if (flash) {
            if (g_vector) avx2::flash(b, len, flash_colour);
            else span_flash(b, len, flash_colour & 0xFF00FFu, (flash_colour & 0xFF00u) >> 8);
        }
    }
    void operator()(Pixel* b, int len) const {
        if (!identity && k[0] == k[1] && k[1] == k[2] && k[2] == k[3]) tint_scale(b, len, k[0]);  // a white tint
        else if (!identity) tint_scale4(b, len, k[0], k[1], k[2], k[3]);
        filter_and_flash(b, len);
    }
};

// The row-by-row path: each row of a polygon in chunks of up to kChunk pixels, every chunk
// fetched, coloured and blended by stages chosen once for the polygon. The choices come down to
// two, where a chunk's texels come from and what is done with them, and they and every number a
// chunk reads are held here by value: thousands of rows a frame are a few dozen pixels long, and
// their cost was the choosing rather than the kernels.
struct RowByRow {
    enum class Source : std::uint8_t {
        shaded,        // fetched through a distorting shader
        shaded_laid,   // the same straight into the target, laid opaque: nothing else is done to them
        kept,          // kept from the row above where it starts at the same texel
        in_place,      // read where they lie where the span fits in a picture row, else fetched
        wrapped,       // fetched, the picture repeating
        plain,         // fetched
        white,         // untextured, read from a run of white
        white_buffer,  // untextured, white written into the buffer for the stages after
    };
    enum class Finish : std::uint8_t {
        blend,           // blended as they are
        tint_blend,      // tinted and blended in one
        colour_blend,    // untextured and tinted: one colour blended
        shade_blend,     // shaded and blended in one
        shade_staged,    // shaded, filtered and flashed in the buffer, then blended
        recolour_staged, // tinted, filtered and flashed in the buffer, then blended
    };

    Source source = Source::plain;
    Finish finish = Finish::blend;
    BlendMode blend = BlendMode::normal;
    bool wrap = false;
    bool tint_rows = false;  // kept texels are kept tinted
    bool copy_rows = false;  // a row whose texels are those of the row above is that row again
    // Every texel position and shading factor the polygon's pixel centres take lies well inside
    // fx's range, so the conversion needs neither its clamp nor its test for a number that is not.
    bool in_range = false;
    Pixel colour = 0;  // an untextured polygon's one colour, its white texels tinted
    Pixel* row0 = nullptr;
    std::size_t stride = 0;
    Texture t{nullptr, 0, 0};
    Plane pu, pv;
    std::int32_t du = 0, dv = 0;
    const ShaderSetup* setup = nullptr;
    RowTexels* rows = nullptr;
    Recolour recolour;
    Plane pm[4];
    std::int32_t dm[4] = {0, 0, 0, 0};
    int last_ix0 = 0, last_ix1 = -1, last_y = 0;
    KeptRows* keep = nullptr;  // where the source rows blended are written as well
    Pixel buf[kChunk];

    void note(int y, int x, int len, const Pixel* src) {
        std::vector<KeptRows::Run>& runs = keep->runs;
        if (!runs.empty() && runs.back().y == y && runs.back().x0 + runs.back().n == x) runs.back().n += len;
        else runs.push_back(KeptRows::Run{y, x, len, keep->pixels.size()});
        keep->pixels.insert(keep->pixels.end(), src, src + len);
    }

    // The pixels [ix0, ix1) of row y, whose centre line is yc.
    void span(int y, double yc, int ix0, int ix1) {
        Pixel* const drow = row0 + static_cast<std::size_t>(y) * stride;
        const bool same_span = ix0 == last_ix0 && ix1 == last_ix1;
        const bool follows = y == last_y + 1;
        if (source == Source::kept) {
            last_ix0 = ix0;
            last_ix1 = ix1;
            last_y = y;
        }
        const bool textured = source != Source::white && source != Source::white_buffer;
        // The planes' terms of the row, the same for each of its chunks: a x + b y + c is summed
        // in that order, so the sum is the same number.
        const double u_row = textured ? pu.b * yc : 0, v_row = textured ? pv.b * yc : 0;
        for (int x = ix0; x < ix1; x += kChunk) {
            const int len = std::min(kChunk, ix1 - x);
            const double xc = x + 0.5;
            Pixel* const d = drow + x;
            // 1. fetch; stages that only read the texels may take them where they lie
            const Pixel* src = buf;
            std::int32_t u = 0, vv = 0;
            if (textured && in_range) {
                u = fx_in_range(pu.a * xc + u_row + pu.c);
                vv = fx_in_range(pv.a * xc + v_row + pv.c);
            } else if (textured) {
                u = fx(pu.a * xc + u_row + pu.c);
                vv = fx(pv.a * xc + v_row + pv.c);
            }
            switch (source) {
                case Source::shaded:
                    fetch_shaded(*setup, t, u, vv, du, dv, len, buf, static_cast<std::size_t>((x - ix0) / kChunk));
                    break;
                case Source::shaded_laid:
                    fetch_shaded(*setup, t, u, vv, du, dv, len, d, static_cast<std::size_t>((x - ix0) / kChunk),
                                 0xFF000000u);
                    continue;
                case Source::kept: {
                    const auto chunk = static_cast<std::size_t>((x - ix0) / kChunk);
                    Pixel* texels = rows->texels.data() + (x - ix0);
                    if (!same_span || rows->u[chunk] != u || rows->row[chunk] != (vv >> 16)) {
                        fetch_plain(t, u, vv, du, dv, len, texels);
                        if (tint_rows) tint_scale4(texels, len, recolour.k[0], recolour.k[1], recolour.k[2], recolour.k[3]);
                        rows->u[chunk] = u;
                        rows->row[chunk] = vv >> 16;
                    } else if (copy_rows && follows) {
                        std::memcpy(d, d - stride, static_cast<std::size_t>(len) * sizeof(Pixel));
                        continue;
                    }
                    src = texels;
                    break;
                }
                case Source::in_place:
                    if ((src = texels_in_place(t, u, vv, du, dv, len, wrap))) break;
                    src = buf;
                    if (wrap) fetch_wrap(t, u, vv, du, dv, len, buf);
                    else fetch_plain(t, u, vv, du, dv, len, buf);
                    break;
                case Source::wrapped: fetch_wrap(t, u, vv, du, dv, len, buf); break;
                case Source::plain: fetch_plain(t, u, vv, du, dv, len, buf); break;
                case Source::white: src = white_run(); break;
                case Source::white_buffer: std::fill(buf, buf + len, 0xFFFFFFFFu); break;
            }
            // 2. to 4. colour blend and opacity, colour filter, flat colour
            // 16.16 of the 0..256 factors; at most a few hundred steps, so no overflow.
            const auto m = [&](int k) {
                const double f = pm[k].at(xc, yc) / 256.0;
                return static_cast<std::int32_t>((in_range ? fx_in_range(f) : fx(f)) << 8);
            };
            switch (finish) {
                case Finish::blend: break;
                case Finish::tint_blend:
                    if (keep) {
                        // Kept, the tinted texels are needed: tinted, then blended.
                        if (src != buf) std::memcpy(buf, src, static_cast<std::size_t>(len) * sizeof(Pixel));
                        tint_scale4(buf, len, recolour.k[0], recolour.k[1], recolour.k[2], recolour.k[3]);
                        src = buf;
                        break;
                    }
                    blend_scale4_over(d, src, len, recolour.k[0], recolour.k[1], recolour.k[2], recolour.k[3]);
                    continue;
                case Finish::colour_blend: blend_colour_over(d, len, colour); continue;
                case Finish::shade_blend:
                    shade_over(d, src, buf, len, m(0), m(1), m(2), m(3), dm[0], dm[1], dm[2], dm[3]);
                    continue;
                case Finish::shade_staged:
                    tint_gouraud(buf, len, m(0), m(1), m(2), m(3), dm[0], dm[1], dm[2], dm[3]);
                    recolour.filter_and_flash(buf, len);
                    break;
                case Finish::recolour_staged: recolour(buf, len); break;
            }
            // 5. blend
            if (keep) note(y, x, len, src);
            switch (blend) {
                case BlendMode::normal: blend_over(d, src, len); break;
                case BlendMode::add: blend_add(d, src, len); break;
                case BlendMode::opaque: span_opaque(d, src, len); break;
            }
        }
    }
};

}  // namespace

bool use_shortcuts(bool on) {
    bool was = g_shortcuts;
    g_shortcuts = on;
    return was;
}

bool use_one_pass_polygons(bool on) {
    bool was = g_one_pass;
    g_one_pass = on;
    return was;
}

bool use_vector_kernels(bool on) {
    bool was = g_vector;
    g_vector = on && avx2::available();
    return was;
}

namespace {
void fill_polygon(const RasterState& st, const RasterVertex* v, int n, const Image* tex, bool per_vertex,
                  bool wrap, KeptRows* keep) {
    if (!st.target || st.target->empty() || n < 3 || n > 64) return;
    if (tex && tex->empty()) return;
    ClipRect c = st.clip;
    c.x0 = std::max(c.x0, 0);
    c.y0 = std::max(c.y0, 0);
    c.x1 = std::min(c.x1, st.target->width);
    c.y1 = std::min(c.y1, st.target->height);
    if (c.x0 >= c.x1 || c.y0 >= c.y1) return;

    PolygonBox box;
    if (!polygon_box(v, n, box)) return;
    const double miny = box.miny, maxy = box.maxy, minx = box.minx, maxx = box.maxx;
    int y0 = ceil_clamped(miny - 0.5, c.y0, c.y1);
    int y1 = ceil_clamped(maxy - 0.5, c.y0, c.y1);
    if (y0 >= y1) return;
    if (keep) {
        // Room for the rows at most the polygon's box within the clip holds; no more than that is
        // held on to from a larger polygon kept before.
        const double cols = std::min<double>(maxx + 1, c.x1) - std::max<double>(minx - 1, c.x0);
        const auto most = static_cast<std::size_t>(std::max(0.0, cols)) * static_cast<std::size_t>(y1 - y0);
        if (keep->pixels.capacity() > 2 * most) std::vector<Pixel>().swap(keep->pixels);
        keep->pixels.reserve(most);
    }

    double det = (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[2].x - v[0].x) * (v[1].y - v[0].y);
    if (std::fabs(det) < 1e-9) {
        // The first three vertices may be collinear in a polygon with area (a circle's first
        // points); find a non-degenerate triple for the maps.
        if (tex || per_vertex) return;
    }
    Plane pu, pv;
    if (tex) {
        pu = make_plane(v, v[0].u, v[1].u, v[2].u, det);
        pv = make_plane(v, v[0].v, v[1].v, v[2].v, det);
    }
    // Colour multipliers 0..256 per channel, with the opacity folded into red, green and blue.
    auto mults = [](Colour col, double alpha, double out[4]) {
        double a = (alpha >= 0 ? std::min(alpha, 1.0) : 0.0) * 256.0;  // NaN counts as 0
        out[0] = a;
        out[1] = kFractions[static_cast<std::size_t>(colour_red(col))] * a;
        out[2] = kFractions[static_cast<std::size_t>(colour_green(col))] * a;
        out[3] = kFractions[static_cast<std::size_t>(colour_blue(col))] * a;
    };
    bool opaque = st.blend == BlendMode::opaque;
    double m0[4];
    mults(v[0].colour, opaque ? 1.0 : v[0].alpha, m0);
    const bool gouraud = per_vertex;
    int um[4];
    for (int k = 0; k < 4; ++k) um[k] = static_cast<int>(m0[k] + 0.5);  // 0..256: truncation rounds
    bool identity = !gouraud && um[0] == 256 && um[1] == 256 && um[2] == 256 && um[3] == 256;
    if (!gouraud && um[0] == 0 && !opaque) return;  // fully transparent: nothing would change

    Texture t{nullptr, 0, 0};
    if (tex) t = Texture{tex->pixels.data(), tex->width, tex->height};
    ShaderSetup setup;
    if (st.shader) setup_shader(st.shader, tex ? &t : nullptr, setup);
    bool distort = setup.haze || setup.radial || setup.blur;
    // A distorting shader's texels depend on more than the polygon's numbers (the haze's tables
    // are made per draw); shaded and untextured polygons are small and cheap to draw afresh.
    if (keep && (distort || per_vertex || !tex)) {
        keep->clear();
        keep = nullptr;
    }

    // Which stages run is the same for every span of the polygon.
    bool filtered = setup.filter != ShaderKind::none && setup.filter != ShaderKind::passthrough;
    bool flash = st.flash;
    const std::int32_t du = tex ? fx(pu.a) : 0, dv = tex ? fx(pv.a) : 0;
    // A small polygon without shading, colour filter, distortion or tiling: each row's span is
    // noted and the texels fetched, tinted, flashed and blended in one pass after the walk. Texel
    // positions along its rows then stay well inside 32 bits, as the vector kernels need. A turned
    // picture is gathered texel by texel either way, so a large one goes through in one pass as
    // well, as long as its rows stay within one of the row-by-row chunks (whose texel positions
    // restart at each chunk). Decided before the row-by-row stages are set up, which it never uses.
    if (g_one_pass && g_shortcuts && g_vector && !distort && !wrap && !gouraud && !filtered &&
        ((maxx - minx < kOnePassSide && y1 - y0 <= kOnePassSide) || (tex && dv != 0 && maxx - minx < kChunk)) &&
        (!tex || fits_in_one_pass(pu, pv, minx, maxx, miny, maxy))) {
        if (keep) keep->clear();
        avx2::RunStages s;
        if (tex) {
            s.px = t.px;
            s.w = t.w;
            s.h = t.h;
            s.du = du;
            s.dv = dv;
        }
        s.blend = st.blend == BlendMode::normal ? avx2::RunBlend::over
                  : st.blend == BlendMode::add  ? avx2::RunBlend::add
                                                : avx2::RunBlend::opaque;
        s.tint = !identity;
        s.ka = static_cast<std::uint32_t>(um[0]);
        s.kr = static_cast<std::uint32_t>(um[1]);
        s.kg = static_cast<std::uint32_t>(um[2]);
        s.kb = static_cast<std::uint32_t>(um[3]);
        s.flash = flash;
        s.flash_colour = st.flash_colour;
        s.end = st.target->pixels.data() + st.target->pixels.size();
        walk_runs(v, n, box, y0, y1, c.x0, c.x1, st.target->row(0), static_cast<std::size_t>(st.target->width),
                  tex ? &pu : nullptr, tex ? &pv : nullptr, s);
        return;
    }
    double m1[4], m2[4];
    Plane pm[4];
    if (gouraud) {
        mults(v[1].colour, opaque ? 1.0 : v[1].alpha, m1);
        mults(v[2].colour, opaque ? 1.0 : v[2].alpha, m2);
        for (int k = 0; k < 4; ++k) pm[k] = make_plane(v, m0[k], m1[k], m2[k], det);
    }
    std::int32_t dm[4] = {0, 0, 0, 0};  // the factors' steps along a row
    if (gouraud)
        for (int k = 0; k < 4; ++k) dm[k] = static_cast<std::int32_t>(fx(pm[k].a / 256.0) << 8);
    Recolour recolour;
    recolour.identity = identity;
    for (int k = 0; k < 4; ++k) recolour.k[k] = static_cast<std::uint32_t>(um[k]);
    recolour.filter = filtered ? setup.filter : ShaderKind::none;
    recolour.levels = st.shader ? st.shader->levels : 4;
    recolour.flash = flash;
    recolour.flash_colour = st.flash_colour;
    bool fused_tint = !gouraud && !identity && st.blend == BlendMode::normal && !flash && !filtered;
    if (g_shortcuts && !gouraud && (!identity || filtered || flash) && wrap && !distort &&
        static_cast<long long>(y1 - y0) * (c.x1 - c.x0) > static_cast<long long>(t.w) * t.h) {
        // A tiling covers the picture many times over: tint, filter and flatten the picture once
        // instead of every pixel. Those stages see each texel alone, so the pixels are the same.
        static thread_local std::vector<Pixel> recoloured;
        recoloured.assign(t.px, t.px + static_cast<std::size_t>(t.w) * static_cast<std::size_t>(t.h));
        recolour(recoloured.data(), static_cast<int>(recoloured.size()));
        t.px = recoloured.data();
        fused_tint = false;
        identity = true;
        filtered = false;
        flash = false;
        recolour.identity = true;
        recolour.filter = ShaderKind::none;
        recolour.flash = false;
    }
    const bool fused_shade = g_shortcuts && gouraud && st.blend == BlendMode::normal && !flash && !filtered;
    const bool read_only =
        g_shortcuts && (fused_tint || fused_shade || (!gouraud && identity && !filtered && !flash));
    // Distorted texels laid opaque with nothing done to them but their opacity set go straight
    // into the target's row; not where the picture is the target itself, whose texels ahead in the
    // row would change under the fetch.
    const bool laid_as_fetched = g_shortcuts && distort && st.blend == BlendMode::opaque && !gouraud && identity &&
                                 !filtered && !flash && tex != st.target;

    // A picture stretched without a turn maps several target rows onto one row of the picture. A
    // span that starts at the same texel position on the same picture row as the span above has
    // the same texels, so those fetched for the row above serve again (the stages after the fetch
    // only read them). Each chunk of the row keeps where its texels came from.
    const bool reuse_rows =
        g_shortcuts && tex && !distort && !wrap && dv == 0 && du != 65536 && read_only && !gouraud;
    RowTexels* rows = reuse_rows ? &row_texels(c.x1 - c.x0) : nullptr;
    // The texels kept for the rows below are kept tinted, so the rows that take them again only
    // blend. And where nothing but the texels decides a pixel (opaque blending, read-only stages),
    // a row with the texels of the row above is that row again.
    const bool tint_rows = reuse_rows && fused_tint;
    const bool copy_rows = reuse_rows && st.blend == BlendMode::opaque && !keep;
    RowByRow r;
    using Source = RowByRow::Source;
    using Finish = RowByRow::Finish;
    const bool in_place_may = tex && dv == 0 && du == 65536 && static_cast<std::int64_t>(t.w) * t.h <= 65536;
    r.source = !tex          ? (read_only ? Source::white : Source::white_buffer)
               : distort     ? (laid_as_fetched ? Source::shaded_laid : Source::shaded)
               : reuse_rows  ? Source::kept
               : read_only && in_place_may ? Source::in_place
               : wrap        ? Source::wrapped
                             : Source::plain;
    r.finish = tint_rows     ? Finish::blend
               : fused_tint  ? (g_shortcuts && !tex ? Finish::colour_blend : Finish::tint_blend)
               : fused_shade ? Finish::shade_blend
               : gouraud     ? Finish::shade_staged
               : read_only   ? Finish::blend  // identity, no filter, no flat colour: nothing to do
                             : Finish::recolour_staged;
    r.blend = st.blend;
    r.wrap = wrap;
    r.tint_rows = tint_rows;
    r.copy_rows = copy_rows;
    r.row0 = st.target->row(0);
    r.stride = static_cast<std::size_t>(st.target->width);
    r.t = t;
    r.pu = pu;
    r.pv = pv;
    r.du = du;
    r.dv = dv;
    r.setup = &setup;
    r.rows = rows;
    r.recolour = recolour;
    r.keep = keep;
    for (int k = 0; k < 4; ++k) {
        r.pm[k] = pm[k];
        r.dm[k] = dm[k];
    }
    r.last_y = y0 - 2;
    // White texels tinted as the tint kernels tint them: each channel 255 k / 256, rounded.
    const auto tinted_white = [&](int k) { return (255u * static_cast<std::uint32_t>(um[k]) + 128u) >> 8; };
    r.colour = (tinted_white(0) << 24) | (tinted_white(1) << 16) | (tinted_white(2) << 8) | tinted_white(3);
    // A plane's value at a point of the polygon's box is bounded by its terms' at the box's farthest
    // corner; pixel centres lie within a pixel of the box.
    const double far_x = std::max(std::fabs(minx), std::fabs(maxx)) + 1;
    const double far_y = std::max(std::fabs(miny), std::fabs(maxy)) + 1;
    const auto bounded = [&](const Plane& p, double limit) {
        return std::fabs(p.a) * far_x + std::fabs(p.b) * far_y + std::fabs(p.c) < limit;
    };
    r.in_range = g_shortcuts && (!tex || (bounded(pu, 30000) && bounded(pv, 30000))) &&
                 (!gouraud || (bounded(pm[0], 30000 * 256.0) && bounded(pm[1], 30000 * 256.0) &&
                               bounded(pm[2], 30000 * 256.0) && bounded(pm[3], 30000 * 256.0)));
    each_span(v, n, y0, y1, c.x0, c.x1, [&r](int y, double yc, int ix0, int ix1) { r.span(y, yc, ix0, ix1); });
}

}  // namespace

void fill_convex(const RasterState& st, const RasterVertex* v, int n, const Image* tex,
                 bool per_vertex, bool wrap) {
    fill_polygon(st, v, n, tex, per_vertex, wrap, nullptr);
}

void fill_convex_keeping(const RasterState& st, const RasterVertex* v, int n, const Image* tex,
                         bool per_vertex, bool wrap, KeptRows& out) {
    out.clear();
    out.kept = true;
    out.blend = st.blend;
    fill_polygon(st, v, n, tex, per_vertex, wrap, &out);
}

void blend_kept_rows(const RasterState& st, const KeptRows& rows) {
    if (!st.target) return;
    for (const KeptRows::Run& run : rows.runs) {
        Pixel* d = st.target->row(run.y) + run.x0;
        const Pixel* src = rows.pixels.data() + run.at;
        switch (rows.blend) {
            case BlendMode::normal: blend_over(d, src, run.n); break;
            case BlendMode::add: blend_add(d, src, run.n); break;
            case BlendMode::opaque: span_opaque(d, src, run.n); break;
        }
    }
}

unsigned raster_switches() { return (g_vector ? 1u : 0u) | (g_shortcuts ? 2u : 0u) | (g_one_pass ? 4u : 0u); }

}  // namespace rt
