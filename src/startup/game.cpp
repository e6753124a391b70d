#include "startup/game.hpp"

#include "runtime/core/engine.hpp"
#include "levels/generator.hpp"
#include "run/gamecontrol_parking.hpp"
#include "game/globals.hpp"
#include "startup/internetcheck.hpp"
#include "startup/savecontroller.hpp"

namespace zw {

rt::GameSetup game_setup() {
    rt::GameSetup setup;
    setup.init = [](rt::Engine& engine, const rt::Options&) {
        register_globals(engine);
        register_levels(engine);
        register_parking(engine);
    };
    // A run that starts in a given room skips the start-up rooms but not what they set up, and
    // its players have the lives a launched run gives them.
    setup.before_start_room = [](rt::Engine& engine, const rt::Options& opt) {
        give_start_up_state(engine);
        GameGlobals& g = glob();
        g.players = opt.players;
        g.p[0].live = opt.players == 2 ? 2 : 3;
        g.p[1].live = opt.players == 2 ? 2 : 0;
        g.p[1].done = opt.players == 2 ? 0 : 1;
        // Made before the room so that it is there, as it always is, when the room starts.
        if (opt.start_room != "launch") engine.create<savecontroller>(0, 0);
    };
    return setup;
}

}  // namespace zw
