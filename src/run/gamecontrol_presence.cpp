// The run controller's three slow checks on the players' presence: the co-op revive and the pause
// for a lost pad (alarm 7), the start of the stuck-level watchdogs (alarm 6) and the move to the
// game-over screens (alarm 5).
#include "game/globals.hpp"
#include "players/cats.hpp"
#include "run/boxintro.hpp"
#include "run/gamecontrol.hpp"
#include "run/glitchcontrol.hpp"
#include "runtime/input/input.hpp"
#include "screens/pause.hpp"
#include "startup/savecontroller.hpp"

namespace zw {

namespace {

constexpr int kHatFiveRevives = 7;
constexpr double kCapsuleAbove = 176;

// A player without a slot has no pad; without an input service there is nothing to tell, and no
// pad counts as lost.
bool pad_missing(const rt::Engine& e, const PlayerGlobals& p) {
    if (!e.input) return false;
    return p.cont < 0 || !e.input->connected(static_cast<int>(p.cont));
}

}  // namespace

// A capsule falls in above the partner for a player who has lives again (from the streak bonus)
// or whose own capsule was lost; a revive counts only when a capsule was made.
void gamecontrol::revive_check() {
    rt::Engine& e = eng();
    GameGlobals& g = glob();
    if (finished2 == 1 && !e.exists<boxintro>()) {
        // The capsule falls in above the partner.
        for (int player = 0; player < 2; ++player) {
            if (g.p[player].live <= 0 || (player == 1 && g.players != 2) || cat_present(e, player)) continue;
            if (const rt::Instance* partner = e.first(cat_kinds(1 - player).body())) {
                e.create(cat_kinds(player).respawn(), partner->x, partner->y - kCapsuleAbove);
                g.revives += 1;
            }
        }
        if (g.revives >= 5 && g.revivefivetimesinagame == 0) award_hat(e, kHatFiveRevives);
    }

    // The pause carries the tag of the player whose pad is gone, so that player's start button
    // resumes it once the pad is back, and it shows that player's colours. One pause at a time,
    // player 1's first: the pause screen puts the room to sleep.
    if (e.exists<pause>()) return;
    const char* tag = nullptr;
    for (int player = 0; player < 2 && !tag; ++player)
        if (e.first(cat_kinds(player).body()) && pad_missing(e, g.p[player])) tag = cat_kinds(player).pause_tag;
    if (!tag) return;
    e.create<pause>(x, y)->pl = tag;
}

void gamecontrol::watchdog_check() {
    rt::Engine& e = eng();
    if (finished2 != 1 || glob().world == "shop") return;
    if (coop_stuck(e) && !e.exists<glitchcontrol>()) e.create<glitchcontrol>(x, y);
    // A new solo watchdog at each check while the state lasts; the first to fire restarts the room.
    if (solo_stuck(e)) e.create<glitchcontrol2>(x, y);
}

void gamecontrol::game_over() { eng().goto_room(room_ == "box" ? "boxgameover" : "gameover"); }

}  // namespace zw
