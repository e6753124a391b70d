#include "runtime/gfx/renderer.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "runtime/gfx/flat_map.hpp"
#include "runtime/gfx/kept_rows.hpp"

namespace rt {
namespace {

bool g_text_runs = true;
bool g_skips = true;
bool g_draw_keep = true;

// A draw is kept from this many pixels of its box within the clip: below that, fetching and tinting
// its texels costs less than the keep's key and copy would save.
constexpr long long kKeptDrawArea = 65536;
// Kept draws at most, each at most the size of its target (a 1280 x 720 screen: 3.7 MB).
constexpr std::size_t kMostKeptDraws = 3;

constexpr double kPi = 3.14159265358979323846;

struct Inverse2D {
    bool ok = false;
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x = a X + c Y + tx, y = b X + d Y + ty
};

Inverse2D invert(const Transform& t) {
    double a = t.m[0], c = t.m[1], b = t.m[4], d = t.m[5];
    double det = a * d - b * c;
    Inverse2D r;
    if (std::fabs(det) < 1e-12) return r;
    r.ok = true;
    r.a = d / det;
    r.c = -c / det;
    r.b = -b / det;
    r.d = a / det;
    r.tx = -(r.a * t.m[3] + r.c * t.m[7]);
    r.ty = -(r.b * t.m[3] + r.d * t.m[7]);
    return r;
}

// The corners of a circle of n segments (n at most 64), worked out once for each n in use: a
// screen of smoke is thousands of circles a frame.
// Each corner's cosine and sine side by side.
using Pair = double __attribute__((vector_size(16)));
struct UnitCircle {
    int n = 0;
    Pair at[64];
};
const UnitCircle& unit_circle(int n) {
    static thread_local UnitCircle c;
    if (c.n != n) {
        for (int k = 0; k < n; ++k) {
            const double a = 2 * kPi * k / n;
            c.at[k] = Pair{std::cos(a), std::sin(a)};
        }
        c.n = n;
    }
    return c;
}

// translation(-ox, -oy), scaling(xs, ys), rotation_z(angle) and translation(x, y) composed: a
// picture's origin put at (x, y), scaled and turned about it. Written out, each entry is the sum
// the four products make without its terms that multiply a zero, so for finite numbers at most a
// zero's sign differs from the products, which no point or pixel can show (and a draw with a
// number that is not finite is left out either way). Thousands of small sprites and texts a
// frame spent more on the products than on their corners.
Transform placed(double ox, double oy, double xs, double ys, double angle, double x, double y) {
    // No turn is rotation_z's cosine 1, sine 0 and its negation -0, without the call.
    double c = 1, s = 0, ns = -0.0;
    if (angle != 0) {
        const Transform turn = Transform::rotation_z(angle);
        c = turn.m[0];
        s = turn.m[1];
        ns = turn.m[4];
    }
    const double tx = xs * -ox, ty = ys * -oy;
    Transform t;
    t.m[0] = c * xs;
    t.m[1] = s * ys;
    t.m[3] = c * tx + s * ty + x;
    t.m[4] = ns * xs;
    t.m[5] = c * ys;
    t.m[7] = ns * tx + c * ty + y;
    return t;
}

Colour lerp_colour(Colour p, Colour q, double t) {
    // Both ends are 0..255 and t is 0..1, so adding a half and truncating rounds.
    auto l = [t](int a, int b) { return static_cast<int>(a + (b - a) * t + 0.5); };
    return rgb(l(colour_red(p), colour_red(q)), l(colour_green(p), colour_green(q)),
               l(colour_blue(p), colour_blue(q)));
}

Colour bilinear(Colour c1, Colour c2, Colour c3, Colour c4, double s, double t) {
    return lerp_colour(lerp_colour(c1, c2, s), lerp_colour(c4, c3, s), t);
}

}  // namespace

// The keep of large draws. A draw is known by every number fill_convex is given and by its
// picture, and is kept the second time it comes, so that a picture drawn at a new opacity or
// position every frame never pays for keeping.
class DrawKeep {
public:
    using Key = std::array<std::uint64_t, 48>;

    static Key key_of(const RasterState& st, const RasterVertex* v, int n, const Image& tex, int sprite,
                      bool wrap) {
        Key k{};
        std::size_t i = 0;
        const auto put = [&](std::uint64_t w) { k[i++] = w; };
        const auto pair = [](std::uint32_t a, std::uint32_t b) { return std::uint64_t{a} | std::uint64_t{b} << 32; };
        const auto word = [](int a) { return static_cast<std::uint32_t>(a); };
        put(reinterpret_cast<std::uintptr_t>(&tex));
        put(reinterpret_cast<std::uintptr_t>(tex.pixels.data()));
        put(pair(word(sprite), word(n)));
        put(pair(word(tex.width), word(tex.height)));
        put(pair(word(st.target->width), word(st.target->height)));
        put(pair(word(st.clip.x0), word(st.clip.y0)));
        put(pair(word(st.clip.x1), word(st.clip.y1)));
        put(pair(static_cast<std::uint32_t>(st.blend) | (st.flash ? 0x100u : 0u) | (wrap ? 0x200u : 0u) |
                     raster_switches() << 16,
                 st.flash ? st.flash_colour : 0));
        if (const ShaderState* sh = st.shader) {
            const auto f = [](float x) { return std::bit_cast<std::uint32_t>(x); };
            put(pair(static_cast<std::uint32_t>(sh->kind) + 1, f(sh->haze[0])));
            put(pair(f(sh->haze[1]), f(sh->haze[2])));
            put(pair(f(sh->haze[3]), f(sh->centre_u)));
            put(pair(f(sh->centre_v), f(sh->strength)));
            put(pair(f(sh->brightness), f(sh->levels)));
            put(pair(f(sh->sigma), f(sh->blur_step)));
        } else {
            i += 6;
        }
        for (int j = 0; j < n; ++j) {
            put(std::bit_cast<std::uint64_t>(v[j].x));
            put(std::bit_cast<std::uint64_t>(v[j].y));
            put(std::bit_cast<std::uint64_t>(v[j].u));
            put(std::bit_cast<std::uint64_t>(v[j].v));
            put(std::bit_cast<std::uint64_t>(v[j].alpha));
            put(v[j].colour);
        }
        return k;
    }

    // Draws the polygon, from kept rows where it was kept.
    void draw(const RasterState& st, const RasterVertex* v, int n, const Image& tex, int sprite, bool wrap) {
        const Key key = key_of(st, v, n, tex, sprite, wrap);
        ++clock_;
        for (Entry& e : kept_)
            if (e.used != 0 && e.key == key) {
                e.used = clock_;
                if (e.rows.kept) {
                    ++counts_.hits;
                    blend_kept_rows(st, e.rows);
                } else {
                    fill_convex(st, v, n, &tex, false, wrap);
                }
                return;
            }
        const auto seen = std::find(seen_.begin(), seen_.end(), key);
        if (seen == seen_.end()) {
            seen_[next_seen_] = key;
            next_seen_ = (next_seen_ + 1) % seen_.size();
            fill_convex(st, v, n, &tex, false, wrap);
            return;
        }
        *seen = Key{};
        // The least recently used entry gives way; its memory serves again.
        Entry& e = *std::min_element(kept_.begin(), kept_.end(),
                                     [](const Entry& a, const Entry& b) { return a.used < b.used; });
        e.key = key;
        e.used = clock_;
        fill_convex_keeping(st, v, n, &tex, false, wrap, e.rows);
        if (e.rows.kept) ++counts_.kept;
    }

    Renderer::KeepCounts counts() const {
        Renderer::KeepCounts c = counts_;
        c.bytes = 0;
        for (const Entry& e : kept_) c.bytes += e.rows.bytes();
        return c;
    }

private:
    struct Entry {
        Key key{};
        std::uint64_t used = 0;  // 0: empty
        KeptRows rows;
    };
    std::array<Entry, kMostKeptDraws> kept_;
    std::array<Key, 4> seen_{};  // draws seen once, not kept yet
    std::size_t next_seen_ = 0;
    std::uint64_t clock_ = 0;
    Renderer::KeepCounts counts_;
};

GuiLayer calibrated_gui(int display_w, int display_h, double layout_w, double layout_h,
                        double extra_scale_x, double extra_scale_y, double offset_x, double offset_y) {
    GuiLayer g;
    g.width = layout_w;
    g.height = layout_h;
    g.scale_x = layout_w > 0 ? display_w / layout_w * (0.9 + extra_scale_x) : 1;
    g.scale_y = layout_h > 0 ? display_h / layout_h * (0.9 + extra_scale_y) : 1;
    g.offset_x = 0.05 * display_w + offset_x;
    g.offset_y = 0.05 * display_h + offset_y;
    return g;
}

Renderer::Renderer(const SpriteBank& sprites, int screen_w, int screen_h)
    : sprites_(sprites), keep_(std::make_unique<DrawKeep>()) {
    register_shaders();
    resize_screen(screen_w, screen_h);
}

Renderer::~Renderer() = default;

Renderer::KeepCounts Renderer::keep_counts() const { return keep_->counts(); }

bool Renderer::use_draw_keep(bool on) {
    const bool was = g_draw_keep;
    g_draw_keep = on;
    return was;
}

void Renderer::fill_kept(const RasterVertex* v, int n, const Image& tex, int sprite, bool wrap) {
    if (skip_paint()) return;
    RasterState st = raster_state();
    if (!st.target) return;
    keep_->draw(st, v, n, tex, sprite, wrap);
}

void Renderer::resize_screen(int w, int h) {
    screen_ = Image(std::max(1, w), std::max(1, h), 0xFF000000u);
    reset_state();
}

void Renderer::begin_frame() {
    targets_.clear();
    targets_.push_back(Target{-1, Transform{}, ClipRect{0, 0, screen_.width, screen_.height}});
}

void Renderer::reset_state() {
    begin_frame();
    world_ = Transform{};
    world_stack_.clear();
    blend_ = BlendMode::normal;
    flash_ = false;
    colour_ = kWhite;
    alpha_ = 1;
    shader_ = -1;
}

// --- surfaces ---

int Renderer::surface_create(int w, int h) {
    if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > (1ll << 26)) return -1;
    surfaces_.push_back(std::make_unique<Image>(w, h));
    return static_cast<int>(surfaces_.size()) - 1;
}

bool Renderer::surface_exists(int s) const {
    return s >= 0 && s < static_cast<int>(surfaces_.size()) && surfaces_[static_cast<std::size_t>(s)];
}

void Renderer::surface_free(int s) {
    if (surface_exists(s)) surfaces_[static_cast<std::size_t>(s)].reset();
}

int Renderer::surface_width(int s) const { return surface_exists(s) ? surface_image(s)->width : 0; }
int Renderer::surface_height(int s) const { return surface_exists(s) ? surface_image(s)->height : 0; }

const Image* Renderer::surface_image(int s) const {
    return surface_exists(s) ? surfaces_[static_cast<std::size_t>(s)].get() : nullptr;
}
Image* Renderer::surface_image(int s) {
    return surface_exists(s) ? surfaces_[static_cast<std::size_t>(s)].get() : nullptr;
}

void Renderer::surface_resize(int s, int w, int h) {
    if (!surface_exists(s) || w <= 0 || h <= 0 || static_cast<long long>(w) * h > (1ll << 26)) return;
    *surfaces_[static_cast<std::size_t>(s)] = Image(w, h);
    for (Target& t : targets_)
        if (t.surface == s) t.clip = ClipRect{0, 0, w, h};
}

bool Renderer::surface_set_target(int s) {
    if (!surface_exists(s)) return false;
    const Image* img = surface_image(s);
    targets_.push_back(Target{s, Transform{}, ClipRect{0, 0, img->width, img->height}});
    return true;
}

void Renderer::surface_reset_target() {
    if (targets_.size() > 1) targets_.pop_back();
}

void Renderer::lose_all_surfaces() {
    for (auto& s : surfaces_) s.reset();
}

int Renderer::sprite_from_surface(SpriteBank& bank, int s, int x, int y, int w, int h, int xorig,
                                  int yorig, const std::string& name) const {
    const Image* img = surface_image(s);
    if (!img || w <= 0 || h <= 0) return -1;
    SpriteInfo info;
    info.name = name;
    info.width = w;
    info.height = h;
    info.xorig = xorig;
    info.yorig = yorig;
    info.bbox_right = w - 1;
    info.bbox_bottom = h - 1;
    std::vector<Image> frames;
    frames.push_back(img->crop(x, y, w, h));
    return bank.add(std::move(info), std::move(frames));
}

Image* Renderer::target_image() {
    const Target& t = targets_.back();
    return t.surface < 0 ? &screen_ : surface_image(t.surface);
}

bool Renderer::skip_paint() {
    if (paint_ == Paint::all) return false;
    const bool screen = targets_.back().surface < 0;
    if (!screen && paint_ == Paint::surfaces) return false;
    (screen ? screen_behind_ : surfaces_behind_) = true;
    return true;
}

void Renderer::clear(Colour c, double alpha) {
    if (skip_paint()) return;
    if (targets_.back().surface < 0) screen_behind_ = false;
    Image* img = target_image();
    if (img) img->fill(premultiply(c, static_cast<int>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255))));
}

void Renderer::set_circle_precision(int segments) {
    circle_segments_ = std::clamp((std::max(4, segments) + 3) / 4 * 4, 4, 64);
}

// --- transforms ---

void Renderer::transform_push() { world_stack_.push_back(world_); }
void Renderer::transform_pop() {
    if (world_stack_.empty()) {
        world_ = Transform{};
        return;
    }
    world_ = world_stack_.back();
    world_stack_.pop_back();
}
void Renderer::transform_identity() { world_ = Transform{}; }
void Renderer::transform_translate(double dx, double dy) { world_ = world_.then(Transform::translation(dx, dy)); }
void Renderer::transform_scale(double sx, double sy) { world_ = world_.then(Transform::scaling(sx, sy, 0)); }
void Renderer::transform_rotate_z(double d) { world_ = world_.then(Transform::rotation_z(d)); }
void Renderer::transform_rotate_x(double d) { world_ = world_.then(Transform::rotation_x(d)); }
void Renderer::transform_rotate_y(double d) { world_ = world_.then(Transform::rotation_y(d)); }

Transform Renderer::full(const Transform& local) const {
    // A factor that is the identity is left out, which changes what placed() changes: most draws
    // have no world transform, and a surface target has no projection.
    const Transform& projection = targets_.back().projection;
    // Almost always all three lie flat in the plane: the same numbers from their x and y rows.
    FlatMap w, p, l;
    if (FlatMap::of(world_, w) && FlatMap::of(projection, p) && FlatMap::of(local, l)) {
        const FlatMap m = w.is_identity() ? l : l.is_identity() ? w : l.then(w);
        return (p.is_identity() ? m : m.then(p)).transform();
    }
    const Transform m = world_.is_identity() ? local : local.is_identity() ? world_ : local.then(world_);
    return projection.is_identity() ? m : m.then(projection);
}

// --- shaders ---

void Renderer::register_shaders() {
    auto loc = [this](std::string_view n) {
        for (std::size_t i = 0; i < uniform_names_.size(); ++i)
            if (uniform_names_[i] == n) return static_cast<int>(i);
        uniform_names_.emplace_back(n);
        return static_cast<int>(uniform_names_.size()) - 1;
    };
    auto add = [&](std::string_view name, ShaderKind k, std::vector<std::string_view> us) {
        ShaderSlot s{std::string(name), k, {}, {}};
        for (auto u : us) {
            s.uniforms.push_back(loc(u));
            s.values.push_back({0, 0, 0, 0});
        }
        shaders_.push_back(std::move(s));
    };
    add("passthrough", ShaderKind::passthrough, {});
    add("swaprwithb", ShaderKind::swap_rb, {});
    add("swapgwithb", ShaderKind::swap_gb, {});
    add("greyscale", ShaderKind::greyscale, {});
    add("invert", ShaderKind::invert, {});
    add("heathaze", ShaderKind::haze, {"uPhase"});
    add("heathaze_rb", ShaderKind::haze_rb, {"uPhase"});
    add("heathaze_gb", ShaderKind::haze_gb, {"uPhase"});
    add("heathaze_gs", ShaderKind::haze_gs, {"uPhase"});
    add("heathaze_invert", ShaderKind::haze_invert, {"uPhase"});
    std::vector<std::string_view> streak{"time", "mouse_pos", "resolution", "radial_blur_offset", "radial_brightness"};
    add("radialblur", ShaderKind::radial, streak);
    add("radialblur_hr", ShaderKind::radial, streak);
    add("radblur", ShaderKind::radblur, {"radial_blur", "radial_bright", "radial_origin"});
    add("vbposterize", ShaderKind::posterize, {"levels"});
    add("gaussblur", ShaderKind::blur, {"sigma", "blurSize"});
}

int Renderer::shader_find(std::string_view name) const {
    for (std::size_t i = 0; i < shaders_.size(); ++i)
        if (shaders_[i].name == name) return static_cast<int>(i);
    return -1;
}

void Renderer::shader_set(int s) { shader_ = (s >= 0 && s < static_cast<int>(shaders_.size())) ? s : -1; }

int Renderer::shader_uniform(int s, std::string_view name) const {
    if (s < 0 || s >= static_cast<int>(shaders_.size())) return -1;
    for (int l : shaders_[static_cast<std::size_t>(s)].uniforms)
        if (uniform_names_[static_cast<std::size_t>(l)] == name) return l;
    return -1;
}

void Renderer::shader_set_uniform(int location, float x, float y, float z, float w) {
    if (shader_ < 0) return;
    ShaderSlot& s = shaders_[static_cast<std::size_t>(shader_)];
    for (std::size_t i = 0; i < s.uniforms.size(); ++i)
        if (s.uniforms[i] == location) s.values[i] = {x, y, z, w};
}

bool Renderer::distorting_shader() const {
    if (shader_ < 0) return false;
    const ShaderKind k = shaders_[static_cast<std::size_t>(shader_)].kind;
    return k >= ShaderKind::haze && k != ShaderKind::posterize;
}

const ShaderState* Renderer::current_shader_state() {
    if (shader_ < 0) return nullptr;
    const ShaderSlot& s = shaders_[static_cast<std::size_t>(shader_)];
    auto val = [&](std::string_view n) -> std::array<float, 4> {
        for (std::size_t i = 0; i < s.uniforms.size(); ++i)
            if (uniform_names_[static_cast<std::size_t>(s.uniforms[i])] == n) return s.values[i];
        return {0, 0, 0, 0};
    };
    ShaderState st;
    st.kind = s.kind;
    switch (s.kind) {
        case ShaderKind::haze:
        case ShaderKind::haze_rb:
        case ShaderKind::haze_gb:
        case ShaderKind::haze_gs:
        case ShaderKind::haze_invert:
            st.haze = val("uPhase");
            break;
        case ShaderKind::radial: {
            auto m = val("mouse_pos"), r = val("resolution");
            st.centre_u = r[0] != 0 ? m[0] / r[0] : 0.5f;
            st.centre_v = r[1] != 0 ? m[1] / r[1] : 0.5f;
            st.strength = val("radial_blur_offset")[0];
            st.brightness = val("radial_brightness")[0];
            break;
        }
        case ShaderKind::radblur: {
            auto o = val("radial_origin");
            st.centre_u = o[0];
            st.centre_v = o[1];
            st.strength = val("radial_blur")[0];
            st.brightness = val("radial_bright")[0];
            break;
        }
        case ShaderKind::posterize: {
            float l = val("levels")[0];
            st.levels = l >= 2 ? l : 5;
            break;
        }
        case ShaderKind::blur:
            st.sigma = val("sigma")[0];
            st.blur_step = val("blurSize")[0];
            break;
        default: break;
    }
    shader_state_ = st;
    return &shader_state_;
}

RasterState Renderer::raster_state() {
    RasterState st;
    st.target = target_image();
    st.clip = targets_.back().clip;
    st.blend = blend_;
    st.flash = flash_;
    st.flash_colour = flash_colour_;
    st.shader = current_shader_state();
    return st;
}

void Renderer::fill(const RasterVertex* v, int n, const Image* tex, bool per_vertex) {
    if (skip_paint()) return;
    RasterState st = raster_state();
    if (!st.target) return;
    fill_convex(st, v, n, tex, per_vertex);
}

// --- pictures ---

void Renderer::draw_image(const Image& img, double left, double top, double w, double h,
                          const Transform& local, Colour colour, double alpha) {
    draw_picture(img, left, top, w, h, local, colour, alpha, -1);
}

void Renderer::draw_picture(const Image& img, double left, double top, double w, double h,
                            const Transform& local, Colour colour, double alpha, int sprite) {
    if (img.empty() || !(w > 0) || !(h > 0)) return;
    // Keep the part inside the picture, moving the drawn position with the cut.
    double l = std::max(0.0, left), t = std::max(0.0, top);
    double r = std::min<double>(img.width, left + w), b = std::min<double>(img.height, top + h);
    if (!(r > l) || !(b > t)) return;
    // What follows only places pixels.
    if (skip_paint()) return;
    double ox = l - left, oy = t - top;
    Transform m = full(local);
    RasterVertex v[4];
    const double px[4] = {ox, ox + (r - l), ox + (r - l), ox};
    const double py[4] = {oy, oy, oy + (b - t), oy + (b - t)};
    const double pu[4] = {l, r, r, l};
    const double pv[4] = {t, t, b, b};
    double minx = 0, maxx = 0, miny = 0, maxy = 0;
    for (int i = 0; i < 4; ++i) {
        Point p = m.apply(px[i], py[i]);
        v[i] = RasterVertex{p.x, p.y, pu[i], pv[i], colour, alpha};
        minx = i == 0 ? p.x : std::min(minx, p.x);
        maxx = i == 0 ? p.x : std::max(maxx, p.x);
        miny = i == 0 ? p.y : std::min(miny, p.y);
        maxy = i == 0 ? p.y : std::max(maxy, p.y);
    }
    // A picture wholly beside the clip covers no pixel centre in it (the first lies half a pixel
    // in), so the rasteriser's set-up is spared. A number that is not finite compares false and
    // is left to the rasteriser.
    const ClipRect& c = targets_.back().clip;
    if (g_skips && (maxx <= c.x0 || minx >= c.x1 || maxy <= c.y0 || miny >= c.y1)) return;
    if (sprite >= 0 && g_draw_keep) {
        // The box within the clip, in whole pixels (a bound of the pixels covered).
        const double bw = std::min<double>(maxx, c.x1) - std::max<double>(minx, c.x0);
        const double bh = std::min<double>(maxy, c.y1) - std::max<double>(miny, c.y0);
        if (bw * bh >= kKeptDrawArea) {
            fill_kept(v, 4, img, sprite, false);
            return;
        }
    }
    fill(v, 4, &img, false);
}

void Renderer::draw_sprite(int sprite, double subimg, double x, double y) {
    draw_sprite_ext(sprite, subimg, x, y, 1, 1, 0, kWhite, alpha_);
}

void Renderer::draw_sprite_ext(int sprite, double subimg, double x, double y, double xscale,
                               double yscale, double angle, std::uint32_t colour, double alpha) {
    const SpriteBank::Drawn f = sprites_.drawn(sprite, subimg);
    const SpriteInfo* info = f.info;
    const Image* img = f.picture;
    if (!info || !img) return;
    // Only the frame's visible area is rasterised: a screen-sized sheet frame that shows one small
    // part costs that part alone. Fully transparent texels change nothing in normal or additive
    // blending, also through a shader that recolours each texel on its own (a clear texel stays
    // clear); opaque blending and the shaders that read neighbours see the whole frame.
    const SpriteBank::Texels* texels = blend_ != BlendMode::opaque && !distorting_shader() ? f.texels : nullptr;
    if (texels && texels->box.right <= texels->box.left) return;
    // From here on the draw only places pixels, which a picture nobody looks at does without.
    if (img->empty() || skip_paint()) return;
    const Transform local = placed(info->xorig, info->yorig, xscale, yscale, angle, x, y);
    if (!texels) {
        draw_picture(*img, 0, 0, img->width, img->height, local, colour & 0xFFFFFFu, alpha, sprite);
        return;
    }
    const SpriteBank::Area& a = texels->box;
    if (a.left > 0 || a.top > 0 || a.right < img->width || a.bottom < img->height)
        draw_picture(*img, a.left, a.top, a.right - a.left, a.bottom - a.top,
                     Transform::translation(a.left, a.top).then(local), colour & 0xFFFFFFu, alpha, sprite);
    else
        draw_picture(*img, 0, 0, img->width, img->height, local, colour & 0xFFFFFFu, alpha, sprite);
}

void Renderer::draw_sprite_part(int sprite, double subimg, double left, double top, double w,
                                double h, double x, double y) {
    draw_sprite_part_ext(sprite, subimg, left, top, w, h, x, y, 1, 1, kWhite, alpha_);
}

void Renderer::draw_sprite_part_ext(int sprite, double subimg, double left, double top, double w,
                                    double h, double x, double y, double xscale, double yscale,
                                    Colour colour, double alpha) {
    const Image* img = sprites_.frame(sprite, subimg);
    if (!img) return;
    draw_picture(*img, left, top, w, h, Transform::scaling(xscale, yscale).then(Transform::translation(x, y)),
                 colour, alpha, sprite);
}

void Renderer::draw_sprite_stretched(int sprite, double subimg, double x, double y, double w, double h) {
    draw_sprite_stretched_ext(sprite, subimg, x, y, w, h, kWhite, alpha_);
}

void Renderer::draw_sprite_stretched_ext(int sprite, double subimg, double x, double y, double w,
                                         double h, Colour colour, double alpha) {
    const Image* img = sprites_.frame(sprite, subimg);
    if (!img) return;
    draw_picture(*img, 0, 0, img->width, img->height,
                 Transform::scaling(w / img->width, h / img->height).then(Transform::translation(x, y)),
                 colour, alpha, sprite);
}

void Renderer::draw_sprite_tiled(int sprite, double subimg, double x, double y) {
    draw_sprite_tiled_ext(sprite, subimg, x, y, 1, 1, kWhite, alpha_);
}

void Renderer::draw_sprite_tiled_ext(int sprite, double subimg, double x, double y, double xscale,
                                     double yscale, Colour colour, double alpha) {
    const SpriteInfo* info = sprites_.info(sprite);
    const Image* img = sprites_.frame(sprite, subimg);
    if (!info || !img || xscale == 0 || yscale == 0 || !std::isfinite(x) || !std::isfinite(y) ||
        !std::isfinite(xscale) || !std::isfinite(yscale))
        return;
    // The area to cover, in draw coordinates: the clip rectangle taken back through the transforms.
    Transform m = world_.then(targets_.back().projection);
    Inverse2D inv = invert(m);
    if (!inv.ok) return;
    const ClipRect& c = targets_.back().clip;
    double minx = 1e300, maxx = -1e300, miny = 1e300, maxy = -1e300;
    const double cx[4] = {double(c.x0), double(c.x1), double(c.x1), double(c.x0)};
    const double cy[4] = {double(c.y0), double(c.y0), double(c.y1), double(c.y1)};
    for (int i = 0; i < 4; ++i) {
        double px = inv.a * cx[i] + inv.c * cy[i] + inv.tx;
        double py = inv.b * cx[i] + inv.d * cy[i] + inv.ty;
        minx = std::min(minx, px); maxx = std::max(maxx, px);
        miny = std::min(miny, py); maxy = std::max(maxy, py);
    }
    // A frame whose texels are all clear (no opacity and no light) paints nothing in normal or
    // additive blending, tinted, flashed or recoloured, however often it repeats: the placeholder of
    // a hidden pattern would cover the whole layer each frame otherwise.
    if (blend_ != BlendMode::opaque && !distorting_shader()) {
        const SpriteBank::Texels* t = sprites_.texels(sprite, subimg);
        if (t && t->clear) return;
    }
    double x0 = x - info->xorig * xscale, y0 = y - info->yorig * yscale;
    Transform tile = Transform::scaling(xscale, yscale).then(Transform::translation(x0, y0));
    if (!distorting_shader()) {
        // One polygon over the whole clip area with the picture repeating in it: the cost is the
        // pixels covered, whatever the number of copies.
        Inverse2D back = invert(full(tile));
        if (!back.ok) return;
        RasterVertex v[4];
        for (int i = 0; i < 4; ++i) {
            double u = back.a * cx[i] + back.c * cy[i] + back.tx;
            double w = back.b * cx[i] + back.d * cy[i] + back.ty;
            v[i] = RasterVertex{cx[i], cy[i], u, w, colour, alpha};
        }
        if (g_draw_keep && static_cast<long long>(c.x1 - c.x0) * (c.y1 - c.y0) >= kKeptDrawArea) {
            fill_kept(v, 4, *img, sprite, true);
            return;
        }
        if (skip_paint()) return;
        RasterState st = raster_state();
        if (st.target) fill_convex(st, v, 4, img, false, true);
        return;
    }
    // Distorting shaders sample around each pixel, so each copy is drawn on its own.
    double tw = img->width * std::fabs(xscale), th = img->height * std::fabs(yscale);
    if (xscale < 0) x0 -= tw;  // the mirrored copy's left edge
    if (yscale < 0) y0 -= th;
    double sx = x0 + std::floor((minx - x0) / tw) * tw;
    double sy = y0 + std::floor((miny - y0) / th) * th;
    long long count = static_cast<long long>(std::ceil((maxx - sx) / tw) + 1) *
                      static_cast<long long>(std::ceil((maxy - sy) / th) + 1);
    if (count > 200000) return;  // a degenerate scale would tile forever
    for (double ty = sy; ty < maxy; ty += th)
        for (double tx = sx; tx < maxx; tx += tw) {
            Transform local = Transform::scaling(xscale, yscale)
                                  .then(Transform::translation(xscale < 0 ? tx + tw : tx,
                                                               yscale < 0 ? ty + th : ty));
            draw_image(*img, 0, 0, img->width, img->height, local, colour, alpha);
        }
}

void Renderer::draw_sprite_pos(int sprite, double subimg, double x1, double y1, double x2,
                               double y2, double x3, double y3, double x4, double y4, double alpha) {
    const Image* img = sprites_.frame(sprite, subimg);
    if (!img) return;
    Transform m = full(Transform{});
    double w = img->width, h = img->height;
    Point p[4] = {m.apply(x1, y1), m.apply(x2, y2), m.apply(x3, y3), m.apply(x4, y4)};
    const double u[4] = {0, w, w, 0}, v[4] = {0, 0, h, h};
    auto vert = [&](int i) { return RasterVertex{p[i].x, p[i].y, u[i], v[i], kWhite, alpha}; };
    RasterVertex a[3] = {vert(0), vert(1), vert(2)};
    RasterVertex b[3] = {vert(0), vert(2), vert(3)};
    fill(a, 3, img, false);
    fill(b, 3, img, false);
}

// --- surfaces drawn ---

void Renderer::draw_surface(int s, double x, double y) { draw_surface_ext(s, x, y, 1, 1, 0, kWhite, alpha_); }

void Renderer::draw_surface_ext(int s, double x, double y, double xscale, double yscale,
                                double angle, Colour colour, double alpha) {
    const Image* img = surface_image(s);
    if (!img) return;
    Transform local = Transform::scaling(xscale, yscale)
                          .then(Transform::rotation_z(angle))
                          .then(Transform::translation(x, y));
    draw_image(*img, 0, 0, img->width, img->height, local, colour, alpha);
}

void Renderer::draw_surface_stretched(int s, double x, double y, double w, double h) {
    draw_surface_stretched_ext(s, x, y, w, h, kWhite, alpha_);
}

void Renderer::draw_surface_stretched_ext(int s, double x, double y, double w, double h,
                                          Colour colour, double alpha) {
    const Image* img = surface_image(s);
    if (!img) return;
    draw_image(*img, 0, 0, img->width, img->height,
               Transform::scaling(w / img->width, h / img->height).then(Transform::translation(x, y)),
               colour, alpha);
}

void Renderer::draw_surface_part(int s, double left, double top, double w, double h, double x, double y) {
    draw_surface_part_ext(s, left, top, w, h, x, y, 1, 1, kWhite, alpha_);
}

void Renderer::draw_surface_part_ext(int s, double left, double top, double w, double h, double x,
                                     double y, double xscale, double yscale, Colour colour, double alpha) {
    const Image* img = surface_image(s);
    if (!img) return;
    draw_image(*img, left, top, w, h,
               Transform::scaling(xscale, yscale).then(Transform::translation(x, y)), colour, alpha);
}

// --- shapes ---

void Renderer::draw_rectangle(double x1, double y1, double x2, double y2, bool outline) {
    draw_rectangle_colour(x1, y1, x2, y2, colour_, colour_, colour_, colour_, outline);
}

void Renderer::draw_rectangle_colour(double x1, double y1, double x2, double y2, Colour c1,
                                     Colour c2, Colour c3, Colour c4, bool outline) {
    if (x1 > x2) { std::swap(x1, x2); std::swap(c1, c2); std::swap(c4, c3); }
    if (y1 > y2) { std::swap(y1, y2); std::swap(c1, c4); std::swap(c2, c3); }
    if (outline) {
        auto edge = [&](double ax, double ay, double bx, double by, Colour ca, Colour cb) {
            draw_line_width_colour(ax, ay, bx, by, 1, ca, cb);
        };
        edge(x1, y1, x2, y1, c1, c2);
        edge(x2, y1 + 1, x2, y2, c2, c3);
        edge(x2 - 1, y2, x1, y2, c3, c4);
        if (y2 - 1 >= y1 + 1) edge(x1, y2 - 1, x1, y1 + 1, c4, c1);
        return;
    }
    Transform m = full(Transform{});
    // Both corner pixels belong to the rectangle.
    Point p[4] = {m.apply(x1, y1), m.apply(x2 + 1, y1), m.apply(x2 + 1, y2 + 1), m.apply(x1, y2 + 1)};
    Colour c[4] = {c1, c2, c3, c4};
    auto vert = [&](int i) { return RasterVertex{p[i].x, p[i].y, 0, 0, c[i], alpha_}; };
    if (c1 == c2 && c2 == c3 && c3 == c4) {
        RasterVertex v[4] = {vert(0), vert(1), vert(2), vert(3)};
        fill(v, 4, nullptr, false);
        return;
    }
    RasterVertex a[3] = {vert(0), vert(1), vert(2)};
    RasterVertex b[3] = {vert(0), vert(2), vert(3)};
    fill(a, 3, nullptr, true);
    fill(b, 3, nullptr, true);
}

void Renderer::draw_line(double x1, double y1, double x2, double y2) {
    draw_line_width_colour(x1, y1, x2, y2, 1, colour_, colour_);
}

void Renderer::draw_line_width(double x1, double y1, double x2, double y2, double width) {
    draw_line_width_colour(x1, y1, x2, y2, width, colour_, colour_);
}

void Renderer::draw_line_width_colour(double x1, double y1, double x2, double y2, double width,
                                      Colour c1, Colour c2) {
    if (!(width > 0)) return;
    // Lines run through pixel centres and include both end pixels.
    x1 += 0.5; y1 += 0.5; x2 += 0.5; y2 += 0.5;
    double dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy);
    double ux = 1, uy = 0;
    if (len > 1e-9) { ux = dx / len; uy = dy / len; }
    double hw = width / 2;
    double ex = ux * 0.5, ey = uy * 0.5;  // half a pixel past each end
    double nx = -uy * hw, ny = ux * hw;
    Transform m = full(Transform{});
    Point p[4] = {m.apply(x1 - ex + nx, y1 - ey + ny), m.apply(x2 + ex + nx, y2 + ey + ny),
                  m.apply(x2 + ex - nx, y2 + ey - ny), m.apply(x1 - ex - nx, y1 - ey - ny)};
    Colour c[4] = {c1, c2, c2, c1};
    auto vert = [&](int i) { return RasterVertex{p[i].x, p[i].y, 0, 0, c[i], alpha_}; };
    if (c1 == c2) {
        RasterVertex v[4] = {vert(0), vert(1), vert(2), vert(3)};
        fill(v, 4, nullptr, false);
        return;
    }
    RasterVertex a[3] = {vert(0), vert(1), vert(2)};
    RasterVertex b[3] = {vert(0), vert(2), vert(3)};
    fill(a, 3, nullptr, true);
    fill(b, 3, nullptr, true);
}

void Renderer::draw_triangle(double x1, double y1, double x2, double y2, double x3, double y3, bool outline) {
    draw_triangle_colour(x1, y1, x2, y2, x3, y3, colour_, colour_, colour_, outline);
}

void Renderer::draw_triangle_colour(double x1, double y1, double x2, double y2, double x3,
                                    double y3, Colour c1, Colour c2, Colour c3, bool outline) {
    if (outline) {
        draw_line_width_colour(x1, y1, x2, y2, 1, c1, c2);
        draw_line_width_colour(x2, y2, x3, y3, 1, c2, c3);
        draw_line_width_colour(x3, y3, x1, y1, 1, c3, c1);
        return;
    }
    Transform m = full(Transform{});
    Point p[3] = {m.apply(x1, y1), m.apply(x2, y2), m.apply(x3, y3)};
    RasterVertex v[3] = {{p[0].x, p[0].y, 0, 0, c1, alpha_},
                         {p[1].x, p[1].y, 0, 0, c2, alpha_},
                         {p[2].x, p[2].y, 0, 0, c3, alpha_}};
    fill(v, 3, nullptr, !(c1 == c2 && c2 == c3));
}

void Renderer::ellipse_impl(double cx, double cy, double rx, double ry, Colour centre, Colour edge,
                            bool outline) {
    const int n = circle_segments_;
    const UnitCircle& unit = unit_circle(n);
    // The corners (cx + rx cos, cy + ry sin), x and y side by side: the same sums one by one.
    const Pair centre_at{cx, cy}, radii{rx, ry};
    Pair corner[64];
    for (int k = 0; k < n; ++k) corner[k] = centre_at + radii * unit.at[k];
    if (outline) {
        for (int k = 0; k < n; ++k) {
            int j = (k + 1) % n;
            draw_line_width_colour(corner[k][0], corner[k][1], corner[j][0], corner[j][1], 1, edge, edge);
        }
        return;
    }
    // Each corner through the transform as apply() takes it, x and y side by side: m0 x + m1 y +
    // m3 and m4 x + m5 y + m7, summed in that order.
    const Transform m = full(Transform{});
    const Pair along_x{m.m[0], m.m[4]}, along_y{m.m[1], m.m[5]}, moved{m.m[3], m.m[7]};
    for (int k = 0; k < n; ++k) corner[k] = along_x * corner[k][0] + along_y * corner[k][1] + moved;
    if (centre == edge) {
        // Kept between calls: a polygon's array of 64 corners made afresh costs more than a small
        // circle's few dozen pixels.
        static thread_local RasterVertex v[64];
        for (int k = 0; k < n; ++k) v[k] = RasterVertex{corner[k][0], corner[k][1], 0, 0, edge, alpha_};
        fill(v, n, nullptr, false);
        return;
    }
    Point c = m.apply(cx, cy);
    for (int k = 0; k < n; ++k) {
        int j = (k + 1) % n;
        RasterVertex v[3] = {{c.x, c.y, 0, 0, centre, alpha_},
                             {corner[k][0], corner[k][1], 0, 0, edge, alpha_},
                             {corner[j][0], corner[j][1], 0, 0, edge, alpha_}};
        fill(v, 3, nullptr, true);
    }
}

void Renderer::draw_circle(double x, double y, double r, bool outline) {
    ellipse_impl(x, y, r, r, colour_, colour_, outline);
}

void Renderer::draw_circle_colour(double x, double y, double r, Colour centre, Colour edge, bool outline) {
    ellipse_impl(x, y, r, r, centre, edge, outline);
}

void Renderer::draw_ellipse(double x1, double y1, double x2, double y2, bool outline) {
    draw_ellipse_colour(x1, y1, x2, y2, colour_, colour_, outline);
}

void Renderer::draw_ellipse_colour(double x1, double y1, double x2, double y2, Colour centre,
                                   Colour edge, bool outline) {
    ellipse_impl((x1 + x2) / 2, (y1 + y2) / 2, std::fabs(x2 - x1) / 2, std::fabs(y2 - y1) / 2,
                 centre, edge, outline);
}

void Renderer::draw_point(double x, double y) {
    draw_rectangle(std::floor(x), std::floor(y), std::floor(x), std::floor(y), false);
}

// --- text ---

std::vector<std::string> Renderer::text_lines(std::string_view text, double width) const {
    // First the forced breaks.
    std::vector<std::string> hard(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (ch == '\\' && i + 1 < text.size() && text[i + 1] == '#') {
            hard.back() += '#';
            ++i;
        } else if (ch == '#' || ch == '\n') {
            hard.emplace_back();
        } else if (ch != '\r') {
            hard.back() += ch;
        }
    }
    if (width < 0 || !font_) return hard;
    // Then wrapping at blanks; a word wider than the width stays whole on its own line.
    std::vector<std::string> out;
    for (const std::string& line : hard) {
        std::string cur;
        std::size_t i = 0;
        bool first = true;
        while (i <= line.size()) {
            std::size_t j = line.find(' ', i);
            if (j == std::string::npos) j = line.size();
            std::string word = line.substr(i, j - i);
            std::string tried = first ? word : cur + " " + word;
            if (!first && string_width_ext(tried, -1, -1) > width) {
                out.push_back(cur);
                cur = word;
            } else {
                cur = tried;
            }
            first = false;
            i = j + 1;
        }
        out.push_back(cur);
    }
    return out;
}

namespace {
double line_width(const Font& f, std::string_view line) {
    if (line.empty()) return 0;
    double w = 0;
    for (char c : line) {
        const Font::Glyph* g = f.glyph(static_cast<unsigned char>(c));
        w += g ? g->advance : f.space_width();
    }
    return w + f.spacing() * (static_cast<double>(line.size()) - 1);
}
}  // namespace

double Renderer::string_width_ext(std::string_view text, double sep, double width) const {
    if (!font_) return 0;
    double w = 0;
    std::vector<std::string> lines = text_lines(text, width);
    (void)sep;
    for (const std::string& l : lines) w = std::max(w, line_width(*font_, l));
    return w;
}

double Renderer::string_height_ext(std::string_view text, double sep, double width) const {
    if (!font_) return 0;
    double lh = sep >= 0 ? sep : font_->line_height();
    return lh * static_cast<double>(text_lines(text, width).size());
}

void Renderer::draw_text(double x, double y, std::string_view text) {
    draw_text_general(x, y, text, -1, -1, 1, 1, 0, colour_, colour_, colour_, colour_, alpha_);
}

void Renderer::draw_text_ext(double x, double y, std::string_view text, double sep, double width) {
    draw_text_general(x, y, text, sep, width, 1, 1, 0, colour_, colour_, colour_, colour_, alpha_);
}

void Renderer::draw_text_transformed(double x, double y, std::string_view text, double xscale,
                                     double yscale, double angle) {
    draw_text_general(x, y, text, -1, -1, xscale, yscale, angle, colour_, colour_, colour_, colour_, alpha_);
}

void Renderer::draw_text_ext_transformed(double x, double y, std::string_view text, double sep,
                                         double width, double xscale, double yscale, double angle) {
    draw_text_general(x, y, text, sep, width, xscale, yscale, angle, colour_, colour_, colour_,
                      colour_, alpha_);
}

void Renderer::draw_text_colour(double x, double y, std::string_view text, Colour c1, Colour c2,
                                Colour c3, Colour c4, double alpha) {
    draw_text_general(x, y, text, -1, -1, 1, 1, 0, c1, c2, c3, c4, alpha);
}

void Renderer::draw_text_general(double x, double y, std::string_view text, double sep,
                                 double width, double xscale, double yscale, double angle,
                                 Colour c1, Colour c2, Colour c3, Colour c4, double alpha) {
    if (!font_ || font_->empty()) return;
    // Most texts are one line with no break, escape or wrapping: those are drawn from the text as
    // it stands, without a list of lines (a screen of damage numbers is thousands of texts).
    const bool one_line = width < 0 && std::none_of(text.begin(), text.end(), [](char ch) {
        return ch == '#' || ch == '\\' || ch == '\n' || ch == '\r';
    });
    std::vector<std::string> split;
    if (!one_line) split = text_lines(text, width);
    const std::size_t count = one_line ? 1 : split.size();
    const auto line = [&](std::size_t i) { return one_line ? text : std::string_view(split[i]); };
    double lh = sep >= 0 ? sep : font_->line_height();
    double total_h = lh * static_cast<double>(count);
    double block_w = 0;
    double only_width = 0;
    std::vector<double> widths;
    for (std::size_t i = 0; i < count; ++i) {
        const double w = line_width(*font_, line(i));
        if (one_line) only_width = w;
        else widths.push_back(w);
        block_w = std::max(block_w, w);
    }
    double oy = valign_ == VAlign::top ? 0 : valign_ == VAlign::middle ? -total_h / 2 : -total_h;
    double block_x0 = halign_ == HAlign::left ? 0 : halign_ == HAlign::center ? -block_w / 2 : -block_w;
    const Transform text_t = placed(0, 0, xscale, yscale, angle, x, y);
    Transform m = full(text_t);
    bool one_colour = c1 == c2 && c2 == c3 && c3 == c4;
    double bw = std::max(1.0, block_w), bh = std::max(1.0, total_h);
    auto quad = [&](double left, double top, double w, double h, const Image& img) {
        const double right = left + w, bottom = top + h;
        const Point p[4] = {m.apply(left, top), m.apply(right, top), m.apply(right, bottom), m.apply(left, bottom)};
        RasterVertex rv[4] = {{p[0].x, p[0].y, 0, 0, c1, alpha},
                              {p[1].x, p[1].y, w, 0, c1, alpha},
                              {p[2].x, p[2].y, w, h, c1, alpha},
                              {p[3].x, p[3].y, 0, h, c1, alpha}};
        if (!one_colour) {
            const double lx[4] = {left, right, right, left}, ly[4] = {top, top, bottom, bottom};
            for (int i = 0; i < 4; ++i)
                rv[i].colour = bilinear(c1, c2, c3, c4, std::clamp((lx[i] - block_x0) / bw, 0.0, 1.0),
                                        std::clamp((ly[i] - oy) / bh, 0.0, 1.0));
        }
        // A glyph is small, so its share of the corner colours is taken as linear: one polygon
        // instead of two triangles.
        fill(rv, 4, &img, !one_colour);
    };
    // A whole line in one picture must paint what the glyphs one by one paint: one colour, no
    // blend or shader that touches pixels where the picture is clear, and text pixels the size of
    // target pixels (turned or mirrored at most). Scaled, a span's fixed-point steps drift over a
    // long line, and a pixel centre on a glyph's edge would take its neighbour's texel.
    const auto unit = [](double a, double b) { return std::fabs(a * a + b * b - 1) < 1e-9; };
    const bool runs = g_text_runs && one_colour && blend_ != BlendMode::opaque && !distorting_shader() &&
                      unit(m.m[0], m.m[4]) && unit(m.m[1], m.m[5]) && std::fabs(m.m[0] * m.m[1] + m.m[4] * m.m[5]) < 1e-9;
    for (std::size_t li = 0; li < count; ++li) {
        double lw = one_line ? only_width : widths[li];
        double gx = halign_ == HAlign::left ? 0 : halign_ == HAlign::center ? -lw / 2 : -lw;
        double gy = oy + lh * static_cast<double>(li);
        if (const Image* run = runs ? text_run(*font_, line(li)) : nullptr) {
            if (!run->empty()) quad(gx, gy, run->width, run->height, *run);
            continue;
        }
        for (char ch : line(li)) {
            const Font::Glyph* g = font_->glyph(static_cast<unsigned char>(ch));
            if (!g) {
                gx += font_->space_width() + font_->spacing();
                continue;
            }
            const Image& img = g->picture;
            if (!img.empty()) quad(gx, gy, img.width, img.height, img);
            gx += g->advance + font_->spacing();
        }
    }
}

bool Renderer::use_skips(bool on) {
    const bool was = g_skips;
    g_skips = on;
    return was;
}

bool Renderer::use_text_runs(bool on) {
    const bool was = g_text_runs;
    g_text_runs = on;
    return was;
}

const Image* Renderer::text_run(const Font& f, std::string_view line) {
    const std::uint64_t serial = f.serial();
    // A screen of damage numbers shows the same few texts thousands of times: the line found last
    // is kept at hand. The kept pointer stays good while the map only grows.
    if (last_run_ && last_run_serial_ == serial && last_run_line_ == line) return last_run_;
    const auto keep = [&](const Image* run) {
        last_run_ = run;
        last_run_serial_ = serial;
        last_run_line_.assign(line);
        return run;
    };
    std::string key(sizeof(std::uint64_t), '\0');
    std::memcpy(key.data(), &serial, sizeof serial);
    key.append(line);
    if (auto it = text_runs_.find(key); it != text_runs_.end()) return keep(&it->second);
    // Glyphs that overlap would blend twice where they meet: those lines go glyph by glyph.
    if (f.spacing() < 0) return nullptr;
    int w = 0, h = 0, x = 0;
    for (char ch : line) {
        const Font::Glyph* g = f.glyph(static_cast<unsigned char>(ch));
        if (!g) {
            x += f.space_width() + f.spacing();
            continue;
        }
        if (!g->picture.empty()) {
            w = std::max(w, x + g->picture.width);
            h = std::max(h, g->picture.height);
        }
        x += g->advance + f.spacing();
    }
    Image run(w, h);
    x = 0;
    for (char ch : line) {
        const Font::Glyph* g = f.glyph(static_cast<unsigned char>(ch));
        if (!g) {
            x += f.space_width() + f.spacing();
            continue;
        }
        for (int gy = 0; gy < g->picture.height; ++gy)
            for (int gx = 0; gx < g->picture.width; ++gx) run.at(x + gx, gy) = g->picture.at(gx, gy);
        x += g->advance + f.spacing();
    }
    // Texts that change every frame (timers, scores) would make the cache grow without end.
    constexpr std::size_t kMostRuns = 4096;
    if (text_runs_.size() >= kMostRuns) {
        text_runs_.clear();
        last_run_ = nullptr;
    }
    return keep(&text_runs_.emplace(std::move(key), std::move(run)).first->second);
}

// --- views and GUI ---

bool Renderer::begin_view(const View& view, int surface) {
    if (surface >= 0 && !surface_exists(surface)) return false;
    const Image* img = surface < 0 ? &screen_ : surface_image(surface);
    double vw = view.w != 0 ? view.w : 1, vh = view.h != 0 ? view.h : 1;
    Transform proj = Transform::translation(-view.x, -view.y)
                         .then(Transform::scaling(view.port_w / vw, view.port_h / vh))
                         .then(Transform::translation(view.port_x, view.port_y));
    if (view.angle != 0) {
        double cx = view.port_x + view.port_w / 2.0, cy = view.port_y + view.port_h / 2.0;
        proj = proj.then(Transform::translation(-cx, -cy))
                   .then(Transform::rotation_z(-view.angle))
                   .then(Transform::translation(cx, cy));
    }
    ClipRect clip{std::max(0, view.port_x), std::max(0, view.port_y),
                  std::min(img->width, view.port_x + view.port_w),
                  std::min(img->height, view.port_y + view.port_h)};
    targets_.push_back(Target{surface, proj, clip});
    return true;
}

void Renderer::end_view() { surface_reset_target(); }

void Renderer::begin_gui() {
    Transform proj = Transform::scaling(gui_.scale_x, gui_.scale_y)
                         .then(Transform::translation(gui_.offset_x, gui_.offset_y));
    targets_.push_back(Target{-1, proj, ClipRect{0, 0, screen_.width, screen_.height}});
}

}  // namespace rt
