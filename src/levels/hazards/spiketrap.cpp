#include "levels/hazards/spiketrap.hpp"

#include <cmath>

#include "game/by_name.hpp"
#include "levels/terrain/block.hpp"
#include "players/catbody.hpp"
#include "players/cats.hpp"
#include "players/hurtplayer.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/mathx.hpp"

namespace zw {

namespace {

// The turn as one of the four faces, 0 to 3.
int face(double angle) { return static_cast<int>(std::lround(rt::wrap_angle(angle) / 90)) % 4; }

}  // namespace

void spiketrap::on_create() {
    activated = 0;
    sprite_index = sprite_id(eng(), "spiketrap");
    image_index = 0;
    image_speed = 0;
    alarm[kMountAlarm] = kMountFrames;
}

// Once, when the level has settled: a trap whose block is gone, or that sits inside a block, goes.
void spiketrap::on_alarm(int n) {
    if (n != kMountAlarm) return;
    rt::Engine& e = eng();
    const rt::Kind* blk = kind_for<block>(e);
    if (!blk) return;
    static constexpr double kHolder[4][2] = {{0, 16}, {16, 0}, {0, -16}, {-16, 0}};
    const int f = face(image_angle);
    const bool held = e.space().place_meeting(*this, x + kHolder[f][0], y + kHolder[f][1], blk);
    if (!held || e.space().place_meeting(*this, x, y, blk)) destroy();
}

// The cycle follows `activated`, not the sprite: coming out and going back share one sprite, and
// the backward play running past its first frame must not bring the spikes out again.
void spiketrap::on_animation_end() {
    rt::Engine& e = eng();
    if (activated == 0) {
        activated = 1;
        sprite_index = sprite_id(e, "spiketrapactivate");
        image_index = 0;
        image_speed = 1;
        play_sound_at(e, "spiketrapout", x, y, 50);
    } else if (activated == 1) {
        activated = 2;
        sprite_index = sprite_id(e, "spiketrapactivated");
        image_index = 0;
        image_speed = 1;
    } else if (activated == 2) {
        activated = 3;
        sprite_index = sprite_id(e, "spiketrapactivate");
        image_index = 7;
        image_speed = -0.5;
    }
}

void spiketrap::touched(rt::Instance& body, int player) {
    if (activated == 0) {
        if (image_speed == 0) image_speed = 1;
        return;
    }
    bool hurts = activated == 1;
    if (activated == 2 || activated == 3) {
        // Once out, the spikes hurt only a cat moving into them.
        const double walk = dynamic_cast<catbody*>(&body) ? static_cast<catbody&>(body).walkspd : 0;
        switch (face(image_angle)) {
            case 0: hurts = body.vspeed() > 0; break;
            case 1: hurts = body.hspeed() > 0 || walk > 0; break;
            case 2: hurts = body.vspeed() < 0; break;
            default: hurts = body.hspeed() < 0 || walk < 0; break;
        }
    }
    if (hurts) hurtplayer(*this, cat_kinds(player).name);
}

void spiketrap::box_pass(rt::Engine& e) {
    const rt::Kind* k = kind_for<spiketrap>(e);
    if (!k || !e.first(k)) return;
    for (int player = 0; player < 2; ++player) {
        rt::Instance* body = cat_body(e, player);
        if (!body) continue;
        for (rt::Instance* t : e.space().instances_place(*body, body->x, body->y, k))
            static_cast<spiketrap*>(t)->touched(*body, player);
    }
    const int activate = sprite_id(e, "spiketrapactivate");
    for (rt::Instance* i : e.instances_of(k)) {
        auto& t = static_cast<spiketrap&>(*i);
        if (t.activated != 3 || t.sprite_index != activate || std::floor(t.image_index) != 0) continue;
        t.activated = 0;
        t.image_speed = 0;
        t.image_index = 0;
        t.sprite_index = sprite_id(e, "spiketrap");
        play_sound_at(e, "spiketrapin", t.x, t.y, 50);
    }
}

RT_KIND(spiketrap, rt::Instance);

}  // namespace zw
