#pragma once
// The level generators: the run controller's set-up starts the room's first generator script,
// and the scripts chain into each other within the same frame.
namespace rt {
class Engine;
}

namespace zw {

// Runs the current room's generator chain (nothing for rooms without one).
void run_room_generator(rt::Engine& engine);

}  // namespace zw
