/*
 * Tells when a run has lost its cats while lives remain, and restarts the room if a watchdog's
 * timer finds that still so. The run controller asks the stuck tests before it makes a watchdog.
 * When alarm 0 fires, the watchdog tests the state again and either restarts the room or removes
 * itself.
 */
#include "run/glitchcontrol.hpp"

#include "game/globals.hpp"
#include "players/cats.hpp"
#include "run/gamecontrol.hpp"
#include "screens/pause.hpp"

namespace zw {

namespace {

// Lives of 0 and 3 pass; 0 and 0 fail, as do 2 and 3. With both players out there is nobody left
// to bring back.
bool one_out_one_in() {
    const GameGlobals& g = glob();
    const double a = g.p[0].live, b = g.p[1].live;
    return (a == 0 || b == 0) && (a > 0 || b > 0);
}

}  // namespace

bool coop_stuck(const rt::Engine& e) {
    return glob().players == 2 && one_out_one_in() && !e.exists<pause>() && !cat_present(e, 0) && !cat_present(e, 1);
}

bool solo_stuck(const rt::Engine& e) {
    return glob().players == 1 && glob().p[0].live != 0 && !e.exists<pause>() && !cat_present(e, 0);
}

bool room_counts_as_level(std::string_view room) { return !room_live_at_once(room) && room != "howtozwomp"; }

void restart_level(rt::Engine& e) {
    if (room_counts_as_level(e.room_name())) glob().levelsurvd -= 1;
    e.restart_room();
}

// When it fires only the bodies are looked for: a cat back in the room is what ends the stuck state.
void glitchcontrol::on_alarm(int n) {
    if (n != 0) return;
    rt::Engine& e = eng();
    if (glob().players == 2 && one_out_one_in() && !e.exists<pause>() && !cat_body(e, 0) && !cat_body(e, 1)) {
        restart_level(e);
        return;
    }
    destroy();
}

void glitchcontrol2::on_alarm(int n) {
    if (n != 0) return;
    rt::Engine& e = eng();
    if (solo_stuck(e)) {
        restart_level(e);
        return;
    }
    destroy();
}

RT_KIND(glitchcontrol, rt::Instance);
RT_KIND(glitchcontrol2, rt::Instance);

}  // namespace zw
