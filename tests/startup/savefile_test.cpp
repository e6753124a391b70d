/*
 * Drives the save file through whole Game fixtures, watching saved globals travel between memory
 * and the scrambled twin. Loading is part of start(), so a test that feeds in a file plants it
 * first and then inspects the globals; a test of saving changes globals, saves, and decodes the
 * twin back to INI text. The same state is reached by name through engine->globals and by field
 * through glob(). Wherever a value is loaded a second time, the saved globals are reset first, so
 * that a value left in memory cannot pass for one read from the file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "game/globals.hpp"
#include "game_fixture.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"
#include "runtime/io/ini.hpp"
#include "startup/savecontroller.hpp"
#include "startup/savefile.hpp"
#include "startup/scramble.hpp"

namespace {

using zw::glob;

// XOR undoes itself, so the call that scrambles also decodes. A missing twin becomes empty text
// instead of a failed dereference; the readers below then see their fallback values.
std::string plain_of_twin(const rt::FileSystem& fs) {
    return zw::xor_bytes(fs.read(zw::kSaveTwin).value_or(""), zw::game_key());
}

// Goes before start(), which reads the twin. The text is written exactly as given, so a test can
// plant partial files and malformed values that the game's own save would not produce.
void put_twin(rt::FileSystem& fs, const std::string& ini_text) {
    fs.write(zw::kSaveTwin, zw::xor_bytes(ini_text, zw::game_key()));
}

// A value the game can use, other than the global's default, for every saved key.
rt::Value non_default(const zw::SaveKey& k, int i) {
    // The loader takes names of three capital letters only, as the rejected cases further down
    // show, and both of these differ from the default "AAA".
    if (k.global == "p1name") return "ZED";
    if (k.global == "p2name") return "BOB";
    // The index makes each score text distinct, so two keys that swapped their values would be
    // noticed: index 70 gives "XYZ: $70.99" in a solo table and "QRS/TUV: $1070.05/$0.5" in a
    // co-op one.
    if (k.text)  // score texts with every character the tables use
        return k.section == std::string("coopscores") || k.section == std::string("eternacoopscores")
                   ? rt::Value("QRS/TUV: $" + std::to_string(1000 + i) + ".05/$0.5")
                   : rt::Value("XYZ: $" + std::to_string(i) + ".99");
    // These keys need a value of their own because they have a range, or because the fallback of 1
    // would repeat their default, as it would for firsttime and mastervol. Each number stays
    // inside what the loader accepts, for example -179.5 for screenx, whose limit is 180.
    static const std::map<std::string, double> special = {
        {"acmode", 4},      {"hati", 17},         {"hatii", 30},       {"screenx", -179.5},   {"screeny", 87.25},
        {"screenxs", 0.05}, {"screenys", -0.3},   {"mastervol", 0.35}, {"musicvol", 0.35},   {"aimassisti", 0},
        {"aimassistii", 0}, {"postscores", 0},    {"firsttime", 0},    {"csi", 2},           {"csii", 1}};
    // Has to come before the controls rule: csi and csii are in that section too, but take small
    // numbers instead of button codes.
    if (auto it = special.find(k.global); it != special.end()) return it->second;
    // Both values are ones the loader accepts for a control. Alternating them by index gives
    // neighbouring keys different values.
    if (k.section == std::string("controls")) return i % 2 ? -1.0 : 32778.0;
    return 1.0;  // flags
}

// The section counts add up to 181, and the spot checks fix the order: acmode at 30, two places
// for the hats, then the other twelve settings from 33 to 44. A key that is added, dropped or
// moved has to be matched here.
TEST(SaveFile, All181KeysInTenSectionsInWriteOrder) {
    const auto& keys = zw::save_keys();
    ASSERT_EQ(keys.size(), 181u);
    std::map<std::string, int> per_section;
    for (const auto& k : keys) ++per_section[k.section];
    // Comparing whole maps also catches a section that is missing or that nobody expected, which
    // separate checks of each count would not.
    EXPECT_EQ(per_section, (std::map<std::string, int>{{"achievements", 30}, {"settings", 13}, {"hats", 2},
                                                       {"controls", 20}, {"soloscores", 10}, {"coopscores", 10},
                                                       {"eternasoloscores", 10}, {"eternacoopscores", 10},
                                                       {"enemybios", 22}, {"itembios", 54}}));
    // The settings come in two stretches with the hats between them.
    EXPECT_EQ(keys[30].key, "acmode");
    EXPECT_EQ(keys[31].key, "hati");
    EXPECT_EQ(keys[33].key, "screenx");
    EXPECT_EQ(keys[44].key, "p2name");
    EXPECT_EQ(keys.back().key, "firehat");
    zw_test::Game game;  // every key names a registered global
    for (const auto& k : keys) EXPECT_TRUE(game.engine->globals.has(k.global)) << k.global;
}

// A round trip through the file for the complete key table: set, save, reset, load, compare. The
// table itself drives the loops, so a new key is covered as soon as non_default() has a usable
// value for it.
TEST(SaveFile, EveryKeyReadsBackAsWritten) {
    zw_test::Game game;
    game.start();
    rt::Globals& g = game.engine->globals;
    const auto& keys = zw::save_keys();
    std::vector<rt::Value> want;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        want.push_back(non_default(keys[i], static_cast<int>(i)));
        // If the chosen value equalled the default, the reset below would restore it and a key
        // that was never saved would still pass.
        ASSERT_FALSE(g.get(keys[i].global) == want.back()) << keys[i].global << " would not show a lost value";
        g.set(keys[i].global, want.back());
    }
    ASSERT_TRUE(zw::save_game(*game.engine));
    zw::reset_globals(zw::GlobalGroups::saved);
    zw::load_game(*game.engine);
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(g.get(keys[i].global), want[i]) << keys[i].global;
    // Neither 0.05 nor 0.35 is exact in binary, so plain equality holds only if the file keeps
    // enough digits to rebuild the same double.
    EXPECT_EQ(glob().screenxs, 0.05);
    EXPECT_EQ(glob().mastervol, 0.35);
}

// The global biopkamp is stored under "amp" and bioorbitalmrl under "mrl"; the key is not simply
// the global's name without its prefix. The fallback of -1 tells an absent key from a stored 0,
// which is what the untouched "subm" must show.
TEST(SaveFile, TheTwoShortItemKeysHoldTheirBioFlags) {
    zw_test::Game game;
    game.start();
    glob().biopkamp = 1;
    glob().bioorbitalmrl = 1;
    zw::save_game(*game.engine);
    const rt::IniData ini = rt::IniData::parse(plain_of_twin(game.files));
    EXPECT_EQ(ini.read_real("itembios", "amp", -1), 1);
    EXPECT_EQ(ini.read_real("itembios", "mrl", -1), 1);
    EXPECT_FALSE(ini.has("itembios", "pkamp"));
    EXPECT_FALSE(ini.has("itembios", "orbitalmrl"));
    EXPECT_EQ(ini.read_real("itembios", "subm", -1), 0);
}

// Keys absent from the file leave their globals at the defaults. Score keys count from 1 but the
// array from 0, so key "3" lands in hsc[2] while hsc[0] keeps its default text.
TEST(SaveFile, APartialFileLoadsWhatItHoldsAndTheNextSaveWritesEveryKey) {
    zw_test::Game game;
    put_twin(game.files, "[settings]\nacmode=3\n[hats]\nhatii=2\n[itembios]\namp=1\n[soloscores]\n3=\"CAT: $1\"\n");
    game.start();
    EXPECT_EQ(glob().acmode, 3);
    EXPECT_EQ(glob().p[1].hat, 2);
    EXPECT_EQ(glob().biopkamp, 1);
    EXPECT_EQ(glob().hsc[2], "CAT: $1");
    EXPECT_EQ(glob().hsc[0], "AEH: $10.25");
    EXPECT_EQ(glob().mastervol, 1);
    EXPECT_EQ(glob().p[0].name, "AAA");
    EXPECT_EQ(glob().a.run, 32779);
    zw::save_game(*game.engine);
    const rt::IniData ini = rt::IniData::parse(plain_of_twin(game.files));
    int keys = 0;
    for (const auto& s : ini.sections()) keys += static_cast<int>(ini.keys(s).size());
    EXPECT_EQ(keys, 181);
}

// The twin is read from disk instead of being built by put_twin(), so a mistake made alike in
// scrambling and unscrambling cannot cancel out. Were the data file not found, the text would be
// empty and acmode would stay at 1, failing the check for 3.
TEST(SaveFile, TheGoldenTwinLoads) {
    std::ifstream in(std::string(ZWOMP_DATA_DIR) + "/../tests/data/startup/savedata.ini.xor", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    zw_test::Game game;
    game.files.write(zw::kSaveTwin, ss.str());
    game.start();
    EXPECT_EQ(glob().defeatforestboss, 1);
    EXPECT_EQ(glob().acmode, 3);
    EXPECT_EQ(glob().screenxs, 0.05);
    EXPECT_EQ(glob().mastervol, 0.35);
    EXPECT_EQ(glob().p[0].name, "CAT");
    EXPECT_EQ(glob().p[1].hat, 30);
    EXPECT_EQ(glob().p[0].cs, 2);
    EXPECT_EQ(glob().a.run, 32769);
    EXPECT_EQ(glob().h2sc[0], "CAT/DOG: $10.5/$3.25");
    EXPECT_EQ(glob().biopkamp, 1);
    EXPECT_EQ(glob().bioorbitalmrl, 1);
    EXPECT_EQ(glob().biohector, 1);
}

TEST(SaveFile, TheMasterGainIsTheLoadedMasterVolume) {
    // Declared before the game, so that both outlive it: locals are destroyed in reverse order.
    rt::SoundBank bank;
    rt::Mixer mixer(bank);
    zw_test::Game game;
    // Attached before start(), because the volume is loaded there and needs a mixer to go to.
    game.engine->audio = &mixer;
    put_twin(game.files, "[settings]\nmastervol=0.35\n");
    game.start();
    EXPECT_EQ(mixer.master_gain(), 0.35);
    game.engine->audio = nullptr;
}

// Lives, money and weapon are planted both in [settings], a section the loader does read, and in a
// [run] section of their own. Neither may reach the players, so what loads is decided by key and
// not by section.
TEST(SaveFile, TheRunStateNeverComesFromTheFile) {
    zw_test::Game game;
    put_twin(game.files, "[settings]\nlivei=3\nmoney=500\n[run]\nlivei=3\nmoney=500\nwpn=\"flak\"\n");
    game.start();
    EXPECT_EQ(glob().p[0].live, 0);
    EXPECT_EQ(glob().p[0].money, 0);
    EXPECT_EQ(glob().p[0].wpn.get(1), rt::Value("pistol"));
}

// Follows both files through a whole session. Start-up leaves the plain file beside the twin with
// the same text, a save leaves the twin alone, and the end of the game clears away a plain file
// that turned up since.
TEST(SaveFile, BothFilesAfterStartUpOnlyTheTwinAfterASaveAndNoPlainFileAfterTheGame) {
    zw_test::Game game;
    game.start();
    EXPECT_TRUE(game.files.exists(zw::kSaveFile));
    EXPECT_TRUE(game.files.exists(zw::kSaveTwin));
    EXPECT_EQ(*game.files.read(zw::kSaveFile), plain_of_twin(game.files));
    // A first run writes the defaults.
    const rt::IniData fresh = rt::IniData::parse(*game.files.read(zw::kSaveFile));
    EXPECT_EQ(fresh.read_real("settings", "firsttime", -1), 1);
    EXPECT_EQ(fresh.read_text("settings", "p2name", ""), "AAA");
    EXPECT_EQ(fresh.read_text("eternacoopscores", "10", ""), "IGU/CCI: $6.16/$1.16");
    EXPECT_EQ(fresh.read_real("controls", "bswitchtarget", -1), 32780);
    EXPECT_FALSE(fresh.has("controls", "drun")) << "the fixed layout is never written";
    ASSERT_GT(game.run_until_room("launch"), 0);
    EXPECT_FALSE(game.files.exists(zw::kSaveFile)) << "the room start saves";
    EXPECT_TRUE(game.files.exists(zw::kSaveTwin));

    // The save operation is the controller's user event 0.
    auto* sc = game.engine->first<zw::savecontroller>();
    ASSERT_NE(sc, nullptr);
    glob().acmode = 5;
    // No frame is run before the twin is read, so the event must have saved by the time perform()
    // returns.
    game.engine->perform(*sc, rt::Ev::user, zw::savecontroller::kSaveEvent);
    EXPECT_EQ(rt::IniData::parse(plain_of_twin(game.files)).read_real("settings", "acmode", -1), 5);

    // The save above already removed the plain file; without a new one the check after the game's
    // end would prove nothing.
    game.files.write(zw::kSaveFile, "left over");
    game.engine->end_game();
    game.run(1);
    EXPECT_FALSE(game.files.exists(zw::kSaveFile));
    EXPECT_TRUE(game.files.exists(zw::kSaveTwin));
}

// Three values keep the outcomes apart: 1 is the default, 2 is in the twin and 4 is the save that
// failed. Only a load from an undamaged twin can give 2 at the end.
TEST(SaveFile, AFailedWriteKeepsTheOldTwinWhole) {
    zw_test::Game game;
    game.start();
    glob().acmode = 2;
    ASSERT_TRUE(zw::save_game(*game.engine));
    const std::string before = *game.files.read(zw::kSaveTwin);
    glob().acmode = 4;
    game.files.set_fail_writes(true);
    EXPECT_FALSE(zw::save_game(*game.engine));
    EXPECT_EQ(*game.files.read(zw::kSaveTwin), before);
    game.files.set_fail_writes(false);
    zw::reset_globals(zw::GlobalGroups::saved);
    zw::load_game(*game.engine);
    EXPECT_EQ(glob().acmode, 2);
}

// A twin that does not decode under the game's key must not be lost: it is copied byte for byte to
// the first kept-aside name, and later saves write the usual twin without touching that copy.
TEST(SaveFile, ATwinOfAnotherIdentifierIsKeptAsideAndTheGameStartsFromTheDefaults) {
    zw_test::Game game;
    const std::string foreign = zw::xor_bytes("[settings]\nacmode=3\n[hats]\nhati=5\n", "99999");
    game.files.write(zw::kSaveTwin, foreign);
    game.start();
    EXPECT_EQ(glob().acmode, 1);
    EXPECT_EQ(glob().p[0].hat, 0);
    EXPECT_EQ(game.files.read(zw::kept_aside_name(zw::kSaveTwin, 1)), foreign) << "kept as it was";
    glob().acmode = 2;
    zw::save_game(*game.engine);
    EXPECT_EQ(rt::IniData::parse(plain_of_twin(game.files)).read_real("settings", "acmode", -1), 2);
    EXPECT_EQ(game.files.read(zw::kept_aside_name(zw::kSaveTwin, 1)), foreign);
}

// A value the game cannot use takes the global's default; continuous settings a little outside
// their range are clamped into it instead.
TEST(SaveFile, ValuesTheGameCannotUseTakeTheirDefaultsAndSettingsJustOutsideAreClamped) {
    // The value is raw INI text, quotes included, so a case can offer a number where text belongs.
    // Key and global are separate because they can differ, as with "amp" and biopkamp.
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        const char* global;
        std::optional<rt::Value> want;  // nothing: the global's default
    };
    const std::string long_score(100, 'Z');
    // For screenx, -215 is still pulled to -180 while 217 falls back to the default, so the
    // tolerated overshoot ends between 35 and 37 if both sides are alike. Hats, modes and buttons
    // are never clamped: a neighbouring number would mean a different choice.
    const Case cases[] = {
        {"hats", "hati", "31", "hati", {}},
        {"hats", "hati", "-1", "hati", {}},
        {"hats", "hatii", "2.5", "hatii", {}},
        {"hats", "hatii", "30", "hatii", 30.0},
        {"settings", "acmode", "0", "acmode", {}},
        {"settings", "acmode", "6", "acmode", {}},
        {"settings", "acmode", "5", "acmode", 5.0},
        {"controls", "csi", "3", "csi", {}},
        {"controls", "csii", "-1", "csii", {}},
        {"controls", "arun", "32777", "arun", 32777.0},  // a button the runtime knows
        {"controls", "aswitchtarget", "32784", "aswitchtarget", 32784.0},
        {"controls", "ajump", "32785", "ajump", {}},  // a stick axis is no button
        {"controls", "ashoot", "32768", "ashoot", {}},
        {"controls", "bshoot", "5", "bshoot", {}},
        {"controls", "brun", "32770.5", "brun", {}},
        {"controls", "blockon", "32778", "blockon", 32778.0},
        {"controls", "bjump", "-1", "bjump", -1.0},
        {"settings", "screenx", "181", "screenx", 180.0},
        {"settings", "screenx", "-215", "screenx", -180.0},
        {"settings", "screenx", "217", "screenx", {}},
        {"settings", "screeny", "-88.5", "screeny", -88.0},
        {"settings", "screeny", "120", "screeny", {}},
        {"settings", "screenxs", "0.31", "screenxs", 0.3},
        {"settings", "screenxs", "-0.30000000000000004", "screenxs", -0.3},
        {"settings", "screenys", "-0.3", "screenys", -0.3},
        {"settings", "screenys", "0.5", "screenys", {}},
        {"settings", "mastervol", "1.05", "mastervol", 1.0},
        {"settings", "mastervol", "1.5", "mastervol", {}},
        {"settings", "musicvol", "-0.05", "musicvol", 0.0},
        {"settings", "musicvol", "-0.5", "musicvol", {}},
        {"settings", "mastervol", "nan", "mastervol", {}},
        {"settings", "screenx", "inf", "screenx", {}},
        {"settings", "firsttime", "2", "firsttime", {}},
        {"settings", "postscores", "yes", "postscores", {}},
        {"achievements", "beatsp", "0.5", "beatsp", {}},
        {"enemybios", "zombi", "-1", "biozombi", {}},
        {"itembios", "amp", "7", "biopkamp", {}},
        {"settings", "p1name", "\"abc\"", "p1name", {}},
        {"settings", "p1name", "\"ABCD\"", "p1name", {}},
        {"settings", "p2name", "\"A1B\"", "p2name", {}},
        {"settings", "p2name", "42", "p2name", {}},
        {"settings", "p2name", "\"QQQ\"", "p2name", "QQQ"},
        // Score texts keep any form, but not any length.
        {"soloscores", "1", "\"not a score\"", "hsc1", "not a score"},
        {"coopscores", "2", long_score.c_str(), "h2sc2", std::string(zw::kMaxScoreText, 'Z')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        zw_test::Game game;
        // Taken before the twin is planted and loaded, so it is the default and not the value
        // under test.
        const rt::Value def = game.engine->globals.get(c.global);
        put_twin(game.files, std::string("[") + c.section + "]\n" + c.key + "=" + c.value + "\n");
        game.start();
        const rt::Value got = game.engine->globals.get(c.global);
        EXPECT_EQ(got, c.want.value_or(def));
        // NaN is unequal even to itself, so it is looked for directly instead of relying on how
        // two Values compare. Text globals pass here too, hence is_real() first.
        EXPECT_FALSE(got.is_real() && std::isnan(got.real()));
    }
}

}  // namespace
