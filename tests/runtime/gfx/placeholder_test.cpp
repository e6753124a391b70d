// The placeholder painter's rules, one role at a time, on small looks made here.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "runtime/gfx/placeholder.hpp"
#include "runtime/gfx/sprite_bank.hpp"

namespace rt {
namespace {

// A pixel counts once its alpha is above zero, so faintly visible ones count the same as solid
// ones. The tests read the result as covered area: a full 16 x 16 frame gives 256.
int opaque(const Image& img) {
    int n = 0;
    for (Pixel p : img.pixels) n += pixel_alpha(p) > 0;
    return n;
}

// Premultiplication is undone first, so a translucent pixel is judged by its own colour and not by
// how thinly it covers. The weights 3, 6 and 1 over 10 keep the result within 0 to 255: rgb(90,
// 70, 50) gives (270 + 420 + 50) / 10 = 74.
int luma(Pixel p) {
    const Colour c = unpremultiply(p);
    return (colour_red(c) * 3 + colour_green(c) * 6 + colour_blue(c)) / 10;
}

// Clear pixels stay out of both sum and count, otherwise empty area would pull the mean towards
// black. A wholly clear picture returns 0 instead of dividing by zero.
int mean_luma(const Image& img) {
    long sum = 0, n = 0;
    for (Pixel p : img.pixels)
        if (pixel_alpha(p) > 0) sum += luma(p), ++n;
    return n ? static_cast<int>(sum / n) : 0;
}

// Fields not set here keep SpriteLook's defaults; tests that need an accent, pieces, labels or lit
// frames set them on the returned look.
SpriteLook look_of(PaintRole role, Colour colour, std::string shape = "rect", std::string letters = "") {
    SpriteLook l;
    l.role = role;
    l.colour = colour;
    l.shape = std::move(shape);
    l.letters = std::move(letters);
    return l;
}

TEST(PlaceholderRoles, EveryRoleNameReadsBackAndAnUnknownOneIsRefused) {
    for (const char* name : {"plain", "terrain", "trim", "actor", "enemy", "shot", "pickup", "hazard", "effect",
                             "labels", "icons", "worn", "panel", "prop", "backdrop", "font", "hidden"}) {
        auto role = parse_role(name);
        // ASSERT, not EXPECT: the next line dereferences the optional, which must not happen when
        // the name was refused.
        ASSERT_TRUE(role) << name;
        EXPECT_EQ(role_name(*role), name);
    }
    // Differs from a known name only in its capital, so matching has to be case-sensitive.
    EXPECT_FALSE(parse_role("Terrain"));
    EXPECT_FALSE(parse_role(""));
}

TEST(PlaceholderTerrain, FacesFillTheirTileWhileLipsAndCornersBesideABlockStayMostlyClear) {
    SpriteLook l = look_of(PaintRole::terrain, rgb(90, 70, 50));
    l.accent = rgb(90, 170, 60);
    // Frame k paints entry k, so the indices in the checks below follow this order; inserting a
    // piece in the middle shifts them all.
    l.pieces = {"face", "face:n", "fringe:s", "fringe:w", "corner:ne", "rim:n", "plank", "post", "none"};
    const auto f = make_placeholder(l, 16, 16, static_cast<int>(l.pieces.size()));
    EXPECT_EQ(opaque(f[0]), 256) << "a face is a whole tile";
    EXPECT_EQ(opaque(f[1]), 256);
    EXPECT_GT(luma(f[1].at(8, 0)), luma(f[0].at(8, 0))) << "an open top gets a lit rim";
    // Integer arithmetic makes the limit 256 * 35 / 100 = 89, so a partial piece may cover at most
    // 88 of its 256 pixels.
    for (int k : {2, 3, 4, 5, 6, 7}) EXPECT_LT(opaque(f[static_cast<std::size_t>(k)]), 256 * 35 / 100) << l.pieces[static_cast<std::size_t>(k)];
    // A lip above a block hugs the bottom of its tile: its top rows are clear, its last row full.
    for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(pixel_alpha(f[2].at(x, 0)), 0u);
        EXPECT_GT(pixel_alpha(f[2].at(x, 15)), 0u);
        EXPECT_GT(pixel_alpha(f[3].at(0, x)), 0u) << "a lip to the right of a block hugs its left side";
    }
    EXPECT_GT(pixel_alpha(f[4].at(15, 0)), 0u);
    EXPECT_EQ(pixel_alpha(f[4].at(0, 15)), 0u);
    // The entry "none" still takes up a frame, which keeps later indices aligned, but nothing is
    // painted in it.
    EXPECT_EQ(opaque(f[8]), 0);
}

TEST(PlaceholderActors, ACatFacesRightHasAnOutlineAndKeepsItsFeetAboveItsLowerQuarter) {
    const SpriteLook cat = look_of(PaintRole::actor, rgb(63, 191, 79), "ellipse", "VP");
    const auto f = make_placeholder(cat, 24, 24, 2);
    const Image& img = f[0];
    // Rows 19 to 23 must be clear over the full width; row 18, the first of the lower quarter, is
    // left unchecked.
    for (int y = 19; y < 24; ++y)
        for (int x = 0; x < 24; ++x) EXPECT_EQ(pixel_alpha(img.at(x, y)), 0u) << x << "," << y;
    int white_left = 0, white_right = 0, dark = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const Pixel p = img.at(x, y);
            // Clear pixels are skipped so that empty background is not counted among the dark
            // outline pixels.
            if (pixel_alpha(p) == 0) continue;
            const int l = luma(p);
            // Column 12 splits the 24-pixel frame into equal halves, so a symmetrical halo adds
            // equally to both counts and an off-centre eye tips the balance.
            if (l > 240) (x < 12 ? white_left : white_right)++;
            if (l < 40) ++dark;
        }
    // The white halo rings the body on both sides; the eye adds white on the facing side only.
    EXPECT_GT(white_right, white_left) << "the eye looks right";
    EXPECT_GT(dark, 30) << "a dark outline";
    EXPECT_NE(image_hash(f[0]), image_hash(f[1])) << "walking frames bob";
}

TEST(PlaceholderActors, EnemiesOfAnyRowColourShareOneHostileHueAndShowTheirInitials) {
    for (Colour c : {rgb(217, 141, 138), rgb(126, 219, 114), rgb(70, 184, 207)}) {
        const auto f = make_placeholder(look_of(PaintRole::enemy, c, "rect", "ZO"), 24, 24, 1);
        const Colour mid = unpremultiply(f[0].at(5, 12));
        // Asks for red and blue together to outweigh green. The raw green row colour would fail,
        // 126 + 114 = 240 against 2 * 219 + 40 = 478, so it passes only if the painter replaces
        // the row's hue.
        EXPECT_GT(colour_red(mid) + colour_blue(mid), 2 * colour_green(mid) + 40) << std::hex << c;
    }
    // Colour, shape and size match in both looks, so a differing hash can come only from the
    // letters.
    const auto zo = make_placeholder(look_of(PaintRole::enemy, rgb(200, 100, 100), "rect", "ZO"), 24, 24, 1);
    const auto sl = make_placeholder(look_of(PaintRole::enemy, rgb(200, 100, 100), "rect", "SL"), 24, 24, 1);
    EXPECT_NE(image_hash(zo[0]), image_hash(sl[0]));
}

TEST(PlaceholderLabels, EachFrameShowsItsWordAndTheLitFrameOfAPairIsPlainlyHighlighted) {
    SpriteLook l = look_of(PaintRole::labels, rgb(172, 220, 124), "rect", "SET");
    // Frames 0 and 1 share a word, so the brightness check between them measures the highlight
    // alone. Five frames are made from four words, which leaves frame 4 without one.
    l.labels = {"BACK", "BACK", "YES", "YES"};
    const auto f = make_placeholder(l, 180, 16, 5);
    EXPECT_NE(image_hash(f[0]), image_hash(f[2])) << "another word, another picture";
    EXPECT_GT(mean_luma(f[1]), mean_luma(f[0]) + 80) << "lit is inverted: a light plate";
    EXPECT_GT(luma(f[1].at(0, 0)), 240) << "and framed";
    EXPECT_NE(image_hash(f[4]), image_hash(f[0])) << "a frame without a word still shows the sheet and its number";
    // An explicit list of lit frames overrides the odd-frame pairs.
    l.lit = {2};
    // Frame 2 is even and frame 1 odd, so both answers are the reverse of what the default pairing
    // gives.
    EXPECT_TRUE(label_lit(l, 2));
    EXPECT_FALSE(label_lit(l, 1));
}

TEST(PlaceholderIcons, NoTwoFramesOfANamedSheetLookAlike) {
    SpriteLook l = look_of(PaintRole::icons, rgb(92, 154, 218), "rect", "SHO");
    // Four words share a prefix, two entries are blank, and frames 6 and 7 lie past the end of the
    // list; all eight must still differ.
    l.labels = {"firefire", "fireflower", "fireice", "firehat", "", ""};
    const auto f = make_placeholder(l, 24, 24, 8);
    std::set<std::uint64_t> seen;
    // insert reports false in second when the hash is already in the set, so a repeated picture
    // fails at its second appearance.
    for (const Image& img : f) EXPECT_TRUE(seen.insert(image_hash(img)).second);
}

TEST(PlaceholderWorn, FrameZeroOfAHatSheetIsNoHatAndHatsSitAboveTheFace) {
    const auto f = make_placeholder(look_of(PaintRole::worn, rgb(128, 64, 192), "triangle"), 24, 24, 4);
    EXPECT_EQ(opaque(f[0]), 0);
    for (std::size_t k = 1; k < f.size(); ++k) {
        EXPECT_GT(opaque(f[k]), 0);
        // Rows 8 to 23 must be clear, which confines a hat to the top third of the frame.
        for (int y = 8; y < 24; ++y)
            for (int x = 0; x < 24; ++x) EXPECT_EQ(pixel_alpha(f[k].at(x, y)), 0u);
    }
}

TEST(PlaceholderBackdrops, BackdropsAreCalmAndTheirTitleIsWrittenOnThem) {
    SpriteLook l = look_of(PaintRole::backdrop, rgb(228, 87, 89), "rect", "BGF");
    const auto plain = make_placeholder(l, 120, 60, 1);
    // Starting from the opposite extremes lets the first pixel set both bounds.
    int lo = 255, hi = 0;
    for (Pixel p : plain[0].pixels) lo = std::min(lo, luma(p)), hi = std::max(hi, luma(p));
    EXPECT_LT(hi - lo, 40) << "low contrast: no border, no letters, a soft fall";
    const Colour c = unpremultiply(plain[0].at(60, 30));
    // The requested colour has a red to blue gap of 228 - 89 = 139; the painted one must stay
    // below 139 * 2 / 3 = 92.
    EXPECT_LT(colour_red(c) - colour_blue(c), (228 - 89) * 2 / 3) << "the colour is tamed";
    l.labels = {"PICTURE|LEFT STICK MOVES"};
    const auto titled = make_placeholder(l, 120, 60, 1);
    EXPECT_NE(image_hash(titled[0]), image_hash(plain[0]));
}

TEST(PlaceholderEffects, ABlastKeepsItsSizeAndThinsOverItsFrames) {
    const auto f = make_placeholder(look_of(PaintRole::effect, rgb(255, 160, 64), "ellipse"), 32, 32, 10);
    EXPECT_GT(pixel_alpha(f[0].at(16, 16)), 0u);
    // One pixel from the left edge at mid height: the blast spans the frame from the start instead
    // of growing into it.
    EXPECT_GT(pixel_alpha(f[0].at(1, 16)), 0u);
    EXPECT_EQ(pixel_alpha(f[9].at(16, 16)), 0u) << "hollow at the end";
    EXPECT_GT(opaque(f[0]), opaque(f[9]));
}

TEST(PlaceholderRoles, HiddenSpritesAreClearAndRowsWithoutARolePaintAsBefore) {
    // Letters are supplied on purpose, to show that the hidden role suppresses them too.
    EXPECT_EQ(opaque(make_placeholder(look_of(PaintRole::hidden, rgb(128, 128, 128), "rect", "GC"), 16, 16, 1)[0]), 0);
    const auto plain = make_placeholder(look_of(PaintRole::plain, rgb(200, 100, 0), "rect", "CR"), 16, 16, 2);
    EXPECT_EQ(opaque(plain[0]), 256);
    EXPECT_NE(image_hash(plain[0]), image_hash(plain[1])) << "the walking marker";
}

TEST(PlaceholderRoles, DroppedInArtReplacesARowOfAnyRoleFrameForFrame) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("zwomp-roled-art-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    Image strip(8, 4);
    // The 8 x 4 strip holds two 4 x 4 frames side by side, red then blue, so each frame's origin
    // can be told from one pixel.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) strip.at(x, y) = premultiply(x < 4 ? rgb(255, 0, 0) : rgb(0, 0, 255), 255);
    ASSERT_TRUE(write_png(strip, (dir / "ops.png").string()));
    SpriteBank bank;
    const auto rep = bank.load_table_text(R"({"sprites": [{"name": "ops", "frames": 2, "size": [4, 4],
        "look": {"role": "labels", "labels": ["BACK", "BACK"], "pieces": ["plank"]}}]})",
                                          dir.string());
    // Counts table rows, not frames: the two-frame strip adds one.
    EXPECT_EQ(rep.from_art, 1);
    const int ops = bank.find("ops");
    EXPECT_EQ(bank.frame(ops, 0)->at(1, 1), premultiply(rgb(255, 0, 0), 255));
    EXPECT_EQ(bank.frame(ops, 1)->at(1, 1), premultiply(rgb(0, 0, 255), 255));
    EXPECT_EQ(bank.look(ops)->labels.size(), 2u) << "the words stay known for the tests and tools";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace rt
