/*
 * Moves a companion round its cat, lets it take damage and fires its timed beam. The shot alarm
 * picks a target and sets shooting, which the end step and the draw both read, and the stop alarm
 * clears the pair. The step only moves it or ends it with its cat. The end step runs in a fixed
 * order: the hurt check, the recovery blink, death, then the beam's hits. Random numbers are drawn
 * in the alarms, on a hurt and while drawing, so the order of those calls matters.
 */
#include "players/kittensatellite.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "enemies/enemyparent.hpp"
#include "enemies/enexplosion.hpp"
#include "game/by_name.hpp"
#include "game/chance.hpp"
#include "game/drawing.hpp"
#include "game/pass_draw.hpp"
#include "levels/destructibles/redbarrel.hpp"
#include "levels/hazards/hpexplosion.hpp"
#include "players/catbody.hpp"
#include "players/cigar.hpp"
#include "players/enemyshot.hpp"
#include "players/fireshield.hpp"
#include "players/flashlightbeam.hpp"
#include "players/forkbolt.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/mathx.hpp"

namespace zw {

namespace {

constexpr double kReach = 32, kSlowing = 10;  // its swing round the cat
constexpr int kSoundPriority = 57;
constexpr double kBlinkEvery = 5;  // clock ticks
constexpr double kJitter = 2;

}  // namespace

void kittensatellite::meow(double pitch) {
    rt::Engine& e = eng();
    // The sound's name is built from this number, so the clamp keeps it at 1 to 3 whatever the
    // roll gives.
    const int n = std::clamp(static_cast<int>(roll(e.random, 3)), 1, 3);
    play_sound_at(e, "ksmeow" + std::to_string(n), x, y, kSoundPriority, pitch);
}

void kittensatellite::on_create() {
    rt::Engine& e = eng();
    // contract empties the owner and sets the range to 0, so the range is set after it and an
    // owner given earlier would be lost.
    contract(kDamage);
    rng = kRange;
    hp = 2;
    recov = shooting = 0;
    target.clear();
    sprite_index = sprite_id(e, "kittensatellite");
    meow();
    const double m = e.random.random(2.5);
    alarm[kMeow] = 360 * (0.5 + m);
    // Two separate statements fix which draw comes first, as C++ leaves the order open inside one
    // expression. The first shot comes after about 60 to 525 frames: 120 * 0.5 up to 210 * 2.5.
    const double a = e.random.random(90);
    const double b = e.random.random(2);
    alarm[kShot] = (120 + a) * (0.5 + b);
}

void kittensatellite::on_alarm(int n) {
    rt::Engine& e = eng();
    if (n == kMeow) {
        meow();
        const double m = e.random.random(2);
        alarm[kMeow] = 180 * (0.5 + m);
    } else if (n == kShot) {
        const rt::Kind* enemies = kind_for<enemyparent>(e);
        if (enemies && e.first(enemies)) {
            target = Ref<>::to(e.space().furthest(x, y, enemies));
            play_sound_at(e, "ksattack", x, y, kSoundPriority);
            crackle(e, x, y);
            shooting = 1;
        }
        // The next wait is about 45 to 375 frames, so a beam of 15 frames is over before another
        // can start. Both alarms are set again even when there was no enemy.
        const double a = e.random.random(60);
        const double b = e.random.random(2);
        alarm[kShot] = (90 + a) * (0.5 + b);
        alarm[kStop] = kShotFrames;
    } else if (n == kStop) {
        shooting = 0;
        target.clear();
    }
}

void kittensatellite::on_step() {
    const rt::Instance* cat = owner_body(*this);
    if (!cat) {
        destroy();
        return;
    }
    swing_round(*cat, kReach, kSlowing);
}

// True means the end step goes on, whether or not it was hurt.
bool kittensatellite::hurt_check() {
    rt::Engine& e = eng();
    const rt::Space& s = e.space();
    const rt::Kind* enemies = kind_for<enemyparent>(e);
    const rt::Kind* blasts = kind_for<hpexplosion>(e);
    // Only the one enemy returned here is judged. If that is a barrel or a harmless stunned enemy,
    // the answer is false even while an explosion touches the satellite too.
    rt::Instance* en = enemies ? s.instance_place(*this, x, y, enemies) : nullptr;
    if (!en && !(blasts && s.place_meeting(*this, x, y, blasts))) return true;
    if (en && (en->is<redbarrel>() || (static_cast<enemyparent*>(en)->stunned == 1 && !hurts_while_stunned(*en))))
        return false;
    if (recov != 0 || s.place_meeting(*this, x, y, kind_for<fireshield>(e))) return true;
    // A hurt sounds lower than a plain meow, at a pitch of 0.3 to 0.7.
    meow(0.7 - e.random.random(0.4));
    hp -= 1;
    recov = kRecovery;
    // The lost cigar flies upward with 0.5 to 0.7 of the satellite's own sideways speed. It may be
    // gone straight after its creation, hence the test.
    if (rt::Instance* c = create_for<cigar>(e, x + 6, y + 3); c && c->alive()) {
        c->set_vspeed(-6);
        c->set_hspeed(hspeed() / 2 * (1 + e.random.random(0.4)));
    }
    return true;
}

void kittensatellite::on_end_step() {
    rt::Engine& e = eng();
    if (!hurt_check()) return;
    // A hurt sets 60 and this takes it to 59 in the same end step, so the next hurt can come 60
    // counted end steps later.
    if (recov > 0) {
        recov -= 1;
        // On whole ticks the quotient is whole only at multiples of 5, so it is hidden for one
        // tick and shown for four.
        const double c = room_clock(e) / kBlinkEvery;
        visible = c != std::floor(c);
    }
    if (recov <= 0) visible = true;
    // From 2 the hurts leave 1, 0 and -1, so the third one ends it.
    if (hp < 0) {
        play_sound_at(e, "ksdie", x, y, kSoundPriority);
        create_for<enexplosion>(e, x, y);
        destroy();
        return;
    }
    const rt::Instance* t = target.get(e);
    // A target that vanishes before the stop alarm ends the beam here.
    if (shooting != 1 || !t) {
        shooting = 0;
        target.clear();
        return;
    }
    const rt::Kind* enemies = kind_for<enemyparent>(e);
    // The line and the body are tested separately, so an enemy found by both is hit twice in the
    // frame.
    if (rt::Instance* first = e.space().collision_line(x, y, t->x, t->y, enemies, true, nullptr))
        enemyshot(*this, first, -1);
    if (rt::Instance* hit = sweep()) enemyshot(*this, hit, -1);
}

void kittensatellite::on_draw() {
    rt::Engine& e = eng();
    rt::Renderer* r = renderer(e);
    const double clock = room_clock(e);
    if (r) {
        if (recov > 0) r->set_flash(rt::rgb(255, 0, 0));
        // A half transparent image at the last position, with the last animation step, goes under
        // the real one as a short trail.
        r->draw_sprite_ext(sprite_index, image_index - image_speed, xprevious, yprevious, image_xscale, image_yscale,
                           image_angle, image_blend, image_alpha / 2);
        draw_as_is(*r, *this, image_alpha);
        r->clear_flash();
        // Its health as the cat's cigar shows it.
        r->draw_sprite_ext(sprite_id(e, "voltpugcigar1"), rt::clamp(4 * hp, 0, 3), x + 3, y - 1, 1, 1, 0, rt::kWhite, 1);
        // The two cigar parts show images 3 and 4 at hp 2, 3 and 0 at hp 1, and 0 and 0 at hp 0.
        r->draw_sprite_ext(sprite_id(e, "voltpugcigar2"), rt::clamp(5 * (hp - 1), 0, 4), x + 3, y - 1, 1, 1, 0, rt::kWhite, 1);
        const int smoke = sprite_id(e, "cigarsmoke");
        if (hp == 2) r->draw_sprite_ext(smoke, clock, x + 6, y - 1, 1, 1, 0, rt::kWhite, 0.6);
        if (hp >= 1) r->draw_sprite_ext(smoke, clock, x + 5, y + 1, 1, 1, 0, rt::kWhite, 0.6);
    }
    const rt::Instance* t = target.get(e);
    if (shooting != 1 || !t) return;
    const int lines = whole_count(3 + e.random.random(4));
    const rt::BlendMode blend = r ? r->blend() : rt::BlendMode::normal;
    const rt::Colour colour = r ? r->colour() : rt::kWhite;
    const double alpha = r ? r->alpha() : 1;
    for (int i = 0; i < lines; ++i) {
        const double a = 0.4 + e.random.random(0.3);
        double j[4];
        for (double& v : j) v = -kJitter + e.random.random(2 * kJitter);
        // Leaving only after the draws keeps the random sequence the same with and without a
        // renderer.
        if (!r) continue;
        r->set_blend(rt::BlendMode::add);
        r->set_colour(rt::rgb(255, 0, 0));
        r->set_alpha(a);
        r->draw_line(x + j[0], y - 1 + j[1], t->x + j[2], t->y + j[3]);
    }
    if (!r) return;
    r->set_blend(blend);
    r->set_colour(colour);
    r->set_alpha(alpha);
}

void kittensatellite::fields(rt::FieldSink& f) const {
    parentamo::fields(f);
    f.add("hp", hp);
    f.add("recov", recov);
    f.add("shooting", shooting);
    f.add("target", target.id());
}

RT_KIND(kittensatellite, parentamo);

}  // namespace zw
