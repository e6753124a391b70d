/*
 * Drives savecontroller frame by frame and reads back its queues, panels, alarms and the save it
 * writes. Controller builds a small engine whose `launch` room holds the controller; the first
 * frame moves on to `title`, which is why tests tend to open with run(1). A test then awards hats,
 * sets globals or changes rooms, and counts frames until the effect shows. The globals behind
 * glob() and hat_flag() are shared by the whole process, so the constructor resets them for a new
 * case. Two tests use the full game fixture instead, for the clock and for a restart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/globals.hpp"
#include "game_fixture.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"
#include "runtime/io/console.hpp"
#include "runtime/io/file_system.hpp"
#include "runtime/io/ini.hpp"
#include "startup/savecontroller.hpp"
#include "startup/savefile.hpp"
#include "startup/scramble.hpp"

namespace {

using zw::glob;
using zw::savecontroller;

// A box map of the HUD controller: rooms where `rooms` says, seen where `seen` says.
class t_boxmap : public rt::Instance, public zw::BoxMapGrids {
public:
    double rooms[kRows][kColumns] = {};
    double seen[kRows][kColumns] = {};
    double map_at(int i, int j) const override { return rooms[i][j]; }
    double mapbeen_at(int i, int j) const override { return seen[i][j]; }
    void on_draw() override {}
};
RT_KIND(t_boxmap, rt::Instance);

// A box shop's stock: six empty slots a player.
class t_shop : public rt::Instance, public zw::ShopStock {
public:
    // Slots are numbered from 1, so entry 0 is a blank filler and stock_at subtracts 1 from the
    // player alone; "nothing" marks an empty slot.
    std::string stock[2][7] = {{"", "nothing", "nothing", "nothing", "nothing", "nothing", "nothing"},
                               {"", "nothing", "nothing", "nothing", "nothing", "nothing", "nothing"}};
    rt::Value stock_at(int player, int slot) const override { return rt::Value(stock[player - 1][slot]); }
    void on_draw() override {}
};
RT_KIND(t_shop, rt::Instance);

rt::RoomDef room(const std::string& name, const char* kind = nullptr) {
    rt::RoomDef r;
    r.name = name;
    r.view.enabled = true;
    if (kind) {
        rt::PlacedInstance p;
        p.kind = kind;
        r.instances.push_back(p);
    }
    return r;
}

// The controller made in `launch`, then carried through rooms built in code, with sounds that
// nobody hears, files in memory and an emulated console.
struct Controller {
    Controller() : bank(rt::SoundBank::Options{"", false, 22050}), mixer(bank), console("") {
        std::string error;
        EXPECT_TRUE(bank.load_table(rt::data_dir() + "/sounds.json", &error)) << error;
        rt::RoomTable rooms;
        // The order sets the room indices: `loading` is 0 and `launch` is 1, the value expected of
        // lastroom after the first change.
        rooms.add(room("loading"));
        rooms.add(room("launch", "savecontroller"));
        for (const char* name : {"title", "sewers1", "hell1", "city1", "ending", "box", "boxshop", "finalboss"})
            rooms.add(room(name));
        engine = std::make_unique<rt::Engine>(std::move(rooms));
        engine->files = &files;
        engine->audio = &mixer;
        engine->console = &console;
        rt::Options opt;
        opt.headless = true;
        zw::game_setup().init(*engine, opt);
        // The defaults have to be in place before the first room starts: a flag left at 1 by an
        // earlier Controller would make award_hat refuse that hat.
        engine->globals.reset_all();
        engine->start(engine->rooms().find("launch"));
    }
    savecontroller& sc() const { return *engine->first<savecontroller>(); }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) engine->run_frame();
    }
    // The change is carried out within the frame that follows the request, so on return the new
    // room has started but its first full frame is still to come.
    void go(const std::string& name) {
        engine->goto_room(name);
        run(1);
    }
    bool playing(const char* sound) const { return mixer.is_sound_playing(bank.find(sound)); }
    // The hats waiting in the queue, by hat number.
    std::vector<int> queued_hats() const {
        // Hat h waits at index h + 1: hat 10 sets entry 11, and index 11 gives back 10 here.
        std::vector<int> out;
        for (int i = 0; i < static_cast<int>(sc().hatunlock.size()); ++i)
            if (sc().hatunlock[static_cast<std::size_t>(i)] == 1) out.push_back(i - 1);
        return out;
    }
    // The hat on show and those waiting, by hat number.
    std::vector<int> announced_hats() const {
        // A hat leaves the queue when the panel takes it, so the two sources do not overlap. The
        // shown hat is appended last and needs the sort: with 19 on show and 20 waiting, the
        // result is 19, 20 and not 20, 19.
        std::vector<int> out = queued_hats();
        if (sc().hatshowing) out.push_back(static_cast<int>(sc().hatshown) - 1);
        std::sort(out.begin(), out.end());
        return out;
    }
    // The hats earned since the flags were last cleared.
    static std::vector<int> earned() {
        std::vector<int> out;
        for (int hat = 1; hat <= zw::kHatCount; ++hat)
            if (zw::hat_flag(hat) == 1) out.push_back(hat);
        return out;
    }

    // The order of these members matters: the mixer is built on the bank, and the engine, declared
    // last, is destroyed first, while the files, mixer and console it points to still exist.
    rt::SoundBank bank;
    rt::Mixer mixer;
    rt::EmulatedConsole console;
    rt::MemoryFileSystem files;
    std::unique_ptr<rt::Engine> engine;
};

// A missing twin reads as empty text, so read_real falls back to its default; the tests pass -1,
// which matches no value they expect.
rt::IniData saved(const rt::MemoryFileSystem& files) {
    return rt::IniData::parse(zw::xor_bytes(files.read(zw::kSaveTwin).value_or(""), zw::game_key()));
}

TEST(SaveController, StartsOnceInLaunchAndPassesOnWithEmptyQueues) {
    Controller c;
    EXPECT_EQ(c.engine->room_name(), "launch");
    c.run(1);
    EXPECT_EQ(c.engine->room_name(), "title");
    ASSERT_EQ(c.engine->count<savecontroller>(), 1);
    EXPECT_EQ(c.sc().lastroom, 1) << "the room left last";
    EXPECT_TRUE(c.queued_hats().empty());
    EXPECT_EQ(c.sc().ibiogo, -1);
    EXPECT_EQ(c.console.init_calls(), 1);
    EXPECT_TRUE(c.console.pointer_hidden());
    EXPECT_EQ(c.engine->gfx, nullptr) << "no renderer here: the runtime options need none";
    // The title room's own controller, made when none exists, does not move on from the title.
    c.engine->destroy(c.sc());
    c.engine->create<savecontroller>(0, 0);
    c.run(2);
    EXPECT_EQ(c.engine->room_name(), "title");
}

TEST(SaveController, AHatIsQueuedOnceWithItsSoundAndItsFlagGoesToDiskAtOnce) {
    Controller c;
    c.run(1);
    for (int hat : {1, 4, 17, 18, 29, 30}) {
        SCOPED_TRACE(hat);
        c.mixer.stop_all();
        ASSERT_TRUE(zw::award_hat(*c.engine, hat));
        EXPECT_EQ(c.queued_hats(), std::vector<int>{hat});
        EXPECT_TRUE(c.playing("achievementget"));
        EXPECT_EQ(c.engine->globals.get(zw::hat_flag_name(hat)).real(), 1);
        // No frame has run since the award, so the flag must have been written inside award_hat
        // itself.
        EXPECT_EQ(saved(c.files).read_real("achievements", zw::hat_flag_name(hat), -1), 1);
        // Emptied by hand, as no frame runs in this loop to let the panel take the hat. The second
        // award then meets a set flag and an empty queue.
        c.sc().hatunlock.fill(0);
        // Earned again: its flag is already set.
        c.mixer.stop_all();
        EXPECT_FALSE(zw::award_hat(*c.engine, hat));
        EXPECT_TRUE(c.queued_hats().empty());
        EXPECT_FALSE(c.playing("achievementget"));
    }
    for (int no_hat : {0, 31, -1}) EXPECT_FALSE(zw::award_hat(*c.engine, no_hat));
    EXPECT_TRUE(c.queued_hats().empty());
}

TEST(SaveController, TheHatTableNamesEachHatsFlagOnce) {
    std::vector<std::string> names;
    for (int hat = 1; hat <= zw::kHatCount; ++hat) names.push_back(zw::hat_flag_name(hat));
    // The position in this list, counted from 1, is the hat number used in the other tests:
    // "eztenmap" comes 29th and is hat 29.
    const std::vector<std::string> want = {
        "defeatforestboss", "defeatsewersboss", "defeathellboss", "beatwobuyforest", "beatwobuysewers",
        "beatwobuyhell", "revivefivetimesinagame", "beatmpnogo", "beatmp", "beatsp", "mssixty", "msthirty",
        "killfiftyenbhback", "gottagofast", "lessthandollar", "moonwalkforonemin", "menusixhours",
        "allachievements", "ezten", "eztwenty", "ezthirty", "allfenemybios", "allsenemybios", "allhenemybios",
        "allfitembios", "allsitembios", "allhitembios", "leftwing", "eztenmap", "rightwing"};
    EXPECT_EQ(names, want);
    EXPECT_STREQ(zw::hat_popup_name(2), "BUCKET HAT");
    EXPECT_STREQ(zw::hat_popup_name(31), "FESTIVE HAT");
    EXPECT_STREQ(zw::item_popup_name(0), "SHOTGUN");
    EXPECT_STREQ(zw::item_popup_name(53), "MATCH");
    EXPECT_STREQ(zw::item_popup_name(54), "");
}

// The hat panel's frames: the queue index it showed in each frame of the GUI drawing, 0 for none.
std::vector<int> shown_each_frame(Controller& c, int frames) {
    std::vector<int> out;
    for (int i = 0; i < frames; ++i) {
        c.run(1);
        out.push_back(c.sc().hatshowing ? static_cast<int>(c.sc().hatshown) : 0);
    }
    return out;
}

TEST(HatPopup, SlidesInOver22FramesAndLeaves120FramesAfterArriving) {
    Controller c;
    c.run(1);
    zw::award_hat(*c.engine, 10);
    std::vector<double> pos;
    for (int i = 0; i < 150; ++i) {
        c.run(1);
        // 1 stands for no panel; a shown one moves from -128 up to 0 and cannot be mistaken for
        // it.
        pos.push_back(c.sc().hatshowing ? c.sc().hatpos : 1);
    }
    // Taken in the next frame's drawing, at -128, and then 6 units a frame.
    EXPECT_EQ(pos[0], -128);
    EXPECT_EQ(pos[1], -122);
    EXPECT_EQ(pos[21], -2);
    // 128 / 6 is a little over 21, so 21 steps end at -2 and the 22nd would overshoot to 4; the
    // position stops at 0 instead.
    EXPECT_EQ(pos[22], 0) << "22 frames from -128";
    int last_shown = -1;
    for (int i = 0; i < 150; ++i)
        if (pos[i] != 1) last_shown = i;
    // Frames 0 to 141 show the panel, 142 in all: 22 before it arrives, then 120 counted from the
    // frame of arrival.
    EXPECT_EQ(last_shown, 22 + 119) << "gone in the 120th frame after arriving";
    EXPECT_EQ(c.sc().hatshown, 0);
    EXPECT_LT(c.sc().hatpos, 0) << "and going up out of sight";
}

TEST(HatPopup, ThreeHatsEarnedInOneFrameShowInIndexOrderOneAfterAnother) {
    Controller c;
    c.run(1);
    for (int hat : {12, 3, 7}) zw::award_hat(*c.engine, hat);
    // The panels take 142 + 141 + 141 = 424 frames, so 436 frames leave 12 empty ones at the end
    // for the fourth stretch.
    const std::vector<int> shown = shown_each_frame(c, 3 * 142 + 10);
    // The first shows for 142 frames; each next one starts, already moving, in the frame the one
    // before leaves, and so is a frame shorter.
    struct Stretch {
        int index, from, to;
    };
    std::vector<Stretch> stretches;
    for (int i = 0; i < static_cast<int>(shown.size()); ++i) {
        // A change of index opens a new stretch. An empty frame between two hats would become a
        // stretch of index 0 and raise the count above 4, so the count also shows that there is no
        // gap.
        if (stretches.empty() || stretches.back().index != shown[i]) stretches.push_back({shown[i], i, i});
        stretches.back().to = i;
    }
    ASSERT_EQ(stretches.size(), 4u);
    EXPECT_EQ(stretches[0].index, 4);
    EXPECT_EQ(stretches[1].index, 8);
    EXPECT_EQ(stretches[2].index, 13);
    EXPECT_EQ(stretches[3].index, 0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(stretches[k].to - stretches[k].from + 1, k == 0 ? 142 : 141) << k;
    EXPECT_TRUE(c.queued_hats().empty());
}

TEST(HatPopup, GoesOnAcrossARoomChangeWhileTheItemPopupIsDismissed) {
    Controller c;
    c.run(1);
    zw::award_hat(*c.engine, 2);
    zw::queue_item_bio(*c.engine, 19);
    zw::queue_item_bio(*c.engine, 40);
    c.run(30);
    EXPECT_EQ(c.sc().itemshown, 19);
    EXPECT_EQ(c.sc().itempos, savecontroller::kItemInPlace);
    c.go("sewers1");
    EXPECT_EQ(c.sc().hatshown, 3);
    EXPECT_TRUE(c.sc().hatshowing);
    // The room change dismisses item 19, which does not come back: the next to show is 40.
    EXPECT_EQ(c.sc().ibiogo, -1);
    EXPECT_EQ(c.sc().itemshown, -1);
    // The panel's time keeps running out as it would have: then the waiting item comes.
    const int left = static_cast<int>(c.sc().alarm[savecontroller::kItemAlarm]);
    ASSERT_GT(left, 1);
    // Brings the alarm down to 1, where nothing may show yet and 40 must still be queued. The next
    // frame runs it out and puts 40 up.
    c.run(left - 1);
    EXPECT_EQ(c.sc().itemshown, -1);
    EXPECT_EQ(c.sc().ibiounlock[40], 1);
    c.run(1);
    EXPECT_EQ(c.sc().itemshown, 40);
    EXPECT_EQ(c.sc().ibiogo, 1);
    // A purchase while it shows waits its turn.
    zw::queue_item_bio(*c.engine, 7);
    c.run(1);
    EXPECT_EQ(c.sc().itemshown, 40);
    // 22 frames of sliding and 120 in place, as for a hat: by then 40 has left and 7, queued
    // meanwhile, has taken over.
    c.run(22 + 120);
    EXPECT_EQ(c.sc().itemshown, 7);
    for (int bad : {-1, 54}) zw::queue_item_bio(*c.engine, bad);  // no such item: nothing happens
}

TEST(SaveController, AnAskForTheItemPanelWithNothingQueuedShowsNoItem) {
    Controller c;
    c.run(1);
    // Set by hand, without queue_item_bio, so the panel is asked for while no entry of ibiounlock
    // is set. The 200 frames below outlast the 142 of a panel.
    c.sc().ibiogo = 1;
    c.run(200);
    EXPECT_EQ(c.sc().itemshown, -1);
    EXPECT_EQ(c.sc().ibiogo, -1) << "its time runs out as a shown one's would";
}

TEST(SaveController, TheClockCountsEveryFrameAcrossRooms) {
    zw_test::Game game;
    game.returning_player();
    game.start();
    ASSERT_GT(game.run_until_room("launch"), 0);
    const long f0 = game.engine->frame();
    const double c0 = zw::game_clock(*game.engine);
    ASSERT_GT(game.run_until_room("title"), 0);
    game.run(50);
    // Differences are compared because the clock and the frame count need not start from the same
    // value. The span runs from `launch` through `warning` into `title`, so a clock that paused at
    // a room change would fall behind.
    EXPECT_EQ(zw::game_clock(*game.engine) - c0, game.engine->frame() - f0);
    EXPECT_GT(zw::game_clock(*game.engine), 50);
}

TEST(SaveController, ARestartLosesTheQueuesButKeepsTheFlags) {
    zw_test::Game game;
    game.returning_player();
    game.start();
    ASSERT_GT(game.run_until_room("title"), 0);
    zw::award_hat(*game.engine, 13);
    zw::award_hat(*game.engine, 14);
    zw::queue_item_bio(*game.engine, 3);
    // Long enough for the panel to take hat 13 while 14 still waits, so the restart meets both a
    // panel and a queue.
    game.run(5);
    ASSERT_TRUE(game.engine->first<savecontroller>()->hatshowing);
    game.engine->restart_game();
    ASSERT_GT(game.run_until_room("title"), 0);
    const savecontroller& sc = *game.engine->first<savecontroller>();
    EXPECT_FALSE(sc.hatshowing);
    for (double e : sc.hatunlock) EXPECT_EQ(e, 0);
    for (double e : sc.ibiounlock) EXPECT_EQ(e, 0);
    EXPECT_EQ(glob().killfiftyenbhback, 1);
    EXPECT_EQ(glob().gottagofast, 1);
}

TEST(SaveController, ArrivalsUnlockTheirHatsAndEveryRoomStartSaves) {
    struct Case {
        const char* room;
        const char* global;  // set to 1 before arriving, or ""
        double players;
        std::vector<int> hats;
    };
    // Arriving in `sewers1` gives hat 4 unless boughtforest is set; `hell1` and boughtsewers do
    // the same for hat 5, `city1` and boughthell for hat 6. Hat 8 needs two players in `ending`.
    const Case cases[] = {
        {"sewers1", "", 1, {4}},          {"sewers1", "boughtforest", 1, {}}, {"hell1", "", 1, {5}},
        {"hell1", "boughtsewers", 1, {}}, {"city1", "", 1, {6}},              {"city1", "boughthell", 1, {}},
        {"ending", "", 2, {8}},           {"ending", "", 1, {}},              {"box", "", 2, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.room) + " " + k.global);
        Controller c;
        c.run(1);
        if (*k.global) c.engine->globals.set(k.global, 1);
        glob().players = k.players;
        c.sc().gostring = "RECORD";
        glob().acmode = 4;
        c.go(k.room);
        EXPECT_EQ(Controller::earned(), k.hats);
        EXPECT_EQ(c.queued_hats(), k.hats);
        EXPECT_EQ(c.sc().gostring, "");
        EXPECT_EQ(c.sc().lastroom, c.engine->rooms().find("title"));
        // In the cases without a hat no award wrote the save, so this 4 reached the disk through
        // the room start's own save.
        EXPECT_EQ(saved(c.files).read_real("settings", "acmode", -1), 4);
        EXPECT_FALSE(c.files.exists(zw::kSaveFile));
        // The combined check is still one frame away, so the hats above come from the arrival
        // itself.
        EXPECT_EQ(c.sc().alarm[savecontroller::kCombinedAlarm], 1);
    }
}

TEST(CombinedAchievements, FlagSetsAndTheEndlessModeUnlockTheirHats) {
    struct Case {
        const char* name;
        const char* room;
        void (*setup)(Controller&);
        std::vector<int> hats;
    };
    const Case cases[] = {
        {"the first seventeen hats", "title",
         [](Controller&) { for (int h = 1; h <= 17; ++h) zw::hat_flag(h) = 1; }, {18}},
        {"sixteen of them", "title",
         [](Controller&) { for (int h = 1; h <= 16; ++h) zw::hat_flag(h) = 1; }, {}},
        {"every sewers-tier item bio", "title",
         [](Controller& c) {
             for (const char* b : {"flak", "snowball", "lazer", "anchor", "clocknecklace", "coupon",
                                   "kittensatellite", "pill", "fireflower", "gatling", "molotov", "eyeball",
                                   "shield", "rustysyringe", "transfusion", "boot", "battery", "fireice"})
                 c.engine->globals.set(std::string("bio") + b, 1);
         },
         {26}},
        {"every hell enemy bio", "title",
         [](Controller& c) {
             for (const char* b : {"potatoe", "cannon", "flyingfrog", "ship", "rudolph", "yaehgurtman", "hector"})
                 c.engine->globals.set(std::string("bio") + b, 1);
         },
         {24}},
        {"all but one forest enemy bio", "title",
         [](Controller& c) {
             for (const char* b : {"zombi", "squidonfire", "slime", "toaster", "toast", "machinegunwithlegs"})
                 c.engine->globals.set(std::string("bio") + b, 1);
         },
         {}},
        {"eight box levels", "box", [](Controller&) { glob().levelsurvd = 8; }, {19, 20}},
        {"twelve levels in the box shop", "boxshop", [](Controller&) { glob().levelsurvd = 12; }, {19, 20, 21}},
        {"twelve levels elsewhere", "title", [](Controller&) { glob().levelsurvd = 12; }, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Controller c;
        c.run(1);
        // Going to `title` from `title` still starts the room again and sets the check's alarm to
        // 1.
        c.go(k.room);
        k.setup(c);
        // Flags set by the setup itself must not count as new: with hats 1 to 17 in `before`, 18
        // alone is left over.
        const std::vector<int> before = Controller::earned();
        c.run(1);  // the check comes 1 frame after the room start
        std::vector<int> newly;
        for (int hat : Controller::earned())
            if (std::find(before.begin(), before.end(), hat) == before.end()) newly.push_back(hat);
        EXPECT_EQ(newly, k.hats);
        EXPECT_EQ(c.announced_hats(), k.hats);
        // The check re-arms itself, after 90 frames in `box` and `boxshop` and after 360 in
        // `title`.
        const double rearm = std::string(k.room) == "title" ? 360 : 90;
        EXPECT_EQ(c.sc().alarm[savecontroller::kCombinedAlarm], rearm);
    }
}

TEST(CombinedAchievements, AFlagEarnedMidRoomWaitsForTheNextCheck) {
    Controller c;
    c.run(1);
    c.go("box");
    c.run(1);
    glob().levelsurvd = 4;
    // The check just run re-armed the alarm at 90, and these frames bring it to 1. The levels have
    // been enough all the while but are not read until it runs out.
    c.run(89);
    EXPECT_EQ(glob().ezten, 0);
    c.run(1);
    EXPECT_EQ(glob().ezten, 1);
    // Outside the endless mode the checks are 360 frames apart.
    c.go("title");
    c.run(1);
    for (int h = 1; h <= 17; ++h) zw::hat_flag(h) = 1;
    c.run(359);
    EXPECT_EQ(glob().allachievements, 0);
    c.run(1);
    EXPECT_EQ(glob().allachievements, 1);
}

TEST(CombinedAchievements, TheWholeBoxMapSeenAfterTenLevels) {
    struct Case {
        const char* name;
        double levels;
        bool extra_seen;   // a cell without a room marked seen
        bool one_unseen;   // a room not seen
        bool earned;
    };
    const Case cases[] = {{"all seen", 11, false, false, true},
                          {"ten levels only", 10, false, false, false},
                          {"a room unseen", 11, false, true, false},
                          {"an empty cell seen", 11, true, false, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Controller c;
        c.run(1);
        c.go("box");
        glob().levelsurvd = k.levels;
        auto* map = c.engine->create<t_boxmap>(0, 0);
        // The entry, a corridor and the goal, in the grid's far corners.
        for (auto [i, j] : {std::pair{0, 0}, {0, 1}, {16, 33}}) map->rooms[i][j] = map->seen[i][j] = 1;
        // The goal's cell holds 3 while its seen mark is 1, so the check has to compare the grids
        // as room or no room, seen or unseen, and not by value.
        map->rooms[16][33] = 3;
        // The seen cells must match the rooms exactly: a mark where there is no room spoils the
        // map as much as a missing one.
        if (k.extra_seen) map->seen[8][8] = 1;
        if (k.one_unseen) map->seen[0][1] = 0;
        c.run(1);
        EXPECT_EQ(glob().eztenmap, k.earned ? 1 : 0);
    }
}

TEST(CombinedAchievements, AFullWingOfTheBoxShop) {
    struct Case {
        const char* name;
        int player, first;  // the player whose slots first..first+2 are filled
        std::vector<int> hats;
    };
    // A wing is three slots, 1 to 3 for hat 28 and 4 to 6 for hat 30. Slots 2 to 4 are three in a
    // row but fill neither.
    const Case cases[] = {{"player 1's streak rewards", 1, 1, {28}},
                          {"player 2's time rewards", 2, 4, {30}},
                          {"player 1's slots 2 to 4", 1, 2, {}}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Controller c;
        c.run(1);
        c.go("boxshop");
        auto* shop = c.engine->create<t_shop>(0, 0);
        for (int s = k.first; s < k.first + 3; ++s) shop->stock[k.player - 1][s] = "shield";
        c.run(1);
        EXPECT_EQ(Controller::earned(), k.hats);
    }
    // Without a shop controller there is no wing to fill.
    Controller c;
    c.run(1);
    c.go("boxshop");
    c.run(1);
    EXPECT_TRUE(Controller::earned().empty());
}

TEST(SaveController, TheTextureAlarmKeepsItsRhythmOnlyInTheFinalBossRoom) {
    Controller c;
    EXPECT_EQ(c.sc().alarm[savecontroller::kTextureAlarm], 120);
    c.go("finalboss");
    // The alarm is not restarted by the room change: go() used one of its 120 frames, and these
    // are the other 119.
    c.run(119);
    EXPECT_EQ(c.sc().alarm[savecontroller::kTextureAlarm], 120) << "re-armed as it ran out";
    c.go("title");
    c.run(120);
    // Again go() took one frame and 119 more ran the alarm out. Outside `finalboss` it is not
    // re-armed and stays at -1, off.
    EXPECT_EQ(c.sc().alarm[savecontroller::kTextureAlarm], -1);
}

}  // namespace
