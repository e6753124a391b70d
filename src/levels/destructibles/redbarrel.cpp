/*
 * Keeps the barrel falling or resting, and feeds its blast. Hits are taken while drawing, and the
 * step then decides whether the barrel goes off.
 */
#include "levels/destructibles/redbarrel.hpp"

#include "game/by_name.hpp"
#include "game/globals.hpp"

namespace zw {

void redbarrel::on_create() {
    sprite_index = sprite_id(eng(), "redbarrel");
    solid = true;
    contract(kHp);
}

void redbarrel::on_step() {
    const GameGlobals& g = glob();
    gravity_direction = g.gravdir;
    gravity = nothing_below(*this) ? g.grav : 0;
    go_off_when_spent(kRingFrames);
}

// Above, right of, below and left of its centre.
void redbarrel::blow_ring(int n) {
    // The offset centre, not the sprite's origin, is the middle of every ring: for n = 2 the four
    // points lie 36 px from it.
    const double d = kRingStep * n, cx = x + kCentreX, cy = y + kCentreY;
    rt::Engine& e = eng();
    const double points[4][2] = {{cx, cy - d}, {cx + d, cy}, {cx, cy + d}, {cx - d, cy}};
    for (const auto& p : points) blast(e, p[0], p[1], BlastKind::enemy);
}

void redbarrel::on_collision(rt::Instance&) { land_on_block(*this, direction()); }

void redbarrel::on_draw() { draw_flashing(*this, take_hit(*this, HurtSound::every_frame)); }

RT_KIND(redbarrel, enemyparent);

}  // namespace zw
