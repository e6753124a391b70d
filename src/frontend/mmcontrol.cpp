/*
 * Runs the title room's menus as a state machine keyed on the string `menu`, with `option` as
 * player 1's one-based cursor. Each step does the shared work first (volumes, fades, pads), then
 * hands the frame to the block for the current state, which reads input and may switch state
 * through go(). The result then decides whether the six-hour idle count starts again. Drawing is
 * separate: it moves the vignette's fade, then paints the vignette, the state's labels and texts,
 * and the saved indicator. A table gives plain states a way back to their parent, and the run
 * set-up's states are passed on to setup() and draw_setup().
 */
#include "frontend/mmcontrol.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

#include "frontend/explosiontitle.hpp"
#include "frontend/fullscreen_key.hpp"
#include "frontend/fxcontrol.hpp"
#include "game/by_name.hpp"
#include "game/pads.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"
#include "runtime/io/console.hpp"
#include "game/drawing.hpp"
#include "game/globals.hpp"
#include "game/glowtext.hpp"
#include "startup/savecontroller.hpp"
#include "startup/savefile.hpp"

namespace zw {

namespace {

constexpr int kMenuPriority = 50, kAchievementPriority = 99;
constexpr double kDeadZone = 0.5;
constexpr double kSavedStep = 0.1, kOverlayStep = 0.0075, kVignetteStep = 0.05;
constexpr rt::Colour kInk = rt::rgb(64, 64, 64);
constexpr const char* kBoardNameOffConsole = "RAROVIDER";
constexpr const char* kVersion = "VER. 1.1.0";
constexpr const char* kTutorialQuestion =
    "PLAY A SHORT TUTORIAL THAT TEACHES YOU THE BASICS OF ZWOMP? TUTORIAL USES DEFAULT CONTROLS.";
constexpr const char* kCreditRights = "ZWOMP AND ITS CHARACTERS (C) THEIR MAKERS. ALL RIGHTS RESERVED.";
constexpr const char* kCreditConsole = "CONSOLE EXTENSION BY THE ZWOMP TEAM.";

// The states whose screens other issues build. Until then each keeps its name and goes back to
// the state it is entered from, with the entry that leads to it highlighted, on confirm or back.
struct StandIn {
    const char* state;
    MenuTarget parent;
};
// A parent may itself stand in this table, so backing out climbs one level at a time:
// "defaultcont" goes to "controls", then "settings", then "main" with the cursor on row 3.
constexpr StandIn kStandIns[] = {
    {"achievements", {"extras", 1}},
    {"bios", {"extras", 2}},              {"enemybios", {"bios", 1}},
    {"itembios", {"bios", 2}},            {"localzwomppaign", {"extras", 4}},
    {"localeternazwomp", {"localzwomppaign", 1}}, {"onlinezwomppaign", {"localzwomppaign", 1}},
    {"onlineeternazwomp", {"localzwomppaign", 1}}, {"settings", {"main", 3}},
    {"data", {"settings", 1}},            {"audio", {"settings", 2}},
    {"picture", {"settings", 3}},         {"controls", {"settings", 4}},
    {"postscores", {"settings", 5}},      {"accessibility", {"settings", 6}},
    {"defaultcont", {"controls", 1}},     {"customacont", {"controls", 2}},
    {"custombcont", {"controls", 3}},
};

// Returns a pointer into the static table, or nullptr for a state that has no row in it.
const StandIn* stand_in(std::string_view state) {
    for (const StandIn& s : kStandIns)
        if (state == s.state) return &s;
    return nullptr;
}

// States in which time passes without counting as use of the menu.
bool idle_state(std::string_view m) {
    // In these states the step restarts the idle count only when state_block() returns true; in
    // nearly every other state merely being there restarts it.
    return m == "titlani" || m == "main" || m == "zwomp" || m == "eternawhat" || m == "ani";
}

// A label of a screen: its sheet, its plain frame (the highlighted one follows it) and place.
struct Label {
    const char* sheet;
    double frame;
    double x, y;
};

// One screen's picture. The entries stand in cursor order, counted from 0, while `option` counts
// from 1, so the first entry is the one lit at option 1.
struct Screen {
    const char* state;
    const char* background;  // nullptr: the title backdrop shows
    std::vector<Label> entries;  // entry k is option k
};

// Built once on the first call and never changed afterwards, so pointers to its screens stay
// valid. Order follows the cursor rather than height: on "howtozwomp" option 1 is the lower label
// (y 139) and option 2 the upper one (y 118). Reordering entries means changing the matching
// branches in state_block() too.
const std::vector<Screen>& screens() {
    static const std::vector<Screen> s = {
        {"main", nullptr,
         {{"titleops", 0, 0, 96}, {"titleops", 2, 0, 115}, {"titleops", 8, 0, 134}, {"titleops", 6, 0, 153}}},
        {"zwomp", "subzwompmenu",
         {{"titleops", 10, 0, 96}, {"titleops", 12, 0, 115}, {"titleops", 4, 0, 134}, {"settingsops", 0, 180, 161}}},
        {"howtozwomp", "howtozwompmenu", {{"settingsops", 18, 180, 139}, {"settingsops", 16, 180, 118}}},
        {"extras", "extrasmenu",
         {{"extrasops", 2, 90, 40}, {"extrasops", 8, 90, 59}, {"extrasops", 32, 90, 78}, {"extrasops", 4, 90, 97},
          {"extrasops", 6, 90, 116}, {"extrasops", 0, 90, 152}}},
        {"about", "aboutmenu", {{"settingsops", 0, 180, 120}}},
        {"qm", "qmmenu", {{"zwompops", 0, 90, 8}, {"qmops", 0, 90, 100}}},
    };
    return s;
}

// Dark text over the white glow.
void glow_text(rt::Renderer& r, double x, double y, std::string_view text, double sep, double width) {
    // Leaves the draw colour white whatever it was before, so a caller that wants another colour
    // must set it again.
    draw_string_glow_ext(r, x, y, text, rt::kWhite, sep, width);
    r.set_colour(kInk);
    r.draw_text_ext(x, y, text, sep, width);
    r.set_colour(rt::kWhite);
}

}  // namespace

void assign_menu_pads(const rt::Input* input, bool console, double players, PlayerGlobals& p1, PlayerGlobals& p2) {
    // Play's rule would give a lone console player slot 2 as well; the menu takes slot 1 alone.
    if (console && players == 1 && !pad_connected(input, 1)) return;
    // When the early return is taken instead, both players keep the `cont` they already had.
    assign_pad_slots(input, console, players, p1, p2);
}

// ---------------------------------------------------------------- creation

void mmcontrol::on_create() {
    rt::Engine& e = eng();
    GameGlobals& g = glob();
    depth = kDepth;
    // A name shorter than three characters leaves the missing letters empty here instead of
    // reading past its end. step_letter() later turns an empty letter into "Z" even without a
    // move, since it counts as code 0, which lies below "A".
    auto letter = [](const std::string& name, std::size_t i) { return i < name.size() ? name.substr(i, 1) : ""; };
    p1nami = letter(g.p[0].name, 0);
    p1namii = letter(g.p[0].name, 1);
    p1namiii = letter(g.p[0].name, 2);
    p2nami = letter(g.p[1].name, 0);
    p2namii = letter(g.p[1].name, 1);
    p2namiii = letter(g.p[1].name, 2);
    if (rt::Renderer* r = renderer(e)) {
        for (int* s : {&vpzwomp, &rkzwomp}) {
            *s = r->surface_create(32, 32);
            // The surfaces are cleared to full transparency, and the target is reset before the
            // next one is made so that later drawing doesn't land in a preview.
            if (r->surface_set_target(*s)) {
                r->clear(rt::kBlack, 0);
                r->surface_reset_target();
            }
        }
    }
    g.p[0].money = 0;
    g.p[1].money = 0;
    alarm[kIdleAlarm] = kSixHours;
    // The flag is cleared and saved at once, so it stays cleared even if the player quits without
    // another save.
    if (g.firsttime == 1) {
        g.firsttime = 0;
        save_game(e);
    }
}

// Called from both the room's end and the object's destruction, so it must bear running twice.
void mmcontrol::release() {
    free_surface(eng(), vpzwomp);
    free_surface(eng(), rkzwomp);
}

// ---------------------------------------------------------------- the step

void mmcontrol::on_step() {
    common_step();
    // The state is copied before its block runs, because the block may change `menu`. The frame is
    // judged by the state it began in: leaving "extras" for "main" still restarts the idle count.
    const std::string state = menu;
    const bool used = state_block();
    const bool counts = (state == "customacont" || state == "custombcont") ? setting == "nothing" : !idle_state(state);
    if (used || counts) alarm[kIdleAlarm] = kSixHours;
}

// The animation frame the hero's tail follows on the title; the menu has no sprite to move it.
void mmcontrol::on_end_step() { image_index += image_speed; }

void mmcontrol::common_step() {
    rt::Engine& e = eng();
    GameGlobals& g = glob();
    if (rt::Mixer* audio = e.audio)
        for (const char* music : {"titleflies", "titleroomba", "bgtitle"}) {
            // A name the bank lacks gives a negative index and is passed over. Repeating this each
            // step makes a change of `musicvol` heard at once, and puts back a gain set elsewhere.
            const int s = audio->bank().find(music);
            if (s >= 0 && audio->is_sound_playing(s)) audio->set_sound_gain(s, g.musicvol, 0);
        }
    page = 0;
    if (saved > 0) saved = std::max(0.0, saved - kSavedStep);
    // Repeated subtraction of 0.1 can leave a tiny remainder instead of 0; anything under 0.05 is
    // taken as finished.
    if (saved < kSavedStep / 2) saved = 0;
    // An overlay set to 1 by a change of scheme reaches 0 after 134 steps (1 / 0.0075 is just over
    // 133).
    ovoi = std::max(0.0, ovoi - kOverlayStep);
    ovoii = std::max(0.0, ovoii - kOverlayStep);
    serve_fullscreen_key(e);
    const bool console = e.console && e.console->is_console();
    // Has to come before the dead zones below and before the state's block, so that both use this
    // frame's pad assignment.
    assign_menu_pads(e.input, console, g.players, g.p[0], g.p[1]);
    if (rt::Input* in = e.input)
        for (const PlayerGlobals& p : g.p)
            if (p.cont >= 0) in->set_deadzone(pad_slot(p.cont), kDeadZone);
}

void mmcontrol::tick(const char* sound) { play_sound(eng(), sound, kMenuPriority); }

// Sets the cursor without a range check, so the target's option must be a row of the state it
// names. Player 2's cursor is left alone.
void mmcontrol::go(const MenuTarget& t) {
    menu = t.menu;
    option = t.option;
}

// Player 1's cursor over a list of `count` entries that wraps at both ends; true when it moved.
bool mmcontrol::entries(int count, bool& confirm, bool& back) {
    const rt::Input* in = eng().input;
    const double cont = glob().p[0].cont;
    // `p1` holds the stick latches between steps, so the same object has to be passed in each
    // frame.
    const MenuMoves m = read_menu_moves(in, cont, p1, false, false);
    if (m.up) {
        tick("amoslc");
        // With 4 entries, up from row 1 gives 4 and down from row 4 gives 1. The cursor moves by
        // whole steps, which keeps the `==` tests on this double exact. Up and down in one frame
        // cancel out, yet still count as a move.
        option = option <= 1 ? count : option - 1;
    }
    if (m.down) {
        tick("wpnslc");
        option = option >= count ? 1 : option + 1;
    }
    confirm = menu_confirm(in, cont);
    back = menu_back(in, cont);
    if (confirm) tick("menuconfirm");
    // The main menu has no back, so its back button makes no sound either.
    if (back && menu != "main") tick("menuconfirm");
    return m.up || m.down;
}

// Confirm cuts the intro short and opens the main menu with the cursor where it stands. Both paths
// return false, so this press doesn't restart the idle count.
bool mmcontrol::titlani() {
    if (!menu_confirm(eng().input, glob().p[0].cont)) return false;
    tick("menuconfirm");
    menu = "main";
    if (fxcontrol* fx = eng().first<fxcontrol>()) fx->skip_intro();
    return false;
}

// Each state's branch returns, so a press that changes state isn't read again by the new state in
// the same frame. Where confirm and back arrive together, back is handled last and its target
// wins.
bool mmcontrol::state_block() {
    bool confirm = false, back = false;
    if (menu == "titlani") return titlani();
    // The launch animation is running: input is ignored, so a run can't be started twice.
    if (menu == "ani") return false;
    if (menu == "zwomppaign" || menu == "eternazwomp" || menu == "eternawhat") return setup();
    if (menu == "main") {
        const bool moved = entries(4, confirm, back);
        if (confirm) {
            if (option == 1) go({"zwomp", 1});
            else if (option == 2) go({"extras", 1});
            else if (option == 3) go({"settings", 1});
            else if (option == 4) eng().end_game();  // at once, without a save
        }
        return moved || confirm;
    }
    if (menu == "zwomp") {
        const bool moved = entries(4, confirm, back);
        if (confirm) {
            static constexpr MenuTarget kTo[] = {{"zwomppaign", 1}, {"eternazwomp", 1}, {"howtozwomp", 1}, {"main", 1}};
            // `option` is one-based and the table zero-based; the range test guards the index.
            if (option >= 1 && option <= 4) go(kTo[static_cast<int>(option) - 1]);
        }
        if (back) go({"main", 1});
        return moved || confirm;
    }
    if (menu == "howtozwomp") {
        entries(2, confirm, back);
        if (confirm && option == 2) start_tutorial();
        else if (confirm && option == 1) go({"zwomp", 3});
        if (back) go({"zwomp", 3});
        // False does no harm here, because on_step() counts time in this state as use anyway. The
        // same holds for the other screens that return false outside idle_state().
        return false;
    }
    if (menu == "extras") {
        entries(6, confirm, back);
        if (confirm) {
            static constexpr MenuTarget kTo[] = {{"achievements", 1}, {"bios", 1}, {"about", 1},
                                                 {"localzwomppaign", 1}, {"qm", 1}, {"main", 2}};
            if (option >= 1 && option <= 6) go(kTo[static_cast<int>(option) - 1]);
        }
        if (back) go({"main", 2});
        return false;
    }
    if (menu == "about") {
        entries(1, confirm, back);
        // Row 3 of "extras" is the one that opens this screen, so the cursor returns to where it
        // was.
        if (confirm || back) go({"extras", 3});
        return false;
    }
    if (menu == "qm") {
        entries(2, confirm, back);
        if (confirm && option == 2) start_minigame();
        else if (confirm && option == 1) go({"extras", 5});
        if (back) go({"extras", 5});
        return false;
    }
    // These states have no rows to move over, so the buttons are read directly instead of through
    // entries(), and confirm and back pressed together make one sound.
    if (const StandIn* s = stand_in(menu)) {
        const rt::Input* in = eng().input;
        const double cont = glob().p[0].cont;
        confirm = menu_confirm(in, cont);
        back = menu_back(in, cont);
        if (confirm || back) {
            tick("menuconfirm");
            go(s->parent);
        }
    }
    return false;
}

// The tutorial always starts solo on three lives with the fixed default layout, whatever layout
// the last run was played with.
void mmcontrol::start_tutorial() {
    rt::Engine& e = eng();
    GameGlobals& g = glob();
    // Comes after entries() has played the confirm sound, so that sound is cut along with the
    // music.
    if (e.audio) e.audio->stop_all();
    PlayerGlobals& p = g.p[0];
    p.live = 3;
    g.players = 1;
    p.cs = 0;
    // `cs` is set to 0 together with the layout, so the chosen scheme and the controls in use
    // agree.
    use_layout(p, g.d);
    e.goto_room("howtozwomp");
}

// The mini-game's sounds are in the one bank with the rest, so there is no group to load first.
void mmcontrol::start_minigame() {
    rt::Engine& e = eng();
    if (e.audio) e.audio->stop_all();
    e.goto_room("main");
}

// ---------------------------------------------------------------- alarms

void mmcontrol::on_alarm(int n) {
    rt::Engine& e = eng();
    switch (n) {
    case kIdleAlarm:
        // The count only runs out in the idle states. The wrap to 4 suits "main" and "zwomp",
        // which have four rows each.
        option = option <= 1 ? 4 : option - 1;
        // 150 frames are five seconds at 30 a second. Using the menu meanwhile restarts only the
        // idle count, so the hat still comes.
        alarm[kSixHoursAlarm] = 150;
        break;
    case kSixHoursAlarm:
        // The hat is earned once; a later run-out only moves the cursor.
        award_hat(e, static_cast<int>(kSixHoursHat));
        break;
    // Armed by start_run() only once the game has been beaten; before that, a campaign start sets
    // fxcontrol's rise alarm instead. The endless alarm below serves both cases, after 120 or 300
    // frames.
    case kCampaignAlarm: e.create<explosiontitle>(215, 142); break;
    case kEndlessAlarm: e.create<explosiontitlei>(180, 88); break;
    default: break;
    }
}

// ---------------------------------------------------------------- drawing

// The vignette's fade is part of the menu's state, so it runs whether or not anything is drawn.
void mmcontrol::on_draw() {
    rt::Engine& e = eng();
    const bool console = e.console && e.console->is_console();
    boardname = console ? e.console->user_name() : kBoardNameOffConsole;
    if (menu == "titlani" || menu == "main" || menu == "ani") {
        if (vigop > 0) vigop = std::max(0.0, vigop - kVignetteStep);
        if (vigop < kVignetteStep / 2) vigop = 0;
    } else if (vigop < kVignette) {
        vigop += kVignetteStep;
        // The fade in takes 14 draws of 0.05. Snapping within half a step lands it on exactly 0.7;
        // a rounded sum just short of that would otherwise step on to about 0.75.
        if (vigop > kVignette - kVignetteStep / 2) vigop = kVignette;
    }
    rt::Renderer* r = renderer(e);
    // Everything above is state that has to advance without a renderer too; only painting follows.
    if (!r) return;
    draw_previews();
    DrawStateKeeper keep(*r);
    r->set_alpha(1);
    r->set_colour(rt::kWhite);
    r->set_blend(rt::BlendMode::normal);
    if (const int vig = sprite_id(e, "vignette"); vig >= 0)
        r->draw_sprite_ext(vig, 0, e.view.x, e.view.y, 1, 1, 0, rt::kWhite, vigop);
    // Drawn after the vignette so the labels aren't darkened, and before the saved indicator,
    // which stays on top.
    draw_screen();
    if (const int s = sprite_id(e, "saved"); s >= 0)
        r->draw_sprite_ext(s, 0, 0, 0, 1, 1, 0, rt::kWhite, std::min(saved, 1.0));
}

// Needs a renderer: it is dereferenced unchecked, and on_draw() returns early when there is none.
void mmcontrol::draw_screen() {
    rt::Engine& e = eng();
    rt::Renderer& r = *renderer(e);
    const GameGlobals& g = glob();
    const fxcontrol* fx = e.first<fxcontrol>();
    // Backgrounds and labels shift with fxcontrol's position, or sit at the origin if it is
    // absent. The texts further down use fixed coordinates and don't shift.
    const double ox = fx ? fx->x : 0, oy = fx ? fx->y : 0;
    // Font and alignment are put back at the end, so an early return added in between would leak
    // them into later drawing.
    const rt::Font* before = r.font();
    const rt::HAlign halign = r.halign();
    const rt::VAlign valign = r.valign();
    const rt::Font* shop = font(g.shopfont);

    const Screen* screen = nullptr;
    for (const Screen& s : screens())
        if (menu == s.state) screen = &s;
    if (menu == "zwomppaign" || menu == "eternazwomp" || menu == "eternawhat") draw_setup();
    if (screen) {
        if (screen->background)
            if (const int bg = sprite_id(e, screen->background); bg >= 0) r.draw_sprite(bg, 0, ox, oy);
        for (std::size_t k = 0; k < screen->entries.size(); ++k) {
            const Label& l = screen->entries[k];
            // On the main menu with option 3, the third label (index 2, plain frame 8) is drawn
            // with frame 9, and the others keep their plain frames.
            const double frame = l.frame + (option == static_cast<double>(k + 1) ? 1 : 0);
            if (const int s = sprite_id(e, l.sheet); s >= 0) r.draw_sprite(s, frame, ox + l.x, oy + l.y);
        }
    }
    if (menu == "main" && shop) {
        r.set_font(shop);
        r.set_halign(rt::HAlign::right);
        r.set_valign(rt::VAlign::top);
        r.draw_text(359, 167, kVersion);
    } else if (menu == "howtozwomp" && shop) {
        r.set_font(shop);
        r.set_halign(rt::HAlign::center);
        r.set_valign(rt::VAlign::top);
        glow_text(r, 180, 32, kTutorialQuestion, 12, 132);
    } else if (menu == "about" && shop) {
        r.set_font(shop);
        r.set_halign(rt::HAlign::center);
        r.set_valign(rt::VAlign::bottom);
        r.draw_text(180, 162, kCreditRights);
        r.draw_text(180, 174, kCreditConsole);
    } else if (menu == "qm") {
        r.set_halign(rt::HAlign::left);
        r.set_valign(rt::VAlign::top);
        if (const rt::Font* f1 = font(g.font1)) {
            r.set_font(f1);
            glow_text(r, 1, 36, "PLAY THE ORIGINAL CLONE!", 13, 190);
        }
        if (shop) {
            r.set_font(shop);
            glow_text(r, 1, 66, "PRESS SYSTEM TO QUIT AT ANY TIME.", 11, -1);
        }
    } else if (!screen && stand_in(menu) && shop) {
        // A screen still to come shows its name, so that no one wonders where they are.
        r.set_font(shop);
        r.set_halign(rt::HAlign::center);
        r.set_valign(rt::VAlign::middle);
        glow_text(r, 180, 88, menu, -1, -1);
    }
    r.set_font(before);
    r.set_halign(halign);
    r.set_valign(valign);
}

// Reports the cursors, stick latches, fades and the idle alarm's remaining frames. The name
// letters and the preview surfaces are not among them.
void mmcontrol::fields(rt::FieldSink& f) const {
    f.add("menu", menu);
    f.add("option", option);
    f.add("p2option", p2option);
    f.add("p1up", p1.up);
    f.add("p1down", p1.down);
    f.add("p1left", p1.left);
    f.add("p1right", p1.right);
    f.add("p2up", p2.up);
    f.add("p2down", p2.down);
    f.add("p2left", p2.left);
    f.add("p2right", p2.right);
    f.add("saved", saved);
    f.add("vigop", vigop);
    f.add("sure", sure);
    f.add("setting", setting);
    f.add("ovoi", ovoi);
    f.add("ovoii", ovoii);
    f.add("idle", alarm[kIdleAlarm]);
}

RT_KIND(mmcontrol, rt::Instance);

}  // namespace zw
