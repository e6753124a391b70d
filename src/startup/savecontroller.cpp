#include "startup/savecontroller.hpp"

#include <nlohmann/json.hpp>

#include "game/by_name.hpp"

#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"
#include "runtime/gfx/renderer.hpp"
#include "runtime/io/console.hpp"
#include "runtime/io/file_system.hpp"
#include "startup/savefile.hpp"

namespace zw {

namespace {

struct HatFlag {
    const char* name;
    double GameGlobals::*slot;
};

#define ZW_HAT(a) {#a, &GameGlobals::a}
// By hat number; hat 0 is no hat and has no flag.
const std::array<HatFlag, kHatCount + 1> kHatFlags = {{
    {"", nullptr},
    ZW_HAT(defeatforestboss), ZW_HAT(defeatsewersboss), ZW_HAT(defeathellboss),
    ZW_HAT(beatwobuyforest), ZW_HAT(beatwobuysewers), ZW_HAT(beatwobuyhell),
    ZW_HAT(revivefivetimesinagame), ZW_HAT(beatmpnogo), ZW_HAT(beatmp), ZW_HAT(beatsp),
    ZW_HAT(mssixty), ZW_HAT(msthirty), ZW_HAT(killfiftyenbhback), ZW_HAT(gottagofast),
    ZW_HAT(lessthandollar), ZW_HAT(moonwalkforonemin), ZW_HAT(menusixhours),
    ZW_HAT(allachievements), ZW_HAT(ezten), ZW_HAT(eztwenty), ZW_HAT(ezthirty),
    ZW_HAT(allfenemybios), ZW_HAT(allsenemybios), ZW_HAT(allhenemybios),
    ZW_HAT(allfitembios), ZW_HAT(allsitembios), ZW_HAT(allhitembios),
    ZW_HAT(leftwing), ZW_HAT(eztenmap), ZW_HAT(rightwing),
}};
#undef ZW_HAT

constexpr int kAchievementPriority = 99;
constexpr double kCombinedFirstFrames = 120;
constexpr double kTextureFrames = 120;
constexpr int kCircleSegments = 8;

}  // namespace

const char* hat_flag_name(int hat) { return hat >= 1 && hat <= kHatCount ? kHatFlags[hat].name : ""; }

double& hat_flag(int hat) {
    static double none = 0;
    if (hat < 1 || hat > kHatCount) return none = 0;
    return glob().*kHatFlags[hat].slot;
}

bool award_hat(rt::Engine& e, int hat) {
    if (hat < 1 || hat > kHatCount) return false;
    double& flag = hat_flag(hat);
    if (flag != 0) return false;
    flag = 1;
    if (savecontroller* sc = e.first<savecontroller>()) sc->hatunlock[hat + 1] = 1;
    play_sound(e, "achievementget", kAchievementPriority);
    // On disk at once: a restart of the game (the pause menu's quit) reloads the save, and would
    // take back a hat earned since the last room start.
    save_game(e);
    return true;
}

void queue_item_bio(rt::Engine& e, int index) {
    if (index < 0 || index >= kItemBioCount) return;
    if (savecontroller* sc = e.first<savecontroller>()) {
        sc->ibiounlock[index] = 1;
        sc->ibiogo = 1;
    }
}

double game_clock(const rt::Engine& e) {
    const savecontroller* sc = e.first<savecontroller>();
    return sc ? sc->image_index : 0;
}

void savecontroller::on_create() {
    rt::Engine& e = eng();
    persistent = true;
    // Drawn over every screen's own GUI drawing.
    depth = -1e9;
    // The runtime options: the mixer always has its 120 voices, and every screen draws its view
    // itself, so only the circle precision is left to set.
    if (e.gfx) e.gfx->set_circle_precision(kCircleSegments);
    lastroom = 3;
    alarm[kCombinedAlarm] = kCombinedFirstFrames;
    alarm[kTextureAlarm] = kTextureFrames;
    glob().beatgame = 0;
    hatunlock.fill(0);
    hatpos = kHatHidden;
    hatshowing = false;
    hatshown = 0;
    gostring.clear();
    gogostring.clear();
    ibiounlock.fill(0);
    ibiogo = -1;
    itempos = kItemHidden;
    itemshown = -1;
    if (e.console) e.console->init();
    // The title room makes a controller when it finds none; moving on from there would skip the
    // title, so only the start-up room passes on.
    if (e.room_name() == "launch") e.next_room();
}

void savecontroller::on_step() {
    if (eng().console) eng().console->hide_pointer();
}

// No sprite drives it, so the counter is advanced here, where the runtime advances animations,
// and never wraps: readers take it as a frame index and as a scroll offset.
void savecontroller::on_end_step() { image_index += 1; }

void savecontroller::on_alarm(int n) {
    switch (n) {
        case kHatAlarm:
            hatshowing = false;
            hatshown = 0;
            take_next_hat();
            break;
        case kItemAlarm:
            ibiogo = -1;
            itemshown = -1;
            take_next_item();
            break;
        case kCombinedAlarm: check_combined_achievements(); break;
        case kTextureAlarm:
            // Our renderer caches no textures to release; the alarm keeps only its rhythm.
            if (eng().room_name() == "finalboss") alarm[kTextureAlarm] = kTextureFrames;
            break;
        default: break;
    }
}

void savecontroller::on_room_start() {
    rt::Engine& e = eng();
    GameGlobals& g = glob();
    gostring.clear();
    gogostring.clear();
    enter_run_scores();
    // Where the run stands as each room starts: the line replays of whole runs are checked by.
    e.trace("run", {{"money", g.p[0].money},
                    {"money2", g.p[1].money},
                    {"levelsurvd", g.levelsurvd},
                    {"livei", g.p[0].live},
                    {"liveii", g.p[1].live},
                    {"players", g.players}});
    // Arriving in a zone's first level without having bought anything in the zone before it.
    const std::string& room = e.room_name();
    if (room == "sewers1" && g.boughtforest == 0) award_hat(e, 4);
    if (room == "hell1" && g.boughtsewers == 0) award_hat(e, 5);
    if (room == "city1" && g.boughthell == 0) award_hat(e, 6);
    if (room == "ending" && g.players == 2) award_hat(e, 8);
    // The flags earned in the room before unlock their combinations in this one's first frames.
    alarm[kCombinedAlarm] = 1;
    save_game(e);
}

void savecontroller::on_room_end() {
    lastroom = eng().room();
    // The item panel belongs to the shop it was bought in; the hat panel goes on.
    ibiogo = -1;
    itemshown = -1;
}

void savecontroller::on_user(int n) {
    if (n == kSaveEvent) save_game(eng());
}

// The plain file never outlives the game; its scrambled twin stays.
void savecontroller::on_game_end() {
    if (eng().files && eng().files->exists(kSaveFile)) eng().files->remove(kSaveFile);
}

void savecontroller::fields(rt::FieldSink& f) const {
    f.add("lastroom", lastroom);
    f.add("clock", image_index);
    rt::Array<double> hats, items;
    for (std::size_t i = 0; i < hatunlock.size(); ++i) hats[static_cast<int>(i) + 1] = hatunlock[i];
    for (std::size_t i = 0; i < ibiounlock.size(); ++i) items[static_cast<int>(i) + 1] = ibiounlock[i];
    f.add("hatunlock", hats);
    f.add("ibiounlock", items);
    f.add("ibiogo", ibiogo);
    f.add("gostring", gostring);
    f.add("gogostring", gogostring);
    f.add("hatpos", hatpos);
    f.add("hatshowing", hatshowing);
    f.add("hatshown", hatshown);
    f.add("itempos", itempos);
    f.add("itemshown", itemshown);
}

RT_KIND(savecontroller, rt::Instance);

}  // namespace zw
