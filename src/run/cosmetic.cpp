/*
 * Runs short-lived visual effects: explosions and their flash, background boxes, after-images,
 * smoke, charge glows and sparks. Some live by their own events, while smoke, glows and sparks are
 * advanced and drawn together in run_draw passes over their instances. Glows and sparks hold a
 * reference to what they belong to and are destroyed when it is gone. In those passes random
 * values and state changes go on without a renderer, so a run without a screen keeps the same
 * sequence.
 */
#include "run/cosmetic.hpp"

#include <algorithm>
#include <cmath>

#include "game/by_name.hpp"
#include "game/chance.hpp"
#include "game/drawing.hpp"
#include "game/pass_draw.hpp"
#include "game/globals.hpp"
#include "levels/cells/room_cells.hpp"
#include "levels/hazards/forestfire.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/mathx.hpp"

namespace zw {

namespace {


int sound_id(const rt::Engine& e, const char* name) { return e.audio ? e.audio->bank().find(name) : -1; }

}  // namespace

int flash_copy_count(bool stock, double ms, rt::Random& random) {
    // Only this branch draws a random value: with ms 3 it counts from 3 up to 5, while with ms 10
    // the other counts from 5, up to the cap.
    if (stock) return whole_count(ms + random.random(2));
    return std::min(whole_count(ms / 2), kFlashCopyCap);
}

void draw_flash(rt::Instance& f, bool stock) {
    rt::Engine& e = f.eng();
    if (f.sprite_index < 0) return;
    // The copies' looks are drawn with or without a screen, so that a run without one keeps step.
    rt::Renderer* r = renderer(e);
    rt::Random& rnd = e.random;
    const double ms = glob().murderstreak;
    const rt::BlendMode before = r ? r->blend() : rt::BlendMode::normal;
    if (r) r->set_blend(rt::BlendMode::add);
    const int copies = flash_copy_count(stock, ms, rnd);
    const rt::Box b = e.bbox(f);
    // An ms of 20 adds 2 to each copy's scale, a negative one adds nothing, and from 35 on the
    // addition stays at 3.5.
    const double grow = std::min(std::max(ms / 10, 0.0), 3.5);
    for (int i = 0; i < copies; ++i) {
        // The added 1 takes in the box's last pixel: left 10 and right 19 spread over 10 to 20. An
        // empty box puts the copies on the instance itself.
        const double px = b.empty() ? f.x : b.left + rnd.random(b.right - b.left + 1);
        const double py = b.empty() ? f.y : b.top + rnd.random(b.bottom - b.top + 1);
        const double xs = f.image_xscale + rnd.random(1) + grow;
        const double ys = f.image_yscale + rnd.random(1) + grow;
        const double ang = f.image_angle - 30 + rnd.random(60);
        const rt::Colour c = random_colour(rnd);
        const double alpha = 0.55 + rnd.random(0.25);
        if (r) r->draw_sprite_ext(f.sprite_index, f.image_index, px, py, xs, ys, ang, c, alpha);
        // Tested after drawing, so a slow frame still gets one copy when there are any to draw.
        if (e.fps_real <= kFlashCopiesStopFps) break;
    }
    if (!r) return;
    r->draw_sprite_ext(f.sprite_index, f.image_index, f.x, f.y, f.image_xscale, f.image_yscale, f.image_angle,
                       rt::kWhite, 0.95);
    r->set_blend(before);
}

void cosmstockexplosion::on_create() {
    rt::Engine& e = eng();
    sprite_index = sprite_id(e, e.random.random(2) < 1 ? "stockexplosion1" : "stockexplosion2");
    image_index = 0;
    image_speed = 1;
    image_angle = e.random.random(360);
    image_xscale = image_yscale = 2;
    if (e.audio) {
        const int s = sound_id(e, "voltpugdie");
        if (s >= 0) e.audio->play(s, 99, false);
    }
}

void cosmexplosion::on_create() {
    rt::Engine& e = eng();
    if (sprite_index < 0) sprite_index = sprite_id(e, "cosmexplosion");
    image_index = 0;
    image_speed = 1;
    image_angle = e.random.random(360);
    // The factor is applied once for each player with binoculars, so two of them make 2.25.
    for (const PlayerGlobals& p : glob().p)
        if (p.binoculars == 1) {
            image_xscale *= 1.5;
            image_yscale *= 1.5;
        }
    if (e.audio) {
        const int s = sound_id(e, "explosion");
        if (s >= 0) e.audio->play_at(s, x, y, 50, 200, 57, false);
    }
}

void boxbg::on_create() {
    rt::Random& r = eng().random;
    sprite_index = sprite_id(eng(), "bigbox");
    image_xscale = image_yscale = r.random(1);
    image_angle = r.random(360);
    const double turn = 5 + r.random(30);
    rot = turn * (r.random(2) < 1 ? 1 : -1);
    // A smaller box gets the greater depth: scale 1 adds 5, a scale near 0 adds almost 10.
    depth += 10 - 5 * image_xscale;
    viewx = eng().view.x;
    viewy = eng().view.y;
}

void motiontrailparticle::on_create() {
    trail_image = sprite_id(eng(), "motiontrailparticle");
    image_alpha = 1;
    image_speed = 0;
    // The picture is put on by the alarm, so whatever trail_image holds when it fires is what
    // shows.
    alarm[0] = 1;
}

void motiontrailparticle::on_alarm(int n) {
    if (n == 0) sprite_index = static_cast<int>(trail_image);
}

void motiontrailparticle::on_step() {
    image_alpha -= 0.05;
    if (image_alpha <= 0) destroy();
}

void motiontrailparticle::on_draw() {
    rt::Engine& e = eng();
    // A picture freed by someone else (or never made) ends the after-image.
    if (alarm[0] < 0 && (sprite_index < 0 || !e.sprites || !e.sprites->info(sprite_index))) {
        destroy();
        return;
    }
    rt::Renderer* r = renderer(e);
    if (!r || sprite_index < 0) return;
    r->draw_sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle,
                       husk ? rt::rgb(65, 65, 65) : rt::kWhite, image_alpha);
}

void motiontrailparticle::release() {
    // Only an after-image that owns its picture frees it, and the flag is cleared first, so a
    // second call does nothing.
    if (!owns_image) return;
    owns_image = false;
    rt::Engine& e = eng();
    if (e.bank && trail_image >= 0) e.bank->remove(static_cast<int>(trail_image));
    trail_image = -1;
    sprite_index = -1;
}

void arm_sparks(rt::Engine& e, const rt::Instance& arm, double charge) {
    rt::Kind* k = kind_for<minichargeparticle>(e);
    if (!k || e.fps_real <= kArmSparksFps) return;
    const int n = whole_count(e.random.random(4 * charge));
    // Sparks from other sources count toward the cap too, and the count is asked again before each
    // one is made.
    for (int i = 0; i < n && e.count(k) < kArmSparkCap; ++i) {
        auto* s = static_cast<minichargeparticle*>(e.create(k, arm.x, arm.y));
        if (!s->alive()) continue;
        s->set_direction(e.random.random(360));
        s->set_speed(2 * charge * e.random.random(2));
        // Without this reference the spark's draw pass would find no owner and destroy it.
        s->ob = Ref<>::to(&arm);
        s->charge = charge;
    }
}

void smokeparticle::on_create() {
    rt::Engine& e = eng();
    rt::Random& r = e.random;
    sprite_index = sprite_id(e, "smokeparticle");
    image_xscale = 1.5 + r.random(0.75);
    image_yscale = 1.5 + r.random(0.75);
    image_index = 0;
    image_speed = 0;
    gravity = glob().grav * 0.2;
    // Smoke rises against the gravity, whichever way it points: the direction turned half round,
    // which for sideways gravity differs from the mirrored angle (-gravdir) that only works for
    // up and down. Inside a forest fire the fire gives the direction.
    const rt::Kind* fire = kind_for<forestfire>(e);
    if (!(fire && e.space().collision_point(x, y, fire, true, this)))
        gravity_direction = rt::wrap_angle(glob().gravdir + 180);
}

void boxgravpart::on_step() {
    rt::Engine& e = eng();
    for (rt::Instance* cell : instances_for<boxroom>(e)) {
        // floor and not a bare cast, which would turn -0.5 into pixel 0 in place of -1.
        if (!e.space().covers(*cell, static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)))) continue;
        // Speed and direction are read afresh from the covering cell each step, so the part
        // follows a change in the cell's gravity; outside every cell it ends.
        set_speed(real_field(*cell, "boxgrav").value_or(0));
        set_direction(real_field(*cell, "boxgravdir").value_or(270));
        image_angle += speed() * 20;
        return;
    }
    destroy();
}

void smokeparticle::run_draw(const PassDraw& k) {
    for (rt::Instance* i : instances_for<smokeparticle>(k.e)) {
        if (!i->alive()) continue;
        auto& s = static_cast<smokeparticle&>(*i);
        // Each channel steps by 4 until it crosses its limit and may pass it slightly: red 74 goes
        // to 70 and stays.
        if (s.colr > 73) s.colr -= 4;
        if (s.colg < 68) s.colg += 4;
        if (s.colb < 63) s.colb += 4;
        // The width alone sets the circle's radius and the smoke's life; at 0.0375 a pass on
        // average, a width of 1.5 lasts about 40 passes.
        s.image_xscale -= k.e.random.random(0.075);
        if (s.image_xscale <= 0) {
            k.e.destroy(s);
            continue;
        }
        if (!k.r) continue;
        const rt::Colour oc = k.r->colour();
        k.r->set_colour(rt::rgb(static_cast<int>(s.colr), static_cast<int>(s.colg), static_cast<int>(s.colb)));
        k.r->draw_circle(s.x, s.y, 2 * s.image_xscale, false);
        k.r->set_colour(oc);
    }
}

void chargeparticle::run_draw(const PassDraw& k) {
    rt::Engine& e = k.e;
    rt::Kind* spark = kind_for<minichargeparticle>(e);
    for (rt::Instance* i : instances_for<chargeparticle>(e)) {
        if (!i->alive()) continue;
        auto& g = static_cast<chargeparticle&>(*i);
        rt::Instance* ob = g.ob.get(e);
        if (!ob) {
            e.destroy(g);
            continue;
        }
        g.x = ob->x;
        g.y = ob->y;
        g.image_xscale = 0.375 * g.charge + e.random.random(0.4);
        g.image_yscale = 0.375 * g.charge + e.random.random(0.4);
        if (g.sprite_index < 0) g.sprite_index = k.sprite("chargeparticle");
        if (k.r) draw_as_is(*k.r, g, g.image_alpha);
        g.image_angle += 30 * g.charge;
        if (!spark) continue;
        const int n = whole_count(e.random.random(2));
        for (int s = 0; s < n; ++s) {
            auto* m = static_cast<minichargeparticle*>(e.create(spark, g.x, g.y));
            if (!m->alive()) continue;
            m->set_direction(e.random.random(360));
            // The sparks take the owner's speed, so a glow on a resting owner gives them a speed
            // of 0.
            m->set_speed(ob->speed() * g.charge);
            // The spark belongs to the glow, not to the glow's owner, so it goes once the glow
            // has.
            m->ob = Ref<>::to(&g);
            m->charge = g.charge;
        }
    }
}

void minichargeparticle::run_draw(const PassDraw& k) {
    rt::Engine& e = k.e;
    rt::Random& rnd = e.random;
    for (rt::Instance* i : instances_for<minichargeparticle>(e)) {
        if (!i->alive()) continue;
        auto& m = static_cast<minichargeparticle&>(*i);
        rt::Instance* ob = m.ob.get(e);
        if (!ob) {
            e.destroy(m);
            continue;
        }
        // s can be negative, which swaps the ellipse's corners: charge 2 and a draw of 3 give s -1
        // and a radius of -2.
        const double s = m.charge - rnd.random(3.8), rad = s * m.charge;
        auto ellipse = [&](double cx, double cy, double alpha) {
            // Drawn before the renderer test to keep the random sequence; the cap makes it 255
            // unless the draw is below 1, which gives 254.
            const int edge = std::min(255, static_cast<int>(254 + rnd.random(32)));
            if (!k.r) return;
            const double oa = k.r->alpha();
            k.r->set_alpha(alpha);
            k.r->draw_ellipse_colour(cx - rad, cy - rad, cx + rad, cy + rad, rt::rgb(0, 254, 254),
                                     rt::rgb(0, edge, edge), false);
            k.r->set_alpha(oa);
        };
        ellipse(m.x, m.y, 0.4 + rnd.random(0.5));
        ellipse(m.xprevious, m.yprevious, (0.4 + rnd.random(0.5)) / 2);
        // The limit grows with charge: 4 pixels at charge 1, 8 at charge 2. It is tested after
        // drawing, so a spark shows once more before it goes.
        if (rt::point_distance(m.x, m.y, ob->x, ob->y) > 4 * m.charge) e.destroy(m);
    }
}

void boxgravpart::run_draw(const PassDraw& k) {
    // Nothing is advanced here, so without a renderer the whole pass can be left out.
    if (!k.r) return;
    for (rt::Instance* s : instances_for<boxgravpart>(k.e)) draw_as_is(*k.r, *s, 0.25);
}

RT_KIND(cosmstockexplosion, rt::Instance);
RT_KIND(cosmexplosion, rt::Instance);
RT_KIND(boxbg, rt::Instance);
RT_KIND(motiontrailparticle, rt::Instance);
RT_KIND(chargeparticle, rt::Instance);
RT_KIND(minichargeparticle, rt::Instance);
RT_KIND(smokeparticle, rt::Instance);
RT_KIND(boxgravpart, rt::Instance);

}  // namespace zw
