#pragma once
// The level generators: the run controller's set-up starts the room's first generator script,
// and the scripts chain into each other within the same frame.
#include <string_view>

namespace rt {
class Engine;
}

namespace zw {

// Runs the current room's generator chain (nothing for rooms without one).
void run_room_generator(rt::Engine& engine);

// One script of a chain; each ends by running the next.
using GeneratorStep = void (*)(rt::Engine&);

// Each zone registers the first script of its rooms' chains; a room with none generates nothing.
void register_room_generator(std::string_view room, GeneratorStep first);
GeneratorStep room_generator(std::string_view room);

// Reseeds the random source from the runtime's seed source (the clock in a window, the run's
// seed sequence headless), so every visit of a room gets a new layout.
void reseed(rt::Engine& engine);

// Once per engine, before the first room: the still, numerous stage kinds go into the collision
// grid.
void register_levels(rt::Engine& engine);

namespace detail {
struct GeneratorRegistrar {
    GeneratorRegistrar(std::string_view room, GeneratorStep first) { register_room_generator(room, first); }
};
}  // namespace detail

}  // namespace zw

#define ZW_CONCAT_(a, b) a##b
#define ZW_CONCAT(a, b) ZW_CONCAT_(a, b)
#define ZW_ROOM_GENERATOR(room, first) \
    static ::zw::detail::GeneratorRegistrar ZW_CONCAT(zw_generator_, __LINE__)(room, first)
