#include "startup/game.hpp"

#include "runtime/core/engine.hpp"
#include "startup/globals.hpp"

namespace zw {

rt::GameSetup game_setup() {
    rt::GameSetup setup;
    setup.init = [](rt::Engine& engine, const rt::Options&) { register_globals(engine); };
    return setup;
}

}  // namespace zw
