#include "enemies/forest/tear.hpp"

#include "enemies/enemy_pass.hpp"
#include "enemies/enemy_rules.hpp"
#include "enemies/enemybullet.hpp"
#include "game/by_name.hpp"
#include "levels/terrain/block.hpp"
#include "runtime/collision/space.hpp"

namespace zw {

namespace {
constexpr double kSmearFrom = 5;
}  // namespace

void tear::on_create() {
    sprite_index = sprite_id(eng(), "tear");
    image_speed = 0;
}

void tear::on_draw() { draw_enemy_shot(*this, kSmearFrom); }

void tear::block(EnemyPass& pass, rt::Instance& self) {
    slowing_shot(self);
    self.image_angle += self.speed();
    // Not used up by a hit: it keeps falling through the cat it hurt.
    if (pass.p1 || pass.p2) hurt_at_point(self, self.x, self.y, Hits::first);
    if (const rt::Kind* blk = kind_for<zw::block>(pass.e);
        blk && pass.e.space().collision_point(self.x, self.y, blk, true, nullptr))
        self.destroy();
}

RT_KIND(tear, rt::Instance);

}  // namespace zw
