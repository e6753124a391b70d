/*
 * Builds a bank of sprites from a JSON table, cutting frames out of PNG strips where these can be
 * read and painting placeholders from the row's look otherwise. load_table() reads the text,
 * load_table_text() turns each named row into a sprite through add(), and a sprite's number is its
 * place in entries_, with by_name_ leading from name to number. Placeholder frames are only
 * flagged in `unpainted` at load and get painted when first asked for, so const lookups may still
 * fill in pictures and texel boxes. The public picture lookups first go through info() or
 * frame_index(), which turn away bad or removed numbers; painted() and painted_frame() rely on
 * that and check nothing.
 */
#include "runtime/gfx/sprite_bank.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace rt {
namespace {

// Takes six hex digits with at most one leading '#', or a list of three numbers. Anything else
// gives the fallback, so a caller can pass a value no real colour has in order to detect failure.
Colour parse_colour(const nlohmann::json& j, Colour fallback) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') s.erase(0, 1);
        // With exactly six hex digits assured here, stoul below can neither throw nor exceed
        // 0xFFFFFF.
        if (s.size() != 6 || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return fallback;
        return static_cast<Colour>(std::stoul(s, nullptr, 16));
    }
    if (j.is_array() && j.size() == 3 && j[0].is_number() && j[1].is_number() && j[2].is_number())
        return rgb(j[0].get<int>(), j[1].get<int>(), j[2].get<int>());
    return fallback;
}

// An entry that is not a string becomes an empty one instead of being dropped, so the entries
// after it keep their positions: ["a", 5, "b"] gives "a", "", "b".
std::vector<std::string> strings(const nlohmann::json& j) {
    std::vector<std::string> out;
    if (!j.is_array()) return out;
    for (const auto& v : j) out.push_back(v.is_string() ? v.get<std::string>() : std::string());
    return out;
}

// Each key is optional, and one of the wrong type leaves the default in place, so a bad look never
// stops the row from loading.
SpriteLook parse_look(const nlohmann::json& j) {
    SpriteLook look;
    if (!j.is_object()) return look;
    if (auto it = j.find("role"); it != j.end() && it->is_string())
        look.role = parse_role(it->get<std::string>()).value_or(PaintRole::plain);
    if (j.contains("colour")) look.colour = parse_colour(j["colour"], look.colour);
    if (j.contains("accent")) {
        constexpr Colour kNone = 0x1000000;  // no colour of 0xRRGGBB: the accent stays unset
        if (Colour c = parse_colour(j["accent"], kNone); c != kNone) look.accent = c;
    }
    if (j.contains("shape") && j["shape"].is_string()) look.shape = j["shape"].get<std::string>();
    if (j.contains("letters") && j["letters"].is_string()) look.letters = j["letters"].get<std::string>();
    if (j.contains("marker") && j["marker"].is_boolean()) look.marker = j["marker"].get<bool>();
    if (j.contains("labels")) look.labels = strings(j["labels"]);
    if (j.contains("pieces")) look.pieces = strings(j["pieces"]);
    if (auto it = j.find("lit"); it != j.end() && it->is_array())
        for (const auto& v : *it)
            if (v.is_number_integer()) look.lit.push_back(v.get<int>());
    return look;
}

// Works out two separate things: `clear`, dropped as soon as any texel is non-zero, and `box`, the
// half-open bounds of texels with some opacity. They differ because a texel with colour but zero
// alpha still changes the target under a premultiplied "over", yet does not count as visible.
// Opaque texels at columns 2 to 4 of a row give left 2 and right 5.
SpriteBank::Texels texels_of(const Image& img) {
    SpriteBank::Texels t;
    // The box starts inside out (left and top at the far edge, right and bottom at 0) so that the
    // first visible row sets all four sides through min and max.
    SpriteBank::Area a{img.width, img.height, 0, 0};
    for (int y = 0; y < img.height; ++y) {
        const Pixel* row = img.row(y);
        int l = 0, r = img.width;
        while (l < r && row[l] == 0) ++l;
        while (r > l && row[r - 1] == 0) --r;
        if (l == r) continue;
        t.clear = false;
        // Visible is opaque at all; a zero texel is not, so the opaque ones lie within [l, r).
        while (l < r && pixel_alpha(row[l]) == 0) ++l;
        while (r > l && pixel_alpha(row[r - 1]) == 0) --r;
        if (l == r) continue;
        a.left = std::min(a.left, l);
        a.right = std::max(a.right, r);
        a.top = std::min(a.top, y);
        // Rows are visited downwards, so the latest visible one is the lowest and needs no max.
        a.bottom = y + 1;
    }
    // If no row had an opaque texel, right is still 0, and the inside-out start is swapped for a
    // default Area.
    t.box = a.right > a.left ? a : SpriteBank::Area{};
    return t;
}

}  // namespace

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

// A malformed document ends the load with one problem in the report; a row without a name is only
// skipped, and the rows after it still load.
SpriteBank::LoadReport SpriteBank::load_table_text(std::string_view text, const std::string& art_dir) {
    LoadReport report;
    // The last argument turns parse exceptions off: bad JSON comes back as a discarded value,
    // tested below.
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
        // Writes both numbers or neither, so the defaults must be in a and b before the call.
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
        // The origin defaults to the middle of the size after clamping, rounded down (33 wide
        // gives 16). A given origin replaces it unclamped, so it may lie outside the picture.
        info.xorig = info.width / 2;
        info.yorig = info.height / 2;
        pair("origin", info.xorig, info.yorig);
        info.speed = num("speed", 1.0);
        // The collision box includes its right and bottom edges, hence the minus one: a sprite 64
        // wide spans 0 to 63.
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
                // Four numbers set the box by hand and leave the mask a rectangle. Right and
                // bottom are raised to at least left and top, so [10, 4, 6, 20] ends with right at
                // 10.
                if (ok) {
                    info.bbox_left = (*it)[0].get<int>();
                    info.bbox_top = (*it)[1].get<int>();
                    info.bbox_right = std::max(info.bbox_left, (*it)[2].get<int>());
                    info.bbox_bottom = std::max(info.bbox_top, (*it)[3].get<int>());
                }
            }
        }
        const SpriteLook look = row.contains("look") ? parse_look(row["look"]) : SpriteLook{};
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
                // Frames lie side by side in the strip: with 4 frames of 32 by 48 the strip is 128
                // by 48, and frame 2 starts at column 64.
                for (int f = 0; f < info.frames; ++f)
                    frames.push_back(fitted.crop(f * info.width, 0, info.width, info.height));
                ++report.from_art;
            } else {
                // Art that does not exist is normal and passes silently; only a file that opens
                // but could not be read as a picture is reported.
                std::ifstream probe(path);
                if (probe) report.problems.push_back("unreadable art " + path + ", placeholder used");
            }
        }
        // Both values must be taken before add(), since `frames` and `info` are moved from there.
        const bool placeholder = frames.empty();
        const int frame_total = std::max(1, info.frames);
        int id = add(std::move(info), std::move(frames));
        Entry& e = entries_[static_cast<std::size_t>(id)];
        e.look = look;
        // Given no frames, add() made a single blank one and set the count to 1. This puts the
        // table's count back and flags every frame as unpainted, for painted_frame() to fill in
        // later from the look stored just above.
        if (placeholder) {
            e.info.frames = frame_total;
            e.frames.assign(static_cast<std::size_t>(frame_total), Image{});
            e.texels.assign(static_cast<std::size_t>(frame_total), Texels{});
            e.unpainted.assign(static_cast<std::size_t>(frame_total), 1);
        }
        if (e.info.mask == MaskShape::precise) {
            // A precise mask is the frames' own opaque pixels, so collisions need the pictures now.
            const auto& frames_now = painted(id).frames;
            e.info.frame_masks.clear();
            for (const Image& img : frames_now) {
                // One byte per pixel, row by row at the table's size; any part the picture does
                // not cover stays 0, meaning no collision.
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

// Registers a sprite and returns its number. The frame count follows the pictures given, and an
// empty list becomes one blank frame of at least 1 by 1. A repeated name now leads to the newest
// sprite, while the older one stays reachable by number.
int SpriteBank::add(SpriteInfo info, std::vector<Image> frames) {
    if (frames.empty()) frames.emplace_back(std::max(1, info.width), std::max(1, info.height));
    info.frames = static_cast<int>(frames.size());
    Entry e;
    e.alive = true;
    e.info = std::move(info);
    e.frames = std::move(frames);
    e.texels.reserve(e.frames.size());
    for (const Image& img : e.frames) e.texels.push_back(texels_of(img));
    int id = static_cast<int>(entries_.size());
    // The name has to be read before the entry is moved into the list.
    by_name_[e.info.name] = id;
    entries_.push_back(std::move(e));
    return id;
}

// Frees the pictures but keeps the slot, so other sprites' numbers do not shift. Pointers to its
// frames or texels handed out earlier are no longer valid afterwards.
void SpriteBank::remove(int sprite) {
    if (sprite < 0 || sprite >= size()) return;
    Entry& e = entries_[static_cast<std::size_t>(sprite)];
    if (!e.alive) return;
    auto it = by_name_.find(e.info.name);
    // If a later sprite took over the name, the entry belongs to that one and must stay.
    if (it != by_name_.end() && it->second == sprite) by_name_.erase(it);
    e.alive = false;
    e.frames.clear();
    e.frames.shrink_to_fit();
    e.unpainted.clear();
    e.texels.clear();
    e.texels.shrink_to_fit();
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

// Paints frame k if it is still flagged, along with its texel box, then returns it. k must be
// within the frames.
const Image& SpriteBank::painted_frame(const Entry& e, std::size_t k) const {
    if (k < e.unpainted.size() && e.unpainted[k]) {
        e.frames[k] = make_placeholder_frame(e.look, e.info.width, e.info.height, static_cast<int>(k), e.info.frames);
        e.texels[k] = texels_of(e.frames[k]);
        e.unpainted[k] = 0;
        // Once nothing is left to paint the flags are emptied, so later calls fail the size test
        // at once.
        if (std::none_of(e.unpainted.begin(), e.unpainted.end(), [](std::uint8_t u) { return u != 0; }))
            e.unpainted.clear();
    }
    return e.frames[k];
}

const SpriteBank::Entry& SpriteBank::painted(int sprite) const {
    const Entry& e = entries_[static_cast<std::size_t>(sprite)];
    // The size is read again on each turn: if only frame 2 of 5 was unpainted, painting it empties
    // the list and the loop ends there.
    for (std::size_t k = 0; k < e.unpainted.size(); ++k) painted_frame(e, k);  // empties after the last
    return e;
}

int SpriteBank::frame_count(int sprite) const {
    const SpriteInfo* i = info(sprite);
    return i ? i->frames : 0;
}

// Paints every frame still waiting, unlike frame(), which paints only the one asked for.
const std::vector<Image>* SpriteBank::frames(int sprite) const {
    return info(sprite) ? &painted(sprite).frames : nullptr;
}

// Rounds down and wraps in both directions; an infinite or NaN position counts as 0, and -1 means
// no such sprite. With 4 frames, 5.7 gives 1 and -0.5 gives 3.
long long SpriteBank::frame_index(int sprite, double subimg) const {
    const int n = frame_count(sprite);
    if (n <= 0) return -1;
    if (!std::isfinite(subimg)) subimg = 0;
    long long k = static_cast<long long>(std::floor(subimg));
    if (k >= 0 && k < n) return k;  // the usual case, without a division
    k %= n;
    // The remainder takes the sign of the dividend, so a negative one is lifted by n: -1 becomes 3
    // of 4.
    return k < 0 ? k + n : k;
}

const SpriteBank::Texels* SpriteBank::texels(int sprite, double subimg) const {
    const long long k = frame_index(sprite, subimg);
    if (k < 0) return nullptr;
    const Entry& e = entries_[static_cast<std::size_t>(sprite)];
    // Painting must come before the box is read, as an unpainted frame holds only default texels.
    painted_frame(e, static_cast<std::size_t>(k));
    return &e.texels[static_cast<std::size_t>(k)];
}

// No value means there is no such sprite; a frame without opaque texels gives a default Area
// instead.
std::optional<SpriteBank::Area> SpriteBank::visible_area(int sprite, double subimg) const {
    const Texels* t = texels(sprite, subimg);
    if (!t) return std::nullopt;
    return t->box;
}

// Gives info, picture and texels of the same frame from a single index lookup; for a bad number
// the result keeps its defaults.
SpriteBank::Drawn SpriteBank::drawn(int sprite, double subimg) const {
    Drawn d;
    const long long k = frame_index(sprite, subimg);
    if (k < 0) return d;
    const Entry& e = entries_[static_cast<std::size_t>(sprite)];
    d.info = &e.info;
    d.picture = &painted_frame(e, static_cast<std::size_t>(k));
    d.texels = &e.texels[static_cast<std::size_t>(k)];
    return d;
}

const Image* SpriteBank::frame(int sprite, double subimg) const {
    const long long k = frame_index(sprite, subimg);
    if (k < 0) return nullptr;
    return &painted_frame(entries_[static_cast<std::size_t>(sprite)], static_cast<std::size_t>(k));
}

}  // namespace rt
