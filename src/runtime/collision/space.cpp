#include "runtime/collision/space.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "runtime/core/mathx.hpp"

namespace rt {

namespace {
constexpr std::int32_t kInOthers = -2;

[[gnu::always_inline]] inline bool boxes_meet(const Box& a, const Box& b) {
    return !a.empty() && !b.empty() && a.left <= b.right && b.left <= a.right && a.top <= b.bottom &&
           b.top <= a.bottom;
}
Box intersect(const Box& a, const Box& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}
Box pixel_rect(double x1, double y1, double x2, double y2) {
    return {std::floor(std::min(x1, x2)), std::floor(std::min(y1, y2)), std::floor(std::max(x1, x2)),
            std::floor(std::max(y1, y2))};
}

// Mask geometry of an instance as if placed at (x, y).
struct Shape {
    const SpriteInfo* s = nullptr;
    double x = 0, y = 0, xs = 1, ys = 1, c = 1, sn = 0;
    int frame = 0;
    bool axis_aligned_rect = false;
};

// With the mask sprite already looked up. Only a mask of the sprite's own pixels reads the frame.
Shape shape_with(const SpriteInfo* mask, const Instance& inst, double x, double y) {
    Shape sh;
    sh.s = mask;
    if (!sh.s) return sh;
    sh.x = x;
    sh.y = y;
    sh.xs = inst.image_xscale;
    sh.ys = inst.image_yscale;
    // Most masks stand upright; dcos and dsin give exactly 1 and 0 there.
    if (inst.image_angle != 0) {
        const Instance::Turn t = inst.image_turn();
        sh.c = t.cos;
        sh.sn = t.sin;
    }
    if (sh.s->mask == MaskShape::precise) {
        const int frames = std::max(1, sh.s->frames);
        sh.frame = static_cast<int>(std::floor(inst.image_index)) % frames;
        if (sh.frame < 0) sh.frame += frames;
    }
    sh.axis_aligned_rect = sh.s->mask == MaskShape::rect && sh.sn == 0 && sh.c == 1;
    return sh;
}

const SpriteInfo* mask_of(const Engine& e, const Instance& inst) {
    const int mask = inst.mask_index >= 0 ? inst.mask_index : inst.sprite_index;
    return mask < 0 || !e.sprites ? nullptr : e.sprites->info(mask);
}

Shape shape_of(const Engine& e, const Instance& inst, double x, double y) {
    return shape_with(mask_of(e, inst), inst, x, y);
}

// The shape's extent about its origin before the rounding to pixels: left, right, top, bottom.
struct Extent {
    double minx, maxx, miny, maxy;
};

Extent shape_extent(const Shape& sh) {
    const SpriteInfo& s = *sh.s;
    const double l = (s.bbox_left - s.xorig) * sh.xs, r = (s.bbox_right + 1 - s.xorig) * sh.xs;
    const double t = (s.bbox_top - s.yorig) * sh.ys, b = (s.bbox_bottom + 1 - s.yorig) * sh.ys;
    double minx, maxx, miny, maxy;
    if (sh.sn == 0 && sh.c == 1) {
        minx = std::min(l, r); maxx = std::max(l, r); miny = std::min(t, b); maxy = std::max(t, b);
    } else {
        const double xs4[4] = {l, r, r, l}, ys4[4] = {t, t, b, b};
        minx = miny = 1e300;
        maxx = maxy = -1e300;
        for (int k = 0; k < 4; ++k) {
            const double px = xs4[k] * sh.c + ys4[k] * sh.sn, py = -xs4[k] * sh.sn + ys4[k] * sh.c;
            minx = std::min(minx, px); maxx = std::max(maxx, px);
            miny = std::min(miny, py); maxy = std::max(maxy, py);
        }
    }
    return {minx, maxx, miny, maxy};
}

// The pixels whose centres lie inside the continuous box of the extent placed at (x, y).
Box extent_box(const Extent& e, double x, double y) {
    Box box;
    box.left = std::ceil(x + e.minx - 0.5);
    box.top = std::ceil(y + e.miny - 0.5);
    box.right = std::ceil(x + e.maxx - 0.5) - 1;
    box.bottom = std::ceil(y + e.maxy - 0.5) - 1;
    return box;
}

Box shape_box(const Shape& sh) {
    if (!sh.s) return {};
    return extent_box(shape_extent(sh), sh.x, sh.y);
}

bool shape_covers(const Shape& sh, double px, double py) {
    if (!sh.s || sh.xs == 0 || sh.ys == 0) return false;
    const SpriteInfo& s = *sh.s;
    const double cx = px + 0.5 - sh.x, cy = py + 0.5 - sh.y;
    const double u = (cx * sh.c - cy * sh.sn) / sh.xs + s.xorig;
    const double v = (cx * sh.sn + cy * sh.c) / sh.ys + s.yorig;
    if (u < s.bbox_left || u >= s.bbox_right + 1 || v < s.bbox_top || v >= s.bbox_bottom + 1) return false;
    switch (s.mask) {
        case MaskShape::rect: return true;
        case MaskShape::ellipse: {
            const double rx = (s.bbox_right + 1 - s.bbox_left) / 2.0, ry = (s.bbox_bottom + 1 - s.bbox_top) / 2.0;
            const double dx = (u - (s.bbox_left + rx)) / rx, dy = (v - (s.bbox_top + ry)) / ry;
            return dx * dx + dy * dy <= 1.0;
        }
        case MaskShape::precise: {
            if (static_cast<std::size_t>(sh.frame) >= s.frame_masks.size()) return true;
            const auto& m = s.frame_masks[static_cast<std::size_t>(sh.frame)];
            const auto ix = static_cast<std::size_t>(u), iy = static_cast<std::size_t>(v);
            const std::size_t at = iy * static_cast<std::size_t>(s.width) + ix;
            return at < m.size() && m[at] != 0;
        }
    }
    return false;
}

// With the shapes' boxes already reckoned (each shape_box of its shape).
bool shapes_meet(const Shape& a, const Box& ba, const Shape& b, const Box& bb) {
    if (!boxes_meet(ba, bb)) return false;
    if (a.axis_aligned_rect && b.axis_aligned_rect) return true;
    const Box area = intersect(ba, bb);
    for (double py = area.top; py <= area.bottom; ++py)
        for (double px = area.left; px <= area.right; ++px)
            if (shape_covers(a, px, py) && shape_covers(b, px, py)) return true;
    return false;
}

bool shapes_meet(const Shape& a, const Shape& b) { return shapes_meet(a, shape_box(a), b, shape_box(b)); }

// Whether the shape covers a pixel of the area (any pixel of its box, unless precise); b is the
// shape's box, already reckoned.
bool shape_meets_area(const Shape& sh, const Box& b, const Box& area, bool precise) {
    if (!boxes_meet(b, area)) return false;
    if (!precise || sh.axis_aligned_rect) return true;
    const Box in = intersect(b, area);
    for (double py = in.top; py <= in.bottom; ++py)
        for (double px = in.left; px <= in.right; ++px)
            if (shape_covers(sh, px, py)) return true;
    return false;
}

// The instances of a kind with their boxes, for the queries that share them from one to the
// next; the first entry holds no instance and the union of the boxes that follow, so that a
// query far from all of them is answered at once.
template <class Out, class Each, class BoxOf>
void gather_boxes(Out& out, Each&& each, BoxOf&& box_of) {
    out.clear();
    out.push_back({nullptr, Box{}});
    Box all;
    each([&](Instance& i) {
        const Box b = box_of(i);
        out.push_back({&i, b});
        if (b.empty()) return;
        all = all.empty() ? b : Box{std::min(all.left, b.left), std::min(all.top, b.top), std::max(all.right, b.right),
                                    std::max(all.bottom, b.bottom)};
    });
    out.front().box = all;
}

// Does the segment cross the continuous area of the box's pixels?
bool segment_meets_box(double x1, double y1, double x2, double y2, const Box& b) {
    double t0 = 0, t1 = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - b.left, b.right + 1 - x1, y1 - b.top, b.bottom + 1 - y1};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0) return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}
}  // namespace

// ---------------------------------------------------------------- grid

// The entries that lie in each cell. Beside the cells of kCell, a finer index serves the areas
// that lie within one of its cells (points, mostly: a coin looks at the ground under it every
// frame, and a cell of kCell holds some twenty blocks). It holds the entries whose box spans at
// most kFineSpan of its cells each way (terrain stretched along a floor among them); the rare
// larger ones are always looked at by its queries.
struct Space::Cells {
    using Slots = std::vector<std::size_t>;
    static constexpr int kFine = 16, kFineSpan = 64;

    // Cells by their numbers: an array over a rectangle of them, the room's to begin with, grown
    // to take in wherever an entry is placed (at least doubled, so that a room filled from one
    // end re-lays it a few times only) while it stays within a few times the room; cells beyond
    // it are kept by key, and from the first such cell on the array stays as it is, so that no
    // cell is ever both in the array and kept by key.
    struct Grid {
        int cell = 1;  // its cells' size in room pixels
        std::int64_t x0 = 0, y0 = 0, w = 0, h = 0, most = 0;
        std::vector<Slots> cells;
        std::unordered_map<std::int64_t, Slots> far;

        bool inside(std::int64_t cx, std::int64_t cy) const {
            return cx >= x0 && cx < x0 + w && cy >= y0 && cy < y0 + h;
        }
        std::size_t index(std::int64_t cx, std::int64_t cy) const { return static_cast<std::size_t>((cy - y0) * w + (cx - x0)); }
        Slots& in(std::int64_t cx, std::int64_t cy) { return cells[index(cx, cy)]; }
        [[gnu::always_inline]] const Slots* find(int cx, int cy) const {
            if (inside(cx, cy)) return &cells[index(cx, cy)];
            if (far.empty()) return nullptr;
            auto it = far.find(cell_key(cx, cy));
            return it == far.end() ? nullptr : &it->second;
        }
        Slots& make(int cx, int cy, const Engine& e) {
            if (!inside(cx, cy)) take_in(cx, cy, e);
            if (inside(cx, cy)) return in(cx, cy);
            return far[cell_key(cx, cy)];
        }
        void drop(int cx, int cy, std::size_t slot) {
            if (inside(cx, cy)) {
                Cells::drop(in(cx, cy), slot);
                return;
            }
            auto it = far.find(cell_key(cx, cy));
            if (it == far.end()) return;
            Cells::drop(it->second, slot);
            if (it->second.empty()) far.erase(it);
        }
        void take_in(std::int64_t cx, std::int64_t cy, const Engine& e) {
            if (w == 0) {
                // The room's cells, where nearly every entry lies.
                const std::int64_t rw = std::max(0, e.room_width - 1) / cell + 1, rh = std::max(0, e.room_height - 1) / cell + 1;
                most = 4 * rw * rh + 4096;
                lay(0, 0, rw, rh);
                if (inside(cx, cy)) return;
            }
            if (!far.empty()) return;
            std::int64_t nx0 = x0, ny0 = y0, nx1 = x0 + w - 1, ny1 = y0 + h - 1;
            if (cx < nx0) nx0 = std::min(cx, nx0 - w);
            if (cx > nx1) nx1 = std::max(cx, nx1 + w);
            if (cy < ny0) ny0 = std::min(cy, ny0 - h);
            if (cy > ny1) ny1 = std::max(cy, ny1 + h);
            if ((nx1 - nx0 + 1) * (ny1 - ny0 + 1) > most) return;  // far from the rest: kept by key
            lay(nx0, ny0, nx1 - nx0 + 1, ny1 - ny0 + 1);
        }
        // Lays the array out anew over a rectangle holding the old one.
        void lay(std::int64_t nx0, std::int64_t ny0, std::int64_t nw, std::int64_t nh) {
            std::vector<Slots> next(static_cast<std::size_t>(nw * nh));
            for (std::int64_t y = y0; y < y0 + h; ++y)
                for (std::int64_t x = x0; x < x0 + w; ++x)
                    next[static_cast<std::size_t>((y - ny0) * nw + (x - nx0))] = std::move(in(x, y));
            x0 = nx0;
            y0 = ny0;
            w = nw;
            h = nh;
            cells = std::move(next);
        }
        // Calls fn with each cell of the range that may hold entries: those of the array in it,
        // and those kept by key (all of them, when there are fewer than the range has cells).
        template <class F>
        void each(int cx0, int cy0, int cx1, int cy1, F&& fn) const {
            for (std::int64_t cy = std::max<std::int64_t>(cy0, y0), ey = std::min<std::int64_t>(cy1, y0 + h - 1); cy <= ey; ++cy)
                for (std::int64_t cx = std::max<std::int64_t>(cx0, x0), ex = std::min<std::int64_t>(cx1, x0 + w - 1); cx <= ex; ++cx)
                    fn(cells[index(cx, cy)]);
            if (far.empty()) return;
            if (static_cast<std::int64_t>(cx1 - cx0 + 1) * (cy1 - cy0 + 1) > static_cast<std::int64_t>(far.size())) {
                for (auto& [key, slots] : far) fn(slots);
                return;
            }
            for (int cy = cy0; cy <= cy1; ++cy)
                for (int cx = cx0; cx <= cx1; ++cx) {
                    if (inside(cx, cy)) continue;
                    auto it = far.find(cell_key(cx, cy));
                    if (it != far.end()) fn(it->second);
                }
        }
        void clear() {
            cells.clear();
            far.clear();
            x0 = y0 = w = h = most = 0;
        }
    };
    Grid map, fine;
    Slots large;
    Cells() {
        map.cell = kCell;
        fine.cell = kFine;
    }

    struct Range {
        int x0, y0, x1, y1;
    };
    // floor(v / kFine) as an int, without the call (the conversion cuts toward zero).
    [[gnu::always_inline]] static int fine_cell(double v) {
        const double q = v / kFine;
        const int i = static_cast<int>(q);
        return i > q ? i - 1 : i;
    }
    [[gnu::always_inline]] static Range fine_range(const Box& b) {
        return {fine_cell(b.left), fine_cell(b.top), fine_cell(b.right), fine_cell(b.bottom)};
    }
    static bool small(const Box& b) {
        return b.right - b.left < kFine * (kFineSpan - 1) && b.bottom - b.top < kFine * (kFineSpan - 1);
    }
    static void drop(Slots& v, std::size_t slot) {
        auto at = std::find(v.begin(), v.end(), slot);
        if (at != v.end()) { *at = v.back(); v.pop_back(); }
    }
    void place(std::size_t slot, const Box& b, const Engine& e) {
        if (!small(b)) { large.push_back(slot); return; }
        const Range r = fine_range(b);
        for (int cy = r.y0; cy <= r.y1; ++cy)
            for (int cx = r.x0; cx <= r.x1; ++cx) fine.make(cx, cy, e).push_back(slot);
    }
    void unplace(std::size_t slot, const Box& b) {
        if (!small(b)) { drop(large, slot); return; }
        const Range r = fine_range(b);
        for (int cy = r.y0; cy <= r.y1; ++cy)
            for (int cx = r.x0; cx <= r.x1; ++cx) fine.drop(cx, cy, slot);
    }
    void clear() {
        map.clear();
        fine.clear();
        large.clear();
    }
};

Space::Space(Engine& engine) : engine_(engine), cells_(std::make_unique<Cells>()) {}
Space::~Space() = default;

void Space::index_family(const Kind* kind) {
    kind = engine_.own_kind(kind);
    if (!kind) return;  // a kind this engine does not have has nothing to index
    if (indexed_.size() < engine_.kinds().all().size() + 1) indexed_.resize(engine_.kinds().all().size() + 1, 0);
    for (const Kind* k : kind->family) indexed_[static_cast<std::size_t>(k->number)] = 1;
    family_index_.clear();
}

Space::FamilyIndex Space::family_index(const Kind* own) const {
    const auto n = static_cast<std::size_t>(own->number);
    if (family_index_.size() <= n) family_index_.resize(engine_.kinds().all().size() + 1, kUnknown);
    FamilyIndex& f = family_index_[n];
    if (f == kUnknown) {
        bool any = false, all = true;
        for (const Kind* k : own->family) {
            if (indexed(k)) any = true;
            else all = false;
        }
        f = !any ? kNone : all ? kAll : kSome;
    }
    return f;
}

bool Space::indexed(const Kind* kind) const {
    kind = engine_.own_kind(kind);
    if (!kind) return false;
    const auto n = static_cast<std::size_t>(kind->number);
    return n < indexed_.size() && indexed_[n];
}

void Space::make_key(const Instance& inst, double* key) const {
    key[0] = inst.x; key[1] = inst.y; key[2] = inst.image_xscale; key[3] = inst.image_yscale;
    key[4] = inst.image_angle; key[5] = inst.sprite_index; key[6] = inst.mask_index; key[7] = 0;
}

namespace {
// A kept key is the position (k[0], k[1]), the shape (scales, turn, sprite, mask: k[2] to k[6])
// and, for an instance's kept box, the catalogue (k[7]). A move changes the position alone.
bool position_holds(const double* k, const Instance& inst) { return k[0] == inst.x && k[1] == inst.y; }
bool shape_holds(const double* k, const Instance& inst) {
    return k[2] == inst.image_xscale && k[3] == inst.image_yscale && k[4] == inst.image_angle &&
           k[5] == inst.sprite_index && k[6] == inst.mask_index;
}
bool shape_key_holds(const double* k, const Instance& inst, double sprites) {
    return shape_holds(k, inst) && k[7] == sprites;
}
bool box_key_holds(const double* k, const Instance& inst, double sprites) {
    return position_holds(k, inst) && shape_key_holds(k, inst, sprites);
}
// refresh's test of an entry's key (position and shape), the same comparisons (a NaN never
// holds, a zero's sign does not count) two at a time where the processor has them: the re-check
// asks it of every entry in every phase with a query.
[[gnu::always_inline]] inline bool key_holds(const double* k, const Instance& i) {
#if defined(__SSE2__)
    const __m128d pos = _mm_cmpeq_pd(_mm_loadu_pd(k), _mm_set_pd(i.y, i.x));
    const __m128d scale = _mm_cmpeq_pd(_mm_loadu_pd(k + 2), _mm_set_pd(i.image_yscale, i.image_xscale));
    const __m128d turn = _mm_cmpeq_sd(_mm_load_sd(k + 4), _mm_set_sd(i.image_angle));
    const __m128d sprites = _mm_cmpeq_pd(_mm_loadu_pd(k + 5), _mm_cvtepi32_pd(_mm_set_epi32(0, 0, i.mask_index, i.sprite_index)));
    return _mm_movemask_pd(_mm_and_pd(_mm_and_pd(pos, scale), sprites)) == 3 && (_mm_movemask_pd(turn) & 1);
#else
    return position_holds(k, i) && shape_holds(k, i);
#endif
}
}  // namespace

// Asked of every candidate of a query: the test of the key is written into each query's loop.
[[gnu::always_inline]] inline Box Space::cached_box(const Instance& inst) const {
    const double sprites = static_cast<double>(reinterpret_cast<std::uintptr_t>(engine_.sprites));
    if (box_key_holds(inst.box_key_, inst, sprites))
        return {inst.box_cache_[0], inst.box_cache_[1], inst.box_cache_[2], inst.box_cache_[3]};
    return cached_box(inst, mask_of(engine_, inst));
}

// Asked for every instance that has moved: with SSE4.1 the roundings to pixels are one instruction each
// (the same results: both are the exact ceiling).
__attribute__((target_clones("sse4.1", "default"))) Box Space::cached_box(const Instance& inst, const SpriteInfo* mask) const {
    const double sprites = static_cast<double>(reinterpret_cast<std::uintptr_t>(engine_.sprites));
    if (!box_key_holds(inst.box_key_, inst, sprites)) {
        // A move keeps the extent: it holds while the key's shape holds.
        double* ext = inst.extent_;
        const bool moved_only = shape_key_holds(inst.box_key_, inst, sprites);
        if (mask && !(moved_only && ext[0] == ext[0])) {
            const Extent e = shape_extent(shape_with(mask, inst, inst.x, inst.y));
            ext[0] = e.minx;
            ext[1] = e.maxx;
            ext[2] = e.miny;
            ext[3] = e.maxy;
        }
        if (!mask) ext[0] = std::numeric_limits<double>::quiet_NaN();
        const Box b = mask ? extent_box({ext[0], ext[1], ext[2], ext[3]}, inst.x, inst.y) : Box{};
        // The rest of the key compares equal to what it would be made of again.
        if (moved_only) {
            inst.box_key_[0] = inst.x;
            inst.box_key_[1] = inst.y;
        } else {
            make_key(inst, inst.box_key_);
            inst.box_key_[7] = sprites;
        }
        inst.box_cache_[0] = b.left;
        inst.box_cache_[1] = b.top;
        inst.box_cache_[2] = b.right;
        inst.box_cache_[3] = b.bottom;
    }
    return {inst.box_cache_[0], inst.box_cache_[1], inst.box_cache_[2], inst.box_cache_[3]};
}

void Space::place_entry(std::size_t slot) {
    Entry& e = entries_[slot];
    e.box = box(*e.inst);
    if (e.box.empty()) { e.cx1 = e.cx0 - 1; return; }
    e.cx0 = static_cast<int>(std::floor(e.box.left / kCell));
    e.cy0 = static_cast<int>(std::floor(e.box.top / kCell));
    e.cx1 = static_cast<int>(std::floor(e.box.right / kCell));
    e.cy1 = static_cast<int>(std::floor(e.box.bottom / kCell));
    for (int cy = e.cy0; cy <= e.cy1; ++cy)
        for (int cx = e.cx0; cx <= e.cx1; ++cx) cells_->map.make(cx, cy, engine_).push_back(slot);
    cells_->place(slot, e.box, engine_);
}

void Space::unplace_entry(std::size_t slot) {
    Entry& e = entries_[slot];
    // Placed (with the box it was placed by) unless its box was empty.
    if (e.cx1 >= e.cx0) cells_->unplace(slot, e.box);
    for (int cy = e.cy0; cy <= e.cy1; ++cy)
        for (int cx = e.cx0; cx <= e.cx1 && e.cx1 >= e.cx0; ++cx) cells_->map.drop(cx, cy, slot);
    e.cx1 = e.cx0 - 1;
}

void Space::added(Instance& inst) {
    if (inst.grid_slot_ != -1) return;
    if (!indexed(inst.kind())) {
        inst.others_slot_ = static_cast<std::int32_t>(others_.size());
        others_.push_back(&inst);
        inst.grid_slot_ = kInOthers;
        if (inst.solid) {
            list_maybe_solid(inst);
            solid_others_.push_back(&inst);
        }
        return;
    }
    std::size_t slot;
    if (!free_.empty()) { slot = free_.back(); free_.pop_back(); }
    else { slot = entries_.size(); entries_.emplace_back(); }
    entries_[slot] = Entry{};
    entries_[slot].inst = &inst;
    make_key(inst, entries_[slot].key);
    place_entry(slot);
    inst.grid_slot_ = static_cast<std::int32_t>(slot);
}

void Space::removed(Instance& inst) {
    if (inst.grid_slot_ == kInOthers) {
        // Swapped out with the last, so that mass creation and removal (shots, blood) stay cheap.
        const auto at = static_cast<std::size_t>(inst.others_slot_);
        if (inst.others_slot_ >= 0 && at < others_.size() && others_[at] == &inst) {
            others_[at] = others_.back();
            others_[at]->others_slot_ = static_cast<std::int32_t>(at);
            others_.pop_back();
        }
        inst.others_slot_ = -1;
        // Only an instance that may be solid can be among the solid ones.
        if (inst.solid.listed_ == solid_generation_) {
            inst.solid.listed_ = 0;
            auto mat = std::find(maybe_solid_.begin(), maybe_solid_.end(), &inst);
            if (mat != maybe_solid_.end()) { *mat = maybe_solid_.back(); maybe_solid_.pop_back(); }
            auto sat = std::find(solid_others_.begin(), solid_others_.end(), &inst);
            if (sat != solid_others_.end()) solid_others_.erase(sat);
        }
    } else if (inst.grid_slot_ >= 0) {
        const auto slot = static_cast<std::size_t>(inst.grid_slot_);
        unplace_entry(slot);
        entries_[slot].inst = nullptr;
        free_.push_back(slot);
    }
    inst.grid_slot_ = -1;
}

void Space::refresh(Instance& inst) {
    if (inst.grid_slot_ == kInOthers) {
        // Made solid in its create event: place-free tests see it at once.
        if (inst.solid && std::find(solid_others_.begin(), solid_others_.end(), &inst) == solid_others_.end()) {
            list_maybe_solid(inst);
            solid_others_.push_back(&inst);
        }
        return;
    }
    if (inst.grid_slot_ < 0) return;
    const auto slot = static_cast<std::size_t>(inst.grid_slot_);
    if (key_holds(entries_[slot].key, inst)) return;
    double key[8];
    make_key(inst, key);
    std::copy(key, key + 8, entries_[slot].key);
    unplace_entry(slot);
    place_entry(slot);
}

void Space::made_solid(Instance& inst) {
    if (inst.grid_slot_ == kInOthers) list_maybe_solid(inst);
}

void Space::list_maybe_solid(Instance& inst) const {
    if (inst.solid.listed_ == solid_generation_) return;
    inst.solid.listed_ = solid_generation_;
    maybe_solid_.push_back(&inst);
}

std::string Space::audit() const {
    const auto name = [](const Instance& i) { return i.kind()->name + " " + std::to_string(i.id()); };
    std::vector<const Instance*> listed(maybe_solid_.begin(), maybe_solid_.end());
    std::sort(listed.begin(), listed.end());
    if (std::adjacent_find(listed.begin(), listed.end()) != listed.end()) return "an instance is listed twice as maybe solid";
    for (const Instance* i : maybe_solid_) {
        if (i->solid.listed_ != solid_generation_) return name(*i) + " is listed as maybe solid but not marked so";
        const auto at = static_cast<std::size_t>(i->others_slot_);
        if (i->grid_slot_ != kInOthers || at >= others_.size() || others_[at] != i)
            return name(*i) + " is listed as maybe solid but is not among the unindexed instances";
    }
    for (const Instance* i : others_) {
        const bool marked = i->solid.listed_ == solid_generation_;
        if (i->solid && !marked) return name(*i) + " is solid but not listed as maybe solid";
        if (marked && !std::binary_search(listed.begin(), listed.end(), i))
            return name(*i) + " is marked as listed maybe solid but is not in the list";
    }
    for (const Instance* i : solid_others_)
        if (!std::binary_search(listed.begin(), listed.end(), i)) return name(*i) + " is kept as solid but not listed";
    return "";
}

void Space::clear() {
    // The instances listed may be gone already: a new generation unlists them all at once.
    maybe_solid_.clear();
    if (++solid_generation_ == 0) solid_generation_ = 1;
    run_valid_ = false;
    solid_serial_ = 0;
    run_boxes_.clear();
    entries_.clear();
    free_.clear();
    cells_->clear();
    others_.clear();
    solid_others_.clear();
}

void Space::validate() const {
    if (validated_serial_ == engine_.phase_serial()) return;
    validated_serial_ = engine_.phase_serial();
    auto* self = const_cast<Space*>(this);
    // refresh re-places an entry in the cells but never adds or removes one.
    const Entry* entries = entries_.data();
    const std::size_t n = entries_.size();
    for (std::size_t slot = 0; slot < n; ++slot) {
        // The instances lie wherever they were allocated: ask for those a few entries ahead (a
        // prefetch of an empty entry's null asks for nothing that matters and cannot fault).
        if (slot + 12 < n) {
            const auto next = reinterpret_cast<std::uintptr_t>(entries[slot + 12].inst);
            __builtin_prefetch(reinterpret_cast<const void*>(next));
            __builtin_prefetch(reinterpret_cast<const void*>(next + 64));
        }
        const Entry& e = entries[slot];
        const Instance* i = e.inst;
        if (!i) continue;
        // Most entries stand where the grid has them: refresh's own test, without the call.
        if (key_holds(e.key, *i)) continue;
        self->refresh(*e.inst);
    }
    // Every solid one of others_ is listed among those that may be solid (it was listed when it
    // came or when it turned solid, and is unlisted only here while not solid, or when it goes).
    solid_others_.clear();
    std::size_t keep = 0;
    for (Instance* i : maybe_solid_) {
        if (i->solid) {
            solid_others_.push_back(i);
            maybe_solid_[keep++] = i;
        } else {
            i->solid.listed_ = 0;
        }
    }
    maybe_solid_.resize(keep);
}

bool Space::any_solid(const Kind* kind) const {
    const Kind* own = engine_.own_kind(kind);
    if (!own) return false;
    const std::uint64_t now = engine_.quiet_serial();
    if (now != 0 && now == solid_serial_ && own == solid_kind_) return solid_any_;
    bool any = false;
    engine_.each_of(own, [&](const Instance& i) { any = any || i.solid; });
    solid_kind_ = own;
    solid_serial_ = now;
    solid_any_ = any;
    return any;
}

template <class F>
void Space::candidates(const Box& area, const Kind* kind, F&& fn, bool solid_only) const {
    if (area.empty()) return;
    if (kind) {
        kind = engine_.own_kind(kind);
        if (!kind) return;  // no instances of a kind this engine does not have
    }
    const FamilyIndex f = kind ? family_index(kind) : kSome;
    const bool any_indexed = f != kNone, all_indexed = f == kAll;
    if (!any_indexed) {
        // The visitors only look: no snapshot (and no sorting) is needed.
        engine_.each_of(kind, fn);
        return;
    }
    validate();
    // Only an area narrower than a fine cell can lie within one.
    const bool narrow = area.right - area.left < Cells::kFine && area.bottom - area.top < Cells::kFine;
    const Cells::Range fine = narrow ? Cells::fine_range(area) : Cells::Range{0, 0, 1, 1};
    const bool in_fine = fine.x0 == fine.x1 && fine.y0 == fine.y1;
    // The coarse cells only for an area beyond one fine cell (a point's query never needs them).
    int cx0 = 0, cx1 = 0, cy0 = 0, cy1 = 0;
    if (!in_fine) {
        cx0 = static_cast<int>(std::floor(area.left / kCell));
        cx1 = static_cast<int>(std::floor(area.right / kCell));
        cy0 = static_cast<int>(std::floor(area.top / kCell));
        cy1 = static_cast<int>(std::floor(area.bottom / kCell));
    }
    // An entry lies once in each of its cells, so only an area of several cells can meet it twice:
    // the stamps, on another cache line of the entry than its box, are kept for those. Within one
    // fine cell, an entry is met once too: in the cell or among the large ones.
    const bool one_cell = in_fine || (cx0 == cx1 && cy0 == cy1);
    if (!one_cell && ++stamp_ == 0) {
        for (auto& e : entries_) e.stamp = 0;
        stamp_ = 1;
    }
    // Met for every entry of the cells walked: written into the loops.
    const auto visit_slot = [&](std::size_t slot) __attribute__((always_inline)) {
        const Entry& e = entries_[slot];
        // The box first: most entries of a cell lie beside the area, and are left without a look
        // at their instance (a second look at one from another cell finds the same).
        if (!e.inst || !boxes_meet(e.box, area)) return;
        if (!one_cell) {
            if (e.stamp == stamp_) return;
            e.stamp = stamp_;
        }
        Instance* i = e.inst;
        if (!i->alive() || !i->active() || (kind && !i->is(kind))) return;
        fn(*i);
    };
    if (in_fine) {
        if (const Cells::Slots* cell = cells_->fine.find(fine.x0, fine.y0))
            for (std::size_t slot : *cell) visit_slot(slot);
        for (std::size_t slot : cells_->large) visit_slot(slot);
    } else {
        cells_->map.each(cx0, cy0, cx1, cy1, [&](const Cells::Slots& cell) {
            for (std::size_t slot : cell) visit_slot(slot);
        });
    }
    if (all_indexed) return;
    for (Instance* i : solid_only ? solid_others_ : others_)
        if (i->alive() && i->active() && (!kind || i->is(kind))) fn(*i);
}

template <class Hit>
Instance* Space::first_hit(const Box& area, const Kind* kind, const Instance* notme, Hit&& hit) const {
    Instance* best = nullptr;
    candidates(area, kind, [&](Instance& i) __attribute__((always_inline)) {
        if (&i == notme || (best && i.id() > best->id())) return;
        if (hit(i)) best = &i;
    });
    return best;
}

// ---------------------------------------------------------------- masks

Box Space::box(const Instance& inst) const {
    // The cache does not see a sprite taken out of the catalogue: without one there is no mask.
    const SpriteInfo* mask = mask_of(engine_, inst);
    if (!mask) return {};
    return cached_box(inst, mask);
}

bool Space::covers(const Instance& inst, int px, int py) const {
    return shape_covers(shape_of(engine_, inst, inst.x, inst.y), px, py);
}

bool Space::meet(const Instance& a, const Instance& b) const { return meet_at(a, a.x, a.y, b); }

bool Space::meet_at(const Instance& a, double ax, double ay, const Instance& b) const {
    return shapes_meet(shape_of(engine_, a, ax, ay), shape_of(engine_, b, b.x, b.y));
}

// ---------------------------------------------------------------- queries

std::vector<Instance*> Space::instances_place(const Instance& self, double x, double y, const Kind* kind) const {
    std::vector<Instance*> hits;
    const bool here = x == self.x && y == self.y;
    const std::uint64_t quiet = engine_.quiet_serial();
    // Asked by the engine's walk itself (the collision phase), instance after instance: while no
    // handler runs between two asks, the kind's instances and their boxes gathered for one serve
    // the next. They are kept in the members of collision_rectangle_in_run's run, marked as the
    // walk's by phase 0, which no run of handlers has. An instance standing where it is, whose
    // kept box lies beside all of them, meets none: its shape is not needed (without a mask it
    // meets none either way).
    const auto walk_boxes = [&](const Box& mine) -> const Kind* {
        const Kind* own = quiet != 0 && kind && !mine.empty() ? engine_.own_kind(kind) : nullptr;
        if (!own || family_index(own) != kNone) return nullptr;
        if (!(run_valid_ && run_phase_ == 0 && run_serial_ == quiet && run_kind_ == own)) {
            gather_boxes(run_boxes_, [&](auto&& fn) { engine_.each_of(own, fn); }, [&](const Instance& i) { return cached_box(i); });
            run_kind_ = own;
            run_phase_ = 0;
            run_serial_ = quiet;
            run_valid_ = true;
        }
        return own;
    };
    // At its own place its box is the one the cache keeps.
    const Box kept = here ? cached_box(self) : Box{};
    const Kind* walk = here ? walk_boxes(kept) : nullptr;
    if (walk && !boxes_meet(run_boxes_.front().box, kept)) return hits;
    const Shape me = shape_of(engine_, self, x, y);
    if (!me.s) return hits;
    const Box mine = here ? kept : shape_box(me);
    const auto meet_one = [&](Instance& i, const Box& b) {
        if (&i != &self && boxes_meet(mine, b) && shapes_meet(me, mine, shape_of(engine_, i, i.x, i.y), b))
            hits.push_back(&i);
    };
    if (here ? walk : walk_boxes(mine)) {
        if (boxes_meet(run_boxes_.front().box, mine))
            for (std::size_t k = 1; k < run_boxes_.size(); ++k) meet_one(*run_boxes_[k].inst, run_boxes_[k].box);
    } else {
        candidates(mine, kind, [&](Instance& i) { meet_one(i, cached_box(i)); });
    }
    std::sort(hits.begin(), hits.end(), [](Instance* a, Instance* b) { return a->id() < b->id(); });
    return hits;
}

Instance* Space::instance_place(const Instance& self, double x, double y, const Kind* kind) const {
    const SpriteInfo* mask = mask_of(engine_, self);
    if (!mask) return nullptr;
    // At its own place its box is the one the cache keeps, and its shape is made only for a
    // candidate whose box meets it. The kept boxes are the shapes' boxes, so the test of the
    // shapes needs neither reckoned again.
    const bool here = x == self.x && y == self.y;
    Shape me;
    if (!here) me = shape_with(mask, self, x, y);
    const Box mine = here ? cached_box(self, mask) : shape_box(me);
    return first_hit(mine, kind, &self, [&](const Instance& i) {
        const Box b = cached_box(i);
        if (!boxes_meet(mine, b)) return false;
        if (!me.s) me = shape_with(mask, self, x, y);
        return shapes_meet(me, mine, shape_of(engine_, i, i.x, i.y), b);
    });
}

bool Space::place_meeting(const Instance& self, double x, double y, const Kind* kind) const {
    return instance_place(self, x, y, kind) != nullptr;
}

bool Space::solid_at(const Instance& self, double x, double y) const {
    const Shape me = shape_of(engine_, self, x, y);
    if (!me.s) return false;
    bool found = false;
    const Box mine = shape_box(me);
    candidates(mine, nullptr, [&](Instance& i) {
        if (found || &i == &self || !i.solid) return;
        const Box b = cached_box(i);
        if (boxes_meet(mine, b) && shapes_meet(me, mine, shape_of(engine_, i, i.x, i.y), b)) found = true;
    }, true);
    return found;
}

bool Space::place_free(const Instance& self, double x, double y) const { return !solid_at(self, x, y); }

Instance* Space::collision_point(double x, double y, const Kind* kind, bool precise, const Instance* notme) const {
    const double px = std::floor(x), py = std::floor(y);
    const Box area{px, py, px, py};
    // Asked of the ground under every coin in every frame: an upright box mask covers every pixel
    // of its box, so its shape is not needed (nor any shape, unless precise).
    return first_hit(area, kind, notme, [&](const Instance& i) __attribute__((always_inline)) {
        const Box b = cached_box(i);
        if (!boxes_meet(b, area)) return false;
        if (!precise) return true;
        const SpriteInfo* mask = mask_of(engine_, i);
        if (mask && mask->mask == MaskShape::rect && i.image_angle == 0) return true;
        return shape_meets_area(shape_with(mask, i, i.x, i.y), b, area, precise);
    });
}

Instance* Space::collision_rectangle(double x1, double y1, double x2, double y2, const Kind* kind, bool precise,
                                     const Instance* notme) const {
    const Box area = pixel_rect(x1, y1, x2, y2);
    return first_hit(area, kind, notme, [&](const Instance& i) {
        const Box b = cached_box(i);
        return boxes_meet(b, area) && shape_meets_area(shape_of(engine_, i, i.x, i.y), b, area, precise);
    });
}

Instance* Space::collision_rectangle_in_run(double x1, double y1, double x2, double y2, const Kind* kind,
                                            bool precise, const Instance& self) const {
    const Engine::Running& now = engine_.running();
    const Kind* own = kind ? engine_.own_kind(kind) : nullptr;
    const bool in_run = now.inst == &self && now.depth == 1 && now.phase != 0 && now.phase == engine_.phase_serial();
    if (!in_run || !own || family_index(own) != kNone) {
        run_valid_ = false;
        return collision_rectangle(x1, y1, x2, y2, kind, precise, &self);
    }
    const bool follows = run_valid_ && run_kind_ == own && run_phase_ == now.phase && now.serial == run_serial_ + 1;
    if (!follows) {
        gather_boxes(run_boxes_, [&](auto&& fn) { engine_.each_of(own, fn); }, [&](const Instance& i) { return cached_box(i); });
        run_kind_ = own;
        run_phase_ = now.phase;
    }
    run_serial_ = now.serial;
    // What first_hit finds among the same instances: the earliest in instance order that meets.
    const Box area = pixel_rect(x1, y1, x2, y2);
    Instance* best = nullptr;
    if (boxes_meet(run_boxes_.front().box, area))
        for (std::size_t k = 1; k < run_boxes_.size(); ++k) {
            const RunBox& r = run_boxes_[k];
            Instance& i = *r.inst;
            if (&i == &self || (best && i.id() > best->id()) || !boxes_meet(r.box, area)) continue;
            if (shape_meets_area(shape_of(engine_, i, i.x, i.y), r.box, area, precise)) best = &i;
        }
    run_valid_ = best == nullptr;
    return best;
}

Instance* Space::collision_line(double x1, double y1, double x2, double y2, const Kind* kind, bool precise,
                                const Instance* notme) const {
    const Box area = pixel_rect(x1, y1, x2, y2);
    const double len = point_distance(x1, y1, x2, y2);
    const int steps = std::max(1, static_cast<int>(std::ceil(len * 2)));
    return first_hit(area, kind, notme, [&](const Instance& i) {
        const Shape sh = shape_of(engine_, i, i.x, i.y);
        const Box b = shape_box(sh);
        if (b.empty() || !segment_meets_box(x1, y1, x2, y2, b)) return false;
        if (!precise || sh.axis_aligned_rect) return true;
        for (int k = 0; k <= steps; ++k) {
            const double t = static_cast<double>(k) / steps;
            if (shape_covers(sh, std::floor(x1 + (x2 - x1) * t), std::floor(y1 + (y2 - y1) * t))) return true;
        }
        return false;
    });
}

Instance* Space::collision_circle(double x, double y, double r, const Kind* kind, bool precise,
                                  const Instance* notme) const {
    const Box area = pixel_rect(x - r, y - r, x + r, y + r);
    return first_hit(area, kind, notme, [&](const Instance& i) {
        const Shape sh = shape_of(engine_, i, i.x, i.y);
        const Box b = shape_box(sh);
        if (b.empty()) return false;
        const double nx = clamp(x, b.left, b.right + 1), ny = clamp(y, b.top, b.bottom + 1);
        if (point_distance(x, y, nx, ny) > r) return false;
        if (!precise || sh.axis_aligned_rect) return true;
        const Box in = intersect(b, area);
        for (double py = in.top; py <= in.bottom; ++py)
            for (double px = in.left; px <= in.right; ++px)
                if (point_distance(x, y, px + 0.5, py + 0.5) <= r && shape_covers(sh, px, py)) return true;
        return false;
    });
}

// ---------------------------------------------------------------- moves

void Space::move_contact_solid(Instance& self, double dir, double maxdist) const {
    if (maxdist <= 0) maxdist = 1000;
    if (solid_at(self, self.x, self.y)) return;
    const double dx = lengthdir_x(1, dir), dy = lengthdir_y(1, dir);
    const double x0 = self.x, y0 = self.y;
    for (int k = 1; k <= maxdist; ++k) {
        const double nx = x0 + dx * k, ny = y0 + dy * k;
        if (solid_at(self, nx, ny)) break;
        self.x = nx;
        self.y = ny;
    }
}

void Space::move_contact_all(Instance& self, double dir, double maxdist) const {
    if (maxdist <= 0) maxdist = 1000;
    if (place_meeting(self, self.x, self.y, nullptr)) return;
    const double dx = lengthdir_x(1, dir), dy = lengthdir_y(1, dir);
    const double x0 = self.x, y0 = self.y;
    for (int k = 1; k <= maxdist; ++k) {
        const double nx = x0 + dx * k, ny = y0 + dy * k;
        if (place_meeting(self, nx, ny, nullptr)) break;
        self.x = nx;
        self.y = ny;
    }
}

void Space::move_outside_solid(Instance& self, double dir, double maxdist) const {
    if (maxdist <= 0) maxdist = 1000;
    const double dx = lengthdir_x(1, dir), dy = lengthdir_y(1, dir);
    for (int k = 0; k < maxdist && solid_at(self, self.x, self.y); ++k) {
        self.x += dx;
        self.y += dy;
    }
}

void Space::move_bounce_solid(Instance& self, bool precise) const {
    const double hs = self.hspeed(), vs = self.vspeed();
    if (!solid_at(self, self.x + hs, self.y + vs)) return;
    if (!precise) {
        const bool hfree = !solid_at(self, self.x + hs, self.y);
        const bool vfree = !solid_at(self, self.x, self.y + vs);
        double nh = hs, nv = vs;
        if (!hfree) nh = -hs;
        if (!vfree) nv = -vs;
        if (hfree && vfree) { nh = -hs; nv = -vs; }  // a corner met head on
        self.set_hspeed(nh);
        self.set_vspeed(nv);
        return;
    }
    // The surface normal points toward the free space around the instance.
    const double r = std::max(2.0, std::hypot(hs, vs));
    double nx = 0, ny = 0;
    for (int k = 0; k < 32; ++k) {
        const double a = k * 360.0 / 32;
        const double ox = lengthdir_x(r, a), oy = lengthdir_y(r, a);
        if (!solid_at(self, self.x + ox, self.y + oy)) { nx += ox; ny += oy; }
    }
    const double n = std::hypot(nx, ny);
    if (n == 0) {
        self.set_hspeed(-hs);
        self.set_vspeed(-vs);
        return;
    }
    nx /= n;
    ny /= n;
    const double dot = hs * nx + vs * ny;
    if (dot >= 0) {  // already moving away: only a graze
        self.set_hspeed(-hs);
        self.set_vspeed(-vs);
        return;
    }
    self.set_hspeed(hs - 2 * dot * nx);
    self.set_vspeed(vs - 2 * dot * ny);
}

// ---------------------------------------------------------------- distances

Instance* Space::nearest(double x, double y, const Kind* kind, const Instance* except) const {
    Instance* best = nullptr;
    double bd = 0;
    for (Instance* i : kind ? engine_.instances_of(kind) : engine_.snapshot()) {
        if (i == except) continue;
        const double d = point_distance(x, y, i->x, i->y);
        if (!best || d < bd) { best = i; bd = d; }
    }
    return best;
}

Instance* Space::furthest(double x, double y, const Kind* kind) const {
    Instance* best = nullptr;
    double bd = 0;
    for (Instance* i : kind ? engine_.instances_of(kind) : engine_.snapshot()) {
        const double d = point_distance(x, y, i->x, i->y);
        if (!best || d > bd) { best = i; bd = d; }
    }
    return best;
}

Instance* Space::nth_nearest(double x, double y, const Kind* kind, int n) const {
    auto list = kind ? engine_.instances_of(kind) : engine_.snapshot();
    if (list.empty()) return nullptr;
    n = std::clamp(n, 1, static_cast<int>(list.size()));
    std::stable_sort(list.begin(), list.end(), [&](Instance* a, Instance* b) {
        return point_distance(x, y, a->x, a->y) < point_distance(x, y, b->x, b->y);
    });
    return list[static_cast<std::size_t>(n - 1)];
}

double Space::distance_to_point(const Instance& inst, double x, double y) const {
    Box b = box(inst);
    if (b.empty()) return point_distance(inst.x, inst.y, x, y);
    const double dx = x < b.left ? b.left - x : (x > b.right ? x - b.right : 0);
    const double dy = y < b.top ? b.top - y : (y > b.bottom ? y - b.bottom : 0);
    return std::hypot(dx, dy);
}

double Space::distance_to_object(const Instance& a, const Instance& b) const {
    Box x = box(a), y = box(b);
    if (x.empty()) x = {a.x, a.y, a.x, a.y};
    if (y.empty()) y = {b.x, b.y, b.x, b.y};
    const double dx = std::max({0.0, y.left - x.right, x.left - y.right});
    const double dy = std::max({0.0, y.top - x.bottom, x.top - y.bottom});
    return std::hypot(dx, dy);
}

}  // namespace rt
