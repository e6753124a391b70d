/*
 * Moves two families of droplets: splash ones, which take their rise from a cat's speed a frame
 * after creation, and swallowed ones, which fall for a random time. The box kinds set their own
 * sprite and then run the base creation, so they differ in looks alone.
 */
#include "levels/liquids/waterparticle.hpp"

#include <algorithm>
#include <cmath>

#include "game/by_name.hpp"
#include "game/chance.hpp"
#include "levels/liquids/sewage.hpp"
#include "levels/terrain/block.hpp"
#include "players/cats.hpp"
#include "runtime/collision/space.hpp"

namespace zw {

namespace {

constexpr double kLife = 60;

// One of frames 1 to 7 (as the art counts them), held still.
void droplet_frame(rt::Instance& p) {
    p.image_speed = 0;
    // Gives 0 to 6, the zero-based numbers of those seven frames.
    p.image_index = std::floor(p.eng().random.random(7));
}

}  // namespace

void waterparticle::on_create() {
    // Fills in a sprite only when none is set, or the box droplet would lose the one it has just
    // chosen.
    if (sprite_index < 0) sprite_index = sprite_id(eng(), "waterparticle");
    droplet_frame(*this);
    set_hspeed(random_swing(eng().random, 2, 2));
    start_life();
    alarm[kRiseAlarm] = 1;
}

void boxwaterparticle::on_create() {
    sprite_index = sprite_id(eng(), "boxwaterparticle");
    waterparticle::on_create();
}

void waterparticle::on_alarm(int n) {
    // The rise has its own alarm number; any other goes on to the base class.
    if (n != kRiseAlarm) {
        timedparticle::on_alarm(n);
        return;
    }
    const rt::Instance* cat = cat_body(eng(), player);
    if (!cat) {
        destroy();
        return;
    }
    const double v = cat->vspeed();
    // Half the cat's speed plus a random part of the other half: a speed of 8 gives a rise of 4 to
    // 8. The sign is dropped below, so a falling cat throws its droplets up too.
    const double rise = v * 0.5 + eng().random.random(v * 0.5);
    set_vspeed(-std::fabs(rise));
}

void waterparticle::on_step() {
    rt::Engine& e = eng();
    // Looks one pixel down; with something there gravity stops, but the speed is left as it is.
    if (e.space().place_free(*this, x, y + 1)) {
        gravity = 1;
        gravity_direction = 270;
        image_yscale = 1;
    } else {
        gravity = 0;
    }
    for (const rt::Kind* k : {kind_for<sewage>(e), kind_for<block>(e)})
        if (k && e.space().place_meeting(*this, x, y, k)) {
            // Returns after the first hit, so a droplet touching both kinds is destroyed once.
            destroy();
            return;
        }
}

void watersuckedparticle::on_create() {
    if (sprite_index < 0) sprite_index = sprite_id(eng(), "watersuckedparticle");
    droplet_frame(*this);
    gravity_direction = 270;
    gravity = 1;
    // Lives 1 to 60 frames; the lower bound covers a draw of exactly 0.
    alarm[0] = std::max(1.0, std::ceil(eng().random.random(kLife)));
}

void boxwatersuckedparticle::on_create() {
    sprite_index = sprite_id(eng(), "boxwatersuckedparticle");
    watersuckedparticle::on_create();
}

void watersuckedparticle::on_alarm(int n) {
    if (n == 0) destroy();
}

void watersuckedparticle::on_step() {
    const rt::Kind* blk = kind_for<block>(eng());
    // Tests the droplet's origin point, not its whole shape. Inside a block it keeps its speed and
    // merely stops gaining more.
    const bool inside = blk && eng().space().collision_point(x, y, blk, true, nullptr);
    gravity = inside ? 0 : 1;
    gravity_direction = 270;
}

RT_KIND(waterparticle, rt::Instance);
RT_KIND(boxwaterparticle, waterparticle);
RT_KIND(watersuckedparticle, rt::Instance);
RT_KIND(boxwatersuckedparticle, watersuckedparticle);

}  // namespace zw
