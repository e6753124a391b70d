// The run controller's set-up, its alarm schedule and the start sequence up to the go-live.
#include "run/gamecontrol.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "enemies/bossintro.hpp"
#include "enemies/forest/bosstank1.hpp"
#include "enemies/hell/neckmanhead.hpp"
#include "enemies/sewers/ufoboss.hpp"
#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "game/pads.hpp"
#include "game/pending_kinds.hpp"
#include "game/room_traits.hpp"
#include "levels/cells/room_cells.hpp"
#include "levels/generator.hpp"
#include "levels/pickups/coin.hpp"
#include "levels/terrain/block.hpp"
#include "run/fadeout.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/input/input.hpp"
#include "runtime/io/console.hpp"
#include "screens/pause.hpp"
#include "view/guicontrol.hpp"
#include "levels/liquids/sewagetop.hpp"

namespace zw {

namespace {

// Frames from the room's start to the end of the first stage, and from there to the go-live.
constexpr double kFirstStageFrames = 16, kFirstStageFramesCity1 = 61;
constexpr double kGoLiveFrames = 270;
// Wait between two tries at the go-live while a box cell is still on frame 0.
constexpr double kBoxRetryFrames = 5;

// The centre of an instance's mask, or its origin when it has none.
void centre_of(const rt::Engine& e, const rt::Instance& inst, double& cx, double& cy) {
    const rt::Box b = e.bbox(inst);
    if (b.empty()) {
        cx = inst.x;
        cy = inst.y;
    } else {
        // The edges are whole pixels that both belong to the mask, hence the + 1: left 10 and
        // right 25 span 16 pixels, with the centre at 18.
        cx = (b.left + b.right + 1) / 2;
        cy = (b.top + b.bottom + 1) / 2;
    }
}

}  // namespace

bool level_live(const rt::Engine& e) {
    const gamecontrol* gc = e.first<gamecontrol>();
    // A room without a run controller counts as not live.
    return gc && gc->finished2 == 1;
}

bool room_live_at_once(std::string_view room) {
    const RoomTraits t = room_traits(room);
    return t.world == "shop" || room == "cityboss" || t.final_boss;
}

// ---------------------------------------------------------------- set-up

void gamecontrol::on_create() {
    rt::Engine& e = eng();
    GameGlobals& g = glob();
    room_ = e.room_name();
    traits_ = room_traits(room_);
    depth = 1e6;  // drawn first: its backdrop lies under the whole world
    const bool city1 = room_ == "city1";

    alarm[kWatchdog] = 120;
    alarm[kRevive] = 60;
    alarm[kFirstStage] = city1 ? kFirstStageFramesCity1 : kFirstStageFrames;
    alarm[kVortexMusic] = 30;
    // Timed from the frames actually shown: 1 frame at full speed, later when the game lags.
    alarm[kParticles] = 31 - std::clamp(e.fps, 0.0, 30.0);

    finished = 0;
    finished2 = 0;
    boxstep = 0;
    hellani = 0;

    g.gravdir = 270;
    g.grav = 0.6;
    g.p[0].done = 0;
    g.p[1].done = g.players == 2 ? 0 : 1;  // an absent partner counts as through the goal
    g.murderstreak = 0;
    alarm[kCoins] = 2;

    // The generator runs with gravity and `world` in place, and before `levelsurvd` moves, so the
    // box generator sizes this level by the levels before it.
    g.world = std::string(traits_.world);
    run_room_generator(e);

    // Whatever the generator started is silenced too.
    if (e.audio) e.audio->stop_all();
    // Has to follow stop_all, which would cut it off.
    if (traits_.final_boss) play_sound(e, "guybossbgintro", 99);
    vulnerable = 0;

    // Only the flags are set early: alarm 0 stays armed, so first_stage_over still runs in these
    // rooms.
    if (room_live_at_once(room_)) {
        finished = 1;
        finished2 = 1;
    } else {
        if (!city1) {
            const int h = play_sound(e, "bgletsgovoltpug", 99);
            if (h && e.audio) e.audio->set_gain(h, g.musicvol, 0);
        }
        // Rooms that are live at once skip this branch, so they leave the count as it was, as does
        // `howtozwomp`.
        if (room_ != "howtozwomp") g.levelsurvd += 1;
        e.create<fadeout>(x, y);
    }

    bg = 0;
    bgm2 = 0;
    make_surfaces();

    // Every counted slot, not just the players' present ones: a pad that turns up in another
    // slot during the room gets the room's dead zone as well.
    if (e.input) {
        const bool console = e.console && e.console->is_console();
        // Zero is written outright as well, so a level does not depend on the 0.5 an earlier shop
        // set.
        const double dz = g.world == "shop" ? 0.5 : 0;
        for (int s = 0; s < counted_pad_slots(console); ++s) e.input->set_deadzone(s, dz);
    }
}

void gamecontrol::on_destroy() { free_surfaces(); }

void gamecontrol::on_room_end() { free_surfaces(); }

// ---------------------------------------------------------------- every frame

void gamecontrol::on_begin_step() {
    // Order matters at the end: pause_key looks up each player's `cont`, so the pad slots are
    // dealt out by poll_pads first. The position follows the view's corner, and what is created at
    // (x, y) later, such as the pause screen, starts there.
    merge_blocks_step();
    x = eng().view.x + 8;
    y = eng().view.y + 8;
    liquid_pass();
    music_step();
    poll_pads();
    pause_key();
}

void gamecontrol::on_end_step() {
    // Without a sprite the engine does not advance the frame; the clock must run all the same.
    if (sprite_index < 0) image_index += 1;
}

void gamecontrol::poll_pads() {
    rt::Engine& e = eng();
    GameGlobals& g = glob();
    const bool console = e.console && e.console->is_console();
    assign_pad_slots(e.input, console, g.players, g.p[0], g.p[1]);
    // Both player records are read even in a game for one.
    for (PlayerGlobals& pl : g.p) read_player_pad(e.input, pl);
}

void gamecontrol::pause_key() {
    // Pausing needs a live level outside the shops; during the start sequence the keys are
    // ignored.
    if (finished2 != 1 || glob().world == "shop") return;
    const rt::Input* in = eng().input;
    if (!in) return;
    auto start = [in](const PlayerGlobals& pl) {
        // A negative `cont` means the player has no pad, and must not be used as a slot number.
        return pl.cont >= 0 && in->pressed(static_cast<int>(pl.cont), rt::pad::start);
    };
    const GameGlobals& g = glob();
    if (in->key_pressed(rt::Key::enter) || in->key_pressed(rt::Key::m) || start(g.p[0]) || start(g.p[1]))
        eng().create<pause>(x, y);
}

// ---------------------------------------------------------------- alarms

void gamecontrol::on_alarm(int n) {
    // The repeating alarms re-arm themselves before their work is called, so that work can still
    // change the countdown. The first stage, streak, go-live, game over and wake-up alarms run
    // once for each time they are set.
    rt::Engine& e = eng();
    switch (n) {
    case kFirstStage:
        first_stage_over();
        break;
    case kStreak:
        glob().murderstreak = 0;
        break;
    case kParking:
        // With a final boss the pass does not repeat by itself: it runs once whenever something
        // sets the alarm.
        if (!traits_.final_boss) alarm[kParking] = e.view.w == 360 && e.view.h == 176 ? 10 : 3;
        parking_pass();
        break;
    case kGoLive:
        go_live();
        break;
    case kGameOver:
        game_over();
        break;
    case kWatchdog:
        alarm[kWatchdog] = 120;
        watchdog_check();
        break;
    case kRevive:
        alarm[kRevive] = 60;
        revive_check();
        break;
    case kCoins:
        // Coins are moved every frame only while some exist and the real rate is above 10;
        // otherwise a look every 5 frames will do.
        alarm[kCoins] = e.exists<coin>() && e.fps_real > 10 ? 1 : 5;
        coin_pass();
        break;
    case kVortexMusic:
        alarm[kVortexMusic] = 30;
        vortex_music_fade();
        break;
    case kParticles:
        alarm[kParticles] = 1;
        particle_pass();
        break;
    case kWakeUp:
        region_wake_up();
        break;
    default:
        break;
    }
}

void gamecontrol::first_stage_over() {
    rt::Engine& e = eng();
    // `cityboss` and the final boss were made live in on_create and get no go-live alarm here, so
    // the boss and parking work in go_live is not scheduled for them.
    if (room_ != "cityboss" && !traits_.final_boss) {
        if (room_ == "sewers1" || room_ == "sewers2") remove_stray_sewage(e);
        finished = 1;
        // Counted from the room's start, the go-live is first tried at frame 16 + 270 = 286, or 61
        // + 270 = 331 in `city1`.
        alarm[kGoLive] = kGoLiveFrames;
    }
    // The wake-up is due one frame before the first parking pass.
    alarm[kWakeUp] = 11;
    alarm[kParking] = 12;
    boxstep = 1;
    // Comes before the two block clean-ups below, which go through the blocks present in the room.
    bring_back_blocks();
    if (room_ == "city1") remove_doubled_blocks(e);
    if (traits_.box) arm_burrow_blocks(e);
}

void gamecontrol::go_live() {
    rt::Engine& e = eng();
    if (traits_.box) {
        // Leaving here keeps `finished2` at 0, so the level is not live until every cell has left
        // frame 0; the whole go-live is then tried again from the top.
        if (!box_cells_ready(e)) {
            alarm[kGoLive] = kBoxRetryFrames;
            return;
        }
        open_box_doors(e);
    }

    finished2 = 1;

    if (traits_.box) box_go_live();

    if (room_ != "cityboss" && !traits_.final_boss && room_ != "test") {
        // Parking comes before the bosses are created, so this pass cannot catch them.
        park_at_go_live();
        const double w = e.room_width, h = e.room_height;
        if (room_ == "forestboss") {
            e.create<bosstank1>(4600, 16);
        } else if (room_ == "sewersboss") {
            // Placed from the room's far corner: in a room 2000 wide and 500 high this is (1910,
            // 420).
            e.create<ufoboss>(w - 90, h - 80);
        } else if (room_ == "hellboss") {
            // Head and both neck pieces share one column, 620 px from the right edge, with the
            // necks below the head.
            e.create<neckmanhead>(w - 620, 9);
            e.create<neckmanneck>(w - 620, 70);
            e.create<neckmanneck>(w - 620, 130);
            e.create<bossintro>(x, y);
        }
    }

    // Three steps in a row: parking after 1 frame, the gui's alarm 0 after 2, the wake-up after 3.
    // Any countdown already running on these alarms is replaced.
    alarm[kParking] = 1;
    for (guicontrol* gui : e.all<guicontrol>()) gui->alarm[0] = 2;
    alarm[kWakeUp] = 3;
}

// ---------------------------------------------------------------- room clean-ups

void remove_stray_sewage(rt::Engine& e) {
    const rt::Kind* block = kind_for<zw::block>(e);
    const rt::Kind* cell = kind_for<sewerroom>(e);
    for (rt::Instance* top : instances_for<sewagetop>(e)) {
        if (!top->alive()) continue;
        // Without a block kind nothing is buried; without a sewer cell kind every piece counts as
        // outside and is removed.
        const bool buried = block && e.space().collision_point(top->x + 8, top->y, block, true, nullptr);
        const bool outside = !cell || !e.space().place_meeting(*top, top->x, top->y, cell);
        if (buried || outside) e.destroy(*top);
    }
}

void remove_doubled_blocks(rt::Engine& e) {
    const rt::Kind* block = kind_for<zw::block>(e);
    if (!block) return;
    for (rt::Instance* b : e.instances_of(block)) {
        if (!b->alive()) continue;
        // The last argument leaves the block itself out of the search; otherwise each would find
        // itself and all would go. Of three on one cell, the first two go and the third, now
        // alone, stays.
        if (e.space().collision_point(b->x + 8, b->y + 8, block, true, b)) e.destroy(*b);
    }
}

void arm_burrow_blocks(rt::Engine& e) {
    std::vector<rt::Instance*> burrows;
    for (rt::Instance* cell : instances_for<boxroom>(e)) {
        // Cells without a `blspawn` field are passed over.
        const auto spawn = peek_field(*cell, "blspawn");
        if (spawn && spawn->text() == "burrow") burrows.push_back(cell);
    }
    if (burrows.empty()) return;
    for (rt::Instance* b : instances_for<block>(e)) {
        // Rounded down rather than cut off, so that -0.5 falls in pixel -1 and not in pixel 0.
        const int px = static_cast<int>(std::floor(b->x)), py = static_cast<int>(std::floor(b->y));
        for (const rt::Instance* cell : burrows) {
            if (e.space().covers(*cell, px, py)) {
                b->alarm[5] = 1;
                break;
            }
        }
    }
}

bool box_cells_ready(const rt::Engine& e) {
    // Any index below 1, such as 0.9, still shows frame 0. With no cells at all the box counts as
    // ready.
    for (const rt::Instance* cell : instances_for<boxroom>(e))
        if (std::floor(cell->image_index) == 0) return false;
    return true;
}

void open_box_doors(rt::Engine& e) {
    // Without a door kind the entrances stay, instead of vanishing with nothing in their place.
    if (!kind_named(e, pending::boxdoor)) return;
    for (rt::Instance* entrance : instances_named(e, pending::boxentrance)) {
        if (!entrance->alive()) continue;
        double cx, cy;
        // Measured before the entrance is destroyed, as the centre comes from its mask.
        centre_of(e, *entrance, cx, cy);
        e.destroy(*entrance);
        create_named(e, pending::boxdoor, cx, cy);
    }
}

// ---------------------------------------------------------------- state dumps

void gamecontrol::fields(rt::FieldSink& f) const {
    f.add("finished", finished);
    f.add("finished2", finished2);
    f.add("boxstep", boxstep);
    f.add("bg", bg);
    f.add("bgm2", bgm2);
    f.add("vulnerable", vulnerable);
    f.add("hellani", hellani);
    // Dumped because it is the room's clock, not just a picture number.
    f.add("image_index", image_index);
}

RT_KIND(gamecontrol, rt::Instance);

}  // namespace zw
