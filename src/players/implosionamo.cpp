/*
 * Runs a pull and a chain of blasts side by side. Each alarm sets off its blasts and arms the
 * next, and the last destroys the implosion. The end step goes on pulling through the chain, also
 * while the implosion is invisible.
 */
#include "players/implosionamo.hpp"

#include "enemies/enemyparent.hpp"
#include "enemies/enexplosion.hpp"
#include "game/by_name.hpp"
#include "players/javelinamo.hpp"
#include "runtime/collision/space.hpp"

namespace zw {

namespace {


// 5 px toward `to`, with no snapping: it may overshoot.
double pulled(double from, double to) {
    // An enemy at 103 pulled toward 100 goes to 98, then back to 103.
    if (from == to) return from;
    return from + (to > from ? implosionamo::kPull : -implosionamo::kPull);
}

}  // namespace

void implosionamo::on_create() {
    contract(0);
    sprite_index = sprite_id(eng(), "implosionamo");
    alarm[kCore] = kCoreFrames;
}

void implosionamo::on_alarm(int n) {
    rt::Engine& e = eng();
    auto blast = [&](double dx, double dy) { create_for<enexplosion>(e, x + dx, y + dy); };
    if (n == kCore) {
        visible = false;
        blast(0, 0);
        alarm[kInnerRing] = kRingFrames;
    } else if (n == kInnerRing) {
        blast(0, kRing);
        blast(0, -kRing);
        blast(kRing, 0);
        blast(-kRing, 0);
        alarm[kOuterRing] = kRingFrames;
    } else if (n == kOuterRing) {
        blast(kRing, kRing);
        blast(-kRing, -kRing);
        blast(kRing, -kRing);
        blast(-kRing, kRing);
        destroy();
    }
}

void implosionamo::on_end_step() {
    rt::Engine& e = eng();
    // The sound is kept up only while more than a frame is left before the first blast.
    if (alarm[kCore] > 1) keep_sound("implosion");
    for (rt::Instance* i : instances_for<enemyparent>(e)) {
        auto* en = dynamic_cast<enemyparent*>(i);
        if (!en || !en->alive() || implosion_exempt(*en)) continue;
        if (e.space().distance_to_point(*en, x, y) > kReach) continue;
        // The result is ignored: the pull goes on whatever enemy_stun() returns.
        enemy_stun(*en, kStun, Ref<>::to(this));
        en->x = pulled(en->x, x);
        en->y = pulled(en->y, y);
        // The enemy was moved by hand, so the collision space has to take in its new place before
        // later queries.
        e.space().refresh(*en);
    }
}

RT_KIND(implosionamo, parentamo);

}  // namespace zw
