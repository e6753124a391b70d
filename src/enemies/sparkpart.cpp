/*
 * Prepares a spark with the global gravity direction, then leaves its motion and its drawing to
 * two passes that handle all sparks together.
 */
#include "enemies/sparkpart.hpp"

#include <cmath>

#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "game/world_pass.hpp"
#include "run/particles.hpp"

namespace zw {

void sparkpart::on_create() {
    sprite_index = sprite_id(eng(), "sparkpart");
    gravity_direction = glob().gravdir;
}

void sparkpart::world_draw(const WorldPass& p) {
    static constexpr rt::Colour kSpark[] = {rt::rgb(255, 255, 255), rt::rgb(255, 255, 0), rt::rgb(255, 128, 0),
                                            rt::rgb(243, 241, 102), rt::rgb(244, 157, 55)};
    p.each<sparkpart>([&](rt::Instance& i) {
        // The colour is picked anew for each spark at each draw: 3.7 floors to index 3. The flash
        // is lifted afterwards so it does not reach later draws.
        p.flash(kSpark[static_cast<int>(std::floor(p.rnd(5)))]);
        p.plain(i);
        p.unflash();
    });
}

void sparkpart::pass_step(const ParticleStep& st) { hit_particle_step(st, kind_for<sparkpart>(st.e)); }

RT_KIND(sparkpart, rt::Instance);

}  // namespace zw
