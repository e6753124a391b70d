#pragma once
// The title room's menu controller: a state machine on `menu` with player 1's cursor `option`.
// Every step runs the common part (music gains, full-screen key, the menu's own pad assignment,
// dead zone), then the current state's block. Its draw paints the vignette, the state's screen and
// the saved indicator over the title backdrop (fxcontrol).
#include <array>
#include <string>

#include "runtime/core/engine.hpp"
#include "game/menu_input.hpp"

namespace zw {

struct PlayerGlobals;

// The menu's pad assignment. Unlike play's, a lone player on the console takes only slot 1.
void assign_menu_pads(const rt::Input* input, bool console, double players, PlayerGlobals& p1, PlayerGlobals& p2);

// The run set-up's rules that tests reach without a menu.
// Whether hat 0 to 30 can be worn: hat 0 always, the others once their achievement flag is 1.
bool hat_available(double hat);
// The next available hat going down (`dir` -1) or up (1), wrapping between 0 and 30.
double hat_step(double hat, int dir);
// The next control scheme: 0, 1, 2, then 0 again (from any value out of range too).
double next_scheme(double scheme);
// A name letter moved by `dir` character codes (0 for none), then brought back into A to Z: past
// "Z" it becomes "A", before "A" it becomes "Z".
std::string step_letter(const std::string& letter, int dir);
// The hat's name as the run set-up shows it; empty for an index outside 0 to 30.
const char* setup_hat_name(double hat);
// How strongly a player's controls overlay shows on the set-up for its driver (`ovoi`, `ovoii`):
// 1 at a change of scheme, falling every frame. Both parts cap at 0.85; the pad and its labels
// stay there twice as long as the backing.
struct OverlayOpacity {
    double backing, picture;
};
OverlayOpacity setup_overlay_opacity(double driver);

// Where a state leads: the state and the cursor it opens with.
struct MenuTarget {
    const char* menu;
    double option;
};

class mmcontrol : public rt::Instance {
public:
    static constexpr int kIdleAlarm = 0, kSixHoursAlarm = 1, kCampaignAlarm = 2, kEndlessAlarm = 4;
    static constexpr double kSixHours = 648000;  // frames: six hours at 30 a second
    static constexpr double kSixHoursHat = 17;
    static constexpr double kSavedShown = 3;  // what a save made from a menu sets `saved` to
    static constexpr double kVignette = 0.7;
    // The menus draw over the title's backdrop and everything in it (fxcontrol at depth 0).
    static constexpr double kDepth = -100;

    std::string menu = "titlani";
    double option = 1, p2option = 1;
    StickLatches p1, p2;  // p1up, p1down, ... p2right
    double saved = 0;
    double vigop = 0;
    double sure = 1;
    std::string setting = "nothing";
    double perc = 0, page = 0;
    // The online boards' rows and their downloads' request ids.
    std::array<std::string, 10> zpiscore{}, zpiiscore{}, zpiname{}, zpiiname{}, eziscore{}, eziiscore{}, eziname{},
        eziiname{};
    std::array<double, 50> zpiscoreurl{}, zpinameurl{}, zpiinameurl{}, zpiiscoreurl{}, ezinameurl{}, eziscoreurl{},
        eziinameurl{}, eziiscoreurl{};
    double biooption = 0, pox = 453, poxi = 453;
    int vpzwomp = -1, rkzwomp = -1;  // the hat previews' surfaces
    double ovoi = 0, ovoii = 0;
    std::string p1nami, p1namii, p1namiii, p2nami, p2namii, p2namiii;
    std::string boardname;  // the player name the board screens show

    void on_create() override;
    void on_step() override;
    void on_end_step() override;
    void on_alarm(int n) override;
    void on_draw() override;
    void on_room_end() override { release(); }
    void on_destroy() override { release(); }
    void fields(rt::FieldSink& f) const override;

    void go(const MenuTarget& t);

private:
    void common_step();
    // The state's block; true when the step counts as time spent at the menu (the idle count
    // starts again).
    bool state_block();
    bool titlani();
    bool entries(int count, bool& confirm, bool& back);
    void tick(const char* sound);
    void start_tutorial();
    // The run set-up (mmcontrol_setup.cpp): one frame of "zwomppaign", "eternazwomp" or
    // "eternawhat", one player's rows, leaving for the mode menu, and the start.
    bool setup();
    void setup_rows(int player);
    void leave_setup();
    void start_run();
    void start_minigame();
    void draw_screen();
    void draw_vignette();
    // The set-up screen, the endless page and the hat previews (setup_screen.cpp).
    void draw_previews();
    void draw_setup();
    void release();
};

}  // namespace zw
