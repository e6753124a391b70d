/*
 * Keeps a table from room name to first generator step, filled by the registrars, and runs the
 * entry for the engine's current room.
 */
#include "levels/generator.hpp"

#include <map>
#include <string>

#include "levels/forest/generateobs.hpp"
#include "levels/hazards/forestfire.hpp"
#include "levels/terrain/block.hpp"
#include "levels/terrain/jumpthrupf.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/engine.hpp"

namespace zw {

namespace {

std::map<std::string, GeneratorStep, std::less<>>& generators() {
    // Built on first use, so registrars running during static initialisation find it ready
    // whatever the order of the source files.
    static std::map<std::string, GeneratorStep, std::less<>> table;
    return table;
}

}  // namespace

// Registering a room again replaces its earlier step.
void register_room_generator(std::string_view room, GeneratorStep first) { generators()[std::string(room)] = first; }

GeneratorStep room_generator(std::string_view room) {
    auto it = generators().find(room);
    return it == generators().end() ? nullptr : it->second;
}

void run_room_generator(rt::Engine& engine) {
    if (GeneratorStep first = room_generator(engine.room_name())) first(engine);
}

void reseed(rt::Engine& engine) {
    if (engine.seeds) engine.random.randomize(*engine.seeds);
}

void register_levels(rt::Engine& engine) {
    rt::Space& s = engine.space();
    // Kinds already indexed are skipped, so a repeated call changes nothing.
    for (const rt::Kind* k : {rt::kind_of<block>(), rt::kind_of<jumpthrupf>(), rt::kind_of<forestfire>(),
                              rt::kind_of<generateobs>()})
        if (!s.indexed(k)) s.index_family(k);
}

}  // namespace zw
