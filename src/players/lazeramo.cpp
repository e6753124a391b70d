/*
 * Checks a still beam segment against its owner's arm, then spends it on the first enemy its sweep
 * returns. The creator must set the owner and the range after creation, since contract clears
 * both.
 */
#include "players/lazeramo.hpp"

#include "game/by_name.hpp"
#include "players/enemyshot.hpp"
#include "runtime/core/mathx.hpp"

namespace zw {

namespace {

constexpr double kAnimationPace = 0.5;  // of the sprite's own speed

}  // namespace

void lazeramo::on_create() {
    rt::Engine& e = eng();
    contract(kDamage);
    sprite_index = sprite_id(e, "lazeramo");
    const rt::SpriteInfo* info = e.sprites ? e.sprites->info(sprite_index) : nullptr;
    // Without sprite data the pace falls back to 0.5.
    image_speed = (info ? info->speed : 1) * kAnimationPace;
}

void lazeramo::on_end_step() {
    rt::Engine& e = eng();
    const rt::Kind* arm_kind = plyr.empty() ? nullptr : kind_named(e, plyr);
    const rt::Instance* arm = arm_kind ? e.first(arm_kind) : nullptr;
    // An empty or unknown owner name gives no arm, so the segment ends at its first end step
    // without hitting.
    if (!arm || rt::point_distance(x, y, arm->x, arm->y) > rng) {
        destroy();
        return;
    }
    if (rt::Instance* hit = sweep_in_run()) {
        enemyshot(*this, hit, kStun);
        destroy();
    }
}

void lazeramo::on_collision(rt::Instance& other) {
    if (terrain(other)) destroy();
    else parentamo::on_collision(other);
}

RT_KIND(lazeramo, parentamo);

}  // namespace zw
