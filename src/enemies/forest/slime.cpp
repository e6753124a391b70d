#include "enemies/forest/slime.hpp"

#include "enemies/enemy_pass.hpp"
#include "enemies/enemy_rules.hpp"
#include "enemies/forest/forest_moves.hpp"
#include "enemies/forest/slimeparticle.hpp"
#include "game/by_name.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/mathx.hpp"

namespace zw {

void slime::on_create() {
    setup("slime", 15);
    image_speed = 0;
    image_index = 0;
    alarm[kHopAlarm] = 30;
}

void slime::rearm_hop() { alarm[kHopAlarm] = 20 + static_cast<double>(eng().random.irandom_range(1, 20)); }

void slime::on_alarm(int n) {
    if (n == kHopAlarm) {
        if (stunned == 0) image_speed = 1;
        rearm_hop();
        return;
    }
    standinenemy::on_alarm(n);
}

void slime::on_collision(rt::Instance& other) {
    if (stunned != 0) return;
    rt::Engine& e = eng();
    if (e.audio) {
        const int s = e.audio->bank().find("barefoot");
        if (s >= 0 && !e.audio->is_sound_playing(s)) sound_at(e, "barefoot", x, y, 40, 1.4 + e.random.random(0.3));
    }
    settle(*this, 16);
    image_speed = 0;
    image_index = 0;
    // The step toward the block is taken only where it stays clear of blocks: sunk 1 px into the
    // ground, the camera's push-out would lift it 2 px and it would fall and land again every other
    // frame, each landing cutting its hop short.
    const double dir = rt::point_direction(x, y, other.x, other.y);
    const double nx = x + rt::lengthdir_x(1, dir), ny = y + rt::lengthdir_y(1, dir);
    if (!block_at(*this, nx - x, ny - y)) {
        x = nx;
        y = ny;
    }
    if (vspeed() != 0)
        for (const double h : {3.0, -3.0})
            if (rt::Instance* p = create_for<slimeparticle>(e, x, y - 1)) p->set_hspeed(h);
    set_vspeed(0);
    set_hspeed(0);
}

void slime::block(EnemyPass& pass, rt::Instance& self) {
    auto& s = static_cast<slime&>(self);
    rt::Random& r = pass.e.random;
    if (s.stunned != 0) {
        stun_freeze(s, Freeze{true, true, false});
    } else {
        fall_rule(s, true);
        if (rt::Instance* cat = nearer_cat(s, Tie::voltpug)) {
            const int frame = static_cast<int>(s.image_index);
            if (frame == kLiftFrame) s.set_vspeed(-(3 + static_cast<double>(r.irandom_range(1, 3))));
            if (facing_right(s) && !block_at(s, 16, 0) && !block_at(s, 0, 1))
                s.set_hspeed(4 + static_cast<double>(r.irandom_range(1, 2)));
            else if (!block_at(s, -1, 0) && !block_at(s, 0, 16))
                s.set_hspeed(-(4 + static_cast<double>(r.irandom_range(1, 2))));
            if (frame == kLastFrame) {
                // Stopped on its last frame for one frame, then back to the first.
                if (s.image_speed == 0) s.image_index = 0;
                s.image_speed = 0;
            }
            s.image_xscale = cat->x > s.x ? 1 : -1;
        }
    }
    // Parked, its hop timer ran out with nobody there to set it again.
    if (s.alarm[kHopAlarm] <= 0) s.rearm_hop();
}

void slime::world_draw(const WorldPass& p) {
    p.each<slime>([&](rt::Instance& i) { hit_rule(p, i, [&](rt::Instance& s) { draw_plain(p, s); }); });
}

RT_KIND(slime, enemyparent);

}  // namespace zw
