#include "run/gamecontrol_particles.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/by_name.hpp"
#include "game/globals.hpp"
#include "game/pending_kinds.hpp"
#include "levels/terrain/block.hpp"
#include "players/catbody.hpp"
#include "players/cigar.hpp"
#include "run/gamecontrol.hpp"
#include "run/gamecontrol_coins.hpp"
#include "run/particles.hpp"
#include "runtime/collision/space.hpp"

namespace zw {

namespace {

bool at(const rt::Engine& e, double x, double y, const rt::Kind* k) {
    return k && e.space().collision_point(x, y, k, true, nullptr) != nullptr;
}

void wade(rt::Engine& e, const rt::Kind* liquid, rt::Kind* bub) {
    const bool bubbles = e.fps_real >= kBubblesFps && bub;
    // The two cats, then the dropped cigars.
    const std::array<const rt::Kind*, 3> waders = {kind_for<voltpug>(e), kind_for<roadkillcat>(e), kind_for<cigar>(e)};
    for (const rt::Kind* wader : waders) {
        const bool cat = wader != waders[2];
        if (!wader) continue;
        for (rt::Instance* w : e.instances_of(wader)) {
            if (!w->alive() || !at(e, w->x, w->y, liquid)) continue;
            if (cat) w->set_vspeed(std::clamp(w->vspeed(), kLiquidRise, kLiquidFall));
            if (!bubbles) continue;
            const double px = w->xprevious, py = w->yprevious;
            if (std::fabs(w->speed()) >= 2 && !e.space().place_meeting(*w, w->x, w->y, bub)) e.create(bub, px, py);
            if (cat) {
                const auto walk = real_field(*w, "walkspd");
                if (walk && std::fabs(*walk) > 2) e.create(bub, px, py);
            }
        }
    }
}

// Gravity 1 in the air, none while resting on a block.
double fall_gravity(const rt::Engine& e, const rt::Instance& p, const rt::Kind* block, double g) {
    return at(e, p.x, p.y + 1, block) ? 0 : g;
}

void shrink(rt::Instance& p, double by) {
    p.image_xscale = std::max(0.0, p.image_xscale - by);
    p.image_yscale = std::max(0.0, p.image_yscale - by);
}

}  // namespace

void liquid_pass(rt::Engine& e, std::string_view room, std::string_view world) {
    if (world == "sewers") wade(e, kind_named(e, pending::sewage), kind_for<bubble>(e));
    if (room == "box") wade(e, kind_named(e, pending::water), kind_for<waterbubble>(e));
}

void particle_pass(rt::Engine& e, std::string_view room, std::string_view world) {
    const bool low = e.fps_real < kParticlesLow;
    const rt::Kind* block = kind_for<zw::block>(e);
    const rt::Kind* sewage = kind_named(e, pending::sewage);

    if (world == "sewers" || room == "box") {
        for (rt::Instance* b : instances_for<bubble>(e)) {
            if (!b->alive()) continue;
            if (low) {
                e.destroy(*b);
                continue;
            }
            b->image_angle += 20;
            shrink(*b, 0.05);
        }
        for (rt::Instance* s : instances_for<waterfloatparticle>(e)) {
            if (!s->alive()) continue;
            if (low || at(e, s->x, s->y, block) || !at(e, s->x, s->y, sewage)) {
                e.destroy(*s);
                continue;
            }
            s->gravity = fall_gravity(e, *s, block, 0.5);
        }
        for (const rt::Kind* spray : {kind_for<baseparticle>(e), kind_for<foamparticle>(e)}) {
            if (!spray) continue;
            for (rt::Instance* s : e.instances_of(spray)) {
                if (!s->alive()) continue;
                s->gravity = fall_gravity(e, *s, block, 1);
                s->set_vspeed(std::min(s->vspeed(), 6.0));
                if (at(e, s->x, s->y, sewage)) e.destroy(*s);
            }
        }
    }

    for (const rt::Kind* kind : {kind_for<bloodpart>(e), kind_for<sparkpart>(e)}) {
        if (!kind) continue;
        for (rt::Instance* p : e.instances_of(kind)) {
            if (!p->alive()) continue;
            if (low) {
                e.destroy(*p);
                continue;
            }
            p->gravity = fall_gravity(e, *p, block, 1);
            // Resting on a block (no gravity) it keeps its speed and slides until it has shrunk.
            p->set_hspeed(toward_zero(p->hspeed(), p->gravity));
            p->image_angle += 5;
            const double by = 0.01 + e.random.random(0.1);
            p->image_xscale -= by;
            p->image_yscale -= by;
            if (p->image_xscale <= 0 || p->image_yscale <= 0) e.destroy(*p);
        }
    }
}

void gamecontrol::liquid_pass() { zw::liquid_pass(eng(), room_, glob().world); }
void gamecontrol::particle_pass() { zw::particle_pass(eng(), room_, glob().world); }

}  // namespace zw
