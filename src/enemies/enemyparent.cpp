#include "enemies/enemyparent.hpp"

#include <cmath>

#include "levels/destructibles/balloon.hpp"
#include "levels/hazards/sawblade.hpp"
#include "levels/hazards/watermine.hpp"
#include "game/by_name.hpp"
#include "game/pending_kinds.hpp"
#include "game/room_traits.hpp"
#include "enemies/enemy_rules.hpp"
#include "enemies/hell/neckmanhead.hpp"
#include "levels/terrain/block.hpp"
#include "players/cats.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/mathx.hpp"

namespace zw {

namespace {

constexpr int kMaxPushSteps = 256;  // 512 px

// Kinds that may be made inside terrain: they stand in walls, or are placed through them.
bool free_of_blocks(const rt::Instance& i) {
    const rt::Engine& e = i.eng();
    if (i.is<neckmanhead>() || i.is<neckmanneck>()) return true;
    for (const rt::Kind* k : {kind_for<sawblade>(e), kind_for<watermine>(e), kind_for<balloon>(e)})
        if (k && i.is(k)) return true;
    for (const char* name : {pending::walblood, pending::husk, pending::tutsaw, pending::flappybirdparasite})
        if (const rt::Kind* k = kind_named(e, name); k && i.is(k)) return true;
    return false;
}

// Kinds that live on outside the room: the hell boss's head and neck, and the crawler, which turns
// back by a rule of its own.
bool kept_outside_room(const rt::Instance& i) {
    const rt::Engine& e = i.eng();
    if (i.is<neckmanhead>() || i.is<neckmanneck>()) return true;
    for (const char* name : {pending::hector, pending::hectorbody})
        if (const rt::Kind* k = kind_named(e, name); k && i.is(k)) return true;
    return false;
}

}  // namespace

void enemyparent::contract(double starting_hp) {
    hp = starting_hp;
    dam = 0;
    hurt = 0;
    stunned = 0;
    stunner.clear();
    lockontime = 0;
    alarm[kStunAlarm] = -1;
}

void enemyparent::on_create() {
    changeparent::on_create();
    contract(0);
    rt::Engine& e = eng();
    if (room_traits(e.room_name()).final_boss || free_of_blocks(*this)) return;
    const rt::Kind* blk = kind_for<block>(e);
    if (!blk) return;
    // Away from the origin of the block it meets, 2 px at a time, until it meets none. Wedged
    // between two blocks it could be pushed from one into the other for ever: it gives up after
    // kMaxPushSteps and stays where it got to.
    for (int step = 0; step < kMaxPushSteps; ++step) {
        rt::Instance* b = e.space().instance_place(*this, x, y, blk);
        if (!b) break;
        set_speed(0);
        const double dir = rt::point_direction(b->x, b->y, x, y);
        x += rt::lengthdir_x(2, dir);
        y += rt::lengthdir_y(2, dir);
        e.space().refresh(*this);
    }
}

void enemyparent::on_alarm(int n) {
    if (n == kHitAlarm) {
        hurt = 0;
        dam = 0;
    } else if (n == kStunAlarm && stuns()) {
        stunned = 0;
        stunner.clear();
    }
}

void enemyparent::on_outside_room() {
    if (kept_outside_room(*this) || room_traits(eng().room_name()).final_boss) return;
    destroy();
}

void enemyparent::fields(rt::FieldSink& f) const {
    lockonparent::fields(f);
    f.add("hp", hp);
    f.add("dam", dam);
    f.add("hurt", hurt);
    f.add("stunned", stunned);
    f.add("stunner", stunner.none() ? 0 : stunner.id());
}

bool enemy_stun(enemyparent& en, double frames) {
    if (!en.stuns()) return false;
    en.stunned = 1;
    en.alarm[enemyparent::kStunAlarm] = frames;
    return true;
}

bool enemy_stun(enemyparent& en, double frames, Ref<> by) {
    if (!enemy_stun(en, frames)) return false;
    en.stunner = by;
    return true;
}

rt::Instance* enemy_get_player(const rt::Instance& self) { return nearer_cat(self, Tie::roadkillcat); }

void standinenemy::setup(const char* sprite, double health) {
    sprite_index = sprite_id(eng(), sprite);
    contract(health);
}

namespace {

void stun_flash(const WorldPass& p, const enemyparent& en) {
    if (en.stunned != 0 && std::floor(p.rnd(3)) == 1) p.flash(rt::kWhite);
}

}  // namespace

void hit_flashes(const WorldPass& p, const rt::Instance& inst) {
    const auto* en = dynamic_cast<const enemyparent*>(&inst);
    if (!en) return;
    stun_flash(p, *en);
    if (en->hurt == 1) p.flash(kHitRed);
}

void hit_rule(const WorldPass& p, rt::Instance& inst, const std::function<void(rt::Instance&)>& draw,
              HitSound extra, bool with_stun_flash) {
    auto* en = dynamic_cast<enemyparent*>(&inst);
    if (!en) {
        draw(inst);
        return;
    }
    if (with_stun_flash) stun_flash(p, *en);
    const bool shielded = real_field(inst, "invulnerable").value_or(0) == 1;
    if (shielded) {
        p.flash(kShieldPurple);
    } else if (en->hurt == 1) {
        p.sound(inst, "enemyhurt", 50, 1, 1, true);
        p.flash(kHitRed);
        en->hp -= en->dam;
        if (extra.name) p.sound(inst, extra.name, extra.priority, extra.pitch);
    }
    draw(inst);
    p.unflash();
}

RT_KIND(enemyparent, lockonparent);

}  // namespace zw
