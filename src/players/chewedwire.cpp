/*
 * Lays a charge on blocks that hurts what touches it and can run outward along them. A new wire
 * waits one frame, then the check alarm removes it if it overlaps no solid. That frame also lets
 * its creator write `master` and `impact` after on_create() has zeroed them. Only a master arms
 * the spread timers, so the wires that spread() makes do not spread in turn.
 */
#include "players/chewedwire.hpp"

#include <cmath>

#include "game/by_name.hpp"
#include "game/drawing.hpp"
#include "game/pass_draw.hpp"
#include "levels/terrain/block.hpp"
#include "players/cats.hpp"
#include "players/enemyshot.hpp"
#include "players/forkbolt.hpp"
#include "runtime/collision/space.hpp"

namespace zw {

namespace {

constexpr double kStep = 16;  // one block

}  // namespace

void chewedwire::on_create() {
    rt::Engine& e = eng();
    contract(kDamage);
    rng = kRange;
    if (const rt::Kind* arm = cat_kinds(0).arm()) plyr = arm->name;
    master = impact = 0;
    sprite_index = sprite_id(e, "chewedwire");
    image_speed = kAnimation;
    set_speed(0);
    crackle(e, x, y);
    alarm[kCheck] = 1;
}

void chewedwire::on_alarm(int n) {
    if (n == kCheck) {
        if (eng().space().place_free(*this, x, y)) {
            destroy();
            return;
        }
        if (master != 1) return;
        image_speed /= 2;
        for (int k = 0; k < kSpreads; ++k) alarm[kSpread + k] = kSpreadFrames[k];
        return;
    }
    if (n >= kSpread && n < kSpread + kSpreads) spread(n - kSpread);
}

void chewedwire::spread(int step) {
    // Each timer tests the strike for itself: an impact of -12 passes 4, 6 and 10 but not 15, so
    // the first three steps look for blocks and the last does nothing.
    if (std::fabs(impact) < kSpreadSpeed[step]) return;
    rt::Engine& e = eng();
    const rt::Kind* blocks = kind_for<block>(e);
    const double reach = kStep * (step + 1);
    for (const double px : {x - reach, x + kStep + reach})
        if (blocks && e.space().collision_point(px, y, blocks, true, nullptr)) create_for<chewedwire>(e, px, y);
}

void chewedwire::on_end_step() {
    set_speed(0);
    if (rt::Instance* hit = sweep()) enemyshot(*this, hit, -1);
}

void chewedwire::on_draw() {
    rt::Engine& e = eng();
    // Taken before the renderer test, so the random sequence advances alike with or without a
    // renderer.
    const double glow = 0.6 + e.random.random(0.25);
    rt::Renderer* r = renderer(e);
    if (!r) return;
    draw_as_is(*r, *this, 1);
    const rt::BlendMode before = r->blend();
    r->set_blend(rt::BlendMode::add);
    draw_as_is(*r, *this, glow);
    r->set_blend(before);
}

void chewedwire::fields(rt::FieldSink& f) const {
    parentamo::fields(f);
    f.add("master", master);
    f.add("impact", impact);
}

RT_KIND(chewedwire, parentamo);

}  // namespace zw
