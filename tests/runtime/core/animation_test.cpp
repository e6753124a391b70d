#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine_fixture.hpp"

namespace {

class t_spinner : public rt::Instance {};
RT_KIND(t_spinner, rt::Instance);

// At the end of its animation it takes a sprite out of the catalogue, or hands the engine another
// catalogue, as game code may.
class t_changer : public rt::Instance {
public:
    rt_test::FakeSprites* remove_from = nullptr;
    int victim = -1;
    rt::SpriteCatalog* swap_to = nullptr;
    void on_animation_end() override {
        if (remove_from) remove_from->remove(victim);
        if (swap_to) eng().sprites = swap_to;
    }
};
RT_KIND(t_changer, rt::Instance);

// Every instance steps through the frames of its own sprite as the catalogue has it when its turn
// comes: many sprites (more than a walk's worth of distinct ones, and numbers far apart), each with
// its own count of frames, and an animation's end that takes a sprite out or swaps the catalogue
// between one instance's turn and the next's.
TEST(Animation, EachInstanceWrapsByItsOwnSpritesFramesAsTheCatalogueHasThemAtItsTurn) {
    rt_test::FakeSprites first, second;
    for (int k = 0; k < 200; ++k) {
        first.add("s" + std::to_string(k), 4, 4, 2 + k % 5);
        second.add("s" + std::to_string(k), 4, 4, 3 + k % 7);
    }
    const struct {
        const char* change;
        bool remove, swap;
    } kCases[] = {{"nothing changes", false, false}, {"a sprite is taken out", true, false},
                  {"the catalogue is swapped", false, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.change);
        rt_test::FakeSprites catalogue = first;
        rt::Engine e(rt_test::rooms({rt_test::room("r")}));
        e.sprites = &catalogue;
        e.start();
        const int victim = 7;
        std::mt19937 rnd(3);
        struct Seen {
            int id;
            double index, speed;
            bool after;  // comes after the changer in the walk
        };
        std::vector<Seen> seen;
        const auto spinner = [&](int sprite, bool after) {
            auto* s = e.create<t_spinner>(0, 0);
            s->sprite_index = sprite;
            s->image_index = static_cast<double>(rnd() % 40) / 8;
            s->image_speed = static_cast<double>(1 + rnd() % 12) / 4;
            seen.push_back({s->id(), s->image_index, s->image_speed, after});
        };
        for (int k = 0; k < 150; ++k) spinner(k % 3 == 0 ? victim : static_cast<int>(rnd() % 200), false);
        auto* changer = e.create<t_changer>(0, 0);
        changer->sprite_index = 0;  // two frames: ends this frame
        changer->image_index = 1.5;
        if (c.remove) {
            changer->remove_from = &catalogue;
            changer->victim = victim;
        }
        if (c.swap) changer->swap_to = &second;
        for (int k = 0; k < 150; ++k) spinner(k % 3 == 0 ? victim : static_cast<int>(rnd() % 200), true);
        e.run_frame();
        for (const Seen& s : seen) {
            const rt::Instance* i = e.find(s.id);
            ASSERT_NE(i, nullptr);
            const rt::SpriteCatalog& at_turn = s.after && c.swap ? static_cast<rt::SpriteCatalog&>(second) : first;
            const bool gone = s.after && c.remove && i->sprite_index == victim;
            const int frames = gone ? 0 : at_turn.info(i->sprite_index)->frames;
            const double want = frames == 0 ? s.index : std::fmod(s.index + s.speed, frames);
            EXPECT_EQ(i->image_index, want) << "sprite " << i->sprite_index << " of " << frames << " frames"
                                            << (s.after ? ", after the change" : "");
        }
    }
}

}  // namespace
