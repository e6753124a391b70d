#pragma once
// A play room of the game's room list, entered headless with the stage sprites' shapes, in which a
// test runs the level generator itself instead of leaving it to the run controller.
#include <cstdint>
#include <memory>
#include <string>

#include "game_fixture.hpp"
#include "levels/generator.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/gfx/sprite_bank.hpp"

namespace zw_test {

// The game's sprite table, loaded once: the stage rules depend on its sizes and origins.
inline rt::SpriteBank& stage_sprites() {
    static rt::SpriteBank bank = [] {
        rt::SpriteBank b;
        const auto report = b.load_table(rt::data_dir() + "/sprites.json");
        EXPECT_TRUE(report.problems.empty()) << report.problems.front();
        return b;
    }();
    return bank;
}

class FixedSeeds : public rt::SeedSource {
public:
    explicit FixedSeeds(std::uint64_t s) : seed(s) {}
    std::uint64_t next_seed() override { return seed; }
    std::uint64_t seed;
};

// The game's rooms without the run controller, which would start the generator on its own.
inline rt::RoomTable rooms_without_run_controller(const rt::KindRegistry& kinds) {
    const rt::RoomTable all = game_rooms();
    rt::RoomTable out;
    for (int i = 0; i < all.size(); ++i) {
        rt::RoomDef def = all.at(i);
        std::erase_if(def.instances, [&](const rt::PlacedInstance& p) {
            return p.kind == "gamecontrol" || !kinds.find(p.kind);
        });
        out.add(std::move(def));
    }
    return out;
}

class Level {
public:
    // Enters `room` with the random source and the seed source both at `seed`.
    Level(const std::string& room, std::uint64_t seed, int width = 0) : seeds(seed) {
        rt::RoomTable rooms = rooms_without_run_controller(rt::KindRegistry::global());
        if (width > 0) {  // the same room, narrower or wider
            rt::RoomTable resized;
            for (int i = 0; i < rooms.size(); ++i) {
                rt::RoomDef def = rooms.at(i);
                if (def.name == room) def.width = width;
                resized.add(std::move(def));
            }
            rooms = std::move(resized);
        }
        engine = std::make_unique<rt::Engine>(std::move(rooms));
        rt::Options opt;
        opt.headless = true;
        zw::game_setup().init(*engine, opt);
        if (!engine->sprites) engine->sprites = &stage_sprites();
        engine->seeds = &seeds;
        engine->random.seed_with(seed);
        engine->start(engine->rooms().find(room));
    }
    void generate() { zw::run_room_generator(*engine); }
    rt::Engine& e() { return *engine; }
    std::vector<rt::Instance*> named(const char* kind) const {
        rt::Kind* k = engine->kinds().find(kind);
        return k ? engine->instances_of(k) : std::vector<rt::Instance*>{};
    }

    FixedSeeds seeds;
    std::unique_ptr<rt::Engine> engine;
};

}  // namespace zw_test
