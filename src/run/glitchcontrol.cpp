#include "run/glitchcontrol.hpp"

#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "run/gamecontrol.hpp"

namespace zw {

namespace {

bool any_of(const rt::Engine& e, std::initializer_list<const char*> kinds) {
    for (const char* k : kinds)
        if (any_named(e, k)) return true;
    return false;
}

bool one_out_one_in() {
    const GameGlobals& g = glob();
    const double a = g.p[0].live, b = g.p[1].live;
    return (a == 0 || b == 0) && (a > 0 || b > 0);
}

}  // namespace

bool coop_stuck(const rt::Engine& e) {
    return glob().players == 2 && one_out_one_in() && !any_named(e, "pause") &&
           !any_of(e, {"voltpug", "roadkillcat", "voltpugdie", "roadkillcatdie", "voltpugrespawn", "roadkillrespawn"});
}

bool solo_stuck(const rt::Engine& e) {
    return glob().players == 1 && glob().p[0].live != 0 && !any_named(e, "pause") &&
           !any_of(e, {"voltpug", "voltpugrespawn", "voltpugdie"});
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
    if (glob().players == 2 && one_out_one_in() && !any_of(e, {"pause", "voltpug", "roadkillcat"})) {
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
