// A forest-sized room of 16-px blocks with 200 movers doing place-free and line tests every frame.
// Prints the time per frame of the whole engine frame (no drawing).
#include <chrono>
#include <cstdio>

#include "runtime/collision/space.hpp"
#include "runtime/core/engine.hpp"

namespace {

// The solid flag is what makes a block an obstacle to the movers' place_free tests, while their
// line test looks for this kind by name.
class bench_block : public rt::Instance {
public:
    void on_create() override { solid = true; }
    void on_draw() override {}
};
RT_KIND(bench_block, rt::Instance);

class bench_mover : public rt::Instance {
public:
    double hits = 0;
    // Makes four place_free tests and one line test whatever the outcome, so the number of queries
    // per frame stays fixed. A blocked mover turns round without moving sideways, and it sinks 1
    // px a frame until something solid is beneath it.
    void on_step() override {
        auto& s = eng().space();
        if (s.place_free(*this, x + hspeed(), y)) x += hspeed();
        else set_hspeed(-hspeed());
        if (s.place_free(*this, x, y + 1)) y += 1;
        if (!s.place_free(*this, x, y - 2)) hits += 1;
        if (!s.place_free(*this, x + 3, y)) hits += 1;
        if (s.collision_line(x, y, x + 120, y - 40, rt::kind_of<bench_block>(), false, this)) hits += 1;
    }
    void on_draw() override {}
};
RT_KIND(bench_mover, rt::Instance);

// A catalog of two fixed sprites, standing in for the real table. The numbers find gives out must
// match those info accepts: 0 for the block, 1 for the cat, with -1 and null for the rest.
class Boxes : public rt::SpriteCatalog {
public:
    Boxes() {
        block.name = "block";
        block.width = block.height = 16;
        // Box edges are inclusive, so a 16 px block ends at 15; with 16, neighbouring blocks would
        // overlap by a pixel.
        block.bbox_right = block.bbox_bottom = 15;
        cat.name = "cat";
        cat.width = 12; cat.height = 13; cat.xorig = 4; cat.yorig = 6;
        cat.bbox_right = 11; cat.bbox_bottom = 12;
    }
    int find(std::string_view n) const override { return n == "block" ? 0 : n == "cat" ? 1 : -1; }
    const rt::SpriteInfo* info(int s) const override { return s == 0 ? &block : s == 1 ? &cat : nullptr; }
    rt::SpriteInfo block, cat;
};

}  // namespace

int main() {
    rt::RoomTable rooms;
    rt::RoomDef def;
    def.name = "forest";
    def.width = 6000;
    def.height = 720;
    rooms.add(def);
    rt::Engine e(std::move(rooms));
    Boxes sprites;
    e.sprites = &sprites;
    e.draw_enabled = false;
    e.space().index_family(rt::kind_of<bench_block>());
    e.start();
    int blocks = 0;
    // 375 columns by 4 rows give 1500 floor blocks; the 3000 scattered below bring the total to
    // 4500.
    for (int x = 0; x < 6000; x += 16)
        for (int y = 656; y < 720; y += 16) {
            e.create<bench_block>(x, y)->sprite_index = 0;
            ++blocks;
        }
    for (int k = 0; k < 3000; ++k) {
        // Positions stay on the 16 px grid, with y from 160 to 640, just above the floor's first
        // row at 656. Two blocks may land on the same cell, and both are counted.
        const double x = e.random.irandom(374) * 16.0, y = 160 + e.random.irandom(30) * 16.0;
        e.create<bench_block>(x, y)->sprite_index = 0;
        ++blocks;
    }
    // Movers start 29 px apart, the last at 5791 and so inside the room, above the highest
    // scattered blocks. Neighbours head in opposite directions.
    for (int k = 0; k < 200; ++k) {
        auto* m = e.create<bench_mover>(20 + k * 29, 100);
        m->sprite_index = 1;
        m->set_hspeed(k % 2 ? 2 : -2);
    }
    // Untimed frames to warm up. Movers sink at most 30 px here, from 100 to 130, so the timed run
    // still includes their fall and landing.
    for (int f = 0; f < 30; ++f) e.run_frame();
    const int frames = 600;
    const auto t0 = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) e.run_frame();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::printf("collision: %d blocks, 200 movers x (4 place_free + 1 line): %.3f ms/frame, %.0f frames/s\n",
                blocks, ms / frames, frames * 1000.0 / ms);
    return 0;
}
