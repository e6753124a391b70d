/*
 * Carries a rocket through two states, told apart by launched. While it is not 1 the step swings
 * the rocket round its cat, and the end step does nothing. The alarm sets it and gives the rocket
 * its course, after which the step grows and spins it and the end step hits what the sweep finds.
 * Nothing sets launched back, so a rocket in flight never returns to its swing.
 */
#include "players/orbitalmrl.hpp"

#include "enemies/enemyparent.hpp"
#include "enemies/enexplosion.hpp"
#include "game/by_name.hpp"
#include "game/drawing.hpp"
#include "game/pass_draw.hpp"
#include "players/enemyshot.hpp"
#include "players/flashlightbeam.hpp"
#include "run/cosmetic.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/mathx.hpp"

namespace zw {

namespace {

constexpr double kReach = 40, kSlowing = 15;  // its swing round the cat
constexpr double kFlightSpin = 15, kSpin = 5;
constexpr double kTrailFps = 40;  // above this
constexpr int kLaunchPriority = 57;
constexpr double kLaunchPitch = 0.5;

}  // namespace

void orbitalmrl::on_create() {
    rt::Engine& e = eng();
    create_for<enexplosion>(e, x, y);
    contract(kDamage);
    rng = kRange;
    launched = 0;
    target.clear();
    sprite_index = sprite_id(e, "orbitalmrl");
    const double a = e.random.random(30);
    const double b = e.random.random(1);
    // The first launch comes after about 45 to 180 frames: 90 * 0.5 up to 120 * 1.5.
    alarm[kLaunch] = (90 + a) * (0.5 + b);
}

void orbitalmrl::on_alarm(int n) {
    if (n != kLaunch) return;
    rt::Engine& e = eng();
    const rt::Kind* enemies = kind_for<enemyparent>(e);
    if (rt::Instance* far = enemies && e.first(enemies) ? e.space().furthest(x, y, enemies) : nullptr) {
        target = Ref<>::to(far);
        // The course is set once from where the enemy stands now, so the rocket does not follow it
        // until the alarm runs again.
        motion_set(rt::point_direction(x, y, far->x, far->y), kSpeed);
        for (int i = 0; i < 2; ++i) play_sound_at(e, "mrllaunch", x, y, kLaunchPriority, kLaunchPitch);
        launched = 1;
    }
    const double a = e.random.random(90);
    const double b = e.random.random(2);
    // Later runs are about 60 to 525 frames apart.
    alarm[kLaunch] = (120 + a) * (0.5 + b);
}

void orbitalmrl::on_step() {
    rt::Engine& e = eng();
    const rt::Instance* cat = owner_body(*this);
    // Losing the cat's body ends the rocket in flight too.
    if (!cat) {
        destroy();
        return;
    }
    if (launched != 1) {
        swing_round(*cat, kReach, kSlowing);
    } else {
        image_xscale += kGrowth;
        image_yscale += kGrowth;
        // With the spin below, a flying rocket turns 20 degrees a frame and a waiting one 5.
        image_angle += kFlightSpin;
        if (e.fps_real > kTrailFps)
            if (auto* t = dynamic_cast<motiontrailparticle*>(create_for<motiontrailparticle>(e, x, y)); t && t->alive()) {
                // The trail piece is a frozen copy of the rocket's look at this moment, so its
                // animation is stopped.
                t->trail_image = sprite_index;
                t->image_index = image_index;
                t->image_speed = 0;
                t->image_angle = image_angle;
                t->image_xscale = image_xscale;
                t->image_yscale = image_yscale;
            }
    }
    image_angle += kSpin;
}

void orbitalmrl::on_end_step() {
    if (launched != 1) return;
    if (rt::Instance* hit = sweep()) enemyshot(*this, hit, -1);
}

void orbitalmrl::on_outside_view() {
    // A rocket still swinging round its cat is kept when it leaves the view, as is one that has
    // only just launched.
    if (launched == 1 && image_xscale > kGone) destroy();
}

void orbitalmrl::on_draw() {
    rt::Renderer* r = renderer(eng());
    if (!r) return;
    r->draw_sprite_ext(sprite_index, image_index - image_speed, xprevious, yprevious, image_xscale, image_yscale,
                       image_angle, image_blend, image_alpha / 2);
    draw_as_is(*r, *this, image_alpha);
}

void orbitalmrl::fields(rt::FieldSink& f) const {
    parentamo::fields(f);
    f.add("launched", launched);
    f.add("target", target.id());
}

RT_KIND(orbitalmrl, parentamo);

}  // namespace zw
