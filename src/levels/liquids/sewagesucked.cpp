/*
 * Makes a swirl that scatters its droplets once, at creation, and then spins with a new random
 * size each step. The droplet kind is virtual, so the box variant reuses everything else.
 */
#include "levels/liquids/sewagesucked.hpp"

#include "game/by_name.hpp"
#include "game/chance.hpp"
#include "levels/liquids/waterparticle.hpp"

namespace zw {

void sewagesucked::on_create() {
    rt::Engine& e = eng();
    rt::Random& r = e.random;
    sprite_index = sprite_id(e, look());
    image_xscale = image_yscale = 2;
    image_alpha = 0.35 + r.random(0.2);
    image_index = 1;
    image_speed = 0;
    // Drawn before the droplet kind is looked up, so this draw is used even when there is none.
    const int drops = 10 + whole_count(r.random(8));
    if (rt::Kind* k = droplet())
        for (int n = 0; n < drops; ++n) {
            // Separate statements fix the order of the draws, x before y; as arguments of one call
            // their order would be unspecified.
            const double dx = r.random(32);
            const double dy = r.random(32);
            e.create(k, x + dx, y + dy);
        }
}

rt::Kind* sewagesucked::droplet() const { return kind_for<watersuckedparticle>(eng()); }
rt::Kind* watersucked::droplet() const { return kind_for<boxwatersuckedparticle>(eng()); }

void sewagesucked::on_step() {
    image_angle += 20;
    // Between 1.6 and 2.2, drawn afresh and not built on the last size.
    image_xscale = image_yscale = 1.6 + eng().random.random(0.6);
}

RT_KIND(sewagesucked, rt::Instance);
RT_KIND(watersucked, sewagesucked);

}  // namespace zw
