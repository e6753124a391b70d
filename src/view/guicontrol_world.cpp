// The camera's draw event: the world draw pass. It paints, in room coordinates into the view, every
// world kind that has no drawing of its own, in sixteen fixed layers, and applies the damage that
// enemies took since the previous frame. Those kinds keep an empty draw of their own, so nothing
// here is drawn twice.
//
// The pass keeps the layer order; each built kind's layer is its static `world_draw` in its own file
// (game/world_pass.hpp says what it is handed). Kinds still to be built are found by their pending
// names and skipped while absent, so the layers fill in as the kinds arrive; until a kind's own
// drawing rules stand it is drawn plain here (its sprite as it stands).
//
// Decisions taken where the behaviour is left open or would be harmful:
// - The pass runs with or without a renderer. Damage, the random draws and every other state change
//   happen in both, so a headless run stays frame for frame in step with a drawn one.
// - The run controller's draw comes before this pass (it draws at the greatest depth), so its
//   backdrops lie under the world; nothing here depends on that beyond the look.
// - An odd murder streak gives its explosions half the streak rounded down in scatter copies.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "levels/hazards/spiketrap.hpp"
#include "levels/hazards/sawblade.hpp"
#include "enemies/enemydie.hpp"
#include "enemies/enemyparent.hpp"
#include "enemies/forest/gunsquid.hpp"
#include "enemies/forest/machinegunwithlegs.hpp"
#include "enemies/forest/slime.hpp"
#include "enemies/forest/squidonfire.hpp"
#include "enemies/forest/toast.hpp"
#include "enemies/forest/toaster.hpp"
#include "enemies/forest/zombi.hpp"
#include "enemies/enexplosion.hpp"
#include "enemies/sparkpart.hpp"
#include "game/by_name.hpp"
#include "game/drawing.hpp"
#include "game/globals.hpp"
#include "game/pending_kinds.hpp"
#include "game/world_pass.hpp"
#include "levels/hazards/forestfire.hpp"
#include "levels/liquids/boxparticles.hpp"
#include "levels/liquids/sewage.hpp"
#include "levels/liquids/sewagefall.hpp"
#include "levels/liquids/sewagesucked.hpp"
#include "levels/liquids/sewagetop.hpp"
#include "levels/liquids/waterparticle.hpp"
#include "players/grenadeexplosion.hpp"
#include "players/catarm.hpp"
#include "levels/hazards/hpexplosion.hpp"
#include "levels/hazards/plyrexplosion.hpp"
#include "players/catbody.hpp"
#include "run/gamecontrol.hpp"
#include "run/particles.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/mathx.hpp"
#include "view/enemy_drawing.hpp"
#include "view/guicontrol.hpp"
#include "view/projectile_layers.hpp"

namespace zw {

namespace {

// ---------------------------------------------------------------- enemies

void forest_group(const WorldPass& p) {
    slime::world_draw(p);
    gunsquid::world_draw(p);
    zombi::world_draw(p);
    squidonfire::world_draw(p);
    machinegunwithlegs::world_draw(p);
    toast::world_draw(p);
    toaster::world_draw(p);
}

// The other zones' layers, one row a kind in its drawing order: whether it takes the hit rule (with
// its extra hit sound), how it is drawn under the rule's flash, and what follows once the flash is
// cleared. Kinds not built yet are found by their pending names and skipped while absent.
using Draw = void (*)(const WorldPass&, rt::Instance&);

struct Enemy {
    const char* kind;
    bool hit;
    HitSound extra;
    Draw draw = &draw_plain;
    Draw after = nullptr;
};

void group(const WorldPass& p, std::initializer_list<Enemy> kinds) {
    for (const Enemy& k : kinds)
        p.each(k.kind, [&](rt::Instance& i) {
            if (k.hit) hit_rule(p, i, [&](rt::Instance& s) { k.draw(p, s); }, k.extra);
            else k.draw(p, i);
            if (k.after) k.after(p, i);
        });
}

void sewers_group(const WorldPass& p) {
    group(p, {{pending::turtle, true, {}},
              {pending::binbo, true, {"goose", 57}},
              {pending::puppy, true, {"puppyhurt", 70}, &draw_wall_walker},
              {pending::pukeclaw, true, {"goose", 70}, &draw_wall_walker},
              {pending::frog, true, {"frogcroak", 70, 2.3}, &draw_frog},
              {pending::crtwithlegs, true, {}, &draw_screen_walker},
              {pending::astrogator, true, {}, &draw_astrogator},
              {pending::shrimp, true, {}, &draw_shrimp}});
}

void hell_group(const WorldPass& p) {
    group(p, {{pending::cannon, true, {}, &draw_winged},
              {pending::potatoe, true, {}},
              {pending::yaehgurtman, true, {}, &draw_plain, &draw_beam},
              {pending::hector, true, {}},
              {pending::hectorbody, false, {}, &draw_hector_body},
              {pending::flyingfrog, true, {"frogcroak", 70, 2.3}, &draw_flying_frog},
              {pending::ship, true, {}, &draw_ship},
              {pending::rudolph, true, {}},
              {pending::xmasyaehgurt, false, {}, &draw_yoghurt},
              {pending::rudblood, false, {}, &draw_reindeer_blood},
              {pending::chickenrocket, false, {}, &draw_rocket},
              {pending::shipchickenrocket, false, {}, &draw_rocket},
              {pending::shipenemybullet, false, {}, &draw_ship_bullet}});
}

void city_group(const WorldPass& p) {
    group(p, {{pending::flesh, true, {}},
              {pending::insect, true, {}},
              {pending::husk, true, {}, &draw_husk},
              {pending::walblood, false, {}, &draw_wall_blood},
              {pending::walrider, true, {}, &draw_wall_rider}});
}

// ---------------------------------------------------------------- glow

void glow(const WorldPass& p) {
    p.blend(rt::BlendMode::add);
    p.passthrough();
    forestfire::world_draw(p);
    hpexplosion::world_draw(p);
    enexplosion::world_draw(p);
    plyrexplosion::world_draw(p);
    enemydie::world_draw(p);
    grenadeexplosion::world_draw(p);
    glowing_projectiles(p);
    sparkpart::world_draw(p);
}

// ---------------------------------------------------------------- liquids

struct LiquidKinds {
    const rt::Kind *floating, *bubble, *fall, *body, *sucked, *top, *suckedparticle, *spray, *base, *foam;
    rt::Colour strip;
};

void liquids(const WorldPass& p, const LiquidKinds& k) {
    p.passthrough();
    auto turning = [&](rt::Instance& i) {
        i.image_angle += p.rnd(15);
        p.plain(i);
    };
    p.each(k.floating, turning);
    p.each(k.bubble, [&](rt::Instance& i) { p.plain(i); });
    p.each(k.fall, [&](rt::Instance& i) {
        if (field_or(i, "bottom", 0) != 0 && p.r) {
            p.r->set_colour(k.strip);
            p.r->set_alpha(0.6);
            p.r->draw_rectangle(i.x, i.y + 16, i.x + 16, i.y + 17, false);
            p.r->set_colour(rt::kWhite);
            p.r->set_alpha(1);
        }
        p.plain(i);
    });
    for (const rt::Kind* kind : {k.body, k.sucked, k.top, k.suckedparticle}) p.each(kind, [&](rt::Instance& i) { p.plain(i); });
    p.blend(rt::BlendMode::opaque);
    p.each(k.spray, turning);
    p.each(k.base, [&](rt::Instance& i) { p.plain(i); });
    p.each(k.foam, [&](rt::Instance& i) { p.plain(i); });
    p.blend(rt::BlendMode::normal);
}

LiquidKinds sewage_kinds(const rt::Engine& e) {
    return {kind_for<waterfloatparticle>(e), kind_for<bubble>(e), kind_for<sewagefall>(e),
            kind_for<sewage>(e), kind_for<sewagesucked>(e), kind_for<sewagetop>(e),
            kind_for<watersuckedparticle>(e), kind_for<waterparticle>(e),
            kind_for<baseparticle>(e), kind_for<foamparticle>(e), rt::rgb(101, 75, 42)};
}

LiquidKinds box_water_kinds(const rt::Engine& e) {
    return {kind_for<boxwaterfloatparticle>(e), kind_for<waterbubble>(e), kind_for<waterfall>(e),
            kind_for<water>(e), kind_for<watersucked>(e), kind_for<watertop>(e),
            kind_for<boxwatersuckedparticle>(e), kind_for<boxwaterparticle>(e),
            kind_for<boxbaseparticle>(e), kind_for<boxfoamparticle>(e), rt::rgb(0, 95, 71)};
}

// ---------------------------------------------------------------- arms and cats

void player_layers(const WorldPass& p, int player) {
    catarm::world_draw(p, player);
    p.normal();
    catbody::world_draw(p, player);
    p.normal();
}

// ---------------------------------------------------------------- the haze of the city boss's room

void city_haze(const WorldPass& p) {
    if (!p.r) return;
    const int sheet = sprite_id(p.e, "skyline");
    if (sheet < 0) return;
    for (int f : {2, 3}) p.r->draw_sprite_tiled_ext(sheet, f, p.C, 176, 1, 1, rt::kWhite, 0.25);
}

}  // namespace

void guicontrol::on_draw() {
    rt::Engine& e = eng();
    const gamecontrol* gc = e.first<gamecontrol>();
    if (!gc || gc->finished2 != 1) return;
    const GameGlobals& g = glob();
    WorldPass p{e, renderer(e), g, room_, gc->clock(), e.fps_real};
    const std::string& world = g.world;
    const std::string& room = room_;

    p.normal();
    sawblade::world_draw(p);
    p.normal();
    if (world == "jungle" || room == "box" || room == "howtozwomp") forest_group(p);
    p.normal();
    if (world == "sewers" || room == "box") sewers_group(p);
    p.normal();
    if (world == "hell" || room == "box") hell_group(p);
    p.normal();
    if (room == "city1" || room == "cityboss") city_group(p);
    p.normal();
    if (room == "box") p.each<spiketrap>([&](rt::Instance& i) { p.plain(i); });
    p.normal();
    // The lighter's bonus comes with the players' projectiles.
    projectile_layers(p);
    p.normal();
    player_layers(p, 0);
    player_layers(p, 1);
    glow(p);
    p.normal();
    if (room == "cityboss") city_haze(p);
    p.normal();
    if (world == "sewers") liquids(p, sewage_kinds(p.e));
    p.normal();
    if (room == "box") liquids(p, box_water_kinds(p.e));
    p.normal();
}

}  // namespace zw
