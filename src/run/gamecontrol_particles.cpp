/*
 * Slows and trails bubbles behind whatever wades in a liquid, and advances the particles.
 * liquid_pass picks the liquid and its bubble kind by world or room and hands both to wade, which
 * does the work for cats and cigars. particle_pass builds one ParticleStep and shares it among the
 * particle types' pass_step calls; blood and sparks step in every room, the others only in the
 * sewers or the box room.
 */
#include "run/gamecontrol_particles.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "enemies/bloodpart.hpp"
#include "enemies/sparkpart.hpp"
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
#include "levels/liquids/sewage.hpp"

namespace zw {

namespace {

// A null kind counts as no contact, so wade does nothing when the liquid is not registered.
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
            // Clamped before the bubble check, so a low frame rate drops the bubbles but never
            // changes how cats move.
            if (cat) w->set_vspeed(std::clamp(w->vspeed(), kLiquidRise, kLiquidFall));
            if (!bubbles) continue;
            // Bubbles appear where the wader was a step ago, which puts them behind it.
            const double px = w->xprevious, py = w->yprevious;
            if (std::fabs(w->speed()) >= 2 && !e.space().place_meeting(*w, w->x, w->y, bub)) e.create(bub, px, py);
            if (cat) {
                const auto walk = real_field(*w, "walkspd");
                // Independent of the speed test above and without its overlap check, so one cat
                // can leave two bubbles in a step.
                if (walk && std::fabs(*walk) > 2) e.create(bub, px, py);
            }
        }
    }
}

}  // namespace

void liquid_pass(rt::Engine& e, std::string_view room, std::string_view world) {
    if (world == "sewers") wade(e, kind_for<sewage>(e), kind_for<bubble>(e));
    if (room == "box") wade(e, kind_for<water>(e), kind_for<waterbubble>(e));
}

void particle_pass(rt::Engine& e, std::string_view room, std::string_view world) {
    const ParticleStep step{e, e.fps_real < kParticlesLow, kind_for<zw::block>(e), kind_for<sewage>(e)};
    if (world == "sewers" || room == "box") {
        bubble::pass_step(step);
        waterfloatparticle::pass_step(step);
        baseparticle::pass_step(step);
        foamparticle::pass_step(step);
    }
    bloodpart::pass_step(step);
    sparkpart::pass_step(step);
}

void gamecontrol::liquid_pass() { zw::liquid_pass(eng(), room_, glob().world); }
void gamecontrol::particle_pass() { zw::particle_pass(eng(), room_, glob().world); }

}  // namespace zw
