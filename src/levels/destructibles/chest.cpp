/*
 * Runs a chest that falls, lands on blocks and bursts into coins. Hits lower hp in the draw event
 * and the step event acts on it, testing hp before the stun, so a stunned chest can still burst.
 */
#include "levels/destructibles/chest.hpp"

#include "enemies/enemy_die.hpp"
#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "game/pending_kinds.hpp"
#include "levels/destructibles/destructible.hpp"
#include "levels/liquids/sewage.hpp"

namespace zw {

void chest::on_create() {
    sprite_index = sprite_id(eng(), "chest");
    contract(kHp);
}

void chest::on_step() {
    if (hp <= 0) {
        const double coins = kCoins + eng().random.random(kMoreCoins);
        enemy_die(*this, coins, kBurst);
        return;
    }
    if (stunned == 1) {
        gravity = 0;
        set_speed(0);
        image_speed = 0;
        return;
    }
    const GameGlobals& g = glob();
    image_speed = 1;
    // Gravity is set afresh on each unstunned step: zero when supported, otherwise the global
    // pull, of which sewage leaves a third, so 0.6 becomes 0.2.
    gravity_direction = g.gravdir;
    if (!nothing_below(*this)) gravity = 0;
    else gravity = touches_for<sewage>(*this) ? g.grav * kSewageShare : g.grav;
}

void chest::on_collision(rt::Instance&) {
    if (stunned == 1) return;
    land_on_block(*this, gravity_direction);
}

void chest::on_draw() { draw_flashing(*this, take_hit(*this, HurtSound::unless_playing)); }

RT_KIND(chest, enemyparent);

}  // namespace zw
