// The run controller's three slow checks on the players' presence: the co-op revive and the pause
// for a lost pad (alarm 7), the start of the stuck-level watchdogs (alarm 6) and the move to the
// game-over screens (alarm 5).
#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "players/catbody.hpp"
#include "run/gamecontrol.hpp"
#include "run/glitchcontrol.hpp"
#include "runtime/input/input.hpp"
#include "screens/pause.hpp"
#include "startup/savecontroller.hpp"

namespace zw {

namespace {

constexpr int kHatFiveRevives = 7;
constexpr double kCapsuleAbove = 176;

bool any_of(const rt::Engine& e, std::initializer_list<const char*> kinds) {
    for (const char* k : kinds)
        if (any_named(e, k)) return true;
    return false;
}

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
    if (finished2 == 1 && !any_named(e, "boxintro")) {
        if (g.p[0].live > 0 && !any_of(e, {"voltpug", "voltpugdie", "voltpugrespawn"}))
            if (const roadkillcat* rk = e.first<roadkillcat>())
                if (create_named(e, "voltpugrespawn", rk->x, rk->y - kCapsuleAbove)) g.revives += 1;
        if (g.p[1].live > 0 && g.players == 2 && !any_of(e, {"roadkillcat", "roadkillcatdie", "roadkillrespawn"}))
            if (const voltpug* vp = e.first<voltpug>())
                if (create_named(e, "roadkillrespawn", vp->x, vp->y - kCapsuleAbove)) g.revives += 1;
        if (g.revives >= 5 && g.revivefivetimesinagame == 0) award_hat(e, kHatFiveRevives);
    }

    // The pause carries the tag of the player whose pad is gone, so that player's start button
    // resumes it once the pad is back, and it shows that player's colours. One pause at a time,
    // player 1's first: the pause screen puts the room to sleep.
    if (any_named(e, "pause")) return;
    const char* tag = nullptr;
    if (e.exists<voltpug>() && pad_missing(e, g.p[0])) tag = "vp";
    else if (e.exists<roadkillcat>() && pad_missing(e, g.p[1])) tag = "rk";
    if (!tag) return;
    if (auto* p = static_cast<pause*>(create_named(e, "pause", x, y)); p && p->is<pause>()) p->pl = tag;
}

void gamecontrol::watchdog_check() {
    rt::Engine& e = eng();
    if (finished2 != 1 || glob().world == "shop") return;
    if (coop_stuck(e) && !any_named(e, "glitchcontrol")) create_named(e, "glitchcontrol", x, y);
    // A new solo watchdog at each check while the state lasts; the first to fire restarts the room.
    if (solo_stuck(e)) create_named(e, "glitchcontrol2", x, y);
}

void gamecontrol::game_over() { eng().goto_room(room_ == "box" ? "boxgameover" : "gameover"); }

}  // namespace zw
