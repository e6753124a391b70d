/*
 * Starts the game on save files that are damaged, missing, plain or impossible to replace, and
 * checks what reaches the globals, what is kept aside and what later saves leave in place.
 * earned_save builds a good save as text, scrambled turns it into the bytes of the twin, and a
 * test harms either form before writing it through the Game fixture. Files meant for the load have
 * to be in place before start, which reads them. Afterwards earned reads the globals, twin_of
 * unscrambles the new twin, and captured stderr holds what the player was told.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

#include "game_fixture.hpp"
#include "runtime/io/ini.hpp"
#include "game/globals.hpp"
#include "startup/savefile.hpp"
#include "startup/scramble.hpp"

// Damaged, unreadable and foreign save files: what loads, what is kept aside, and that no later
// save destroys what was kept.
namespace {

using zw::glob;

const std::string kKept1 = zw::kept_aside_name(zw::kSaveTwin, 1);

// A player's save: something earned in every part of the file, in the save's own text form.
std::string earned_save() {
    rt::IniData ini;
    ini.write_real("achievements", "defeatforestboss", 1);
    ini.write_real("settings", "acmode", 3);
    // hats is written between two settings, yet the text form groups keys by section: acmode,
    // mastervol and p1name stand together before [hats]. The truncation case depends on it: a cut
    // inside p1name keeps the volume and loses the hat.
    ini.write_real("hats", "hati", 17);
    ini.write_real("settings", "mastervol", 0.35);
    ini.write_text("settings", "p1name", "CAT");
    ini.write_text("soloscores", "1", "CAT: $99.5");
    ini.write_real("itembios", "amp", 1);
    return ini.to_text();
}

// XOR with the same key undoes itself, so this one function both scrambles and unscrambles;
// twin_of uses it for the way back.
std::string scrambled(const std::string& text) { return zw::xor_bytes(text, zw::game_key()); }

std::optional<rt::IniData> twin_of(const rt::FileSystem& fs) {
    auto bytes = fs.read(zw::kSaveTwin);
    if (!bytes) return std::nullopt;
    return rt::IniData::parse(scrambled(*bytes));
}

// What of earned_save() a game holds, one flag per part.
struct Earned {
    // The order of the flags is the order of the braces in earned() and in the case tables, so a
    // flag added here needs its place there too.
    bool boss, colours, hat, volume, name, score, bio;
    bool operator==(const Earned&) const = default;
};
constexpr Earned kAll{true, true, true, true, true, true, true};
constexpr Earned kNone{false, false, false, false, false, false, false};

Earned earned() {
    const zw::GameGlobals& g = glob();
    // The volume is compared exactly, so 0.35 must come back from its text form as the very same
    // double.
    return {g.defeatforestboss == 1, g.acmode == 3, g.p[0].hat == 17, g.mastervol == 0.35, g.p[0].name == "CAT",
            g.hsc[0] == "CAT: $99.5", g.biopkamp == 1};
}

std::string with_byte_at(std::string text, const std::string& after, char byte) {
    // The string in after must occur in text: find would otherwise give npos, and the sum would
    // wrap round to a small index and put the byte in the wrong place.
    text.insert(text.find(after) + after.size(), 1, byte);
    return text;
}

TEST(DamagedSave, EachDamageLoadsWhatIsLeftKeepsTheOldFileAsideAndLaterSavesNeverTouchIt) {
    const std::string good = earned_save();
    std::mt19937 rng(23);
    std::string garbage(900, '\0');
    for (auto& b : garbage) b = static_cast<char>(rng());
    // The good lines stay at the front, so loading nothing shows that a file over the cap is
    // refused whole, not read up to the cap.
    std::string over_cap = good;
    while (over_cap.size() <= rt::kMaxIniBytes) over_cap += "; padding that no save of ours ever holds\n";
    // Losing the header costs its whole section: acmode, mastervol and p1name do not load, while
    // achievements before it and hats after it still do.
    std::string broken_header = good;
    broken_header.erase(broken_header.find("[settings]") + 9, 1);  // "[settings" with no "]"

    struct Case {
        const char* damage;
        std::optional<std::string> bytes;  // the twin on disk; nothing: present but unreadable
        Earned loads;
        bool kept;
    };
    const Case cases[] = {
        {"unreadable", std::nullopt, kNone, true},
        {"truncated inside the name", scrambled(good.substr(0, good.find("CAT\"") + 2)),
         {true, true, false, true, false, false, false}, true},
        {"empty", std::string(), kNone, true},
        {"binary garbage", garbage, kNone, true},
        {"one control byte", scrambled(with_byte_at(good, "acmode=", '\x02')),
         {true, false, true, true, true, true, true}, true},
        {"a damaged header", scrambled(broken_header), {true, false, true, false, false, true, true}, true},
        {"over the size cap", scrambled(over_cap), kNone, true},
        {"unscrambled", good, kAll, false},
        {"another identifier", zw::xor_bytes(good, "86421357"), kNone, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        zw_test::Game game;
        // The unreadable case holds a good save on disk, so that the failed read alone explains
        // why nothing of it loads.
        game.files.write(zw::kSaveTwin, c.bytes.value_or(scrambled(good)));
        if (!c.bytes) game.files.make_unreadable(zw::kSaveTwin);
        testing::internal::CaptureStderr();
        game.start();
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_EQ(earned(), c.loads);

        EXPECT_EQ(game.files.exists(kKept1), c.kept);
        if (c.kept) {
            EXPECT_NE(told.find(kKept1), std::string::npos) << "one line says where the old file went: " << told;
            if (c.bytes) {
                EXPECT_EQ(game.files.read(kKept1), c.bytes) << "kept byte for byte";
            }
        } else {
            EXPECT_EQ(told, "");
        }
        // The new twin holds what loaded, before any room start saves.
        const auto twin = twin_of(game.files);
        ASSERT_TRUE(twin);
        EXPECT_EQ(twin->read_real("settings", "acmode", -1), glob().acmode);
        EXPECT_EQ(twin->read_text("settings", "p1name", ""), glob().p[0].name);

        // Without a kept file this is an empty optional, and the comparison after the saves then
        // checks that none has appeared.
        const auto kept_before = game.files.read(kKept1);
        for (int i = 0; i < 3; ++i) {
            // A new score for each save makes the content change. hsc counts from 0 and the keys
            // of soloscores from 1, so hsc[1] comes back under key 2.
            glob().hsc[1] = "DOG: $" + std::to_string(i);
            ASSERT_TRUE(zw::save_game(*game.engine));
        }
        EXPECT_EQ(game.files.read(kKept1), kept_before);
        EXPECT_FALSE(game.files.exists(zw::kept_aside_name(zw::kSaveTwin, 2))) << "the new twin is not damaged";
        EXPECT_EQ(twin_of(game.files)->read_text("soloscores", "2", ""), "DOG: $2");
    }
}

TEST(DamagedSave, AnOlderKeptFileIsNeverOverwritten) {
    zw_test::Game game;
    // The first name is taken before the start, so the new damaged file has to move on to number
    // 2.
    game.files.write(kKept1, "the first damaged save");
    game.files.write(zw::kSaveTwin, "the second");
    testing::internal::CaptureStderr();
    game.start();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(game.files.read(kKept1), "the first damaged save");
    EXPECT_EQ(game.files.read(zw::kept_aside_name(zw::kSaveTwin, 2)), "the second");
}

// A plain file left by a start that never saved is the only save there is when the twin is gone
// or damaged; the load takes it rather than write the defaults over it.
TEST(DamagedSave, WithoutAUsableTwinTheLeftOverPlainFileLoads) {
    for (const bool twin_damaged : {false, true}) {
        SCOPED_TRACE(twin_damaged ? "damaged twin" : "no twin");
        zw_test::Game game;
        game.files.write(zw::kSaveFile, earned_save());
        if (twin_damaged) game.files.write(zw::kSaveTwin, "\x01\x02\x03");
        testing::internal::CaptureStderr();
        game.start();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(earned(), kAll);
        EXPECT_EQ(game.files.exists(kKept1), twin_damaged);
        EXPECT_EQ(twin_of(game.files)->read_real("hats", "hati", -1), 17);
    }
}

TEST(DamagedSave, InAReadOnlyFolderTheDamagedFileStaysAndTheGameSaysOnceThatItDoesNotSave) {
    zw_test::Game game;
    const std::string damaged = scrambled(with_byte_at(earned_save(), "hati=", '\x7f'));
    game.files.write(zw::kSaveTwin, damaged);
    // Set before the start, so that the damaged twin cannot be moved aside; the game then gives up
    // saving for this run rather than write over it.
    game.files.set_fail_writes(true);
    testing::internal::CaptureStderr();
    game.start();
    EXPECT_EQ(earned(), (Earned{true, true, false, true, true, true, true}));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(zw::save_game(*game.engine));
    game.files.set_fail_writes(false);  // even once the folder could be written again
    EXPECT_FALSE(zw::save_game(*game.engine));
    // A restart and a second load neither turn saving on again nor repeat the message: one newline
    // in all is counted below.
    game.engine->restart_game();
    game.run(1);
    zw::load_game(*game.engine);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(game.files.read(zw::kSaveTwin), damaged);
    EXPECT_FALSE(game.files.exists(kKept1));
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    EXPECT_NE(told.find("without saving"), std::string::npos) << told;
    EXPECT_TRUE(game.files.write_failed()) << "a headless run ends with an error";
}

TEST(DamagedSave, AFolderThatCannotBeWrittenIsToldOnceAndThePlayGoesOn) {
    zw_test::Game game;
    // The save is put in place first, while writes still work. Nothing is damaged here: the load
    // succeeds and just the saving fails.
    game.returning_player();
    game.files.set_fail_writes(true);
    testing::internal::CaptureStderr();
    game.start();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(zw::save_game(*game.engine));
    ASSERT_GT(game.run_until_room("launch"), 0);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    EXPECT_NE(told.find("without saving"), std::string::npos) << told;
    EXPECT_EQ(glob().firsttime, 0) << "the save still loaded";
}

// Keys of a newer version of the game, or added by hand, are the player's too.
TEST(DamagedSave, KeysTheGameDoesNotKnowSurviveEverySave) {
    zw_test::Game game;
    std::string text = earned_save();
    text += "[mods]\nskin=\"gold\"\n";
    // 11 is the length of [settings] with its newline, so the key lands as the first line of that
    // section.
    text.insert(text.find("[settings]\n") + 11, "futurevol=0.25\n");
    game.files.write(zw::kSaveTwin, scrambled(text));
    game.start();
    ASSERT_GT(game.run_until_room("launch"), 0);  // the first room start saves, the plain file goes
    ASSERT_FALSE(game.files.exists(zw::kSaveFile));
    for (int i = 0; i < 3; ++i) {
        glob().acmode = 1 + i;
        ASSERT_TRUE(zw::save_game(*game.engine));
    }
    const auto twin = twin_of(game.files);
    EXPECT_EQ(twin->read_text("mods", "skin", ""), "gold");
    EXPECT_EQ(twin->read_real("settings", "futurevol", -1), 0.25);
    EXPECT_EQ(twin->read_real("settings", "acmode", -1), 3);
    EXPECT_EQ(twin->skipped_lines(), 0u);
}

TEST(DamagedSave, ATwinDamagedDuringPlayIsKeptAsideByTheNextSave) {
    zw_test::Game game;
    game.files.write(zw::kSaveTwin, scrambled(earned_save()));
    game.start();
    // The game started without a [mods] section, so the skin found in the new twin must come from
    // this damaged file: the save takes over good lines from disk before it replaces the twin.
    const std::string damaged = scrambled(with_byte_at(earned_save() + "[mods]\nskin=1\n", "acmode=", '\x01'));
    game.files.write(zw::kSaveTwin, damaged);
    glob().acmode = 5;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(zw::save_game(*game.engine));
    EXPECT_NE(testing::internal::GetCapturedStderr().find(kKept1), std::string::npos);
    EXPECT_EQ(game.files.read(kKept1), damaged);
    EXPECT_EQ(twin_of(game.files)->read_real("settings", "acmode", -1), 5);
    EXPECT_EQ(twin_of(game.files)->read_real("mods", "skin", -1), 1) << "its good lines go on";
}

TEST(DamagedSave, TheLoadClearsAwayTemporariesOfKilledWrites) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("zwomp-damaged-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path stale = dir / rt::temporary_name(zw::kSaveTwin, 99999999);
    std::ofstream(stale) << "half a save";
    rt::DiskFileSystem disk(dir.string());
    zw_test::Game game;
    game.engine->files = &disk;
    game.start();
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(dir / zw::kSaveTwin));
    // The engine gets the fixture's file system back before the folder is removed, so that nothing
    // it does later reaches for the deleted folder. The checks above use EXPECT, so a failed one
    // still gets here.
    game.engine->files = &game.files;
    fs::remove_all(dir);
}

}  // namespace
