/*
 * Finds which pieces of a falling column are its ends and makes those ends throw particles.
 * Creation and one alarm run the same neighbour test, which stores its answer in two flags, and
 * the step only reads them. The particle kinds come from virtual methods, so the box variant
 * changes those and the look and shares the rest.
 */
#include "levels/liquids/sewagefall.hpp"

#include <cmath>

#include "game/by_name.hpp"
#include "levels/liquids/boxparticles.hpp"
#include "run/particles.hpp"
#include "runtime/collision/space.hpp"

namespace zw {

void sewagefall::on_create() {
    changeparent::on_create();
    sprite_index = sprite_id(eng(), look());
    image_alpha = 0.4;
    image_speed = 1;
    find_ends();
    alarm[kEndsAlarm] = kEndsAgain;
}

rt::Kind* sewagefall::foam() const { return kind_for<foamparticle>(eng()); }
rt::Kind* sewagefall::spray() const { return kind_for<baseparticle>(eng()); }
rt::Kind* waterfall::foam() const { return kind_for<boxfoamparticle>(eng()); }
rt::Kind* waterfall::spray() const { return kind_for<boxbaseparticle>(eng()); }

void sewagefall::find_ends() {
    rt::Engine& e = eng();
    const rt::Kind* k = kind_for<sewagefall>(e);
    // The test shifts this piece by one pixel, so a piece that touches it counts as a neighbour.
    // If the kind is not found, both flags become 1.
    top = k && e.space().place_meeting(*this, x, y - 1, k) ? 0 : 1;
    bottom = k && e.space().place_meeting(*this, x, y + 1, k) ? 0 : 1;
}

void sewagefall::on_alarm(int n) {
    if (n == kEndsAlarm) find_ends();
}

void sewagefall::on_step() {
    rt::Engine& e = eng();
    // Returns before the random draws, so a slow frame uses none of them.
    if (e.fps_real < kThrowFps) return;
    rt::Random& r = e.random;
    if (top == 1)
        if (rt::Kind* k = foam()) {
            const std::string& room = e.room_name();
            // In these two rooms the foam starts 4 px lower than elsewhere.
            const double fy = room == "sewersboss" || room == "sewers2" ? y + 3 : y - 1;
            for (int n = 0; n < kFoam; ++n) {
                // Gives whole offsets from 1 to 13, and 0 only for a draw of exactly 0, so
                // particles start within the 16 px width.
                const double fx = x + std::ceil(r.random(13));
                e.create(k, fx, fy);
            }
        }
    if (bottom == 1)
        if (rt::Kind* k = spray())
            for (int n = 0; n < kSpray; ++n) {
                const double sx = x + std::ceil(r.random(13));
                e.create(k, sx, y + 14);
            }
}

void sewagefall::fields(rt::FieldSink& f) const {
    f.add("top", top);
    f.add("bottom", bottom);
}

RT_KIND(sewagefall, changeparent);
RT_KIND(waterfall, sewagefall);

}  // namespace zw
