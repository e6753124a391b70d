#include "runtime/gfx/span_avx2.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define RT_HAVE_AVX2_KERNELS 1
#define RT_AVX2 __attribute__((target("avx2")))
#endif

namespace rt::avx2 {

#ifdef RT_HAVE_AVX2_KERNELS

bool available() {
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}

namespace {

// Eight pixels are worked as two halves of sixteen 16-bit channel lanes each (pixels 0, 1, 4, 5
// and 2, 3, 6, 7, in the order the byte unpacking gives), so one multiply treats 16 channels.
// Every product below is at most 255 x 256 plus a rounding term, which fits a 16-bit lane.

RT_AVX2 inline __m256i tail_mask(int n) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

RT_AVX2 inline __m256i load(const Pixel* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
RT_AVX2 inline void store(Pixel* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
RT_AVX2 inline __m256i load_n(const Pixel* p, __m256i m) {
    return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), m);
}
RT_AVX2 inline void store_n(Pixel* p, __m256i m, __m256i v) {
    _mm256_maskstore_epi32(reinterpret_cast<int*>(p), m, v);
}

// (x + 128 + (x >> 8)) >> 8: x / 255 rounded, for x = c x (255 - a).
RT_AVX2 inline __m256i div255(__m256i x) {
    const __m256i half = _mm256_set1_epi16(128);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, half), _mm256_srli_epi16(x, 8)), 8);
}

// (x + 128) >> 8 for x = c x k.
RT_AVX2 inline __m256i div256(__m256i x) {
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), 8);
}

// The destination's share under sources whose 255 - alpha, per 16-bit lane, are ia_lo, ia_hi.
RT_AVX2 inline __m256i keep(__m256i q, __m256i ia_lo, __m256i ia_hi) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i q_lo = _mm256_unpacklo_epi8(q, zero), q_hi = _mm256_unpackhi_epi8(q, zero);
    __m256i lo = div255(_mm256_mullo_epi16(q_lo, ia_lo));
    __m256i hi = div255(_mm256_mullo_epi16(q_hi, ia_hi));
    return _mm256_packus_epi16(lo, hi);
}

// Each pixel's alpha byte spread over its four 16-bit channel lanes, for the two halves that the
// byte unpacking gives.
RT_AVX2 inline __m256i alpha_lanes_lo(__m256i p) {
    const __m256i a_lo = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1,
                                          3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
    return _mm256_shuffle_epi8(p, a_lo);
}
RT_AVX2 inline __m256i alpha_lanes_hi(__m256i p) {
    const __m256i a_hi = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1,
                                          11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
    return _mm256_shuffle_epi8(p, a_hi);
}

RT_AVX2 inline __m256i over8(__m256i p, __m256i q) {
    // 255 - alpha is the complement of the alpha byte, spread as alpha is.
    const __m256i inverse = _mm256_xor_si256(p, _mm256_set1_epi32(-1));
    __m256i ia_lo = alpha_lanes_lo(inverse);
    __m256i ia_hi = alpha_lanes_hi(inverse);
    // A 32-bit sum, as the portable kernel does, so even a source that is not premultiplied
    // gives the same word.
    return _mm256_add_epi32(p, keep(q, ia_lo, ia_hi));
}

// Lanes of k per channel, in pixel byte order: blue, green, red, alpha.
RT_AVX2 inline __m256i factors(std::uint32_t ka, std::uint32_t kr, std::uint32_t kg, std::uint32_t kb) {
    return _mm256_setr_epi16(short(kb), short(kg), short(kr), short(ka), short(kb), short(kg), short(kr),
                             short(ka), short(kb), short(kg), short(kr), short(ka), short(kb), short(kg),
                             short(kr), short(ka));
}

// The factors of scale8(): (c k + 128) >> 8 is (c 128 k + 2^14) >> 15, one rounded multiply-high by
// 128 k. For k = 256, whose 128 k does not fit, 32767 gives c itself, as (c 256 + 128) >> 8 does.
RT_AVX2 inline __m256i scale_factors(std::uint32_t ka, std::uint32_t kr, std::uint32_t kg, std::uint32_t kb) {
    const auto m = [](std::uint32_t k) { return std::min<std::uint32_t>(k * 128u, 32767u); };
    return factors(m(ka), m(kr), m(kg), m(kb));
}

// Every channel times its k / 256, rounded; `k` from scale_factors().
RT_AVX2 inline __m256i scale8(__m256i p, __m256i k) {
    const __m256i zero = _mm256_setzero_si256();
    __m256i lo = _mm256_mulhrs_epi16(_mm256_unpacklo_epi8(p, zero), k);
    __m256i hi = _mm256_mulhrs_epi16(_mm256_unpackhi_epi8(p, zero), k);
    return _mm256_packus_epi16(lo, hi);
}

RT_AVX2 inline __m256i scale_over8(__m256i p, __m256i q, __m256i k) {
    const __m256i zero = _mm256_setzero_si256();
    __m256i lo = _mm256_mulhrs_epi16(_mm256_unpacklo_epi8(p, zero), k);
    __m256i hi = _mm256_mulhrs_epi16(_mm256_unpackhi_epi8(p, zero), k);
    const __m256i c255 = _mm256_set1_epi16(255);
    __m256i ia_lo = _mm256_sub_epi16(c255, _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(lo, 0xFF), 0xFF));
    __m256i ia_hi = _mm256_sub_epi16(c255, _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(hi, 0xFF), 0xFF));
    return _mm256_add_epi32(_mm256_packus_epi16(lo, hi), keep(q, ia_lo, ia_hi));
}

// m + d i for the lanes i = 0..7, and the step of eight lanes, wrapping as 32-bit words do.
RT_AVX2 inline __m256i start(std::int32_t m, std::int32_t d) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    return _mm256_add_epi32(_mm256_set1_epi32(m), _mm256_mullo_epi32(_mm256_set1_epi32(d), lanes));
}
RT_AVX2 inline __m256i eight(std::int32_t d) {
    return _mm256_set1_epi32(static_cast<std::int32_t>(static_cast<std::uint32_t>(d) * 8u));
}

}  // namespace

RT_AVX2 void over(Pixel* d, const Pixel* s, int n) {
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i p = load(s + i);
        // A wholly transparent source leaves the destination as it is, and a wholly opaque one
        // replaces it: the destination's share is then exactly zero.
        if (_mm256_testz_si256(p, p)) continue;
        if (_mm256_testc_si256(p, alpha)) store(d + i, p);
        else store(d + i, over8(p, load(d + i)));
    }
    if (i < n) {
        __m256i m = tail_mask(n - i);
        __m256i p = load_n(s + i, m);
        if (!_mm256_testz_si256(p, p)) store_n(d + i, m, over8(p, load_n(d + i, m)));
    }
}

RT_AVX2 void scale4_over(Pixel* d, const Pixel* s, int n, std::uint32_t ka, std::uint32_t kr,
                         std::uint32_t kg, std::uint32_t kb) {
    const __m256i k = scale_factors(ka, kr, kg, kb);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i p = load(s + i);
        if (_mm256_testz_si256(p, p)) continue;
        store(d + i, scale_over8(p, load(d + i), k));
    }
    if (i < n) {
        __m256i m = tail_mask(n - i);
        __m256i p = load_n(s + i, m);
        if (!_mm256_testz_si256(p, p)) store_n(d + i, m, scale_over8(p, load_n(d + i, m), k));
    }
}

RT_AVX2 void add(Pixel* d, const Pixel* s, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) store(d + i, _mm256_adds_epu8(load(d + i), load(s + i)));
    if (i < n) {
        __m256i m = tail_mask(n - i);
        store_n(d + i, m, _mm256_adds_epu8(load_n(d + i, m), load_n(s + i, m)));
    }
}

RT_AVX2 void scale4(Pixel* b, int n, std::uint32_t ka, std::uint32_t kr, std::uint32_t kg, std::uint32_t kb) {
    const __m256i k = scale_factors(ka, kr, kg, kb);
    int i = 0;
    for (; i + 8 <= n; i += 8) store(b + i, scale8(load(b + i), k));
    if (i < n) {
        __m256i m = tail_mask(n - i);
        store_n(b + i, m, scale8(load_n(b + i, m), k));
    }
}

namespace {

// The shading of eight texels of the span starting at lane i; `in` and `out` may be the same.
struct Shading {
    __m256i va, vr, vg, vb, sa, sr, sg, sb;
    RT_AVX2 Shading(std::int32_t ma, std::int32_t mr, std::int32_t mg, std::int32_t mb, std::int32_t da,
                    std::int32_t dr, std::int32_t dg, std::int32_t db)
        : va(start(ma, da)), vr(start(mr, dr)), vg(start(mg, dg)), vb(start(mb, db)),
          sa(eight(da)), sr(eight(dr)), sg(eight(dg)), sb(eight(db)) {}
    // The next eight texels shaded.
    RT_AVX2 __m256i apply(__m256i p) {
        const __m256i zero = _mm256_setzero_si256(), c256 = _mm256_set1_epi32(256);
        __m256i a = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(va, 16), zero), c256);
        __m256i r = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(vr, 16), zero), a);
        __m256i g = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(vg, 16), zero), a);
        __m256i c = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(vb, 16), zero), a);
        __m256i bg = _mm256_or_si256(c, _mm256_slli_epi32(g, 16));
        __m256i ra = _mm256_or_si256(r, _mm256_slli_epi32(a, 16));
        __m256i k_lo = _mm256_unpacklo_epi32(bg, ra), k_hi = _mm256_unpackhi_epi32(bg, ra);
        __m256i lo = div256(_mm256_mullo_epi16(_mm256_unpacklo_epi8(p, zero), k_lo));
        __m256i hi = div256(_mm256_mullo_epi16(_mm256_unpackhi_epi8(p, zero), k_hi));
        va = _mm256_add_epi32(va, sa);
        vr = _mm256_add_epi32(vr, sr);
        vg = _mm256_add_epi32(vg, sg);
        vb = _mm256_add_epi32(vb, sb);
        return _mm256_packus_epi16(lo, hi);
    }
};

}  // namespace

RT_AVX2 void gouraud(Pixel* b, int n, std::int32_t ma, std::int32_t mr, std::int32_t mg, std::int32_t mb,
                     std::int32_t da, std::int32_t dr, std::int32_t dg, std::int32_t db) {
    Shading sh(ma, mr, mg, mb, da, dr, dg, db);
    int i = 0;
    for (; i + 8 <= n; i += 8) store(b + i, sh.apply(load(b + i)));
    if (i < n) {
        __m256i m = tail_mask(n - i);
        store_n(b + i, m, sh.apply(load_n(b + i, m)));
    }
}

RT_AVX2 void gouraud_over(Pixel* d, const Pixel* s, int n, std::int32_t ma, std::int32_t mr, std::int32_t mg,
                          std::int32_t mb, std::int32_t da, std::int32_t dr, std::int32_t dg, std::int32_t db) {
    Shading sh(ma, mr, mg, mb, da, dr, dg, db);
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    // As over(): shaded texels wholly clear leave the destination, wholly opaque ones replace it.
    for (; i + 8 <= n; i += 8) {
        const __m256i p = sh.apply(load(s + i));
        if (_mm256_testz_si256(p, p)) continue;
        if (_mm256_testc_si256(p, alpha)) store(d + i, p);
        else store(d + i, over8(p, load(d + i)));
    }
    if (i < n) {
        __m256i m = tail_mask(n - i);
        store_n(d + i, m, over8(sh.apply(load_n(s + i, m)), load_n(d + i, m)));
    }
}

namespace {

// Under one opacity a over a whole span, the destination's share of channel c, div255(c (255 - a)),
// is for all but five opacities also (c m + 2^14) >> 15 for an m next to 2^15 (255 - a) / 255: one
// rounded multiply-high instead of a multiply and the division's four steps. The m of each
// 255 - a, found once (-1 where there is none).
const std::array<std::int16_t, 256>& share_multipliers() {
    static const std::array<std::int16_t, 256> table = [] {
        std::array<std::int16_t, 256> t{};
        t.fill(-1);
        for (int ia = 0; ia < 256; ++ia) {
            const int near = (ia * 32768 + 127) / 255;
            for (const int m : {near, near - 1, near + 1}) {
                if (m < 0 || m > 32767) continue;
                bool all = true;
                for (int c = 0; c < 256 && all; ++c) {
                    const int x = c * ia;
                    all = ((c * m + 16384) >> 15) == ((x + 128 + (x >> 8)) >> 8);
                }
                if (all) {
                    t[static_cast<std::size_t>(ia)] = static_cast<std::int16_t>(m);
                    break;
                }
            }
        }
        return t;
    }();
    return table;
}

// The destination's share of eight pixels under one 255 - a for all of them.
struct OneShare {
    std::int16_t by;
    __m256i ia, m;
    bool multiply;
    RT_AVX2 explicit OneShare(std::uint32_t inverse)
        : by(share_multipliers()[inverse & 255u]), ia(_mm256_set1_epi16(static_cast<short>(inverse))),
          m(_mm256_set1_epi16(by)), multiply(by >= 0) {}
    RT_AVX2 __m256i operator()(__m256i q) const {
        const __m256i zero = _mm256_setzero_si256();
        const __m256i q_lo = _mm256_unpacklo_epi8(q, zero), q_hi = _mm256_unpackhi_epi8(q, zero);
        if (multiply) return _mm256_packus_epi16(_mm256_mulhrs_epi16(q_lo, m), _mm256_mulhrs_epi16(q_hi, m));
        return _mm256_packus_epi16(div255(_mm256_mullo_epi16(q_lo, ia)), div255(_mm256_mullo_epi16(q_hi, ia)));
    }
};

}  // namespace

RT_AVX2 void colour_over(Pixel* d, int n, Pixel p) {
    const std::uint32_t inverse = 255u - (p >> 24);
    const __m256i vp = _mm256_set1_epi32(static_cast<int>(p));
    const OneShare share(inverse);
    // The 32-bit sum, as the portable kernel does. An opaque colour keeps nothing of the
    // destination; over a clear one nothing changes (c x 255 / 255 rounds back to c).
    const auto blend = [&](__m256i q) RT_AVX2 { return _mm256_add_epi32(vp, share(q)); };
    if (p == 0) return;
    int i = 0;
    if (inverse == 0) {
        for (; i + 8 <= n; i += 8) store(d + i, vp);
    } else {
        for (; i + 8 <= n; i += 8) store(d + i, blend(load(d + i)));
    }
    if (i < n) {
        const __m256i m = tail_mask(n - i);
        store_n(d + i, m, blend(load_n(d + i, m)));
    }
}

RT_AVX2 bool gouraud_over_white(Pixel* d, int n, std::int32_t ma, std::int32_t mr, std::int32_t mg, std::int32_t mb,
                                std::int32_t da, std::int32_t dr, std::int32_t dg, std::int32_t db) {
    if (da != 0 || n <= 0) return false;
    const std::int32_t a = std::min(std::max(ma >> 16, 0), 256);
    // A factor stepping from m by d over the span stays within 0..a at both ends, and its sums
    // within 32 bits, so it does all along: holding it to 0..a changes nothing.
    bool passes = false;  // some factor passes 128 along the span
    const auto held = [&](std::int32_t m, std::int32_t step) {
        const std::int64_t last = static_cast<std::int64_t>(m) + static_cast<std::int64_t>(step) * (n - 1);
        if (last < INT32_MIN || last > INT32_MAX) return false;
        const std::int64_t k0 = m >> 16, k1 = last >> 16;
        passes |= (k0 > 128) != (k1 > 128);
        return std::min(k0, k1) >= 0 && std::max(k0, k1) <= a;
    };
    if (!held(mr, dr) || !held(mg, dg) || !held(mb, db)) return false;
    // A white channel shaded by k is (255 k + 128) >> 8, which is k less one above 128.
    const std::int32_t sa = a - (a > 128 ? 1 : 0);
    if (sa == 0) return true;  // every factor is 0: wholly clear texels leave the destination
    const OneShare share(static_cast<std::uint32_t>(255 - sa));
    const __m256i sr = eight(dr), sg = eight(dg), sb = eight(db);
    // Pixels from..to - 1 of the colours that `colour` gives eight at a time, blended as over()
    // does: the destination's share under the one opacity, then the 32-bit sum.
    const auto run = [&](int from, int to, auto&& colour) RT_AVX2 {
        const auto blend = [&](__m256i p, __m256i q) RT_AVX2 { return sa == 255 ? p : _mm256_add_epi32(p, share(q)); };
        int i = from;
        for (; i + 8 <= to; i += 8) store(d + i, blend(colour(), sa == 255 ? _mm256_setzero_si256() : load(d + i)));
        if (i < to) {
            const __m256i m = tail_mask(to - i);
            store_n(d + i, m, blend(colour(), load_n(d + i, m)));
        }
    };
    // A short span whose factors pass 128 takes the one less lane by lane.
    constexpr int kShortPassing = 48;
    if (passes && n < kShortPassing) {
        __m256i vr = start(mr, dr), vg = start(mg, dg), vb = start(mb, db);
        const __m256i c128 = _mm256_set1_epi32(128);
        const __m256i alpha = _mm256_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(sa) << 24));
        const auto shaded = [&](__m256i m) RT_AVX2 {
            const __m256i k = _mm256_srai_epi32(m, 16);
            return _mm256_add_epi32(k, _mm256_cmpgt_epi32(k, c128));
        };
        run(0, n, [&]() RT_AVX2 {
            const __m256i p = _mm256_or_si256(_mm256_or_si256(alpha, _mm256_slli_epi32(shaded(vr), 16)),
                                              _mm256_or_si256(_mm256_slli_epi32(shaded(vg), 8), shaded(vb)));
            vr = _mm256_add_epi32(vr, sr);
            vg = _mm256_add_epi32(vg, sg);
            vb = _mm256_add_epi32(vb, sb);
            return p;
        });
        return true;
    }
    // Otherwise the span is cut where a factor passes 128 (once at most for each, as each steps
    // one way). Along each piece every shaded channel is then the whole part of its own 16.16
    // sum, less one where the piece lies above 128: 0..255. The red sum, with the opacity above
    // it, gives its two top bytes as they stand, and the green's and the blue's whole parts are
    // moved down into their bytes.
    constexpr std::int64_t kPast = std::int64_t{129} << 16;  // the least m whose factor is above 128
    const __m256i red_alpha = _mm256_set1_epi32(static_cast<int>(0xFFFF0000u));
    const __m256i to_green = _mm256_setr_epi8(-1, 2, -1, -1, -1, 6, -1, -1, -1, 10, -1, -1, -1, 14, -1, -1,
                                              -1, 2, -1, -1, -1, 6, -1, -1, -1, 10, -1, -1, -1, 14, -1, -1);
    const __m256i to_blue = _mm256_setr_epi8(2, -1, -1, -1, 6, -1, -1, -1, 10, -1, -1, -1, 14, -1, -1, -1,
                                             2, -1, -1, -1, 6, -1, -1, -1, 10, -1, -1, -1, 14, -1, -1, -1);
    const std::uint32_t top = static_cast<std::uint32_t>(sa) << 24;
    // The piece from..to - 1, its factors starting at these sums.
    const auto piece = [&](int from, int to, std::int64_t r0, std::int64_t g0, std::int64_t b0) RT_AVX2 {
        const auto less = [&](std::int64_t m) { return static_cast<std::int32_t>(m - (m >= kPast ? 65536 : 0)); };
        __m256i vr = start(static_cast<std::int32_t>(static_cast<std::uint32_t>(less(r0)) + top), dr);
        __m256i vg = start(less(g0), dg), vb = start(less(b0), db);
        run(from, to, [&]() RT_AVX2 {
            const __m256i p = _mm256_or_si256(_mm256_and_si256(vr, red_alpha),
                                              _mm256_or_si256(_mm256_shuffle_epi8(vg, to_green),
                                                              _mm256_shuffle_epi8(vb, to_blue)));
            vr = _mm256_add_epi32(vr, sr);
            vg = _mm256_add_epi32(vg, sg);
            vb = _mm256_add_epi32(vb, sb);
            return p;
        });
    };
    if (!passes) {
        piece(0, n, mr, mg, mb);
        return true;
    }
    int cuts[5] = {0, n, n, n, n};
    int count = 1;
    for (const auto& [m, step] : {std::pair{mr, dr}, std::pair{mg, dg}, std::pair{mb, db}}) {
        const bool above = m >= kPast;
        // The first i whose side differs from the start's.
        std::int64_t i = n;
        if (step > 0 && !above) i = (kPast - m + step - 1) / step;
        else if (step < 0 && above) i = (m - kPast) / -static_cast<std::int64_t>(step) + 1;
        if (!(i > 0 && i < n)) continue;
        int at = count++;
        for (; cuts[at - 1] > i; --at) cuts[at] = cuts[at - 1];
        cuts[at] = static_cast<int>(i);
    }
    for (int c = 0; c < count; ++c) {
        const int from = cuts[c], to = cuts[c + 1];
        const auto at = [&](std::int32_t m, std::int32_t step) {
            return static_cast<std::int64_t>(m) + static_cast<std::int64_t>(step) * from;
        };
        if (from < to) piece(from, to, at(mr, dr), at(mg, dg), at(mb, db));
    }
    return true;
}

RT_AVX2 void fetch_inside(const Pixel* px, int w, std::int32_t u, std::int32_t v, std::int32_t du,
                          std::int32_t dv, int n, Pixel* out) {
    __m256i vu = start(u, du), vv = start(v, dv);
    const __m256i su = eight(du), sv = eight(dv);
    const __m256i vw = _mm256_set1_epi32(w);
    const int* base = reinterpret_cast<const int*>(px);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i idx = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(vv, 16), vw), _mm256_srai_epi32(vu, 16));
        store(out + i, _mm256_i32gather_epi32(base, idx, 4));
        vu = _mm256_add_epi32(vu, su);
        vv = _mm256_add_epi32(vv, sv);
    }
    if (i < n) {
        __m256i m = tail_mask(n - i);
        __m256i idx = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(vv, 16), vw), _mm256_srai_epi32(vu, 16));
        idx = _mm256_and_si256(idx, m);  // lanes past the end read texel 0, which always exists
        store_n(out + i, m, _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), base, idx, m, 4));
    }
}

RT_AVX2 void fetch_row(const Pixel* row, int w, std::int32_t u, std::int32_t du, int n, Pixel* out) {
    // Shrunk by at most two, eight texels of a forward row lie among the sixteen from the first:
    // two loads and a pick from them instead of a gather, where those sixteen are in the row.
    if (du <= 0 || du > 2 * 65536) {
        fetch_inside(row, 0, u, 0, du, 0, n, out);
        return;
    }
    __m256i vu = start(u, du);
    const __m256i su = eight(du), seven = _mm256_set1_epi32(7);
    const int* base = reinterpret_cast<const int*>(row);
    // Not shrunk at all, the eight lie among the eight from the first: one load.
    const bool within_eight = du <= 65536;
    auto eight_texels = [&]() RT_AVX2 {
        const __m256i idx = _mm256_srai_epi32(vu, 16);
        vu = _mm256_add_epi32(vu, su);
        const int first = _mm256_cvtsi256_si32(idx);
        if (within_eight && first + 8 <= w)
            return _mm256_permutevar8x32_epi32(load(row + first), _mm256_sub_epi32(idx, _mm256_set1_epi32(first)));
        if (first + 16 > w) return _mm256_i32gather_epi32(base, idx, 4);
        const __m256i at = _mm256_sub_epi32(idx, _mm256_set1_epi32(first));
        const __m256i lo = _mm256_permutevar8x32_epi32(load(row + first), at);
        const __m256i hi = _mm256_permutevar8x32_epi32(load(row + first + 8), at);
        return _mm256_blendv_epi8(lo, hi, _mm256_cmpgt_epi32(at, seven));
    };
    int i = 0;
    for (; i + 8 <= n; i += 8) store(out + i, eight_texels());
    if (i < n) {
        // Lanes past the end may point past the row; only a gather could read them, and the
        // forward pick reads the sixteen it checked.
        const __m256i m = tail_mask(n - i);
        const __m256i idx = _mm256_srai_epi32(vu, 16);
        const int first = _mm256_cvtsi256_si32(idx);
        if (first + (within_eight ? 8 : 16) > w) {
            store_n(out + i, m, _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), base, _mm256_and_si256(idx, m), m, 4));
        } else {
            store_n(out + i, m, eight_texels());
        }
    }
}

RT_AVX2 void fetch_haze(const Pixel* px, int w, int h, std::int32_t u, std::int32_t v, std::int32_t du,
                        std::int32_t dv, int n, Pixel* out, const std::int32_t* tab_u, const std::int32_t* tab_v,
                        std::uint32_t pv, std::uint32_t dpv, std::uint32_t pu, std::uint32_t dpu, std::uint32_t alpha) {
    __m256i vu = start(u, du), vv = start(v, dv);
    const __m256i su = eight(du), sv = eight(dv);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i last_u = _mm256_set1_epi32(w - 1), last_v = _mm256_set1_epi32(h - 1), vw = _mm256_set1_epi32(w);
    const int* base = reinterpret_cast<const int*>(px);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(alpha));
    // On an unturned row the row's phase stays put, and so does the shift it picks.
    const bool row_phase_fixed = dpv == 0;
    const std::int32_t fixed_u = tab_u[(pv >> 16) & 1023u];
    // The shifts of a stretch of the span are looked up first, one by one, and its texels gathered
    // after. Gathered eight at a time right before the texels they move, the shifts held up every
    // texel gather; looked up apart they cost less than gathers too.
    constexpr int kStretch = 256;
    alignas(32) std::int32_t shift_u[kStretch], shift_v[kStretch];
    std::uint32_t phase_v = pv, phase_u = pu;
    for (int from = 0; from < n; from += kStretch) {
        const int len = std::min(kStretch, n - from);
        // Lanes past the span's end take shifts too (table positions are always within the
        // tables, texel positions held to the picture): they read valid memory, and only the
        // store is masked.
        const int lanes = (len + 7) & ~7;
        for (int k = 0; k < lanes; ++k) {
            shift_u[k] = row_phase_fixed ? fixed_u : tab_u[(phase_v >> 16) & 1023u];
            shift_v[k] = tab_v[(phase_u >> 16) & 1023u];
            phase_v += dpv;
            phase_u += dpu;
        }
        auto eight_texels = [&](int k) RT_AVX2 {
            const __m256i off_u = _mm256_load_si256(reinterpret_cast<const __m256i*>(shift_u + k));
            const __m256i off_v = _mm256_load_si256(reinterpret_cast<const __m256i*>(shift_v + k));
            __m256i iu = _mm256_srai_epi32(_mm256_add_epi32(vu, off_u), 16);
            __m256i iv = _mm256_srai_epi32(_mm256_add_epi32(vv, off_v), 16);
            iu = _mm256_min_epi32(_mm256_max_epi32(iu, zero), last_u);
            iv = _mm256_min_epi32(_mm256_max_epi32(iv, zero), last_v);
            vu = _mm256_add_epi32(vu, su);
            vv = _mm256_add_epi32(vv, sv);
            return _mm256_or_si256(_mm256_i32gather_epi32(base, _mm256_add_epi32(_mm256_mullo_epi32(iv, vw), iu), 4),
                                   opaque);
        };
        Pixel* const o = out + from;
        int k = 0;
        for (; k + 8 <= len; k += 8) store(o + k, eight_texels(k));
        if (k < len) store_n(o + k, tail_mask(len - k), eight_texels(k));
    }
}

RT_AVX2 void fetch_haze_unturned(const Pixel* px, int w, int h, std::int32_t u, std::int32_t v, std::int32_t du,
                                 int n, Pixel* out, std::int32_t off_u, const std::int32_t* off_v, std::uint32_t alpha) {
    __m256i vu = _mm256_add_epi32(start(u, du), _mm256_set1_epi32(off_u));
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(alpha));
    const __m256i su = eight(du), vv = _mm256_set1_epi32(v), zero = _mm256_setzero_si256();
    const __m256i last_u = _mm256_set1_epi32(w - 1), last_v = _mm256_set1_epi32(h - 1), vw = _mm256_set1_epi32(w);
    const int* base = reinterpret_cast<const int*>(px);
    // The shifts are read only within the span; texel positions are held to the picture, so lanes
    // past the span's end read valid memory too, and only the store is masked.
    auto eight_texels = [&](__m256i shift) RT_AVX2 {
        const __m256i iu = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(vu, 16), zero), last_u);
        const __m256i iv =
            _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(_mm256_add_epi32(vv, shift), 16), zero), last_v);
        vu = _mm256_add_epi32(vu, su);
        return _mm256_or_si256(_mm256_i32gather_epi32(base, _mm256_add_epi32(_mm256_mullo_epi32(iv, vw), iu), 4), opaque);
    };
    int i = 0;
    for (; i + 8 <= n; i += 8)
        store(out + i, eight_texels(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(off_v + i))));
    if (i < n) {
        const __m256i m = tail_mask(n - i);
        store_n(out + i, m, eight_texels(_mm256_maskload_epi32(off_v + i, m)));
    }
}

namespace {
constexpr std::int64_t kRadialReach = std::int64_t{1} << 27;  // 2,048 pixels in 16.16
bool within_reach(std::int64_t a) { return a > -kRadialReach && a < kRadialReach; }
}  // namespace

// With every coordinate and the centre within 2,048 pixels of the origin, the distance to the
// centre is below 2^28, its product with the strength (at most 4, in 1/256) below 2^30, and each
// tap's position below 2^31: the 64-bit sums of the portable kernel fit 32-bit lanes.
bool radial_fits(std::int32_t u, std::int32_t v, std::int32_t du, std::int32_t dv, int n, std::int32_t cu,
                 std::int32_t cv) {
    const std::int64_t ue = u + static_cast<std::int64_t>(du) * (n - 1);
    const std::int64_t ve = v + static_cast<std::int64_t>(dv) * (n - 1);
    return within_reach(u) && within_reach(ue) && within_reach(v) && within_reach(ve) && within_reach(cu) &&
           within_reach(cv);
}

RT_AVX2 void fetch_radial(const Pixel* px, int w, int h, std::int32_t u, std::int32_t v, std::int32_t du,
                          std::int32_t dv, int n, Pixel* out, std::int32_t cu, std::int32_t cv, std::int32_t strength,
                          std::int32_t brightness) {
    constexpr int kTaps = 6;
    __m256i vu = start(u, du), vv = start(v, dv);
    const __m256i su8 = eight(du), sv8 = eight(dv);
    const __m256i centre_u = _mm256_set1_epi32(cu), centre_v = _mm256_set1_epi32(cv);
    const __m256i k = _mm256_set1_epi32(strength >> 8), bright = _mm256_set1_epi32(brightness);
    const __m256i zero = _mm256_setzero_si256(), c255 = _mm256_set1_epi32(255);
    const __m256i last_u = _mm256_set1_epi32(w - 1), last_v = _mm256_set1_epi32(h - 1), vw = _mm256_set1_epi32(w);
    const __m256i even = _mm256_set1_epi32(0xFF00FF), low = _mm256_set1_epi32(0xFFFF);
    const int* base = reinterpret_cast<const int*>(px);
    // Whole-number division by kTaps - 1 = 5 truncating towards zero, as the integer division
    // does, for every 32-bit number: the high word of x times 0x66666667 (2^33 / 5 rounded up),
    // halved, then one more for a negative x.
    static_assert(kTaps - 1 == 5);
    const __m256i magic = _mm256_set1_epi32(0x66666667);
    auto fifth = [&](__m256i x) RT_AVX2 {
        const __m256i even = _mm256_srli_epi64(_mm256_mul_epi32(x, magic), 32);
        const __m256i odd = _mm256_mul_epi32(_mm256_srli_epi64(x, 32), magic);
        const __m256i high = _mm256_blend_epi32(even, odd, 0xAA);
        return _mm256_sub_epi32(_mm256_srai_epi32(high, 1), _mm256_srai_epi32(x, 31));
    };
    // The mean of six: x / 6 is (x x 10923) >> 16 for every x up to 6 x 255.
    const __m256i one_sixth = _mm256_set1_epi32(10923);
    auto sixth = [&](__m256i x) RT_AVX2 { return _mm256_srli_epi32(_mm256_mullo_epi32(x, one_sixth), 16); };
    // On an unturned row every lane's tap t lies on one picture row, and the eight lanes' columns
    // mostly lie within eight (or sixteen) texels: those are loaded and picked instead of gathered.
    const bool one_row = dv == 0;
    const __m256i seven = _mm256_set1_epi32(7), not7 = _mm256_set1_epi32(~7), not15 = _mm256_set1_epi32(~15);
    auto from_row = [&](const int* row, __m256i iu) RT_AVX2 {
        const int lo = std::min(_mm256_cvtsi256_si32(iu), _mm256_extract_epi32(iu, 7));
        const __m256i at = _mm256_sub_epi32(iu, _mm256_set1_epi32(lo));
        if (lo + 8 <= w && _mm256_testz_si256(at, not7))
            return _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + lo)), at);
        if (lo + 16 <= w && _mm256_testz_si256(at, not15)) {
            const __m256i a = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + lo)), at);
            const __m256i b =
                _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + lo + 8)), at);
            return _mm256_blendv_epi8(a, b, _mm256_cmpgt_epi32(at, seven));
        }
        return _mm256_i32gather_epi32(row, iu, 4);
    };
    auto eight_texels = [&]() RT_AVX2 {
        const __m256i su = fifth(_mm256_mullo_epi32(_mm256_srai_epi32(_mm256_sub_epi32(centre_u, vu), 8), k));
        const __m256i sv = fifth(_mm256_mullo_epi32(_mm256_srai_epi32(_mm256_sub_epi32(centre_v, vv), 8), k));
        __m256i tu = vu, tv = vv;
        // Red and blue, opacity and green, each in a 16-bit half of its lane: six texels' sums fit.
        __m256i rb = zero, ag = zero;
        for (int t = 0; t < kTaps; ++t) {
            const __m256i iu = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(tu, 16), zero), last_u);
            const __m256i iv = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(tv, 16), zero), last_v);
            const __m256i p =
                one_row ? from_row(base + static_cast<std::ptrdiff_t>(_mm256_cvtsi256_si32(iv)) * w, iu)
                        : _mm256_i32gather_epi32(base, _mm256_add_epi32(_mm256_mullo_epi32(iv, vw), iu), 4);
            rb = _mm256_add_epi32(rb, _mm256_and_si256(p, even));
            ag = _mm256_add_epi32(ag, _mm256_and_si256(_mm256_srli_epi32(p, 8), even));
            tu = _mm256_add_epi32(tu, su);
            tv = _mm256_add_epi32(tv, sv);
        }
        auto lit = [&](__m256i sum) RT_AVX2 { return _mm256_srli_epi32(_mm256_mullo_epi32(sixth(sum), bright), 8); };
        const __m256i a = _mm256_min_epu32(c255, lit(_mm256_srli_epi32(ag, 16)));
        const __m256i r = _mm256_min_epu32(a, lit(_mm256_srli_epi32(rb, 16)));
        const __m256i g = _mm256_min_epu32(a, lit(_mm256_and_si256(ag, low)));
        const __m256i b = _mm256_min_epu32(a, lit(_mm256_and_si256(rb, low)));
        vu = _mm256_add_epi32(vu, su8);
        vv = _mm256_add_epi32(vv, sv8);
        return _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(a, 24), _mm256_slli_epi32(r, 16)),
                               _mm256_or_si256(_mm256_slli_epi32(g, 8), b));
    };
    int i = 0;
    for (; i + 8 <= n; i += 8) store(out + i, eight_texels());
    if (i < n) store_n(out + i, tail_mask(n - i), eight_texels());
}

bool blur_fits(const int* weights, int taps) {
    if (taps < 1 || taps > 25) return false;
    for (int k = 0; k < taps; ++k)
        if (weights[k] < -32768 || weights[k] > 32767) return false;
    return true;
}

RT_AVX2 void blur(const Pixel* const* rows, const int* weights, int taps, int n, Pixel* out) {
    // Taps go in pairs: the channels of the pair's two texels interleaved, as 16-bit lanes, meet
    // the pair's two weights in one multiply-add, whose 32-bit sums hold any four channels' sums.
    // An odd tap is paired with itself at weight 0.
    const Pixel* pair_rows[26];
    __m256i pair_weights[13];
    int pairs = 0;
    for (int k = 0; k < taps; k += 2) {
        const int k2 = k + 1 < taps ? k + 1 : k;
        const int w2 = k + 1 < taps ? weights[k + 1] : 0;
        pair_rows[2 * pairs] = rows[k];
        pair_rows[2 * pairs + 1] = rows[k2];
        pair_weights[pairs] = _mm256_set1_epi32(static_cast<int>((static_cast<std::uint32_t>(w2) << 16) |
                                                                 (static_cast<std::uint32_t>(weights[k]) & 0xFFFFu)));
        ++pairs;
    }
    const __m256i zero = _mm256_setzero_si256();
    // Sums of pixels 0 and 4, 1 and 5, 2 and 6, 3 and 7 (one 128-bit half each), channels in byte
    // order, for the eight pixels from i; `m` masks the loads of a tail.
    auto sums = [&](int i, __m256i m, bool whole, __m256i acc[4]) RT_AVX2 {
        acc[0] = acc[1] = acc[2] = acc[3] = zero;
        for (int p = 0; p < pairs; ++p) {
            const __m256i a = whole ? load(pair_rows[2 * p] + i) : load_n(pair_rows[2 * p] + i, m);
            const __m256i b = whole ? load(pair_rows[2 * p + 1] + i) : load_n(pair_rows[2 * p + 1] + i, m);
            const __m256i lo = _mm256_unpacklo_epi8(a, b), hi = _mm256_unpackhi_epi8(a, b);
            const __m256i w = pair_weights[p];
            acc[0] = _mm256_add_epi32(acc[0], _mm256_madd_epi16(_mm256_unpacklo_epi8(lo, zero), w));
            acc[1] = _mm256_add_epi32(acc[1], _mm256_madd_epi16(_mm256_unpackhi_epi8(lo, zero), w));
            acc[2] = _mm256_add_epi32(acc[2], _mm256_madd_epi16(_mm256_unpacklo_epi8(hi, zero), w));
            acc[3] = _mm256_add_epi32(acc[3], _mm256_madd_epi16(_mm256_unpackhi_epi8(hi, zero), w));
        }
        for (int q = 0; q < 4; ++q) acc[q] = _mm256_srai_epi32(acc[q], 12);
    };
    // Channels within 0..255 pack by saturation exactly; anything else (weights that do not sum to
    // a unit gain) is packed lane by lane as the portable kernel packs it.
    auto pack8 = [&](__m256i acc[4]) RT_AVX2 {
        const __m256i any = _mm256_or_si256(_mm256_or_si256(acc[0], acc[1]), _mm256_or_si256(acc[2], acc[3]));
        if (_mm256_testz_si256(any, _mm256_set1_epi32(~0xFF))) {
            return _mm256_packus_epi16(_mm256_packus_epi32(acc[0], acc[1]), _mm256_packus_epi32(acc[2], acc[3]));
        }
        alignas(32) std::int32_t c[4][8];
        for (int q = 0; q < 4; ++q) _mm256_store_si256(reinterpret_cast<__m256i*>(c[q]), acc[q]);
        alignas(32) std::uint32_t px[8];
        for (int j = 0; j < 8; ++j) {
            const std::int32_t* v = c[j % 4] + (j < 4 ? 0 : 4);
            px[j] = (static_cast<std::uint32_t>(v[3]) << 24) | (static_cast<std::uint32_t>(v[2]) << 16) |
                    (static_cast<std::uint32_t>(v[1]) << 8) | static_cast<std::uint32_t>(v[0]);
        }
        return _mm256_load_si256(reinterpret_cast<const __m256i*>(px));
    };
    __m256i acc[4];
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        sums(i, zero, true, acc);
        store(out + i, pack8(acc));
    }
    if (i < n) {
        const __m256i m = tail_mask(n - i);
        sums(i, m, false, acc);
        store_n(out + i, m, pack8(acc));
    }
}

RT_AVX2 void greyscale(Pixel* b, int n) {
    const __m256i byte = _mm256_set1_epi32(255), alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i kr = _mm256_set1_epi32(77), kg = _mm256_set1_epi32(150), kb = _mm256_set1_epi32(29);
    const __m256i spread = _mm256_set1_epi32(0x010101);
    // Each product and their sum stay below 65536, so 16-bit multiplies in 32-bit lanes are exact.
    auto grey = [&](__m256i p) RT_AVX2 {
        __m256i r = _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(p, 16), byte), kr);
        __m256i g = _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(p, 8), byte), kg);
        __m256i c = _mm256_mullo_epi16(_mm256_and_si256(p, byte), kb);
        __m256i l = _mm256_srli_epi32(_mm256_add_epi32(_mm256_add_epi32(r, g), c), 8);
        return _mm256_or_si256(_mm256_and_si256(p, alpha), _mm256_mullo_epi32(l, spread));
    };
    int i = 0;
    for (; i + 8 <= n; i += 8) store(b + i, grey(load(b + i)));
    if (i < n) {
        __m256i m = tail_mask(n - i);
        store_n(b + i, m, grey(load_n(b + i, m)));
    }
}

namespace {

// The flat colour at each pixel's own opacity: channel c x alpha / 255 rounded, the opacity kept
// (its factor is 255, and alpha x 255 / 255 rounds back to alpha).
RT_AVX2 inline __m256i flash8(__m256i p, __m256i f) {
    __m256i lo = div255(_mm256_mullo_epi16(alpha_lanes_lo(p), f));
    __m256i hi = div255(_mm256_mullo_epi16(alpha_lanes_hi(p), f));
    return _mm256_packus_epi16(lo, hi);
}

template <RunBlend Blend, bool Textured, bool Tint, bool Flash>
RT_AVX2 void fill_runs_as(const SpanRun* runs, int count, const RunStages& s) {
    const __m256i k = scale_factors(s.ka, s.kr, s.kg, s.kb);
    const __m256i f = factors(255, (s.flash_colour >> 16) & 255u, (s.flash_colour >> 8) & 255u, s.flash_colour & 255u);
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i zero = _mm256_setzero_si256(), white = _mm256_set1_epi32(-1);
    const __m256i last_u = _mm256_set1_epi32(s.w - 1), last_v = _mm256_set1_epi32(s.h - 1), vw = _mm256_set1_epi32(s.w);
    const __m256i su = eight(s.du), sv = eight(s.dv), du_lanes = start(0, s.du), dv_lanes = start(0, s.dv);
    const int* base = reinterpret_cast<const int*>(s.px);
    // Unscaled, unturned runs lying inside one picture row are read where they lie.
    const bool rows = Textured && s.du == 65536 && s.dv == 0;
    const std::int64_t W = static_cast<std::int64_t>(s.w) << 16, H = static_cast<std::int64_t>(s.h) << 16;
    const Pixel* texels_end = s.px + static_cast<std::size_t>(s.w) * static_cast<std::size_t>(s.h);
    // A vector's texels, tinted and flashed. Held to the picture, every gathered lane's index is a
    // texel, the tail's too.
    const auto texels = [&](const Pixel* in_row, __m256i& vu, __m256i& vv, bool whole_load, __m256i m) RT_AVX2 {
        __m256i p = white;
        if (Textured) {
            if (in_row) {
                p = whole_load ? load(in_row) : load_n(in_row, m);
            } else {
                const __m256i iu = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(vu, 16), zero), last_u);
                const __m256i iv = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(vv, 16), zero), last_v);
                p = _mm256_i32gather_epi32(base, _mm256_add_epi32(_mm256_mullo_epi32(iv, vw), iu), 4);
                vu = _mm256_add_epi32(vu, su);
                vv = _mm256_add_epi32(vv, sv);
            }
        }
        if (Tint) p = scale8(p, k);
        if (Flash) p = flash8(p, f);
        return p;
    };
    // Blended without looking at the texels first: over a clear or an opaque texel the blend gives
    // what skipping it or copying the texel would, and on small turned pictures the branches cost
    // more than they save.
    const auto blend = [&](__m256i p, __m256i was) RT_AVX2 {
        if (Blend == RunBlend::over) return over8(p, was);
        if (Blend == RunBlend::add) return _mm256_adds_epu8(was, p);
        return _mm256_or_si256(p, alpha);
    };
    for (int r = 0; r < count; ++r) {
        const SpanRun& run = runs[r];
        Pixel* d = run.d;
        const int n = run.n;
        const Pixel* in_row = nullptr;
        if (rows && run.u >= 0 && static_cast<std::int64_t>(run.u) + (static_cast<std::int64_t>(n - 1) << 16) < W &&
            run.v >= 0 && run.v < H)
            in_row = s.px + static_cast<std::size_t>(run.v >> 16) * static_cast<std::size_t>(s.w) +
                     static_cast<std::size_t>(run.u >> 16);
        __m256i vu = zero, vv = zero;
        if (Textured && !in_row) {
            vu = _mm256_add_epi32(_mm256_set1_epi32(run.u), du_lanes);
            vv = _mm256_add_epi32(_mm256_set1_epi32(run.v), dv_lanes);
        }
        int i = 0;
        for (; i + 8 <= n; i += 8) {
            const __m256i p = texels(in_row ? in_row + i : nullptr, vu, vv, true, white);
            store(d + i, blend(p, load(d + i)));
        }
        if (i == n) continue;
        const __m256i m = tail_mask(n - i);
        // Where the target (and a picture read in place) goes on past the run's last vector, that
        // vector is read and written whole, its lanes beyond the run written back as they were
        // read: a masked load and store cost about as much as a gather here, and most runs of a
        // small polygon are all tail.
        const bool room = s.end && d + i + 8 <= s.end && (!in_row || in_row + i + 8 <= texels_end);
        const __m256i p = texels(in_row ? in_row + i : nullptr, vu, vv, room, m);
        if (room) {
            const __m256i was = load(d + i);
            store(d + i, _mm256_blendv_epi8(was, blend(p, was), m));
            continue;
        }
        __m256i out;
        if (Blend == RunBlend::over) {
            // Lanes past the tail hold real texels; they are never stored.
            if (_mm256_testz_si256(p, m)) continue;
            if (_mm256_testc_si256(_mm256_or_si256(p, _mm256_andnot_si256(m, white)), alpha)) out = p;
            else out = over8(p, load_n(d + i, m));
        } else if (Blend == RunBlend::add) {
            if (_mm256_testz_si256(p, m)) continue;  // adding nothing
            out = _mm256_adds_epu8(load_n(d + i, m), p);
        } else {
            out = _mm256_or_si256(p, alpha);
        }
        store_n(d + i, m, out);
    }
}

template <RunBlend Blend>
RT_AVX2 void fill_runs_blend(const SpanRun* runs, int count, const RunStages& s) {
    const int kind = (s.px ? 4 : 0) | (s.tint ? 2 : 0) | (s.flash ? 1 : 0);
    switch (kind) {
        case 0: fill_runs_as<Blend, false, false, false>(runs, count, s); break;
        case 1: fill_runs_as<Blend, false, false, true>(runs, count, s); break;
        case 2: fill_runs_as<Blend, false, true, false>(runs, count, s); break;
        case 3: fill_runs_as<Blend, false, true, true>(runs, count, s); break;
        case 4: fill_runs_as<Blend, true, false, false>(runs, count, s); break;
        case 5: fill_runs_as<Blend, true, false, true>(runs, count, s); break;
        case 6: fill_runs_as<Blend, true, true, false>(runs, count, s); break;
        default: fill_runs_as<Blend, true, true, true>(runs, count, s); break;
    }
}

}  // namespace

RT_AVX2 void fill_runs(const SpanRun* runs, int count, const RunStages& s) {
    switch (s.blend) {
        case RunBlend::over: fill_runs_blend<RunBlend::over>(runs, count, s); break;
        case RunBlend::add: fill_runs_blend<RunBlend::add>(runs, count, s); break;
        case RunBlend::opaque: fill_runs_blend<RunBlend::opaque>(runs, count, s); break;
    }
}

RT_AVX2 void flash(Pixel* b, int n, std::uint32_t colour) {
    const __m256i f = factors(255, (colour >> 16) & 255u, (colour >> 8) & 255u, colour & 255u);
    int i = 0;
    for (; i + 8 <= n; i += 8) store(b + i, flash8(load(b + i), f));
    if (i < n) {
        const __m256i m = tail_mask(n - i);
        store_n(b + i, m, flash8(load_n(b + i, m), f));
    }
}

#else

bool available() { return false; }
void flash(Pixel*, int, std::uint32_t) {}
void fill_runs(const SpanRun*, int, const RunStages&) {}
void over(Pixel*, const Pixel*, int) {}
void scale4_over(Pixel*, const Pixel*, int, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
void add(Pixel*, const Pixel*, int) {}
void colour_over(Pixel*, int, Pixel) {}
void scale4(Pixel*, int, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
void gouraud(Pixel*, int, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
             std::int32_t, std::int32_t) {}
void gouraud_over(Pixel*, const Pixel*, int, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                  std::int32_t, std::int32_t, std::int32_t) {}
bool gouraud_over_white(Pixel*, int, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                        std::int32_t, std::int32_t) {
    return false;
}
void fetch_inside(const Pixel*, int, std::int32_t, std::int32_t, std::int32_t, std::int32_t, int, Pixel*) {}
void fetch_row(const Pixel*, int, std::int32_t, std::int32_t, int, Pixel*) {}
void greyscale(Pixel*, int) {}
bool blur_fits(const int*, int) { return false; }
void blur(const Pixel* const*, const int*, int, int, Pixel*) {}
void fetch_haze(const Pixel*, int, int, std::int32_t, std::int32_t, std::int32_t, std::int32_t, int, Pixel*,
                const std::int32_t*, const std::int32_t*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                std::uint32_t) {}
void fetch_haze_unturned(const Pixel*, int, int, std::int32_t, std::int32_t, std::int32_t, int, Pixel*, std::int32_t,
                         const std::int32_t*, std::uint32_t) {}
bool radial_fits(std::int32_t, std::int32_t, std::int32_t, std::int32_t, int, std::int32_t, std::int32_t) {
    return false;
}
void fetch_radial(const Pixel*, int, int, std::int32_t, std::int32_t, std::int32_t, std::int32_t, int, Pixel*,
                  std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}

#endif

}  // namespace rt::avx2
