#include "levels/vortex.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string_view>

#include "enemies/enemyparent.hpp"
#include "enemies/forest/forestkronkle.hpp"
#include "enemies/hell/neckmanhead.hpp"
#include "game/by_name.hpp"
#include "game/chance.hpp"
#include "game/globals.hpp"
#include "game/pending_kinds.hpp"
#include "game/room_traits.hpp"
#include "levels/hazards/forestfire.hpp"
#include "levels/hazards/waterminebase.hpp"
#include "levels/liquids/sewage.hpp"
#include "levels/liquids/sewagefall.hpp"
#include "levels/liquids/sewagesucked.hpp"
#include "levels/liquids/sewerhole.hpp"
#include "levels/liquids/waterparticle.hpp"
#include "levels/pickups/coin.hpp"
#include "levels/terrain/block.hpp"
#include "levels/terrain/jumpthrupf.hpp"
#include "players/cats.hpp"
#include "players/cigar.hpp"
#include "players/recovplat.hpp"
#include "run/cosmetic.hpp"
#include "run/gamecontrol.hpp"
#include "run/particles.hpp"
#include "enemies/damageparticle.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/mathx.hpp"
#include "view/guicontrol.hpp"

namespace zw {

namespace {

constexpr int kRoarPriority = 50;

// How a caught thing goes: its fade a frame, the speed it is pulled at (0: not pulled), and the
// distance from the pull point within which it is finished.
struct Drag {
    double fade, pull, reach;
};
constexpr Drag kFadeOnly{0.1, 0, vortex::kReach};
constexpr Drag kDebris{0.05, vortex::kPull, vortex::kReach};
constexpr Drag kFire{0.01, 0, vortex::kReach};
constexpr Drag kHeavy{0.01, vortex::kPull, vortex::kReach};

// Sets the instance moving toward the point at the speed, but never past it: nearer than one
// frame's pull, it lands on the point instead of swinging round it for ever.
void pull_toward(rt::Instance& i, double px, double py, double speed) {
    const double d = rt::point_distance(i.x, i.y, px, py);
    i.motion_set(rt::point_direction(i.x, i.y, px, py), std::min(speed, d));
}

rt::Kind* named(const rt::Engine& e, std::string_view name) { return kind_named(e, name); }

}  // namespace

double vortex::chase_speed(std::string_view room, bool mdma1, bool mdma2) {
    double s = 1;
    if (room == "forest2" || room == "sewers2" || room == "city1") s = 1.75;
    else if (room == "forestboss" || room == "sewersboss" || room == "hellboss" || room == "cityboss") s = 0;
    else if (room == "box") s = 2;
    if (mdma1) s *= 0.8;
    if (mdma2) s *= 0.8;
    return s;
}

void vortex::on_create() {
    rt::Engine& e = eng();
    sprite_index = sprite_id(e, "vortex");
    const RoomTraits t = room_traits(e.room_name());
    box_ = t.box;
    from_above_ = t.vertical || t.box;
    if (const rt::Instance* g = first_for<guicontrol>(e)) camy = g->y;
    if (e.audio) {
        emit = e.audio->emitter_create();
        e.audio->emitter_falloff(emit, kRoarReference, kRoarMaximum);
        e.audio->emitter_gain(emit, 1);
    }
}

void vortex::on_begin_step() {
    move();
    roar();
    catch_pass();
}

void vortex::move() {
    rt::Engine& e = eng();
    // The camera's drop is measured every frame, so the first frame of the chase adds only that
    // frame's drop and not the whole way the camera came down while the vortex waited.
    double drop = 0;
    if (const rt::Instance* g = first_for<guicontrol>(e)) {
        drop = g->y - camy;
        camy = g->y;
    }
    if (!level_live(e) || !(cat_body(e, 0) || cat_body(e, 1))) return;
    const GameGlobals& gl = glob();
    const double s = chase_speed(e.room_name(), gl.p[0].mdma == 1, gl.p[1].mdma == 1);
    if (box_) y += s + drop;
    else if (from_above_) y += s;
    else x += s;
}

// The roar sits on the catch zone's front, level with the listener: at the vortex's own point it
// would stay beyond the emitter's reach of any listener the camera allows.
void vortex::roar() {
    rt::Engine& e = eng();
    if (!e.audio) return;
    rt::Mixer& m = *e.audio;
    if (!emit || !m.emitter_exists(emit)) {
        emit = m.emitter_create();
        m.emitter_falloff(emit, kRoarReference, kRoarMaximum);
    }
    m.emitter_position(emit, roar_x(e.view), roar_y(e.view));
    const int s = m.bank().find("vortex");
    if (s >= 0 && !m.is_sound_playing(s)) m.play_on(emit, s, kRoarPriority, true);
}

bool vortex::catch_pass() {
    rt::Engine& e = eng();
    const rt::View& v = e.view;
    if (!from_above_) y = v.y;
    if (x < v.x || y < v.y) return true;
    const double px = pull_x(), py = pull_y();
    auto caught = [&](const rt::Instance& i) { return i.alive() && catches(i.x, i.y); };
    auto near_p = [&](const rt::Instance& i, double reach) { return rt::point_distance(i.x, i.y, px, py) < reach; };
    // A plain row: fade, pull, and removal (with what it leaves) at the pull point.
    auto drag = [&](const rt::Kind* k, const Drag& d, auto&& finish, auto&& spare) {
        if (!k) return;
        for (rt::Instance* i : e.instances_of(k)) {
            if (!caught(*i) || spare(*i)) continue;
            if (near_p(*i, d.reach)) {
                finish(*i);
                continue;
            }
            i->image_alpha -= d.fade;
            if (d.pull > 0) {
                pull_toward(*i, px, py, d.pull);
                i->solid = false;
            }
        }
    };
    auto remove = [&](rt::Instance& i) { e.destroy(i); };  // a block's own removal rules run
    auto rows = [&](std::initializer_list<const rt::Kind*> kinds, const Drag& d) {
        for (const rt::Kind* k : kinds) drag(k, d, remove, [](const rt::Instance&) { return false; });
    };

    rows({kind_for<smokeparticle>(e), kind_for<sewerhole>(e)}, kFadeOnly);

    // Falling columns burst into sucked-in sewage and droplets at once.
    if (rt::Kind* fall = kind_for<sewagefall>(e)) {
        for (rt::Instance* i : e.instances_of(fall)) {
            if (!caught(*i)) continue;
            const double fx = i->x, fy = i->y;
            const int sucked = whole_count(e.random.random(3));
            for (int n = 0; n < sucked; ++n) create_for<sewagesucked>(e, fx, fy);
            const int drops = 10 + whole_count(e.random.random(8));
            for (int n = 0; n < drops; ++n)
                create_for<watersuckedparticle>(e, fx + e.random.random(16), fy + e.random.random(16));
            if (i->alive()) e.destroy(*i);
        }
    }

    // A sewage body is eaten from its left side, two units a frame, leaving sucked-in sewage down
    // its height; it goes once its width is 0 or less (odd widths never reach 0 exactly).
    if (rt::Kind* body = kind_for<sewage>(e)) {
        for (rt::Instance* i : e.instances_of(body)) {
            if (!caught(*i)) continue;
            const int pieces = whole_count(i->image_yscale / 2);
            for (int n = 0; n < pieces; ++n) create_for<sewagesucked>(e, i->x, i->y + 32.0 * n);
            if (!i->alive()) continue;
            i->image_xscale -= 2;
            i->x += 32;
            e.space().refresh(*i);
            if (i->image_xscale <= 0) e.destroy(*i);
        }
    }

    rows({kind_for<watersuckedparticle>(e), kind_for<sewagesucked>(e), kind_for<waterfloatparticle>(e),
          kind_for<foamparticle>(e), kind_for<baseparticle>(e), named(e, pending::binbocandy),
          kind_for<damageparticle>(e), kind_for<bubble>(e), kind_for<waterminebase>(e), kind_for<block>(e)},
         kDebris);
    rows({kind_for<forestfire>(e)}, kFire);
    // A respawn capsule's platform stays: without it the capsule would fall through and the cat
    // never come out of it.
    const rt::Kind* platform = kind_for<recovplat>(e);
    drag(kind_for<jumpthrupf>(e), kHeavy, remove, [&](const rt::Instance& i) { return platform && i.is(platform); });
    rows({kind_for<coin>(e), kind_for<cigar>(e)}, kHeavy);

    // Every enemy but the four bosses that stand their ground goes out in a cosmic explosion.
    const rt::Kind* spared[] = {named(e, pending::cowboss), kind_for<forestkronkle>(e),
                                kind_for<neckmanhead>(e), named(e, pending::flappybirdguy)};
    drag(
        kind_for<enemyparent>(e), kHeavy,
        [&](rt::Instance& i) {
            create_for<cosmexplosion>(e, i.x, i.y);
            if (i.alive()) e.destroy(i);
        },
        [&](const rt::Instance& i) {
            return std::any_of(std::begin(spared), std::end(spared), [&](const rt::Kind* k) { return k && i.is(k); });
        });

    // The cats: dragged in running, and dead on reaching the pull point. After one death nothing
    // else is dragged this frame.
    GameGlobals& g = glob();
    for (int p = 0; p < 2; ++p) {
        rt::Instance* body = cat_body(e, p);
        if (!body || !caught(*body)) continue;
        g.p[static_cast<std::size_t>(p)].runkey = kKeyOn;
        pull_toward(*body, px, py, kCatPull);
        body->solid = false;
        if (near_p(*body, kCatReach)) {
            e.trace("vortex_kill", {{"player", p + 1}, {"x", body->x}, {"y", body->y}, {"line_x", x}, {"line_y", y}});
            set_cat_hp(*body, -1);
            return false;
        }
    }
    return true;
}

void vortex::on_end_step() {
    const rt::View& v = eng().view;
    if (from_above_) x = v.x + v.w;
    else y = v.y;
}

void vortex::release() {
    rt::Engine& e = eng();
    if (e.audio) {
        const int s = e.audio->bank().find("vortex");
        if (s >= 0) e.audio->stop_sound(s);
        if (emit) e.audio->emitter_free(emit);
    }
    emit = 0;
    if (e.gfx && vor >= 0) e.gfx->surface_free(vor);
    vor = -1;
}

bool in_vortex(const rt::Engine& e, double px, double py) {
    const auto* v = first_typed<vortex>(e);
    return v && v->catches(px, py);
}

RT_KIND(vortex, rt::Instance);

}  // namespace zw
