#include "startup/game.hpp"

namespace zw {

rt::GameSetup game_setup() {
    rt::GameSetup setup;
    return setup;
}

}  // namespace zw
