#pragma once
// The program's main loop, the same for a window and headless: only the backends differ.
#include <functional>
#include <string>

#include "runtime/app/options.hpp"

namespace rt {

class Engine;
class Input;

struct GameSetup {
    // Once, before the first room: register the game's globals and services.
    std::function<void(Engine&, const Options&)> init;
    // Before --start-room enters its room, after every global is back at its default.
    std::function<void(Engine&, const Options&)> before_start_room;
    // Before each frame of the main loop, once the frame's number is engine.frame() + 1: a tool
    // that plays the game itself posts its input here. False ends the run as the last frame would.
    std::function<bool(Engine&, Input&)> before_frame;
};

// Where data/ is: next to the sources in a build tree, else beside the working directory.
std::string data_dir();

int run_app(int argc, const char* const* argv, const GameSetup& game);

}  // namespace rt
