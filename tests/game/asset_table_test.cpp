// The sprite table the game ships: every row has a role, the menu label sheets show the words their
// screens name, the sheets of named pictures have a frame for every name, and every sprite the
// game's kinds look up while playing has a row.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "drawn_game_fixture.hpp"
#include "runtime/gfx/sprite_bank.hpp"
#include "startup/game.hpp"

namespace {

struct Bank {
    rt::SpriteBank bank;
    // A constructor cannot use the ASSERT macros, because they return from the function, so a bad
    // table is reported here and the test goes on.
    Bank() { EXPECT_TRUE(bank.load_table(rt::data_dir() + "/sprites.json").problems.empty()); }
    // An unknown name fails the test but still yields a usable reference, to an empty look. That
    // object is static so that the reference outlives the call.
    const rt::SpriteLook& look(const std::string& name) const {
        const rt::SpriteLook* l = bank.look(bank.find(name));
        EXPECT_NE(l, nullptr) << name;
        static const rt::SpriteLook none;
        return l ? *l : none;
    }
};

// Reads the raw JSON and not the loaded bank, so each row is judged by the text that is in the
// table.
TEST(SpriteTable, EveryRowNamesAKnownRole) {
    std::ifstream in(rt::data_dir() + "/sprites.json");
    const nlohmann::json doc = nlohmann::json::parse(in);
    for (const auto& row : doc["sprites"]) {
        const std::string name = row["name"];
        // Indexing a const JSON object with a key it lacks is undefined, so the key's presence has
        // to be asserted before the next line reads it.
        ASSERT_TRUE(row["look"].contains("role")) << name;
        EXPECT_TRUE(rt::parse_role(row["look"]["role"].get<std::string>())) << name;
    }
}

// A label of a menu sheet: its plain frame, its highlighted frame (-1: a single frame) and word.
struct Label {
    const char* sheet;
    // Both numbers index the sheet's frames and also its list of label words, which run in
    // parallel.
    int plain, lit;
    const char* word;
};

// The highlighted frame need not follow the plain one: DEFAULT on zwompops is plain at 30 and lit
// at 23. Each row therefore gives both numbers.
const Label kLabels[] = {
    {"settingsops", 0, 1, "BACK"},          {"settingsops", 2, 3, "CONTROLS"},
    {"settingsops", 4, 5, "DEFAULT LAYOUT"}, {"settingsops", 6, 7, "LAYOUT A"},
    {"settingsops", 8, 9, "LAYOUT B"},      {"settingsops", 10, 11, "AUDIO"},
    {"settingsops", 12, 13, "PICTURE"},     {"settingsops", 14, 15, "DATA"},
    {"settingsops", 16, 17, "YES"},         {"settingsops", 18, 19, "NO"},
    {"settingsops", 20, 21, "RESUME"},      {"settingsops", 22, 23, "QUIT"},
    {"settingsops", 24, 25, "SCORE POSTING"}, {"settingsops", 26, 27, "ACCESSIBILITY"},
    {"titleops", 0, 1, "PLAY"},             {"titleops", 2, 3, "EXTRAS"},
    {"titleops", 4, 5, "HOW TO ZWOMP"},     {"titleops", 6, 7, "QUIT"},
    {"titleops", 8, 9, "SETTINGS"},         {"titleops", 10, 11, "ZWOMP-PAIGN"},
    {"titleops", 12, 13, "ETERNA-ZWOMP"},
    {"zwompops", 0, 1, "BACK"},             {"zwompops", 2, 3, "PLAYERS"},
    {"zwompops", 4, -1, "ONE"},             {"zwompops", 5, -1, "TWO"},
    {"zwompops", 7, 8, "P1 NAME"},          {"zwompops", 20, -1, "P2 NAME"},
    {"zwompops", 11, 12, "START"},          {"zwompops", 13, 14, "P1 CONTROLS"},
    {"zwompops", 21, 22, "P2 CONTROLS"},    {"zwompops", 30, 23, "DEFAULT"},
    {"zwompops", 31, 24, "LAYOUT A"},       {"zwompops", 32, 25, "LAYOUT B"},
    {"zwompops", 26, 27, "P1 AIM ASSIST"},  {"zwompops", 33, 34, "P2 AIM ASSIST"},
    {"zwompops", 35, 28, "AIM ON"},         {"zwompops", 36, 29, "AIM OFF"},
    {"zwompops", 37, 38, "HAT"},
    {"extrasops", 0, 1, "BACK"},            {"extrasops", 2, 3, "ACHIEVEMENTS"},
    {"extrasops", 4, 5, "RECORDS"},         {"extrasops", 6, 7, "MINI-GAME"},
    {"extrasops", 8, 9, "BIOS"},            {"extrasops", 10, 11, "ENEMY BIOS"},
    {"extrasops", 12, 13, "ITEM BIOS"},     {"extrasops", 14, 15, "FOREST"},
    {"extrasops", 16, 17, "SEWERS"},        {"extrasops", 18, 19, "HELL"},
    {"extrasops", 20, 21, "PAGE 1"},        {"extrasops", 30, 31, "PAGE 6"},
    {"extrasops", 32, 33, "ABOUT"},
    {"controlsops", 0, 1, "BACK"},          {"controlsops", 2, 3, "RESET"},
    {"controlsops", 4, 5, "RUN"},           {"controlsops", 6, 7, "JUMP"},
    {"controlsops", 8, 9, "SHOOT"},         {"controlsops", 10, 11, "LOCK-ON"},
    {"controlsops", 12, 13, "SWITCH TARGET"}, {"controlsops", 14, 15, "AMMO UP"},
    {"controlsops", 16, 17, "AMMO DOWN"},   {"controlsops", 18, 19, "WEAPON LEFT"},
    {"controlsops", 20, 21, "WEAPON RIGHT"},
    {"acops", 0, 1, "NORMAL COLOURS"},      {"acops", 2, 3, "SWAP RED AND BLUE"},
    {"acops", 4, 5, "SWAP GREEN AND BLUE"}, {"acops", 6, 7, "GREYSCALE"},
    {"acops", 8, 9, "INVERTED"},
    {"gameoverops", 0, 1, "RETRY"},         {"gameoverops", 2, 3, "QUIT"},
    {"qmops", 0, 1, "PLAY"},
};

// Average brightness from 0 to 255 over the pixels that are not fully transparent, with red, green
// and blue weighted 3, 6 and 1. Pure green gives 255 * 6 / 10 = 153 and white gives 255. An image
// with no visible pixel gives 0.
int mean_luma(const rt::Image& img) {
    long sum = 0, n = 0;
    for (rt::Pixel p : img.pixels) {
        if (rt::pixel_alpha(p) == 0) continue;
        // Colours are stored multiplied by alpha; undoing that keeps the soft edges of letters
        // from counting as darker than they are.
        const rt::Colour c = rt::unpremultiply(p);
        sum += (rt::colour_red(c) * 3 + rt::colour_green(c) * 6 + rt::colour_blue(c)) / 10;
        ++n;
    }
    return n ? static_cast<int>(sum / n) : 0;
}

// The checks build on each other: the row must exist, then have enough frames, then enough words,
// before a frame or word is indexed. A failed ASSERT ends the test at that label, and the scoped
// trace tells which one it was.
TEST(SpriteTable, EveryMenuLabelShowsItsWordAndItsHighlightedFrameStandsOut) {
    Bank b;
    for (const Label& l : kLabels) {
        SCOPED_TRACE(std::string(l.sheet) + " " + l.word);
        const int id = b.bank.find(l.sheet);
        ASSERT_GE(id, 0) << "no row";
        const rt::SpriteLook& look = b.look(l.sheet);
        EXPECT_EQ(look.role, rt::PaintRole::labels);
        // The larger index decides how long the sheet must be. For DEFAULT, 30 and 23 give 30, so
        // at least 31 frames are needed; for ONE, 4 and -1 give 4.
        const int last = std::max(l.plain, l.lit);
        ASSERT_GT(b.bank.frame_count(id), last) << "too few frames";
        ASSERT_GT(static_cast<int>(look.labels.size()), last);
        EXPECT_EQ(look.labels[static_cast<std::size_t>(l.plain)], l.word);
        EXPECT_FALSE(rt::label_lit(look, l.plain));
        // A label with a single frame has no highlight to compare, and -1 must not be used as an
        // index below.
        if (l.lit < 0) continue;
        EXPECT_EQ(look.labels[static_cast<std::size_t>(l.lit)], l.word);
        EXPECT_TRUE(rt::label_lit(look, l.lit));
        const rt::Image& plain = *b.bank.frame(id, l.plain);
        const rt::Image& lit = *b.bank.frame(id, l.lit);
        EXPECT_NE(rt::image_hash(plain), rt::image_hash(lit));
        // Different hashes alone could mean one changed pixel. Here a plain frame with a mean of
        // 100 needs a lit one of at least 161.
        EXPECT_GT(mean_luma(lit), mean_luma(plain) + 60) << "the highlight is plain to see";
    }
}

TEST(SpriteTable, TheTwoAnswersOfTheScorePostingQuestionAreDifferentPictures) {
    Bank b;
    const int ops = b.bank.find("settingsops");
    // Exactly one answer is lit at a time: 0 compares frames 16 and 19, 1 compares frames 17 and
    // 18.
    for (int lit_yes : {0, 1}) {
        const rt::Image& yes = *b.bank.frame(ops, 16 + lit_yes);
        const rt::Image& no = *b.bank.frame(ops, 18 + (1 - lit_yes));
        EXPECT_NE(rt::image_hash(yes), rt::image_hash(no));
    }
    // Both frames are plain here, so the difference has to come from the words and not from the
    // highlight.
    EXPECT_NE(rt::image_hash(*b.bank.frame(ops, 16)), rt::image_hash(*b.bank.frame(ops, 18)));
}

// Sheets of pictures named per frame: the frame the game shows for a name, and that name.
struct Named {
    const char* sheet;
    int frame;
    const char* name;
};

// These rows are samples of each sheet, not its full list. The check for duplicates further down
// goes through all frames of an icon sheet, listed here or not.
const Named kNamed[] = {
    {"shopitems", 0, "shotgun"},     {"shopitems", 9, "eyeball"},     {"shopitems", 53, "match"},
    {"shopitems", 55, "LOCKED"},     {"shopitems", 56, "NOTHING"},    {"shopitems", 57, "REFILL"},
    {"shopitemsds", 53, "match"},    {"shopitemsds", 57, "REFILL"},
    {"buttonprompts", 9, "O"},       {"buttonprompts", 12, "A"},      {"buttonprompts", 17, "NONE"},
    {"achievementops", 0, "LOCKED"}, {"achievementops", 2, "NO HAT"}, {"achievementops", 20, "ZAPLION"},
    {"achievementops", 32, "FESTIVE HAT"},
    {"voltpughats", 1, "BUCKET HAT"}, {"roadkillcathats", 30, "FESTIVE HAT"},
    {"enemybiosports", 0, "zombi"},  {"enemybiosports", 21, "hector"},
    {"guiamosi", 1, "DEFAULT"},      {"guiamosi", 13, "IMPLOSION"},   {"guiamosii", 19, "GUN TYRIANT"},
    {"guiwpnsi", 1, "PISTOL"},       {"guiwpnsii", 6, "TYRIANT"},
};

TEST(SpriteTable, SheetsOfNamedPicturesHaveAFrameForEveryNameAndNoTwoFramesAlike) {
    Bank b;
    // A set, because a sheet has several rows above but needs its frames compared only once.
    std::set<std::string> sheets;
    for (const Named& n : kNamed) {
        SCOPED_TRACE(std::string(n.sheet) + " " + n.name);
        const int id = b.bank.find(n.sheet);
        ASSERT_GE(id, 0);
        ASSERT_GT(b.bank.frame_count(id), n.frame);
        const rt::SpriteLook& look = b.look(n.sheet);
        ASSERT_GT(static_cast<int>(look.labels.size()), n.frame);
        EXPECT_EQ(look.labels[static_cast<std::size_t>(n.frame)], n.name);
        sheets.insert(n.sheet);
    }
    for (const std::string& s : sheets) {
        if (b.look(s).role != rt::PaintRole::icons) continue;  // worn hats are too small for words
        const int id = b.bank.find(s);
        // Inserting a hash that is already present returns false, so the failure names the later
        // frame of an equal pair.
        std::set<std::uint64_t> seen;
        for (int f = 0; f < b.bank.frame_count(id); ++f)
            EXPECT_TRUE(seen.insert(rt::image_hash(*b.bank.frame(id, f))).second) << s << " frame " << f;
    }
}

// Records every sprite name the game's kinds look up by name and do not find. (The few screens
// that ask the bank itself, as the warning screen for its labels, are checked by the label table.)
struct MissingSprites : rt::SpriteCatalog {
    // Borrowed, not owned. It must be set before the first lookup, since both methods go through
    // it unchecked.
    const rt::SpriteCatalog* inner = nullptr;
    // Mutable because the lookup that fills them is const in the interface. As sets they keep a
    // name once, however often it is asked for.
    mutable std::set<std::string> missing, found;
    // The answer is passed on unchanged, negative or not, so the game behaves as it would without
    // the recorder.
    int find(std::string_view name) const override {
        const int id = inner->find(name);
        (id < 0 ? missing : found).insert(std::string(name));
        return id;
    }
    const rt::SpriteInfo* info(int sprite) const override { return inner->info(sprite); }
};

// Plays each visit in a new game with a recorder in place of its sprite catalog, gathers the names
// from all visits, and only then judges them, so one run reports everything that is missing.
TEST(SpriteTable, EverySpriteTheGameLooksUpWhilePlayingHasARow) {
    // An empty room name stands for the normal start-up. The player count is used only for a visit
    // that names a room.
    struct Visit {
        const char* room;
        int players, frames;
    };
    // The start-up screens on a first run, then the rooms a run passes through, each long enough
    // for the level to go live and the cats to land.
    const Visit visits[] = {{"", 1, 520},          {"forest1", 2, 480}, {"forest2", 1, 480},
                            {"forestboss", 2, 480}, {"forest1shop", 2, 120}, {"box", 2, 480},
                            {"howtozwomp", 1, 480}, {"title", 1, 200}};
    std::set<std::string> missing, found;
    for (const Visit& v : visits) {
        zw_test::DrawnGame d;
        // What is looked up is the question, not what it looks like: nothing is painted.
        d.renderer.set_paint(rt::Renderer::Paint::none);
        MissingSprites catalog;
        // The original catalog has to be taken before the engine's pointer is replaced; the other
        // way round the recorder would forward to itself without end.
        catalog.inner = d.game.engine->sprites;
        d.game.engine->sprites = &catalog;
        if (*v.room) {
            rt::Options opt;
            opt.players = v.players;
            opt.start_room = v.room;
            // Prepares the game for a direct start in this room with the given players, and so has
            // to come before the start.
            zw::game_setup().before_start_room(*d.game.engine, opt);
        }
        d.game.start(v.room);
        d.game.run(v.frames);
        // The room is put before the name, so a sprite missing in two rooms gives two entries,
        // each telling where to look.
        for (const std::string& m : catalog.missing) missing.insert(std::string(*v.room ? v.room : "start-up") + ": " + m);
        found.insert(catalog.found.begin(), catalog.found.end());
    }
    // The visits reached what they were meant to: the cats, the ground, the goal, the shop.
    for (const char* seen : {"voltpugidle", "roadkillcatidle", "jungleground", "goal", "voltpughats"})
        EXPECT_TRUE(found.count(seen)) << seen;
    // Joined into one message so that a single failure lists every missing name, one to a line.
    std::string list;
    for (const std::string& m : missing) list += m + "\n";
    EXPECT_TRUE(missing.empty()) << list;
}

}  // namespace
