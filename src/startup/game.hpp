#pragma once
#include "runtime/app/runner.hpp"

namespace zw {

// How the runtime starts this game: its globals, services and start-room preparation.
rt::GameSetup game_setup();

}  // namespace zw
