// The run set-up between the mode menu and the start of a campaign or endless run: player 1's nine
// rows (back, players, three letters, scheme, aim assist, hat, start), player 2's six (three
// letters, scheme, aim assist, hat) read from player 2's pad alone while two play, the endless
// mode's explanation page, and the start, which hands each player's layout to play, saves and sets
// the title's launch going.
#include <cmath>

#include "frontend/fxcontrol.hpp"
#include "frontend/mmcontrol.hpp"
#include "game/by_name.hpp"
#include "game/controls_overlay.hpp"
#include "game/globals.hpp"
#include "game/menu_input.hpp"
#include "game/pads.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"
#include "runtime/io/console.hpp"
#include "startup/savecontroller.hpp"
#include "startup/savefile.hpp"

namespace zw {

namespace {

constexpr double kLastHat = 30;

// Where one player's rows stand. Player 1 alone has back (1), the players choice (2) and start.
struct SetupRows {
    double first_letter, scheme, aim, hat, count;
    bool keys;        // player 1 also has the keyboard
    bool quiet_sides;  // player 2's scheme and aim rows make no sound on left or right
    bool confirm_ticks_everywhere;  // player 2's O sounds on every row
};
constexpr SetupRows kRows[2] = {{3, 6, 7, 8, 9, true, false, false}, {1, 4, 5, 6, 6, false, true, true}};

constexpr int kMenuPriority = 50;

double toggled(double v) { return v == 1 ? 0 : 1; }

int connected_pads(const rt::Engine& e) {
    const bool console = e.console && e.console->is_console();
    int n = 0;
    for (int slot = 0; slot < counted_pad_slots(console); ++slot) n += pad_connected(e.input, slot) ? 1 : 0;
    return n;
}

}  // namespace

bool hat_available(double hat) {
    if (hat == 0) return true;
    if (!(hat >= 1 && hat <= kLastHat) || hat != std::floor(hat)) return false;
    return hat_flag(static_cast<int>(hat)) == 1;
}

double hat_step(double hat, int dir) {
    if (!std::isfinite(hat)) hat = 0;
    // Hat 0 is always there, so a walk ends at the latest on it, within one lap.
    for (int i = 0; i <= kLastHat + 1; ++i) {
        if (dir < 0) hat = hat <= 0 ? kLastHat : hat - 1;
        else hat = hat >= kLastHat ? 0 : hat + 1;
        if (hat_available(hat)) return hat;
    }
    return 0;
}

double next_scheme(double scheme) { return scheme >= 0 && scheme < 2 ? std::floor(scheme) + 1 : 0; }

std::string step_letter(const std::string& letter, int dir) {
    // A letter that is not there counts as one below "A".
    const int c = (letter.empty() ? 0 : static_cast<unsigned char>(letter[0])) + dir;
    if (c > 'Z') return "A";
    if (c < 'A') return "Z";
    return std::string(1, static_cast<char>(c));
}

const char* setup_hat_name(double hat) {
    if (!(hat >= 0 && hat <= kLastHat) || hat != std::floor(hat)) return "";
    if (hat == 0) return "NO HAT";
    // The unlock pop-up names every hat as the set-up does but this one, its "PAPER HAT".
    if (hat == 15) return "BUDGET HAT";
    return hat_popup_name(static_cast<int>(hat) + 1);
}

// One frame of the set-up. True: the frame counts as time spent at the menu.
bool mmcontrol::setup() {
    rt::Engine& e = eng();
    GameGlobals& g = glob();
    if (menu == "eternawhat") {
        if (pad_pressed(e.input, g.p[0].cont, rt::pad::face4)) {
            play_sound(e, "menuconfirm", kMenuPriority);
            menu = "eternazwomp";
        }
        return false;
    }
    if (menu == "eternazwomp" && pad_pressed(e.input, g.p[0].cont, rt::pad::face4)) {
        play_sound(e, "menuconfirm", kMenuPriority);
        menu = "eternawhat";
        return true;
    }
    setup_rows(0);
    if (g.players == 2) setup_rows(1);
    return true;
}

void mmcontrol::leave_setup() {
    play_sound(eng(), "menuconfirm", kMenuPriority);
    go({"zwomp", menu == "eternazwomp" ? 2.0 : 1.0});
}

void mmcontrol::setup_rows(int player) {
    rt::Engine& e = eng();
    GameGlobals& g = glob();
    const SetupRows& k = kRows[player];
    PlayerGlobals& p = g.p[static_cast<std::size_t>(player)];
    double& row = player == 0 ? option : p2option;
    double& overlay = player == 0 ? ovoi : ovoii;
    std::string* letters[3] = {player == 0 ? &p1nami : &p2nami, player == 0 ? &p1namii : &p2namii,
                               player == 0 ? &p1namiii : &p2namiii};
    const bool lead = player == 0;
    auto tick = [&](const char* s) { play_sound(e, s, kMenuPriority); };

    const MenuMoves m = read_menu_moves(e.input, p.cont, player == 0 ? p1 : p2, true, false, k.keys);
    // Left and right act on the row in the same way but for the hat's direction.
    for (const int dir : {-1, 1}) {
        if (!(dir < 0 ? m.left : m.right)) continue;
        if (lead && row == 2) {
            g.players = g.players == 2 ? 1 : 2;
            tick("menuconfirm");
        } else if (row == k.scheme) {
            p.cs = next_scheme(p.cs);
            overlay = 1;
            if (!k.quiet_sides) tick("menuconfirm");
        } else if (row == k.aim) {
            p.aimassist = toggled(p.aimassist);
            if (!k.quiet_sides) tick("menuconfirm");
        } else if (row == k.hat) {
            p.hat = hat_step(p.hat, dir);
            tick("menuconfirm");
        }
    }
    if (m.up) {
        row = row <= 1 ? k.count : row - 1;
        tick("amoslc");
    }
    if (m.down) {
        row = row >= k.count ? 1 : row + 1;
        tick("wpnslc");
    }
    const bool confirm = k.keys ? menu_confirm(e.input, p.cont) : pad_pressed(e.input, p.cont, rt::pad::face1);
    if (confirm) {
        if (k.confirm_ticks_everywhere) tick("menuconfirm");
        const bool letter_row = row >= k.first_letter && row < k.first_letter + 3;
        if (lead && row == 1) {
            leave_setup();
        } else if (lead && row == 2) {
            g.players = g.players == 2 ? 1 : 2;
            tick("menuconfirm");
        } else if (letter_row) {
            row += 1;
            tick("wpnslc");
        } else if (row == k.scheme) {
            p.cs = next_scheme(p.cs);
            overlay = 1;
            if (lead) tick("menuconfirm");
        } else if (row == k.aim) {
            p.aimassist = toggled(p.aimassist);
            if (lead) tick("menuconfirm");
        } else if (lead && row == k.count) {
            start_run();
        }
    }
    if (lead) {
        if (menu_back(e.input, p.cont)) leave_setup();
        // One pad cannot serve two players: a switch to two is undone in the frame it is made.
        if (connected_pads(e) < 2) g.players = 1;
    }
    const bool sideways = m.left || m.right;
    if (sideways) {
        // The selected letter moves (right wins over left); every letter is brought back into A to Z.
        const bool on_letters = row >= k.first_letter && row < k.first_letter + 3;
        const int moved = on_letters ? static_cast<int>(row - k.first_letter) : -1;
        for (int i = 0; i < 3; ++i) *letters[i] = step_letter(*letters[i], i == moved ? (m.right ? 1 : -1) : 0);
        if (on_letters) tick("menuconfirm");
    }
    if (lead || sideways) p.name = *letters[0] + *letters[1] + *letters[2];
}

void mmcontrol::start_run() {
    rt::Engine& e = eng();
    GameGlobals& g = glob();
    play_sound(e, "menuconfirm", kMenuPriority);
    const bool endless = menu == "eternazwomp";
    fxcontrol* fx = e.first<fxcontrol>();
    menu = "ani";
    if (g.beatgame == 0) {
        if (e.audio) {
            const int roomba = e.audio->bank().find("titleroomba");
            if (roomba >= 0) e.audio->stop_sound(roomba);
        }
        if (endless) {
            if (fx) fx->alarm[fxcontrol::kSpinAlarm] = 120;
            alarm[kEndlessAlarm] = 300;
        } else if (fx) {
            fx->alarm[fxcontrol::kRiseAlarm] = 60;
        }
    } else {
        alarm[endless ? kEndlessAlarm : kCampaignAlarm] = 120;
    }
    // The title track stays at the music volume through the launch: the menu's every frame sets it
    // there again, and the launch's explosion stops all sound at the room change anyway.
    for (PlayerGlobals& p : g.p) use_layout(p, scheme_layout(g, p.cs));
    save_game(e);
    saved = kSavedShown;
}

}  // namespace zw
