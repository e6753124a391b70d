#pragma once
// The run controller, placed in every play room: it sets the room up, starts its level generator,
// runs the start sequence up to the moment the level is live, and turns the pads into key states
// every frame. Other kinds reach it with engine.first<zw::gamecontrol>().
#include <string>
#include <string_view>

#include "game/room_traits.hpp"
#include "run/gamecontrol_music.hpp"
#include "runtime/core/engine.hpp"

namespace zw {

// Shops (every room outside the zones: `boxshop`, `test` too), `cityboss` and `finalboss` are live
// from their first frame.
bool room_live_at_once(std::string_view room);

// Clean-ups of the first stage, by room. Kinds that are not in the game count as having no
// instances.
// `sewers1`, `sewers2`: surface pieces whose point 8 px right of the origin lies in a block, or
// that overlap no sewer cell, are removed.
void remove_stray_sewage(rt::Engine& engine);
// `city1`: a block whose cell centre lies in another block is removed, one after another, so that
// of two blocks on one cell one stays.
void remove_doubled_blocks(rt::Engine& engine);
// `box`: blocks whose origin lies in a "burrow" cell get alarm 5 in 1 frame.
void arm_burrow_blocks(rt::Engine& engine);
// `box` at the go-live: every room cell has populated itself (none shows frame 0).
bool box_cells_ready(const rt::Engine& engine);
// `box` at the go-live: every entrance becomes a door at the entrance's centre.
void open_box_doors(rt::Engine& engine);

class gamecontrol : public rt::Instance {
public:
    // Alarms others set or run: the streak timer, the parking pass, game over, the region wake-up.
    enum Alarm : int {
        kFirstStage = 0,
        kStreak = 1,
        kParking = 2,
        kGoLive = 3,
        kGameOver = 5,
        kWatchdog = 6,
        kRevive = 7,
        kCoins = 8,
        kVortexMusic = 9,
        kParticles = 10,
        kWakeUp = 11,
    };

    double finished = 0;   // first stage over: parking may work
    double finished2 = 0;  // the level is live
    double boxstep = 0;    // merge step counter; 0 until the first stage ends
    // Music handles; 0 is no sound.
    int bg = 0, bgm2 = 0, vulnerable = 0;
    // Drawing surfaces, -1 for none.
    int bgsurf = -1, bg1 = -1, bg2 = -1, bg3 = -1, bg4 = -1;
    double hellani = 0;
    // The radial-blur shader's uniforms, -1 while no shader is loaded.
    int u_time = -1, u_mouse_pos = -1, u_resolution = -1, u_radial_blur_offset = -1,
        u_radial_brightness = -1;

    // The room's animation clock: 0 at the room's start, +1 every frame, never wrapped (readers
    // take it modulo their own sprite's frame count).
    double clock() const { return image_index; }

    void on_create() override;
    void on_destroy() override;
    void on_room_end() override;
    // What the room it was set up in is.
    const RoomTraits& traits() const { return traits_; }
    void on_begin_step() override;
    void on_alarm(int n) override;
    void on_end_step() override;
    void on_draw() override;  // the draw pass (gamecontrol_draw.cpp)
    void fields(rt::FieldSink& sink) const override;

    // The go-live (alarm 3), public so that a test or the box's retry can be reasoned about alone.
    void go_live();

private:
    void first_stage_over();  // alarm 0
    void poll_pads();
    void pause_key();

    // Phases whose work lives with their own subsystems; each is called at its place in the
    // schedule and does nothing until that work stands.
    void merge_blocks_step();   // begin step, while `boxstep` runs
    void liquid_pass();         // begin step
    void music_step();          // begin step
    void bring_back_blocks();   // first stage over
    void park_at_go_live();     // go-live, before the bosses
    void box_go_live();         // go-live in `box`, in the camera's context
    void parking_pass();        // alarm 2
    void region_wake_up();      // alarm 11
    void game_over();           // alarm 5
    void watchdog_check();      // alarm 6
    void revive_check();        // alarm 7
    void coin_pass();           // alarm 8
    void vortex_music_fade();   // alarm 9
    void particle_pass();       // alarm 10
    void make_surfaces();
    void free_surfaces();
    friend void draw_pass(rt::Engine&, gamecontrol&);

    std::string room_;  // the room this controller was set up in
    RoomTraits traits_;  // and what it is
    MusicMix music_;
};

// The level is live: the room's run controller has set `finished2`.
bool level_live(const rt::Engine& e);

}  // namespace zw
