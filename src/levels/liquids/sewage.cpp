/*
 * Lets specks rise in a stretch of liquid: a repeating alarm makes one at a random spot, of the
 * kind speck() picks, so water reuses the cycle with its own particle.
 */
#include "levels/liquids/sewage.hpp"

#include <cmath>

#include "game/by_name.hpp"
#include "levels/liquids/boxparticles.hpp"
#include "run/particles.hpp"

namespace zw {

void sewage::on_create() {
    changeparent::on_create();
    sprite_index = sprite_id(eng(), look());
    image_alpha = 0.4;
    image_speed = 0;
    alarm[kSpeckAlarm] = kFirstSpeck;
}

rt::Kind* sewage::speck() const { return kind_for<waterfloatparticle>(eng()); }
rt::Kind* water::speck() const { return kind_for<boxwaterfloatparticle>(eng()); }

void sewage::on_alarm(int n) {
    if (n != kSpeckAlarm) return;
    // Set again before the checks, so a low frame rate or a full count skips one speck without
    // ending the cycle.
    alarm[kSpeckAlarm] = kSpeckEvery;
    rt::Engine& e = eng();
    rt::Kind* k = speck();
    if (!k || e.fps_real <= kSpeckFps || e.count(k) >= kSpeckCap) return;
    const double sx = x + std::ceil(e.random.random(16 * image_xscale));
    const double sy = y + std::ceil(e.random.random(16 * image_yscale));
    e.create(k, sx, sy);
}

RT_KIND(sewage, changeparent);
RT_KIND(water, sewage);

}  // namespace zw
