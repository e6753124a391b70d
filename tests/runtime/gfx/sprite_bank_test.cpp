#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "runtime/gfx/font.hpp"
#include "runtime/gfx/placeholder.hpp"
#include "runtime/gfx/sprite_bank.hpp"

namespace rt {
namespace {

namespace fs = std::filesystem;

struct ArtDir {
    fs::path dir;
    ArtDir() {
        dir = fs::temp_directory_path() / ("zwomp_art_" + std::to_string(::getpid()) + "_" +
                                           std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::create_directories(dir);
    }
    ~ArtDir() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

const char* kTable = R"({"sprites": [
  {"name": "coin", "frames": 4, "size": [8, 6], "origin": [4, 3], "mask": "ellipse", "speed": 0.5,
   "look": {"colour": "#ffd700", "shape": "ellipse", "letters": ""}},
  {"name": "crate", "frames": 2, "size": [16, 16], "mask": [2, 3, 13, 15],
   "look": {"colour": [200, 100, 0], "shape": "rect", "letters": "CR"}},
  {"frames": 3},
  {"name": "weird", "frames": -5, "size": [0, 99999], "origin": "middle", "look": 7}
]})";

TEST(SpriteBank, TableRowsGiveSizesOriginsMasksAndSpeeds) {
    SpriteBank bank;
    auto rep = bank.load_table_text(kTable);
    EXPECT_EQ(rep.sprites, 3);
    EXPECT_EQ(rep.problems.size(), 1u);  // the nameless row
    int coin = bank.find("coin");
    ASSERT_GE(coin, 0);
    const SpriteInfo* i = bank.info(coin);
    EXPECT_EQ(i->frames, 4);
    EXPECT_EQ(i->width, 8);
    EXPECT_EQ(i->xorig, 4);
    EXPECT_EQ(i->mask, MaskShape::ellipse);
    EXPECT_DOUBLE_EQ(i->speed, 0.5);
    EXPECT_EQ(i->bbox_right, 7);
    const SpriteInfo* c = bank.info(bank.find("crate"));
    EXPECT_EQ(c->xorig, 8);  // no origin given: the centre
    EXPECT_EQ(c->bbox_left, 2);
    EXPECT_EQ(c->bbox_bottom, 15);
    // Nonsense values are clamped rather than trusted.
    const SpriteInfo* w = bank.info(bank.find("weird"));
    EXPECT_EQ(w->frames, 1);
    EXPECT_EQ(w->width, 1);
    EXPECT_EQ(w->height, 4096);
    EXPECT_EQ(bank.find("nothing"), -1);
    EXPECT_EQ(bank.info(-1), nullptr);
    EXPECT_EQ(bank.frame(-1, 0), nullptr);
}

TEST(SpriteBank, PlaceholdersAreVisibleAndFramesDiffer) {
    SpriteBank bank;
    bank.load_table_text(kTable);
    int coin = bank.find("coin");
    const Image* f0 = bank.frame(coin, 0);
    const Image* f1 = bank.frame(coin, 1);
    ASSERT_TRUE(f0 && f1);
    EXPECT_EQ(f0->width, 8);
    EXPECT_EQ(f0->height, 6);
    EXPECT_NE(image_hash(*f0), image_hash(*f1));
    // Frame numbers wrap around the frame count, fraction dropped, negatives too.
    EXPECT_EQ(bank.frame(coin, 5.7), f1);
    EXPECT_EQ(bank.frame(coin, -3), f1);
    // The crate's letters show in a contrasting colour on its fill.
    const Image* crate = bank.frame(bank.find("crate"), 0);
    int colours = 0;
    Pixel fill = premultiply(rgb(200, 100, 0), 255);
    bool other = false;
    for (Pixel p : crate->pixels) {
        colours += p == fill;
        other = other || (p != fill && (p >> 24) == 255);
    }
    EXPECT_GT(colours, 50);
    EXPECT_TRUE(other);
}

TEST(SpriteBank, ArtStripReplacesPlaceholderAndBrokenArtFallsBack) {
    ArtDir art;
    // A 2-frame strip for "crate": left frame red, right frame blue.
    Image strip(32, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) strip.at(x, y) = premultiply(x < 16 ? rgb(255, 0, 0) : rgb(0, 0, 255), 255);
    ASSERT_TRUE(write_png(strip, (art.dir / "crate.png").string()));
    // A coin strip of the wrong size is fitted to the table's size.
    ASSERT_TRUE(write_png(Image(3, 3, 0xFF00FF00u), (art.dir / "coin.png").string()));
    // Garbage named after a sprite.
    { std::ofstream(art.dir / "weird.png") << "not a png at all"; }

    SpriteBank bank;
    auto rep = bank.load_table_text(kTable, art.dir.string());
    EXPECT_EQ(rep.from_art, 2);
    const Image* c0 = bank.frame(bank.find("crate"), 0);
    const Image* c1 = bank.frame(bank.find("crate"), 1);
    EXPECT_EQ(c0->at(5, 5), premultiply(rgb(255, 0, 0), 255));
    EXPECT_EQ(c1->at(5, 5), premultiply(rgb(0, 0, 255), 255));
    const Image* coin = bank.frame(bank.find("coin"), 3);
    EXPECT_EQ(coin->width, 8);
    EXPECT_EQ(coin->height, 6);
    EXPECT_EQ(coin->at(7, 5), 0xFF00FF00u);
    // The broken file leaves the placeholder and a note.
    ASSERT_NE(bank.frame(bank.find("weird"), 0), nullptr);
    bool noted = false;
    for (const auto& p : rep.problems) noted = noted || p.find("weird.png") != std::string::npos;
    EXPECT_TRUE(noted);
}

TEST(SpriteBank, DamagedOrMissingTableGivesAnEmptyBankNotACrash) {
    const char* cases[] = {"", "{", "[1,2,3]", "{\"sprites\": 5}", "{\"sprites\": [null, 1, \"x\"]}", "\xff\xfe"};
    for (const char* text : cases) {
        SpriteBank bank;
        auto rep = bank.load_table_text(text);
        EXPECT_EQ(rep.sprites, 0) << text;
        EXPECT_FALSE(rep.problems.empty()) << text;
    }
    SpriteBank bank;
    EXPECT_EQ(bank.load_table("/nonexistent/sprites.json").sprites, 0);
    // Truncated and corrupted PNG bytes never decode.
    Image out;
    const unsigned char header[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13};
    EXPECT_FALSE(decode_png(header, sizeof header, out));
    EXPECT_FALSE(decode_png(nullptr, 0, out));
}

TEST(SpriteBank, RuntimeSpritesCanBeAddedAndRemoved) {
    SpriteBank bank;
    SpriteInfo i;
    i.name = "upgrades";
    i.width = 2;
    i.height = 2;
    int a = bank.add(i, {Image(2, 2, 0xFFFFFFFFu)});
    EXPECT_EQ(bank.find("upgrades"), a);
    bank.remove(a);
    EXPECT_EQ(bank.find("upgrades"), -1);
    EXPECT_EQ(bank.info(a), nullptr);
    EXPECT_EQ(bank.frame(a, 0), nullptr);
    int b = bank.add(i, {Image(2, 2)});
    EXPECT_NE(a, b);
}

TEST(SpriteBank, ShippedAssetTableLoadsCleanly) {
    SpriteBank bank;
    auto rep = bank.load_table(std::string(ZWOMP_DATA_DIR) + "/sprites.json");
    EXPECT_TRUE(rep.problems.empty()) << rep.problems.front();
    EXPECT_GT(rep.sprites, 200);
    // Frame counts that game timing rests on.
    struct { const char* name; int frames; } rows[] = {
        {"goalfin", 12}, {"spiketrapactivate", 8}, {"slime", 20}, {"explosiontitle", 12}, {"forestkronkle", 9}};
    for (auto& r : rows) {
        int s = bank.find(r.name);
        ASSERT_GE(s, 0) << r.name;
        EXPECT_GE(bank.info(s)->frames, r.frames) << r.name;
    }
}

// Placeholder frames are painted one at a time as they are first drawn or measured, in any order;
// each must be the picture the whole strip painted at once holds, and its visible area that
// picture's.
TEST(SpriteBank, FramesPaintedOneAtATimeAreTheFramesOfTheWholeStrip) {
    SpriteBank bank;
    bank.load_table(std::string(ZWOMP_DATA_DIR) + "/sprites.json");
    // Strips of every kind of painting: hazard, enemy, effect, backdrop, glyphs, prop, hidden,
    // labels, panel, worn, pickup, terrain, trim, icons.
    for (const char* name : {"vortex", "slime", "explosiontitle", "bgtrees", "amofontglyphs", "goalfin", "gamecontrol",
                             "acops", "achievementunlocked", "roadkillcathats", "chest", "boxground", "audioops",
                             "achievementops"}) {
        const int s = bank.find(name);
        ASSERT_GE(s, 0) << name;
        const SpriteInfo& info = *bank.info(s);
        const int n = bank.frame_count(s);
        ASSERT_GT(n, 1) << name;
        const std::vector<Image> strip = make_placeholder(*bank.look(s), info.width, info.height, n);
        // The last frame measured before anything is drawn, then the rest drawn from the end back.
        const auto last_area = bank.visible_area(s, n - 1);
        for (int k = n - 1; k >= 0; --k) {
            const Image* one = bank.frame(s, k);
            ASSERT_NE(one, nullptr);
            const Image& all = strip[static_cast<std::size_t>(k)];
            EXPECT_TRUE(one->width == all.width && one->height == all.height && one->pixels == all.pixels)
                << name << " frame " << k;
            SpriteBank::Area want{all.width, all.height, 0, 0};
            for (int y = 0; y < all.height; ++y)
                for (int x = 0; x < all.width; ++x)
                    if (pixel_alpha(all.at(x, y)) != 0)
                        want = {std::min(want.left, x), std::min(want.top, y), std::max(want.right, x + 1),
                                std::max(want.bottom, y + 1)};
            if (want.right <= want.left) want = {};
            const auto got = k == n - 1 ? last_area : bank.visible_area(s, k);
            ASSERT_TRUE(got);
            EXPECT_TRUE(got->left == want.left && got->top == want.top && got->right == want.right &&
                        got->bottom == want.bottom)
                << name << " frame " << k;
        }
        ASSERT_EQ(bank.frames(s)->size(), strip.size()) << name;
    }
}

// What a frame's texels come to, worked out from its pixels here, texel by texel.
SpriteBank::Texels counted(const Image& img) {
    SpriteBank::Texels t;
    SpriteBank::Area box{img.width, img.height, 0, 0};
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const Pixel p = img.at(x, y);
            if (p != 0) t.clear = false;
            if (pixel_alpha(p) != 0)
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), y + 1};
        }
    t.box = box.right > box.left ? box : SpriteBank::Area{};
    return t;
}

::testing::AssertionResult texels_follow(const SpriteBank& bank, int s, int k) {
    const Image* img = bank.frame(s, k);
    const SpriteBank::Texels* got = bank.texels(s, k);
    if (!img || !got) return ::testing::AssertionFailure() << "no frame " << k;
    const SpriteBank::Drawn drawn = bank.drawn(s, k);
    if (drawn.info != bank.info(s) || drawn.picture != img || drawn.texels != got)
        return ::testing::AssertionFailure() << "frame " << k << " found at once differs from found apart";
    const SpriteBank::Texels want = counted(*img);
    const auto& a = got->box;
    const auto& b = want.box;
    if (got->clear != want.clear || a.left != b.left || a.top != b.top || a.right != b.right ||
        a.bottom != b.bottom)
        return ::testing::AssertionFailure() << "frame " << k << ": clear " << got->clear << " box " << a.left << ","
                                             << a.top << "-" << a.right << "," << a.bottom << " for clear "
                                             << want.clear << " box " << b.left << "," << b.top << "-" << b.right
                                             << "," << b.bottom;
    return ::testing::AssertionSuccess();
}

// Every way a frame gets its picture (a placeholder painted when first drawn, art from the folder,
// a picture handed in, a name taken over by a new sprite) leaves what its texels come to as its
// pixels say; none keeps the answer of the picture it replaced.
TEST(SpriteBank, WhatAFramesTexelsComeToFollowsEveryPictureItGets) {
    ArtDir art;
    // Crate art: the left frame an opaque texel and a faint row, the right frame nothing at all.
    Image strip(32, 16);
    strip.at(3, 2) = premultiply(rgb(255, 0, 0), 255);
    for (int x = 5; x < 12; ++x) strip.at(x, 9) = premultiply(rgb(16, 32, 48), 64);
    ASSERT_TRUE(write_png(strip, (art.dir / "crate.png").string(), false));
    SpriteBank bank;
    bank.load_table_text(kTable, art.dir.string());
    bank.load_table(std::string(ZWOMP_DATA_DIR) + "/sprites.json");
    struct Case {
        const char* name;
        std::vector<int> frames;  // in the order they are first asked for
    };
    const Case cases[] = {{"crate", {1, 0}},        {"coin", {2, 0, 3, 1}},      {"bgtrees", {3, 0, 1, 2}},
                          {"vortex", {0}},          {"amofontglyphs", {7, 0}},   {"gamecontrol", {0}},
                          {"achievementops", {1}},  {"explosiontitle", {5, 0}}};
    for (const Case& c : cases) {
        const int s = bank.find(c.name);
        ASSERT_GE(s, 0) << c.name;
        for (int k : c.frames) EXPECT_TRUE(texels_follow(bank, s, k)) << c.name;
    }
    const SpriteBank::Texels* art_texels = bank.texels(bank.find("crate"), 0);
    ASSERT_NE(art_texels, nullptr);
    EXPECT_EQ(art_texels->box.left, 3);
    EXPECT_EQ(art_texels->box.right, 12);
    EXPECT_EQ(art_texels->box.bottom, 10);
    EXPECT_TRUE(bank.texels(bank.find("crate"), 1)->clear);

    // Pictures handed in, and a name taken over by a sprite of other pictures.
    SpriteInfo i;
    i.name = "copied";
    i.width = 9;
    i.height = 5;
    Image dots(9, 5), full(9, 5, 0xFF336699u), none(9, 5), edge(9, 5);
    dots.at(4, 0) = 0xFF000000u;
    dots.at(8, 4) = 0x80404040u;
    dots.at(0, 2) = 0x00000001u;
    edge.at(0, 0) = edge.at(8, 0) = 0x00010101u;
    const int a = bank.add(i, {dots, full, none, edge});
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(texels_follow(bank, a, k)) << "handed in";
    // Light without opacity is not visible, yet not clear: additive blending shows it.
    EXPECT_EQ(bank.texels(a, 3)->box.right, 0);
    EXPECT_FALSE(bank.texels(a, 3)->clear);
    const int b = bank.add(i, {none, dots});
    for (int k = 0; k < 2; ++k) EXPECT_TRUE(texels_follow(bank, b, k)) << "taken over";
    EXPECT_TRUE(bank.texels(b, 0)->clear);
    EXPECT_FALSE(bank.texels(a, 0)->clear);
    // Frame numbers wrap as the pictures' do; a sprite that is gone has none.
    EXPECT_EQ(bank.texels(a, -3), bank.texels(a, 1));
    EXPECT_EQ(bank.texels(a, 6.5), bank.texels(a, 2));
    bank.remove(a);
    EXPECT_EQ(bank.texels(a, 0), nullptr);
    EXPECT_EQ(bank.drawn(a, 0).picture, nullptr);
    EXPECT_EQ(bank.drawn(-1, 0).info, nullptr);
    EXPECT_EQ(bank.texels(-1, 0), nullptr);
    EXPECT_EQ(bank.texels(bank.size(), 0), nullptr);
}

TEST(SpriteBank, GlyphStripRowsBuildProportionalFonts) {
    SpriteBank bank;
    bank.load_table(std::string(ZWOMP_DATA_DIR) + "/sprites.json");
    int strip = bank.find("font1glyphs");
    ASSERT_GE(strip, 0);
    const std::string map = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!?:;'/\\()[]{}<=>^+-_#$&";
    ASSERT_EQ(bank.frame_count(strip), static_cast<int>(map.size()));
    Font f = Font::from_strip(*bank.frames(strip), map, 2);
    ASSERT_NE(f.glyph('W'), nullptr);
    ASSERT_NE(f.glyph('\\'), nullptr);
    EXPECT_EQ(f.glyph('a'), nullptr);  // no lower case in this font
    // Proportional: the dot is narrower than the W.
    EXPECT_LT(f.glyph('.')->advance, f.glyph('W')->advance);
    EXPECT_GT(f.line_height(), 0);
}

}  // namespace
}  // namespace rt
