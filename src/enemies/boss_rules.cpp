/*
 * Turns the damage waiting on a boss body into lost health during its draw, and carries out a zone
 * boss's departure from a table with one row per zone. boss_draw_with_hit takes the hit first,
 * since the result decides whether the sprite is flashed. boss_achievement and boss_leave both
 * find their row through boss_end, so a zone's values are changed in kEnds alone.
 */
#include "enemies/boss_rules.hpp"

#include <array>

#include "game/by_name.hpp"
#include "game/drawing.hpp"
#include "game/globals.hpp"
#include "game/glowtext.hpp"
#include "game/world_pass.hpp"
#include "levels/terrain/block.hpp"
#include "run/goal.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"
#include "runtime/gfx/renderer.hpp"
#include "startup/savecontroller.hpp"

namespace zw {

namespace {

constexpr int kHurtPriority = 50;

const std::array<BossEnd, 3> kEnds = {{
    {BossZone::forest, 1, "bgforestboss", 88, -40, -18, true, true, -32, 0},
    {BossZone::sewers, 2, "bgsewersboss", 99, 0, 80, false, false, 0, 0},
    {BossZone::hell, 3, "bghellboss", 99, 0, 88, false, true, 0, 104},
}};

}  // namespace

bool boss_take_hit(enemyparent& body, bool counts, bool unless_playing) {
    // hurt is read here but not cleared, so a second call while it is still 1 takes dam off again.
    if (body.hurt != 1 || !counts) return false;
    rt::Engine& e = body.eng();
    rt::Mixer* m = e.audio;
    const int s = m ? m->bank().find("bosshurt") : -1;
    if (s >= 0 && !(unless_playing && m->is_sound_playing(s))) play_sound_at(e, "bosshurt", body.x, body.y, kHurtPriority);
    const double players = glob().players;
    // With two players a dam of 10 takes 5. A count of 0 is treated as 1 to avoid dividing by
    // zero.
    body.hp -= body.dam / (players > 0 ? players : 1);
    return true;
}

void boss_draw_with_hit(enemyparent& body, bool counts, bool unless_playing) {
    const bool hit = boss_take_hit(body, counts, unless_playing);
    rt::Renderer* r = renderer(body.eng());
    if (!r || body.sprite_index < 0) return;
    if (hit) r->set_flash(kHitRed);
    r->draw_sprite_ext(body.sprite_index, body.image_index, body.x, body.y, body.image_xscale, body.image_yscale,
                       body.image_angle, body.image_blend, body.image_alpha);
    if (hit) r->clear_flash();
}

const BossEnd& boss_end(BossZone zone) {
    for (const BossEnd& b : kEnds)
        if (b.zone == zone) return b;
    // Reached only by a value with no row, since the function must return a reference to
    // something.
    return kEnds[0];
}

bool boss_achievement(rt::Engine& e, BossZone zone) { return award_hat(e, boss_end(zone).hat); }

rt::Instance* boss_leave(rt::Engine& e, BossZone zone, double x, double y) {
    const BossEnd& b = boss_end(zone);
    if (rt::Mixer* m = e.audio)
        if (const int s = m->bank().find(b.music); s >= 0) m->stop_sound(s);
    play_sound(e, "defeatboss", b.jingle_priority);
    // Forest with the body at y 200 puts the goal at 182 and the block at 200; hell puts them at
    // 88 and 104 wherever the body is.
    const double gy = b.goal_y_from_body ? y + b.goal_y : b.goal_y;
    // The goal first: it clears blocks from its own spot as it is made, and the one under it stays.
    rt::Instance* g = create_for<goal>(e, x + b.goal_dx, gy);
    if (b.block) create_for<block>(e, x + b.block_dx, b.goal_y_from_body ? y + b.block_dy : b.block_dy);
    return g;
}

}  // namespace zw
