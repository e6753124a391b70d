#include "runtime/gfx/sprite_bank.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "runtime/gfx/font.hpp"

namespace rt {
namespace {

Colour parse_colour(const nlohmann::json& j, Colour fallback) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') s.erase(0, 1);
        if (s.size() != 6 || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return fallback;
        return static_cast<Colour>(std::stoul(s, nullptr, 16));
    }
    if (j.is_array() && j.size() == 3 && j[0].is_number() && j[1].is_number() && j[2].is_number())
        return rgb(j[0].get<int>(), j[1].get<int>(), j[2].get<int>());
    return fallback;
}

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

bool inside_shape(Shape shape, double x, double y, int w, int h) {
    // (x, y) is a pixel centre; the shape fills the picture's box.
    double nx = (x / w) * 2 - 1, ny = (y / h) * 2 - 1;  // -1..1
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
    return nx >= -1 && nx <= 1 && ny >= -1 && ny <= 1;
}

Colour scaled(Colour c, double k) {
    auto s = [k](int v) { return std::clamp(static_cast<int>(std::lround(v * k)), 0, 255); };
    return rgb(s(colour_red(c)), s(colour_green(c)), s(colour_blue(c)));
}

}  // namespace

std::vector<Image> make_placeholder(const SpriteLook& look, int width, int height, int frames) {
    width = std::max(1, width);
    height = std::max(1, height);
    frames = std::max(1, frames);
    if (look.shape == "glyphs") {
        // A font's glyph strip: frame k is the k-th character of the letters, in the pixel font,
        // as large as the frame allows, outlined, at the top-left so proportional trimming works.
        int scale = std::max(1, std::min((width - 2) / 5, (height - 2) / 7));
        std::vector<Image> out;
        for (int f = 0; f < frames; ++f) {
            char c = f < static_cast<int>(look.letters.size()) ? look.letters[static_cast<std::size_t>(f)] : ' ';
            Image g = pixel_glyph(c, scale, look.colour, true);
            out.push_back(g.crop(0, 0, width, height));
        }
        return out;
    }
    Colour fill = look.colour;
    Colour edge = scaled(fill, 0.45);
    int lum = colour_red(fill) * 3 + colour_green(fill) * 6 + colour_blue(fill);
    Colour ink = lum > 1280 ? rgb(20, 20, 20) : rgb(245, 245, 245);

    Image base(width, height);
    Shape shape = parse_shape(look.shape);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!inside_shape(shape, x + 0.5, y + 0.5, width, height)) continue;
            bool border = !inside_shape(shape, x - 0.5, y + 0.5, width, height) ||
                          !inside_shape(shape, x + 1.5, y + 0.5, width, height) ||
                          !inside_shape(shape, x + 0.5, y - 0.5, width, height) ||
                          !inside_shape(shape, x + 0.5, y + 1.5, width, height) || x == 0 ||
                          y == 0 || x == width - 1 || y == height - 1;
            base.at(x, y) = premultiply(border ? edge : fill, 255);
        }
    if (!look.letters.empty()) {
        int scale = 1;
        while (pixel_text_width(look.letters, scale + 1) <= width - 4 && 7 * (scale + 1) <= height - 4)
            ++scale;
        int tw = pixel_text_width(look.letters, scale);
        if (tw <= width && 7 * scale <= height)
            pixel_text(base, (width - tw) / 2, (height - 7 * scale) / 2, look.letters, scale, ink);
    }
    std::vector<Image> out;
    out.reserve(static_cast<std::size_t>(frames));
    for (int f = 0; f < frames; ++f) {
        Image img = base;
        if (frames > 1 && look.marker) {
            int dot = std::max(1, std::min(width, height) / 8);
            int x0 = frames == 1 ? 0 : (width - dot) * f / (frames - 1);
            for (int y = height - dot; y < height; ++y)
                for (int x = x0; x < x0 + dot && x < width; ++x) img.at(x, y) = premultiply(ink, 255);
        }
        out.push_back(std::move(img));
    }
    return out;
}

SpriteBank::LoadReport SpriteBank::load_table(const std::string& json_path, const std::string& art_dir) {
    std::ifstream in(json_path, std::ios::binary);
    if (!in) {
        LoadReport r;
        r.problems.push_back("no sprite table at " + json_path);
        return r;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return load_table_text(ss.str(), art_dir);
}

SpriteBank::LoadReport SpriteBank::load_table_text(std::string_view text, const std::string& art_dir) {
    LoadReport report;
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_array()) {
        report.problems.push_back("sprite table is not an object with a \"sprites\" list");
        return report;
    }
    for (const auto& row : doc["sprites"]) {
        if (!row.is_object() || !row.contains("name") || !row["name"].is_string()) {
            report.problems.push_back("row without a name skipped");
            continue;
        }
        SpriteInfo info;
        info.name = row["name"].get<std::string>();
        auto num = [&row](const char* key, double fallback) {
            auto it = row.find(key);
            return it != row.end() && it->is_number() ? it->get<double>() : fallback;
        };
        auto pair = [&row](const char* key, int& a, int& b) {
            auto it = row.find(key);
            if (it != row.end() && it->is_array() && it->size() == 2 && (*it)[0].is_number() &&
                (*it)[1].is_number()) {
                a = (*it)[0].get<int>();
                b = (*it)[1].get<int>();
            }
        };
        info.frames = std::clamp(static_cast<int>(num("frames", 1)), 1, 1024);
        pair("size", info.width, info.height);
        info.width = std::clamp(info.width, 1, 4096);
        info.height = std::clamp(info.height, 1, 4096);
        info.xorig = info.width / 2;
        info.yorig = info.height / 2;
        pair("origin", info.xorig, info.yorig);
        info.speed = num("speed", 1.0);
        info.bbox_left = 0;
        info.bbox_top = 0;
        info.bbox_right = info.width - 1;
        info.bbox_bottom = info.height - 1;
        info.mask = MaskShape::rect;
        if (auto it = row.find("mask"); it != row.end()) {
            if (it->is_string()) {
                std::string m = it->get<std::string>();
                if (m == "ellipse") info.mask = MaskShape::ellipse;
                else if (m == "precise") info.mask = MaskShape::precise;
            } else if (it->is_array() && it->size() == 4) {
                bool ok = true;
                for (const auto& v : *it) ok = ok && v.is_number();
                if (ok) {
                    info.bbox_left = (*it)[0].get<int>();
                    info.bbox_top = (*it)[1].get<int>();
                    info.bbox_right = std::max(info.bbox_left, (*it)[2].get<int>());
                    info.bbox_bottom = std::max(info.bbox_top, (*it)[3].get<int>());
                }
            }
        }
        SpriteLook look;
        if (auto it = row.find("look"); it != row.end() && it->is_object()) {
            if (it->contains("colour")) look.colour = parse_colour((*it)["colour"], look.colour);
            if (it->contains("shape") && (*it)["shape"].is_string()) look.shape = (*it)["shape"].get<std::string>();
            if (it->contains("letters") && (*it)["letters"].is_string())
                look.letters = (*it)["letters"].get<std::string>();
            if (it->contains("marker") && (*it)["marker"].is_boolean()) look.marker = (*it)["marker"].get<bool>();
        }
        std::vector<Image> frames;
        if (!art_dir.empty()) {
            Image strip;
            std::string path = art_dir + "/" + info.name + ".png";
            if (read_png(path, strip)) {
                // The table's size decides collisions and origins, so art of another size is fitted
                // to it rather than trusted.
                Image fitted = (strip.width == info.width * info.frames && strip.height == info.height)
                                   ? std::move(strip)
                                   : strip.resized(info.width * info.frames, info.height);
                for (int f = 0; f < info.frames; ++f)
                    frames.push_back(fitted.crop(f * info.width, 0, info.width, info.height));
                ++report.from_art;
            } else {
                std::ifstream probe(path);
                if (probe) report.problems.push_back("unreadable art " + path + ", placeholder used");
            }
        }
        const bool placeholder = frames.empty();
        const int frame_total = std::max(1, info.frames);
        int id = add(std::move(info), std::move(frames));
        Entry& e = entries_[static_cast<std::size_t>(id)];
        e.look = look;
        if (placeholder) {
            e.painted = false;
            e.info.frames = frame_total;
        }
        if (e.info.mask == MaskShape::precise) {
            // A precise mask is the frames' own opaque pixels, so collisions need the pictures now.
            const auto& frames_now = painted(id).frames;
            e.info.frame_masks.clear();
            for (const Image& img : frames_now) {
                std::vector<std::uint8_t> m(static_cast<std::size_t>(e.info.width) * e.info.height, 0);
                for (int y = 0; y < std::min(img.height, e.info.height); ++y)
                    for (int x = 0; x < std::min(img.width, e.info.width); ++x)
                        m[static_cast<std::size_t>(y) * e.info.width + x] = (img.at(x, y) >> 24) != 0;
                e.info.frame_masks.push_back(std::move(m));
            }
        }
        ++report.sprites;
    }
    return report;
}

int SpriteBank::add(SpriteInfo info, std::vector<Image> frames) {
    if (frames.empty()) frames.emplace_back(std::max(1, info.width), std::max(1, info.height));
    info.frames = static_cast<int>(frames.size());
    Entry e;
    e.alive = true;
    e.info = std::move(info);
    e.frames = std::move(frames);
    int id = static_cast<int>(entries_.size());
    by_name_[e.info.name] = id;
    entries_.push_back(std::move(e));
    return id;
}

void SpriteBank::remove(int sprite) {
    if (sprite < 0 || sprite >= size()) return;
    Entry& e = entries_[static_cast<std::size_t>(sprite)];
    if (!e.alive) return;
    auto it = by_name_.find(e.info.name);
    if (it != by_name_.end() && it->second == sprite) by_name_.erase(it);
    e.alive = false;
    e.frames.clear();
    e.frames.shrink_to_fit();
}

int SpriteBank::find(std::string_view name) const {
    auto it = by_name_.find(std::string(name));
    return it == by_name_.end() ? -1 : it->second;
}

const SpriteInfo* SpriteBank::info(int sprite) const {
    if (sprite < 0 || sprite >= size() || !entries_[static_cast<std::size_t>(sprite)].alive) return nullptr;
    return &entries_[static_cast<std::size_t>(sprite)].info;
}

const SpriteLook* SpriteBank::look(int sprite) const {
    if (!info(sprite)) return nullptr;
    return &entries_[static_cast<std::size_t>(sprite)].look;
}

const SpriteBank::Entry& SpriteBank::painted(int sprite) const {
    const Entry& e = entries_[static_cast<std::size_t>(sprite)];
    if (!e.painted) {
        e.frames = make_placeholder(e.look, e.info.width, e.info.height, e.info.frames);
        e.painted = true;
    }
    return e;
}

int SpriteBank::frame_count(int sprite) const {
    const SpriteInfo* i = info(sprite);
    return i ? i->frames : 0;
}

const std::vector<Image>* SpriteBank::frames(int sprite) const {
    return info(sprite) ? &painted(sprite).frames : nullptr;
}

const Image* SpriteBank::frame(int sprite, double subimg) const {
    int n = frame_count(sprite);
    if (n <= 0) return nullptr;
    if (!std::isfinite(subimg)) subimg = 0;
    long long k = static_cast<long long>(std::floor(subimg)) % n;
    if (k < 0) k += n;
    return &painted(sprite).frames[static_cast<std::size_t>(k)];
}

}  // namespace rt
