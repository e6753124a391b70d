#pragma once
// A polygon's rows as the rasteriser blended them, kept so that the same polygon drawn again needs
// only the blend. What lands in the target of "over", "add" or opaque blending depends on the
// target pixel and on the source pixel alone, and the source pixels (texels fetched, tinted,
// filtered, flashed) depend only on what fill_convex is given and on the picture's texels; so a
// draw with the same numbers of an unchanging picture blends the same source rows again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/gfx/raster.hpp"

namespace rt {

struct KeptRows {
    // The source pixels [x0, x0 + n) of target row y, from pixels[at].
    struct Run {
        int y, x0, n;
        std::size_t at;
    };
    // False where the polygon's source depends on more than its numbers and texels (distorting
    // shaders), or where its rows are not laid row by row: such a polygon is drawn afresh.
    bool kept = false;
    BlendMode blend = BlendMode::normal;
    std::vector<Run> runs;
    std::vector<Pixel> pixels;

    void clear() {
        kept = false;
        runs.clear();
        pixels.clear();
    }
    std::size_t bytes() const { return pixels.capacity() * sizeof(Pixel) + runs.capacity() * sizeof(Run); }
};

// fill_convex as it stands, the source rows it blends also written into `out` (out.kept says
// whether they were).
void fill_convex_keeping(const RasterState& st, const RasterVertex* v, int n, const Image* tex,
                         bool per_vertex, bool wrap, KeptRows& out);
// Blends kept rows onto st.target with the kernels fill_convex blends them with: the same pixels
// as the polygon drawn afresh onto a target of the same size and clip.
void blend_kept_rows(const RasterState& st, const KeptRows& rows);
// The rasteriser's switches (vector kernels, shortcuts, one pass) as bits: a kept polygon was
// kept under them.
unsigned raster_switches();

}  // namespace rt
