#include "levels/forest/forest_generator.hpp"

#include <cmath>

#include "enemies/forest/gunsquid.hpp"
#include "enemies/forest/machinegunwithlegs.hpp"
#include "enemies/forest/slime.hpp"
#include "enemies/forest/squidonfire.hpp"
#include "enemies/forest/toaster.hpp"
#include "enemies/forest/zombi.hpp"
#include "game/by_name.hpp"
#include "game/chance.hpp"
#include "game/globals.hpp"
#include "levels/forest/generateobs.hpp"
#include "levels/generator.hpp"
#include "levels/destructibles/redbarrel.hpp"
#include "levels/hazards/forestfire.hpp"
#include "levels/terrain/block.hpp"
#include "levels/terrain/jumpthrupf.hpp"
#include "levels/vortex.hpp"
#include "run/boxintro.hpp"
#include "run/goal.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/mathx.hpp"

namespace zw {

namespace {

double room_w(const rt::Engine& e) { return e.room_width; }
double room_h(const rt::Engine& e) { return e.room_height; }

void platform(rt::Engine& e, double x, double y) { e.create<jumpthrupf>(x, y); }

forestfire* fire(rt::Engine& e, double x, double y) { return e.create<forestfire>(x, y); }

bool pit_at(const rt::Engine& e, double x, double y) {
    return e.space().collision_point(x, y, rt::kind_of<generateobs>(), false, nullptr) != nullptr;
}

// Whether a 16 x 16 square with its top-left corner at (x, y), the run controller's own shape,
// meets nothing solid.
bool spot_free(const rt::Engine& e, double x, double y) {
    rt::Instance probe;
    probe.sprite_index = sprite_id(e, "block");
    return e.space().place_free(probe, x, y);
}

// Whether the block nearest to (x, y), measured origin to origin, lies closer than dist.
bool block_nearer_than(const rt::Engine& e, double x, double y, double dist) {
    rt::Instance* b = e.space().nearest(x, y, rt::kind_of<block>());
    return b && rt::point_distance(x, y, b->x, b->y) < dist;
}

// Pits: markers of 4 to 20 tiles dropped between x 1000 and W - 600 until the budget is spent.
void pits(rt::Engine& e, double budget) {
    rt::Random& r = e.random;
    const double w = room_w(e);
    for (int draws = 0; budget > 0 && draws < kMaxPitDraws; ++draws) {
        const double ix = 4 + r.random(16);
        double xx = r.random(w);
        if (xx < 1000) xx = 1000;
        if (xx > w - 600) xx = w - 600;
        // Only the first ix pixels are tested, so a new pit may overlap an older one further along.
        if (e.space().collision_line(xx, 0, xx + ix, 0, rt::kind_of<generateobs>(), false, nullptr)) continue;
        auto* m = e.create<generateobs>(xx, 0);
        m->image_xscale = ix;
        m->image_yscale = room_h(e) / 16;
        e.space().refresh(*m);
        budget -= 16 * ix;
    }
}

// Stepping stones over the pits, never within 64 px of a block already placed.
void stepping_stones(rt::Engine& e, std::initializer_list<double> heights) {
    for (double c = 16; c <= room_w(e); c += 16) {
        if (!pit_at(e, c, 0)) continue;
        const double yy = e.random.choose(heights);
        if (!block_nearer_than(e, c, yy, 64)) place_block(e, c, yy);
    }
}

// Enemies and barrels dropped onto the terrain from a walk that starts at x 1000.
void population(rt::Engine& e, bool second) {
    rt::Random& r = e.random;
    const double w = room_w(e);
    const double y0 = second ? 80 : 0;
    const double gdir = glob().gravdir;
    double count = std::ceil(w / (second ? 90 : 125));
    double p = 1000;
    for (int pass = 0; count > 0 && pass < kMaxWalkPasses; ++pass) {
        if (p < w) p += 32 + r.random(32);
        else p = 1000 + r.random(32);
        if (spot_free(e, p, 96)) {
            rt::Kind* kind = nullptr;
            if (!second) {
                if (one_in(r, 7)) kind = rt::kind_of<toaster>();
                else if (one_in(r, 2))
                    kind = r.choose({rt::kind_of<slime>(), rt::kind_of<zombi>(), rt::kind_of<squidonfire>()});
            } else {
                if (one_in(r, 5)) kind = rt::kind_of<gunsquid>();
                else if (one_in(r, 3)) kind = rt::kind_of<machinegunwithlegs>();
                else if (one_in(r, 2))
                    kind = r.choose({rt::kind_of<slime>(), rt::kind_of<zombi>(), rt::kind_of<toaster>(),
                                     rt::kind_of<squidonfire>()});
            }
            if (!kind) continue;  // an empty draw also skips the barrel try
            e.space().move_contact_all(*e.create(kind, p + 8, y0), gdir, 176);
            count -= 1;
        }
        if (spot_free(e, p - 8, 80) && one_in(r, 7))
            e.space().move_contact_solid(*e.create<redbarrel>(p - 8, y0), gdir, 176);
    }
}

// The vortex at the left end, the exit box on its block near the right end, the entry box.
void level_ends(rt::Engine& e) {
    const double w = room_w(e);
    e.create<vortex>(16, 0);
    e.create<goal>(w - 180, 48);
    place_block(e, w - 172, 96);
    e.create<boxintro>(720, 1);
}

// One half of the forest boss room, from column `from`.
void boss_half(rt::Engine& e, double from, std::initializer_list<double> platform_heights) {
    rt::Random& r = e.random;
    place_block(e, 300, 176);
    const double reps = rt::round_half_away(room_w(e) / 32);
    double c = from;
    for (int i = 0; i < reps; ++i) {
        fire(e, c, 184);
        c += 16;
        if (!block_nearer_than(e, c, 112, 48)) place_block(e, c, 112);
        if (one_in(r, 3)) platform(e, c, r.choose(platform_heights));
        if (roll(r, 2) > 1) place_block(e, c, 128);
        if (roll(r, 5) > 1) {
            place_block(e, c, 160);
            place_block(e, c, 176);
        }
    }
}

}  // namespace

void gfi1(rt::Engine& e) {
    reseed(e);
    pits(e, room_w(e) / 5);
    gfi2(e);
}

void gfi2(rt::Engine& e) {
    rt::Random& r = e.random;
    const double w = room_w(e);
    place_block(e, 300, 176);
    stepping_stones(e, {112, 80, 96});
    // A column is ground when its rightmost pixel lies outside every pit.
    for (double c = 0; c <= w; c += 16) {
        if (pit_at(e, c + 15, 0)) continue;
        place_block(e, c, 176);
        place_block(e, c, 160);
        if (roll(r, 10) > 1) place_block(e, c, 144);
        if (one_in(r, 5)) platform(e, c, 112);
        else if (one_in(r, 5)) platform(e, c, 80);
        else if (one_in(r, 8)) place_block(e, c, 96);
        else if (one_in(r, 16)) place_block(e, c, 64);
    }
    for (double c = 16; c <= w; c += 16) fire(e, c, 184)->image_index += r.random(10);
    gfi3(e);
}

void gfi3(rt::Engine& e) {
    population(e, false);
    level_ends(e);
}

void gfii1(rt::Engine& e) {
    reseed(e);
    pits(e, room_w(e) / 3);
    gfii2(e);
}

void gfii2(rt::Engine& e) {
    rt::Random& r = e.random;
    const double w = room_w(e);
    place_block(e, 300, 176);
    stepping_stones(e, {128, 80, 96});
    for (double c = 0; c <= w; c += 16) {
        if (pit_at(e, c + 15, 0)) continue;
        const double ceiling = one_in(r, 2) ? 4 : one_in(r, 2) ? 3 : 2;
        for (int k = 0; k < ceiling; ++k) place_block(e, c, 16 * k);
        const double floor = one_in(r, 2) ? 3 : one_in(r, 2) ? 2 : 1;
        for (int k = static_cast<int>(floor) - 1; k >= 0; --k) place_block(e, c, 160 - 16 * k);
        if (one_in(r, 5)) platform(e, c, 112);
        else if (one_in(r, 5)) platform(e, c, 80);
    }
    gfii3(e);
}

void gfii3(rt::Engine& e) {
    const double w = room_w(e);
    for (double c = 16; c <= w; c += 16) {
        forestfire* top = fire(e, c, 0);
        top->image_yscale = -1;
        e.space().refresh(*top);
        fire(e, c, 184);
    }
    population(e, true);
    level_ends(e);
}

void gfb1(rt::Engine& e) {
    boss_half(e, 0, {64, 80});
    gfb2(e);
}

void gfb2(rt::Engine& e) {
    boss_half(e, room_w(e) / 2, {64, 80, 96});
    e.create<vortex>(16, 0);
    e.create<boxintro>(4512, 1);
    place_block(e, 4512, 96);
}

ZW_ROOM_GENERATOR("forest1", gfi1);
ZW_ROOM_GENERATOR("forest2", gfii1);
ZW_ROOM_GENERATOR("forestboss", gfb1);

}  // namespace zw
