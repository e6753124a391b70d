#include "runtime/gfx/placeholder.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "runtime/gfx/font.hpp"

namespace rt {

namespace {

constexpr std::array<std::pair<PaintRole, std::string_view>, 17> kRoleNames = {{
    {PaintRole::plain, "plain"},   {PaintRole::terrain, "terrain"}, {PaintRole::trim, "trim"},
    {PaintRole::actor, "actor"},   {PaintRole::enemy, "enemy"},     {PaintRole::shot, "shot"},
    {PaintRole::pickup, "pickup"}, {PaintRole::hazard, "hazard"},   {PaintRole::effect, "effect"},
    {PaintRole::labels, "labels"}, {PaintRole::icons, "icons"},     {PaintRole::worn, "worn"},
    {PaintRole::panel, "panel"},   {PaintRole::prop, "prop"},       {PaintRole::backdrop, "backdrop"},
    {PaintRole::font, "font"},     {PaintRole::hidden, "hidden"},
}};

// ---------------------------------------------------------------- colours

Colour mix(Colour a, Colour b, double t) {
    auto m = [t](int x, int y) { return std::clamp(static_cast<int>(std::lround(x + (y - x) * t)), 0, 255); };
    return rgb(m(colour_red(a), colour_red(b)), m(colour_green(a), colour_green(b)), m(colour_blue(a), colour_blue(b)));
}

Colour scaled(Colour c, double k) {
    auto s = [k](int v) { return std::clamp(static_cast<int>(std::lround(v * k)), 0, 255); };
    return rgb(s(colour_red(c)), s(colour_green(c)), s(colour_blue(c)));
}

int luma(Colour c) { return (colour_red(c) * 3 + colour_green(c) * 6 + colour_blue(c)) / 10; }

Colour grey(int v) { return rgb(v, v, v); }

// Dark ink on light colours, light ink on dark ones.
Colour ink_on(Colour c) { return luma(c) > 128 ? rgb(20, 20, 20) : rgb(245, 245, 245); }

Colour lighter(Colour c) { return mix(c, kWhite, 0.45); }

// The same colour turned round the colour wheel by `turns` (0..1), for telling frames apart.
Colour turned(Colour c, double turns) {
    double r = colour_red(c) / 255.0, g = colour_green(c) / 255.0, b = colour_blue(c) / 255.0;
    double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    double h = 0;
    if (d > 1e-9) {
        if (mx == r) h = std::fmod((g - b) / d, 6.0);
        else if (mx == g) h = (b - r) / d + 2;
        else h = (r - g) / d + 4;
    }
    // Greys get a colour of their own, or turning them would change nothing.
    double s = mx > 0 ? std::max(0.45, d / mx) : 0.45, v = std::max(0.55, mx);
    h = std::fmod(h / 6.0 + turns + 1.0, 1.0) * 6.0;
    double cc = v * s, x = cc * (1 - std::fabs(std::fmod(h, 2.0) - 1)), m = v - cc;
    double rr = 0, gg = 0, bb = 0;
    switch (static_cast<int>(h) % 6) {
        case 0: rr = cc, gg = x; break;
        case 1: rr = x, gg = cc; break;
        case 2: gg = cc, bb = x; break;
        case 3: gg = x, bb = cc; break;
        case 4: rr = x, bb = cc; break;
        default: rr = cc, bb = x; break;
    }
    auto q = [m](double v2) { return static_cast<int>(std::lround((v2 + m) * 255)); };
    return rgb(q(rr), q(gg), q(bb));
}

// A fixed scatter, so texture and tufts are the same on every run.
std::uint32_t hash3(int x, int y, int z) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u ^
                      static_cast<std::uint32_t>(z) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

// ---------------------------------------------------------------- shapes

enum class Shape { rect, ellipse, ring, triangle, diamond, bar, cross, none };

Shape parse_shape(const std::string& s) {
    if (s == "ellipse") return Shape::ellipse;
    if (s == "ring") return Shape::ring;
    if (s == "triangle") return Shape::triangle;
    if (s == "diamond") return Shape::diamond;
    if (s == "bar") return Shape::bar;
    if (s == "cross") return Shape::cross;
    if (s == "none") return Shape::none;
    return Shape::rect;
}

// Is the point (nx, ny), both -1..1 across the shape's box, inside the shape?
bool inside_unit(Shape shape, double nx, double ny) {
    if (nx < -1 || nx > 1 || ny < -1 || ny > 1) return false;
    switch (shape) {
        case Shape::ellipse: return nx * nx + ny * ny <= 1.0;
        case Shape::ring: {
            double r = nx * nx + ny * ny;
            return r <= 1.0 && r >= 0.35;
        }
        case Shape::triangle: return std::fabs(nx) <= (ny + 1) / 2;
        case Shape::diamond: return std::fabs(nx) + std::fabs(ny) <= 1.0;
        case Shape::bar: return std::fabs(ny) <= 0.4;
        case Shape::cross: return std::fabs(nx) <= 0.3 || std::fabs(ny) <= 0.3;
        case Shape::none: return false;
        case Shape::rect: break;
    }
    return true;
}

// A box inside the picture, in pixels: its left, top, right and bottom edges.
struct Box {
    double x0, y0, x1, y1;
    double w() const { return x1 - x0; }
    double h() const { return y1 - y0; }
};

// Which pixels of the picture the shape covers, fitted into `box`.
std::vector<std::uint8_t> shape_mask(Shape shape, const Box& box, int width, int height) {
    std::vector<std::uint8_t> m(static_cast<std::size_t>(width) * height, 0);
    if (box.w() <= 0 || box.h() <= 0) return m;
    // Each column's and each row's place in the unit square, worked out once.
    std::vector<double> nxs(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) nxs[static_cast<std::size_t>(x)] = ((x + 0.5 - box.x0) / box.w()) * 2 - 1;
    for (int y = 0; y < height; ++y) {
        const double ny = ((y + 0.5 - box.y0) / box.h()) * 2 - 1;
        for (int x = 0; x < width; ++x)
            m[static_cast<std::size_t>(y) * width + x] = inside_unit(shape, nxs[static_cast<std::size_t>(x)], ny) ? 1 : 0;
    }
    return m;
}

struct Canvas {
    Image img;
    explicit Canvas(int w, int h) : img(w, h) {}
    int w() const { return img.width; }
    int h() const { return img.height; }
    bool in(int x, int y) const { return x >= 0 && y >= 0 && x < img.width && y < img.height; }
    void put(int x, int y, Colour c, int alpha = 255) {
        if (in(x, y)) img.at(x, y) = pixel(c, alpha);
    }
    void rect(int x0, int y0, int x1, int y1, Colour c, int alpha = 255) {  // inclusive corners
        const Pixel p = pixel(c, alpha);
        for (int y = std::max(0, y0); y <= std::min(h() - 1, y1); ++y)
            for (int x = std::max(0, x0); x <= std::min(w() - 1, x1); ++x) img.at(x, y) = p;
    }
    // Painting puts one colour on run after run of pixels: the pixel made last is made once. (The
    // first paint of a large sprite is a frame of its own otherwise.)
    Pixel pixel(Colour c, int alpha) {
        if (c != made_colour_ || alpha != made_alpha_) {
            made_ = premultiply(c, alpha);
            made_colour_ = c;
            made_alpha_ = alpha;
        }
        return made_;
    }
    bool opaque(int x, int y) const { return in(x, y) && pixel_alpha(img.at(x, y)) > 0; }

private:
    Colour made_colour_ = 0;
    int made_alpha_ = 0;
    Pixel made_ = 0;
};

// Fills the mask in `fill`, its border pixels in `edge`; with `halo`, the pixels just outside the
// shape get that colour, so the shape shows against dark and light surroundings alike.
void paint_mask(Canvas& cv, const std::vector<std::uint8_t>& m, Colour fill, Colour edge,
                std::optional<Colour> halo = std::nullopt) {
    const int w = cv.w(), h = cv.h();
    auto on = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && m[static_cast<std::size_t>(y) * w + x]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (on(x, y)) {
                bool border = !on(x - 1, y) || !on(x + 1, y) || !on(x, y - 1) || !on(x, y + 1);
                cv.put(x, y, border ? edge : fill);
            } else if (halo && (on(x - 1, y) || on(x + 1, y) || on(x, y - 1) || on(x, y + 1))) {
                cv.put(x, y, *halo);
            }
        }
}

// Text in the pixel font at the largest scale that fits the box, centred on it, with a one-pixel
// shadow ring in `shadow` when given. Returns false when even scale 1 does not fit.
bool centred_text(Canvas& cv, std::string_view text, const Box& box, Colour ink,
                  std::optional<Colour> shadow = std::nullopt, int max_scale = 8) {
    if (text.empty()) return true;
    const int pad = shadow ? 2 : 0;
    int scale = 1;
    while (scale < max_scale && pixel_text_width(text, scale + 1) + pad <= box.w() && 7 * (scale + 1) + pad <= box.h())
        ++scale;
    const int tw = pixel_text_width(text, scale);
    if (tw > cv.w() || 7 * scale > cv.h()) return false;
    const int x = static_cast<int>(std::lround(box.x0 + (box.w() - tw) / 2));
    const int y = static_cast<int>(std::lround(box.y0 + (box.h() - 7 * scale) / 2));
    if (shadow) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx || dy) pixel_text(cv.img, x + dx, y + dy, text, scale, *shadow);
    }
    pixel_text(cv.img, x, y, text, scale, ink);
    return true;
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The short form of a name shown on an icon: the first three letters of a one-word name, else the
// initials of its words; a trailing generic word ("HAT") is dropped when others remain.
std::string initials(std::string_view name) {
    std::vector<std::string> words;
    std::string cur;
    for (char c : upper(name)) {
        if (c == ' ' || c == '-' || c == '_') {
            if (!cur.empty()) words.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) words.push_back(cur);
    if (words.size() > 1 && words.back() == "HAT") words.pop_back();
    if (words.empty()) return "";
    if (words.size() == 1) return words[0].substr(0, 3);
    std::string out;
    for (const std::string& w : words)
        if (out.size() < 3) out += w[0];
    return out;
}

std::string frame_label(const SpriteLook& look, int f) {
    if (f < static_cast<int>(look.labels.size()) && !look.labels[static_cast<std::size_t>(f)].empty())
        return upper(look.labels[static_cast<std::size_t>(f)]);
    return upper(look.letters.empty() ? std::string("#") : look.letters) + " " + std::to_string(f);
}

void walking_marker(Canvas& cv, int f, int frames, Colour ink) {
    if (frames <= 1) return;
    const int dot = std::max(1, std::min(cv.w(), cv.h()) / 8);
    const int x0 = (cv.w() - dot) * f / (frames - 1);
    cv.rect(x0, cv.h() - dot, x0 + dot - 1, cv.h() - 1, ink);
}

// ---------------------------------------------------------------- the roles

// Anything without a role: the shape filled, a darker border, letters, a walking marker.
Image paint_plain(const SpriteLook& look, int w, int h, int f, int frames) {
    Canvas cv(w, h);
    const Shape shape = parse_shape(look.shape);
    paint_mask(cv, shape_mask(shape, {0, 0, double(w), double(h)}, w, h), look.colour, scaled(look.colour, 0.45));
    if (shape != Shape::none) centred_text(cv, upper(look.letters), {2, 2, w - 2.0, h - 2.0}, ink_on(look.colour));
    if (look.marker) walking_marker(cv, f, frames, ink_on(look.colour));
    return cv.img;
}

// Neutral objects: as plain, but with a dark outline and a light top edge so they sit apart from
// the ground behind them.
Image paint_prop(const SpriteLook& look, int w, int h, int f, int frames) {
    Canvas cv(w, h);
    const Shape shape = parse_shape(look.shape);
    const auto m = shape_mask(shape, {0, 0, double(w), double(h)}, w, h);
    paint_mask(cv, m, look.colour, scaled(look.colour, 0.3));
    auto on = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && m[static_cast<std::size_t>(y) * w + x]; };
    for (int y = 1; y < h; ++y)
        for (int x = 1; x < w - 1; ++x)
            if (on(x, y) && on(x, y - 1) && !on(x, y - 2) && on(x - 1, y) && on(x + 1, y)) cv.put(x, y, lighter(look.colour));
    centred_text(cv, upper(look.letters), {2, 2, w - 2.0, h - 2.0}, ink_on(look.colour));
    if (look.marker) walking_marker(cv, f, frames, ink_on(look.colour));
    return cv.img;
}

Image paint_panel(const SpriteLook& look, int w, int h, int f, int frames) {
    Canvas cv(w, h);
    const Colour plate = mix(look.colour, rgb(30, 30, 40), 0.55);
    cv.rect(0, 0, w - 1, h - 1, scaled(plate, 0.6), 235);
    cv.rect(1, 1, w - 2, h - 2, plate, 220);
    const std::string text = f < static_cast<int>(look.labels.size()) && !look.labels[static_cast<std::size_t>(f)].empty()
                                 ? upper(look.labels[static_cast<std::size_t>(f)])
                                 : upper(look.letters);
    centred_text(cv, text, {2, 2, w - 2.0, h - 2.0}, rgb(235, 235, 235), std::nullopt, 3);
    if (look.marker && (f >= static_cast<int>(look.labels.size()))) walking_marker(cv, f, frames, lighter(look.colour));
    return cv.img;
}

// Characters: the body in the row's own colour inset by a pixel, a dark outline and a light halo
// so it reads against any ground and sky, ears, and one eye on the side it faces (sprites face
// right; the game mirrors them). Walking frames bob by a pixel.
Image paint_actor(const SpriteLook& look, int w, int h, int f, bool hostile) {
    Canvas cv(w, h);
    const Shape shape = parse_shape(look.shape);
    const bool figure = w >= 16 && h >= 16;
    const double bob = (f % 2 == 1 && figure) ? -1 : 0;
    // Figures keep their lower quarter clear: their feet are where the collision box ends, so the
    // ground in front of them does not cover the body.
    // Parts that are not a whole figure (arms, tails) are slim, a shade darker than the body, and
    // reach out from the origin side, so they never hide the body they are drawn over.
    Box body = figure ? Box{w * 0.18, h * 0.22 + bob, w * 0.82, h * 0.76 + bob}
                      : Box{0, h * 0.3, std::max(2.0, w * 0.8), std::max(h * 0.3 + 2, h * 0.7)};
    Colour fill = hostile ? mix(look.colour, rgb(176, 36, 170), 0.6) : look.colour;
    if (!figure) fill = scaled(fill, 0.75);
    Colour edge = hostile ? rgb(30, 0, 20) : scaled(look.colour, 0.25);
    auto m = shape_mask(shape == Shape::none ? Shape::rect : shape, body, w, h);
    if (figure && !hostile) {
        // Two ears on top of the head.
        for (int side = 0; side < 2; ++side) {
            const double cx = body.x0 + body.w() * (side ? 0.72 : 0.28);
            const double top = body.y0 - h * 0.1, base = body.y0 + h * 0.08, half = w * 0.09;
            for (int y = static_cast<int>(top); y <= static_cast<int>(base); ++y)
                for (int x = 0; x < w; ++x) {
                    const double t = (y + 0.5 - top) / (base - top);
                    if (t >= 0 && std::fabs(x + 0.5 - cx) <= half * t && y >= 0 && y < h)
                        m[static_cast<std::size_t>(y) * w + x] = 1;
                }
        }
    }
    if (figure && hostile) {
        // Spikes along the back: the outline of something to avoid.
        for (int x = static_cast<int>(body.x0) + 2; x < static_cast<int>(body.x1) - 1; x += 3)
            for (int k = 1; k <= 2; ++k) {
                const int y = static_cast<int>(body.y0) - k + 1;
                if (y >= 0 && y < h) m[static_cast<std::size_t>(y) * w + x] = 1;
            }
    }
    std::optional<Colour> halo;
    if (figure) halo = hostile ? rgb(255, 220, 80) : kWhite;
    paint_mask(cv, m, fill, edge, halo);
    if (!figure) return cv.img;
    const int ey = static_cast<int>(body.y0 + body.h() * 0.3);
    const int es = std::max(2, w / 10);
    if (!hostile) {
        const int ex = static_cast<int>(body.x0 + body.w() * 0.62);
        cv.rect(ex, ey, ex + es, ey + es, kWhite);
        cv.rect(ex + es / 2 + 1, ey + 1, ex + es, ey + es, rgb(10, 10, 10));
        // A mouth toward the facing side.
        cv.rect(static_cast<int>(body.x0 + body.w() * 0.78), ey + es + 2, static_cast<int>(body.x1) - 2, ey + es + 2,
                edge);
        return cv.img;
    }
    // Slanted yellow eyes, then the initials below them.
    for (int side = 0; side < 2; ++side) {
        const int ex = static_cast<int>(body.x0 + body.w() * (side ? 0.6 : 0.18));
        for (int k = 0; k <= es; ++k) {
            const int dy = side ? es - k : k;
            cv.rect(ex + k, ey + dy / 2, ex + k, ey + dy / 2 + 1, rgb(255, 230, 60));
        }
    }
    const Box text{body.x0 + 1, ey + es + 2.0, body.x1 - 1, body.y1 - 1};
    centred_text(cv, upper(look.letters), text, kWhite, rgb(30, 0, 20), 4);
    return cv.img;
}

// Projectiles: a white-hot core inside the row's colour, a dark rim to show on bright skies.
Image paint_shot(const SpriteLook& look, int w, int h, int f) {
    Canvas cv(w, h);
    Shape shape = parse_shape(look.shape);
    if (shape == Shape::rect) shape = Shape::ellipse;
    const auto outer = shape_mask(shape, {0, 0, double(w), double(h)}, w, h);
    paint_mask(cv, outer, look.colour, scaled(look.colour, 0.3));
    const double k = f % 2 ? 0.3 : 0.22;
    const auto core = shape_mask(Shape::ellipse, {w * k, h * k, w * (1 - k), h * (1 - k)}, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (core[static_cast<std::size_t>(y) * w + x] && outer[static_cast<std::size_t>(y) * w + x])
                cv.put(x, y, mix(look.colour, kWhite, 0.8));
    return cv.img;
}

// Things to collect: the shape with a dark outline and a shine; the frames turn it about its
// vertical axis, as a coin spins.
Image paint_pickup(const SpriteLook& look, int w, int h, int f, int frames) {
    Canvas cv(w, h);
    const Shape shape = parse_shape(look.shape);
    const double turn = frames > 1 ? std::max(0.35, std::fabs(std::cos(3.14159265 * f / frames))) : 1.0;
    const double half = w * turn / 2;
    const Box box{w / 2.0 - half, 0, w / 2.0 + half, double(h)};
    const auto m = shape_mask(shape, box, w, h);
    paint_mask(cv, m, look.colour, scaled(look.colour, 0.3));
    const int sx = static_cast<int>(box.x0 + box.w() * 0.3), sy = std::max(1, h / 4);
    if (cv.opaque(sx, sy)) cv.put(sx, sy, kWhite);
    if (w >= 16) centred_text(cv, upper(look.letters), {box.x0 + 2, 2, box.x1 - 2, h - 2.0}, ink_on(look.colour));
    else if (!look.letters.empty() && turn > 0.9) centred_text(cv, upper(look.letters).substr(0, 1), {0, 0, double(w), double(h)}, ink_on(look.colour));
    return cv.img;
}

// Danger: the shape in warning stripes of the row's colour and near-black, moving with the frames,
// with teeth along the top.
Image paint_hazard(const SpriteLook& look, int w, int h, int f) {
    Canvas cv(w, h);
    const Shape shape = parse_shape(look.shape);
    auto m = shape_mask(shape, {0, 0, double(w), double(h)}, w, h);
    // Liquids (lava) keep a flat, rippling top: teeth on every tile of a pool would read as spikes.
    const bool liquid = f < static_cast<int>(look.pieces.size()) && look.pieces[static_cast<std::size_t>(f)] == "liquid";
    if (liquid) {
        for (int x = 0; x < w; ++x) {
            const int wave = static_cast<int>(std::lround(1 + std::sin((x + 3 * f) * 0.8)));
            for (int y = 0; y < std::min(h, wave); ++y) m[static_cast<std::size_t>(y) * w + x] = 0;
        }
    } else if (shape == Shape::rect) {
        const int tooth = std::max(2, w / 4), depth = std::max(2, h / 4);
        for (int y = 0; y < depth; ++y)
            for (int x = 0; x < w; ++x) {
                const int t = x % tooth;
                const double rise = 1.0 - std::fabs(t - (tooth - 1) / 2.0) / (tooth / 2.0);
                if (y < depth * (1 - rise)) m[static_cast<std::size_t>(y) * w + x] = 0;
            }
    }
    const Colour dark = mix(look.colour, rgb(20, 10, 10), 0.75);
    const int band = std::max(2, std::min(w, h) / 5);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!m[static_cast<std::size_t>(y) * w + x]) continue;
            const bool stripe = ((x + y + f) / band) % 2 == 0;
            cv.put(x, y, stripe ? look.colour : dark);
        }
    // A dark rim so a hazard never melts into the ground it sits on.
    Canvas rim(w, h);
    paint_mask(rim, m, kWhite, rgb(15, 8, 8));
    const Pixel rim_pixel = premultiply(rgb(15, 8, 8), 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (rim.img.at(x, y) == rim_pixel) cv.put(x, y, rgb(15, 8, 8));
    return cv.img;
}

// Explosions and particles: soft, bright, no letters; over a strip they hollow out from the middle
// and fade, the way a blast thins away, while keeping their whole size.
Image paint_effect(const SpriteLook& look, int w, int h, int f, int frames) {
    Canvas cv(w, h);
    const Shape shape = parse_shape(look.shape);
    if (shape == Shape::none) return cv.img;
    const double t = frames > 1 ? static_cast<double>(f) / (frames - 1) : 0.0;
    const Colour glow = look.accent.value_or(mix(look.colour, kWhite, 0.6));
    const int alpha = static_cast<int>(std::lround(255 * (1.0 - 0.6 * t)));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double nx = ((x + 0.5) / w) * 2 - 1, ny = ((y + 0.5) / h) * 2 - 1;
            if (!inside_unit(shape, nx, ny)) continue;
            const double r = std::sqrt(nx * nx + ny * ny);
            if (r < t * 0.8 - 0.1) continue;
            cv.put(x, y, r < 0.5 ? glow : look.colour, alpha);
        }
    return cv.img;
}

// Menu labels: the frame's word on a plate. Plain frames are a dark plate with light words; lit
// frames are inverted, framed twice and pointed at, so the choice shows without the dot.
Image paint_label(const SpriteLook& look, int w, int h, int f) {
    Canvas cv(w, h);
    const bool lit = label_lit(look, f);
    const std::string text = frame_label(look, f);
    // Both frames of a pair put the word in the same place at the same size; only the plate and
    // the pointers change, so the highlight moving reads as a highlight, not as a new word.
    const int arrow = std::max(2, (h - 6) / 2);
    const int pointer_room = w >= 40 ? arrow + 4 : 0;
    const Box words{3.0 + pointer_room, 2, w - 3.0 - pointer_room, h - 2.0};
    if (!lit) {
        const Colour plate = mix(look.colour, rgb(25, 25, 35), 0.7);
        cv.rect(0, 0, w - 1, h - 1, scaled(plate, 0.7), 200);
        cv.rect(1, 1, w - 2, h - 2, plate, 200);
        centred_text(cv, text, words, rgb(215, 215, 215), std::nullopt, 3);
        return cv.img;
    }
    cv.rect(0, 0, w - 1, h - 1, kWhite);
    cv.rect(1, 1, w - 2, h - 2, rgb(15, 15, 20));
    cv.rect(2, 2, w - 3, h - 3, mix(look.colour, kWhite, 0.75));
    if (pointer_room) {
        const int cy = h / 2;
        for (int k = 0; k < arrow; ++k) {
            cv.rect(4 + k, cy - (arrow - k), 4 + k, cy + (arrow - k) - 1, rgb(15, 15, 20));
            cv.rect(w - 5 - k, cy - (arrow - k), w - 5 - k, cy + (arrow - k) - 1, rgb(15, 15, 20));
        }
    }
    centred_text(cv, text, words, rgb(15, 15, 20), std::nullopt, 3);
    return cv.img;
}

constexpr std::array<Shape, 6> kIconShapes = {Shape::ellipse, Shape::diamond, Shape::triangle,
                                              Shape::rect,    Shape::ring,    Shape::cross};

// Sheets of pictures named per frame: each frame its own shape and hue, and the name's initials.
Image paint_icon(const SpriteLook& look, int w, int h, int f) {
    Canvas cv(w, h);
    const Shape shape = kIconShapes[static_cast<std::size_t>(f) % kIconShapes.size()];
    const Colour fill = turned(look.colour, std::fmod(f * 0.618034, 1.0));
    const Box box{1, 1, w - 1.0, h - 1.0};
    paint_mask(cv, shape_mask(shape, box, w, h), fill, rgb(15, 15, 15));
    std::string name = f < static_cast<int>(look.labels.size()) ? look.labels[static_cast<std::size_t>(f)] : "";
    std::string text = name.empty() ? std::to_string(f) : initials(name);
    if (!centred_text(cv, text, {1, 1, w - 1.0, h - 1.0}, kWhite, rgb(10, 10, 10), 3))
        centred_text(cv, text.substr(0, 1), {0, 0, double(w), double(h)}, kWhite, rgb(10, 10, 10), 3);
    return cv.img;
}

// Things worn on a character: small, in the top of the frame above the head; frame 0 is "none".
Image paint_worn(const SpriteLook& look, int w, int h, int f, int frames) {
    Canvas cv(w, h);
    if (frames > 1 && f == 0) return cv.img;
    Shape shape = parse_shape(look.shape);
    Colour fill = look.colour;
    if (frames > 1) {
        shape = kIconShapes[static_cast<std::size_t>(f) % kIconShapes.size()];
        fill = turned(look.colour, std::fmod(f * 0.618034, 1.0));
    }
    const Box box = shape == Shape::bar ? Box{w * 0.2, h * 0.16, w * 0.8, h * 0.34}
                                        : Box{w * 0.28, 0, w * 0.72, h * 0.3};
    // A band is too thin for a border of its own: it would show as a dark line.
    paint_mask(cv, shape_mask(shape, box, w, h), fill, shape == Shape::bar ? fill : scaled(fill, 0.3));
    return cv.img;
}

// Behind the play layer: the colour pulled toward a quiet mid tone, a soft fall from top to
// bottom, no borders or markers; deeper frames (later layers) lighter still. Named frames show
// their title in the upper part, in an ink of modest contrast.
Image paint_backdrop(const SpriteLook& look, int w, int h, int f) {
    Canvas cv(w, h);
    const Shape shape = parse_shape(look.shape);
    Colour calm = mix(look.colour, grey(luma(look.colour)), 0.4);
    calm = mix(calm, grey(150), 0.3);
    calm = mix(calm, kWhite, std::min(0.3, 0.06 * f));
    const auto m = shape_mask(shape, {0, 0, double(w), double(h)}, w, h);
    for (int y = 0; y < h; ++y) {
        const Colour row = mix(calm, y < h / 2 ? kWhite : kBlack, std::fabs(y - h / 2.0) / h * 0.16);
        for (int x = 0; x < w; ++x)
            if (m[static_cast<std::size_t>(y) * w + x]) cv.put(x, y, row);
    }
    if (f < static_cast<int>(look.labels.size()) && !look.labels[static_cast<std::size_t>(f)].empty()) {
        const Colour ink = luma(calm) > 128 ? mix(calm, kBlack, 0.7) : mix(calm, kWhite, 0.8);
        // A title line, then further lines ("|" separates them) smaller below it.
        std::string all = upper(look.labels[static_cast<std::size_t>(f)]);
        std::vector<std::string> lines;
        std::size_t at = 0;
        while (true) {
            std::size_t bar = all.find('|', at);
            lines.push_back(all.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
            if (bar == std::string::npos) break;
            at = bar + 1;
        }
        double y = h * 0.06;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const double lh = i == 0 ? std::min(h * 0.18, 16.0) : std::min(h * 0.1, 9.0);
            centred_text(cv, lines[i], {4, y, w - 4.0, y + lh}, ink, std::nullopt, i == 0 ? 2 : 1);
            y += lh + 3;
        }
    }
    return cv.img;
}

// ---------------------------------------------------------------- terrain and trim pieces

// One piece of a terrain or trim sheet. Sides and corners are n, e, s, w and nw, ne, se, sw.
//   face[:sides]   a whole tile; the named sides are open and get a rim (a lit top, dark bottom)
//   rim:side       only the rim along one side, drawn over a face
//   fringe:side    trim in the tile beside a block: a thin lip hugging the named side of this
//                  picture with tufts growing away from it; the rest is clear
//   corner:where   a small rounded fill in one corner, the rest clear (inside corners)
//   plank          a platform top: a board along the top of the picture
//   post           two thin posts down the picture
//   outline        the picture's border only
//   knob[:lit]     a slider knob at the picture's left
//   track          a slider track from (7, 7), 78 x 4
//   deco           a few marks drawn over a face (its variants)
//   liquid         a see-through fill with a bright, moving surface line
//   line           a one-pixel line down the middle (strings)
//   glow           a column of light fading downward, for additive shafts
//   vignette       dark edges fading to a clear middle
//   paper          a sparse, faint grain over a clear picture
//   arrow:#rrggbb  a small arrow at the top pointing down, in that colour
//   pointer        a down-pointing arrow filling the picture's height, centred (turned by the game)
//   none           nothing
struct Piece {
    std::string kind, where;
};

Piece parse_piece(const std::string& s) {
    const std::size_t colon = s.find(':');
    if (colon == std::string::npos) return {s, ""};
    return {s.substr(0, colon), s.substr(colon + 1)};
}

bool has(const std::string& where, char side) { return where.find(side) != std::string::npos; }

void paint_rim(Canvas& cv, char side, Colour lit, Colour dark, int f) {
    const int w = cv.w(), h = cv.h();
    const int band = std::max(2, h / 6);
    for (int i = 0; i < (side == 'n' || side == 's' ? w : h); ++i) {
        const int ragged = static_cast<int>(hash3(i, side, f) % 2);
        for (int d = 0; d < band + ragged; ++d) {
            switch (side) {
                case 'n': cv.put(i, d, d == 0 ? mix(lit, kWhite, 0.25) : lit); break;
                case 's': cv.put(i, h - 1 - d, dark); break;
                case 'e': cv.put(w - 1 - d, i, d == 0 ? dark : mix(lit, dark, 0.5)); break;
                case 'w': cv.put(d, i, d == 0 ? dark : mix(lit, dark, 0.5)); break;
                default: break;
            }
            if (side == 's' || side == 'e' || side == 'w') break;  // one pixel: a shadow line
        }
    }
}

Image paint_piece(const SpriteLook& look, const Piece& p, int w, int h, int f, bool terrain) {
    Canvas cv(w, h);
    const Colour base = terrain ? scaled(look.colour, 0.85) : look.colour;
    const Colour lit = look.accent.value_or(lighter(look.colour));
    const Colour dark = scaled(look.colour, 0.4);
    if (p.kind == "none") return cv.img;
    if (p.kind == "face") {
        // A quiet texture: a sparse scatter of slightly darker and lighter pixels, so a mass of
        // tiles reads as one ground instead of a grid.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint32_t r = hash3(x, y, f) % 23;
                cv.put(x, y, r == 0 ? scaled(base, 0.82) : r == 1 ? scaled(base, 1.12) : base);
            }
        for (char side : std::string("nesw"))
            if (has(p.where, side)) paint_rim(cv, side, lit, dark, f);
        return cv.img;
    }
    if (p.kind == "rim") {
        if (!p.where.empty()) paint_rim(cv, p.where[0], lit, dark, f);
        return cv.img;
    }
    if (p.kind == "fringe") {
        // A lip of two pixels along the side it hugs and tufts of one to four pixels off it.
        const char side = p.where.empty() ? 's' : p.where[0];
        const bool across = side == 'n' || side == 's';
        const int n = across ? w : h, depth = across ? h : w;
        for (int i = 0; i < n; ++i) {
            const std::uint32_t r = hash3(i, f, side);
            int len = 2 + ((r % 5 == 0) ? 1 + static_cast<int>(r / 5 % 3) : 0);
            len = std::min(len, depth / 3);
            for (int d = 0; d < len; ++d) {
                const Colour c = d < 2 ? lit : mix(lit, kWhite, 0.2);
                switch (side) {
                    case 's': cv.put(i, h - 1 - d, c); break;
                    case 'n': cv.put(i, d, c); break;
                    case 'e': cv.put(w - 1 - d, i, c); break;
                    case 'w': cv.put(d, i, c); break;
                    default: break;
                }
            }
        }
        return cv.img;
    }
    if (p.kind == "corner") {
        const int r = std::max(2, std::min(w, h) / 5);
        const bool right = has(p.where, 'e'), bottom = has(p.where, 's');
        for (int y = 0; y < r; ++y)
            for (int x = 0; x < r; ++x)
                if ((r - 1 - x) * (r - 1 - x) + (r - 1 - y) * (r - 1 - y) <= r * r)
                    cv.put(right ? w - 1 - x : x, bottom ? h - 1 - y : y, lit);
        return cv.img;
    }
    if (p.kind == "plank") {
        const int t = std::max(3, h * 3 / 10);
        cv.rect(0, 0, w - 1, t - 1, look.colour);
        cv.rect(0, 0, w - 1, 0, lighter(look.colour));
        cv.rect(0, t - 1, w - 1, t - 1, dark);
        cv.rect(0, 0, 0, t - 1, dark);
        cv.rect(w - 1, 0, w - 1, t - 1, dark);
        return cv.img;
    }
    if (p.kind == "post") {
        const int pw = std::max(1, w / 8);
        for (int x0 : {w / 4, w * 3 / 4 - pw}) {
            cv.rect(x0, 0, x0 + pw - 1, h - 1, scaled(look.colour, 0.75));
            cv.rect(x0 + pw - 1, 0, x0 + pw - 1, h - 1, dark);
        }
        return cv.img;
    }
    if (p.kind == "outline") {
        // "outline:x,y,w,h" frames only that area of a larger picture (a cell of a screen-sized
        // sheet), and ",lit" makes it bright and two pixels thick.
        int x0 = 0, y0 = 0, x1 = w - 1, y1 = h - 1, thick = 1;
        Colour c = look.colour;
        int ax = 0, ay = 0, aw = 0, ah = 0;
        char lit[4] = {};
        const int got = std::sscanf(p.where.c_str(), "%d,%d,%d,%d,%3s", &ax, &ay, &aw, &ah, lit);
        if (got >= 4 && aw > 0 && ah > 0) {
            x0 = std::max(0, ax);
            y0 = std::max(0, ay);
            x1 = std::min(w - 1, ax + aw - 1);
            y1 = std::min(h - 1, ay + ah - 1);
        }
        if (got == 5 && std::string_view(lit) == "lit") {
            c = look.accent.value_or(lighter(look.colour));
            thick = 2;
        }
        if (x1 < x0 || y1 < y0) return cv.img;
        cv.rect(x0, y0, x1, y1, c);
        if (x1 - x0 >= 2 * thick && y1 - y0 >= 2 * thick) cv.rect(x0 + thick, y0 + thick, x1 - thick, y1 - thick, c, 0);
        return cv.img;
    }
    if (p.kind == "knob") {
        const bool on = p.where == "lit";
        const int kh = std::min(h, 12), y0 = (h - kh) / 2;
        cv.rect(0, y0, 5, y0 + kh - 1, on ? kWhite : rgb(20, 20, 20));
        cv.rect(1, y0 + 1, 4, y0 + kh - 2, on ? lighter(look.colour) : look.colour);
        return cv.img;
    }
    if (p.kind == "deco") {
        for (int k = 0; k < 3 + f % 2; ++k) {
            const std::uint32_t r = hash3(k, f, 7);
            const int x = 2 + static_cast<int>(r % std::max(1u, static_cast<unsigned>(w - 5)));
            const int y = 3 + static_cast<int>(r / 31 % std::max(1u, static_cast<unsigned>(h - 6)));
            cv.rect(x, y, x + 1, y, scaled(base, 0.7));
        }
        return cv.img;
    }
    if (p.kind == "liquid") {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int wave = static_cast<int>(std::lround(1 + std::sin((x + 3 * f) * 0.8)));
                if (y < wave) continue;
                cv.put(x, y, y <= wave ? lit : look.colour, y <= wave ? 230 : 150);
            }
        return cv.img;
    }
    if (p.kind == "line") {
        cv.rect(w / 2, 0, w / 2, h - 1, look.colour);
        return cv.img;
    }
    if (p.kind == "glow") {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double nx = (x + 0.5) / w * 2 - 1;
                const double a = (1 - nx * nx) * (1 - static_cast<double>(y) / h);
                if (a > 0.02) cv.put(x, y, look.colour, static_cast<int>(std::lround(200 * a)));
            }
        return cv.img;
    }
    if (p.kind == "vignette") {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double nx = (x + 0.5) / w * 2 - 1, ny = (y + 0.5) / h * 2 - 1;
                const double d = std::max(0.0, std::sqrt(nx * nx * 0.8 + ny * ny * 0.8) - 0.55);
                if (d > 0) cv.put(x, y, scaled(look.colour, 0.2), std::min(255, static_cast<int>(d * 400)));
            }
        return cv.img;
    }
    if (p.kind == "paper") {
        // A faint tint with a sparser grain on it: laid over every screen, it must not be seen as
        // a pattern.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) cv.put(x, y, look.colour, hash3(x, y, 11 + f) % 13 == 0 ? 32 : 16);
        return cv.img;
    }
    if (p.kind == "arrow") {
        Colour c = look.colour;
        if (p.where.size() == 7 && p.where[0] == '#' &&
            p.where.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos)
            c = static_cast<Colour>(std::stoul(p.where.substr(1), nullptr, 16));
        const int aw = std::max(3, w / 2), ah = std::max(2, h / 4);
        for (int y = 0; y < ah; ++y) {
            const int half = (aw / 2) * (ah - y) / ah;
            cv.rect(w / 2 - half - 1, y, w / 2 + half, y, rgb(15, 15, 15));
            if (half > 0) cv.rect(w / 2 - half, y, w / 2 + half - 1, y, c);
        }
        return cv.img;
    }
    if (p.kind == "pointer") {
        const int head = std::max(3, h / 2), half = std::max(2, h / 2), shaft = std::max(1, h / 8);
        const int cx = w / 2;
        Canvas shape(w, h);
        shape.rect(cx - shaft, 0, cx + shaft - 1, h - head - 1, look.colour);
        for (int y = 0; y < head; ++y) {
            const int k = half * (head - y) / head;
            shape.rect(cx - k, h - head + y, cx + k - 1, h - head + y, look.colour);
        }
        std::vector<std::uint8_t> m(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) m[static_cast<std::size_t>(y) * w + x] = shape.opaque(x, y);
        paint_mask(cv, m, look.colour, rgb(15, 15, 15));
        return cv.img;
    }
    if (p.kind == "track") {
        cv.rect(7, 7, 7 + 77, 7 + 3, look.colour);
        cv.rect(7, 10, 7 + 77, 10, dark);
        return cv.img;
    }
    return paint_plain(look, w, h, f, 1);
}

}  // namespace

std::optional<PaintRole> parse_role(std::string_view name) {
    for (const auto& [role, n] : kRoleNames)
        if (n == name) return role;
    return std::nullopt;
}

std::string_view role_name(PaintRole role) {
    for (const auto& [r, n] : kRoleNames)
        if (r == role) return n;
    return "plain";
}

bool label_lit(const SpriteLook& look, int frame) {
    if (look.lit.empty()) return frame % 2 == 1;
    return std::find(look.lit.begin(), look.lit.end(), frame) != look.lit.end();
}

Image make_placeholder_frame(const SpriteLook& look, int width, int height, int frame, int frames) {
    const int w = std::max(1, width), h = std::max(1, height), n = std::max(1, frames), f = frame;
    if (look.role == PaintRole::font || look.shape == "glyphs") {
        // A font's glyph strip: frame k is the k-th character of the letters, in the pixel font,
        // as large as the frame allows, at the top-left so proportional trimming works. No outline:
        // the game tints text (dark grey over a glow, say), and a tinted outline would swallow the
        // letter; texts that need a halo draw their own.
        const int scale = std::max(1, std::min((w - 2) / 5, (h - 2) / 7));
        const char c = f < static_cast<int>(look.letters.size()) ? look.letters[static_cast<std::size_t>(f)] : ' ';
        return pixel_glyph(c, scale, look.colour, false).crop(0, 0, w, h);
    }
    // A frame given a piece is that piece whatever the row's role: a panel sheet may hold an
    // arrow. (Terrain, trim and hazards read their pieces themselves.)
    const bool own_pieces = look.role == PaintRole::terrain || look.role == PaintRole::trim ||
                            look.role == PaintRole::hazard;
    if (!own_pieces && f < static_cast<int>(look.pieces.size()) && !look.pieces[static_cast<std::size_t>(f)].empty())
        return paint_piece(look, parse_piece(look.pieces[static_cast<std::size_t>(f)]), w, h, f, false);
    switch (look.role) {
        case PaintRole::hidden: return Image(w, h);
        case PaintRole::terrain:
        case PaintRole::trim: {
            const std::string fallback = look.role == PaintRole::terrain ? "face" : "outline";
            const std::string& name = f < static_cast<int>(look.pieces.size()) ? look.pieces[static_cast<std::size_t>(f)] : fallback;
            return paint_piece(look, parse_piece(name), w, h, f, look.role == PaintRole::terrain);
        }
        case PaintRole::actor: return paint_actor(look, w, h, f, false);
        case PaintRole::enemy: return paint_actor(look, w, h, f, true);
        case PaintRole::shot: return paint_shot(look, w, h, f);
        case PaintRole::pickup: return paint_pickup(look, w, h, f, n);
        case PaintRole::hazard: return paint_hazard(look, w, h, f);
        case PaintRole::effect: return paint_effect(look, w, h, f, n);
        case PaintRole::labels: return paint_label(look, w, h, f);
        case PaintRole::icons: return paint_icon(look, w, h, f);
        case PaintRole::worn: return paint_worn(look, w, h, f, n);
        case PaintRole::panel: return paint_panel(look, w, h, f, n);
        case PaintRole::prop: return paint_prop(look, w, h, f, n);
        case PaintRole::backdrop: return paint_backdrop(look, w, h, f);
        case PaintRole::font:
        case PaintRole::plain: break;
    }
    return paint_plain(look, w, h, f, n);
}

std::vector<Image> make_placeholder(const SpriteLook& look, int width, int height, int frames) {
    const int n = std::max(1, frames);
    std::vector<Image> out;
    out.reserve(static_cast<std::size_t>(n));
    for (int f = 0; f < n; ++f) out.push_back(make_placeholder_frame(look, width, height, f, n));
    return out;
}

}  // namespace rt
