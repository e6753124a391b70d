// The cats' bodies: set-up, the begin-step push-out, alarms, the end step with health, items and
// contact hits, the landings, and the switch into the death kind. The step's movement is in
// catbody_move.cpp.
#include "players/catbody.hpp"

#include <cmath>

#include "enemies/enemyparent.hpp"
#include "enemies/forest/forestkronkle.hpp"
#include "levels/hazards/hpexplosion.hpp"
#include "levels/hazards/watermine.hpp"
#include "levels/liquids/sewage.hpp"
#include "enemies/hell/neckmanhead.hpp"
#include "game/by_name.hpp"
#include "game/pending_kinds.hpp"
#include "levels/destructibles/redbarrel.hpp"
#include "levels/destructibles/balloon.hpp"
#include "levels/destructibles/chest.hpp"
#include "levels/destructibles/exbox.hpp"
#include "levels/terrain/block.hpp"
#include "levels/terrain/jumpthrupf.hpp"
#include "players/catarm.hpp"
#include "players/cats.hpp"
#include "players/cigar.hpp"
#include "players/fireshield.hpp"
#include "players/butifuldargon.hpp"
#include "players/chewedwire.hpp"
#include "players/flashlightbeam.hpp"
#include "players/kittensatellite.hpp"
#include "players/orbitalmrl.hpp"
#include "players/pillpuke.hpp"
#include "players/poptartrainbow.hpp"
#include "players/shootfx.hpp"
#include "run/gamecontrol.hpp"
#include "runtime/audio/mixer.hpp"
#include "runtime/audio/sound_bank.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/mathx.hpp"
#include "runtime/gfx/renderer.hpp"

namespace zw {

namespace {

// A companion or effect the body owns: `plyr` is the body's kind.
template <class T>
void companion(rt::Engine& e, double x, double y, const char* body) {
    // The cast fails when the kind made is not a T, and the new instance may already be dead after
    // its creation; in both cases no owner is written.
    if (auto* c = dynamic_cast<T*>(create_for<T>(e, x, y)); c && c->alive()) c->plyr = body;
}

// Same kind or a child of one of the kinds; kinds not in the game (null) match nothing.
bool is_one_of(const rt::Instance& inst, std::initializer_list<const rt::Kind*> kinds) {
    // Null entries come from kind_named lookups that found nothing; skipping them lets callers
    // list such kinds without testing each one first.
    for (const rt::Kind* k : kinds)
        if (k && inst.is(k)) return true;
    return false;
}

}  // namespace

// ---- helpers ----

bool catbody::free_at(double dx, double dy) const { return eng().space().place_free(*this, x + dx, y + dy); }

bool catbody::free_abs(double px, double py) const { return eng().space().place_free(*this, px, py); }

rt::Instance* catbody::block_at(double dx, double dy) const {
    return eng().space().instance_place(*this, x + dx, y + dy, rt::kind_of<block>());
}

// A null kind counts as not touched, so callers can pass the result of a kind lookup straight in.
bool catbody::touches(const rt::Kind* k) const { return k && eng().space().place_meeting(*this, x, y, k); }

bool catbody::touches(const char* kind) const { return touches(kind_named(eng(), kind)); }

bool catbody::in_liquid() const { return touches(kind_for<sewage>(eng())); }

bool catbody::pad_connected() const { return zw::pad_connected(eng(), player); }

void catbody::update_bl() {
    // The current block is kept for as long as the reference still resolves to a block, even when
    // another one is nearer. Only a lost reference falls through to the nearest block from the
    // cat's origin.
    if (const rt::Instance* b = bl.get(eng()); b && b->is<block>()) return;
    bl = Ref<>::to(eng().space().nearest(x, y, rt::kind_of<block>()));
}

void catbody::make_current_block(rt::Instance* b) {
    if (b) bl = Ref<>::to(b);
}

void catbody::play_here(const char* sound, double pitch) const {
    // Without a mixer or a known sound the call is silent. The pitch can only be set on a sound
    // that has started, so it follows play_at and is skipped at the normal pitch of 1.
    rt::Mixer* m = eng().audio;
    if (!m) return;
    const int s = m->bank().find(sound);
    if (s < 0) return;
    const rt::SoundHandle h = m->play_at(s, x, y, 50, 200, 0, false);
    if (h && pitch != 1) m->set_pitch(h, pitch);
}

// ---- creation and end ----

void catbody::on_create() {
    rt::Engine& e = eng();
    const std::string stem = cat_kinds(player).name;
    sprite_index = sprite_id(e, stem + "idle");
    // The box spans x - 4 to x + 7 and y - 6 to y + 6 whatever picture is shown; the corner offsets
    // of the surface walk fit it.
    mask_index = sprite_id(e, "catmask");
    ggf = 1;
    recov = 0;
    regen = 0;
    active = 1;
    // Read once, at creation: a change of `anchor` during the cat's life does not reach the jump
    // height through this line.
    jumpheight = pg().anchor == 1 ? 6.5 : 5.4;
    hp = 2;
    walkspd = jumpspd = jump = 0;
    djump = 1;
    wwok = 1;
    angle = 0;
    xs = ys = 1;
    mm = 1;
    moonwalk = 0;
    counterwho.clear();
    dashok = bootok = 1;
    shield = 0;
    bl.clear();
    update_bl();
    e.create(cat_kinds(player).arm(), x, y);
    // Without a renderer `zwomp` keeps its -1, which the clean-up code reads as nothing to free.
    if (e.gfx) zwomp = e.gfx->surface_create(32, 32);
    const PlayerGlobals& p = pg();
    if (p.pill == 1) alarm[kPill] = 30;
    if (p.kittensatellite == 1) companion<kittensatellite>(e, x, y, cat_kinds(player).name);
    if (p.orbitalmrl == 1) {
        companion<orbitalmrl>(e, x, y, cat_kinds(player).name);
        set_orbital_timer();
    }
}

void catbody::set_orbital_timer() {
    // Each draw has its own declarator, so r1 is always drawn before r2; in one expression the
    // order would be open and the same random sequence could give another delay. With r1 = 45 and
    // r2 = 1 the delay is 165 * 1.5 = 247.5 frames.
    const double r1 = eng().random.random(90), r2 = eng().random.random(2);
    alarm[kOrbital] = (120 + r1) * (0.5 + r2);
}

void catbody::on_destroy() {
    walkspd = 0;
    set_hspeed(0);
    set_vspeed(0);
    // Both this and the room end free the surface. Setting `zwomp` to -1 afterwards keeps
    // whichever runs second from freeing an id that may by then belong to another surface.
    if (eng().gfx && zwomp >= 0 && eng().gfx->surface_exists(static_cast<int>(zwomp))) eng().gfx->surface_free(static_cast<int>(zwomp));
    zwomp = -1;
    if (pg().whistle == 1) summon_dragon(eng(), *this);
}

void catbody::on_room_end() {
    if (eng().gfx && zwomp >= 0 && eng().gfx->surface_exists(static_cast<int>(zwomp))) eng().gfx->surface_free(static_cast<int>(zwomp));
    zwomp = -1;
}

// ---- begin step ----

void catbody::on_begin_step() {
    rt::Engine& e = eng();
    update_bl();
    // block_at also finds children of block, so the exact kind is compared: only a plain block
    // pushes the cat out.
    if (rt::Instance* b = block_at(0, 0); b && b->kind() == rt::kind_of<block>()) {
        // The direction runs from the block's origin to the cat's, so the push leads away from the
        // block, 2 pixels a frame. With the block at (100, 100) and the cat at (100, 90) the
        // direction is 90 and y becomes 88.
        const double dir = rt::point_direction(b->x, b->y, x, y);
        x += rt::lengthdir_x(2, dir);
        y += rt::lengthdir_y(2, dir);
    }
    // `active` is derived from the player's `done` again every frame, so a value written elsewhere
    // lasts only until the next begin step.
    active = pg().done == 0 ? 1 : 0;
    if (active == 0) {
        gravity = 0;
        set_vspeed(0);
        set_hspeed(0);
        walkspd = 0;
        // An inactive cat has no arm and no muzzle. This repeats each frame while it is inactive,
        // and the branch below makes a new arm once it is active again.
        for (catarm* a : cat_arms(e, player)) a->destroy();
        if (const rt::Kind* k = own_kind(e, cat_kinds(player).muzzle))
            for (rt::Instance* m : e.instances_of(k)) m->destroy();
    } else if (!cat_arm(e, player)) {
        e.create(cat_kinds(player).arm(), x, y);
    }
}

// ---- alarms ----

void catbody::on_alarm(int n) {
    rt::Engine& e = eng();
    const PlayerGlobals& p = pg();
    switch (n) {
        case kRegenDelay:
            // If the cat is inactive when the delay runs out, regeneration does not start and this
            // case does not set the alarm again; the next hit does.
            if (active == 1) regen = 1;
            break;
        case kPill:
            if (const rt::Kind* pk = kind_for<pillpuke>(e); pk && p.pill == 1 && (angle == 90 || ys == -1) &&
                                                             !touches(pk) && e.count(pk) < pillpuke::kMaxAlive) {
                // At angle 0 the pill appears 4 pixels ahead along `xs` and 1 below; otherwise it
                // is 1 to the right and 4 along `ys`, upward for ys = 1. So angle 0 with xs = -1
                // gives (x - 4, y + 1), and angle 90 with ys = -1 gives (x + 1, y + 4).
                const double px = angle == 0 ? x + 4 * xs : x + 1, py = angle == 0 ? y + 1 : y - 4 * xs;
                if (auto* d = dynamic_cast<pillpuke*>(create_for<pillpuke>(e, px, py)); d && d->alive())
                    d->plyr = cat_kinds(player).name;
            }
            // Set again whether or not a pill was dropped, because a refused attempt must not end
            // the 30-frame cycle.
            alarm[kPill] = 30;
            break;
        case kDashCooldown:
            dashok = 1;
            break;
        case kOrbital:
            if (p.orbitalmrl == 1) {
                // The other player's satellite may be among these instances, so ownership is
                // decided by comparing `plyr` with this cat's kind name. An instance without a
                // text `plyr` counts as not owned.
                bool mine = false;
                for (rt::Instance* o : instances_for<orbitalmrl>(e)) {
                    const auto plyr = peek_field(*o, "plyr");
                    if (plyr && plyr->is_text() && plyr->text() == cat_kinds(player).name) mine = true;
                }
                if (!mine) companion<orbitalmrl>(e, x, y, cat_kinds(player).name);
            }
            set_orbital_timer();
            break;
        default:
            break;
    }
}

// ---- end step ----

void catbody::on_end_step() {
    rt::Engine& e = eng();
    update_bl();
    if (active != 1) return;
    // A plain block grown over the cat's origin gives way.
    if (rt::Instance* b = e.space().collision_point(x, y, rt::kind_of<block>(), false, nullptr);
        b && b->kind() == rt::kind_of<block>())
        b->destroy();
    // Regeneration.
    if (hp < 2 && regen == 1) hp += pg().helmet == 1 ? 0.25 : 0.01;
    // From hp 1, full health takes 4 frames with the helmet and about 100 without. The sum is not
    // clamped, so 1.9 with the helmet ends at 2.15.
    if (hp >= 2) regen = 0;
    // Recovery. Player 1's counter target lasts only through the recovery; player 2's until its
    // enemy is gone.
    if (recov > 0) recov -= 1;
    else if (player == 0) counterwho.clear();
    // Death: the instance becomes its death kind and nothing below runs for it.
    if (hp < 0) {
        // Zero is still alive: without healing, full hits take hp from 2 to 1, 0 and -1, and the
        // third one brings the death kind. Return at once, since the rest of the step belongs to
        // the old kind.
        e.become(*this, cat_kinds(player).die());
        return;
    }
    end_step_items();
    // Runs after `recov` was counted down, so the cat can be hurt again in the very frame it
    // reaches 0. It also runs after player 1's counter target was cleared, so a target set here
    // survives the frame.
    contact_hit();
    if (!counterwho.get(e)) counterwho.clear();
}

void catbody::end_step_items() {
    rt::Engine& e = eng();
    const PlayerGlobals& p = pg();
    const std::string& run = p.runkey;
    // Rainbow trail.
    if (p.poptart == 1) {
        rt::Kind* rk = kind_for<poptartrainbow>(e);
        const bool here = rk && e.space().collision_point(x + 2, y, rk, false, nullptr);
        if (rk && !here && run == kKeyOn && walkspd != 0) {
            // Looked up before the new piece is created; afterwards the nearest piece would be the
            // new one itself and the link to the previous piece would be lost.
            const Ref<> before = Ref<>::to(e.space().nearest(x, y, rk));
            if (auto* r = dynamic_cast<poptartrainbow*>(e.create(rk, x, y)); r && r->alive()) {
                r->handed = before;
                // Here `plyr` takes the arm's kind name, unlike the companions, which get the
                // body's.
                if (const rt::Kind* arm = cat_kinds(player).arm()) r->plyr = arm->name;
                if (angle == 90) r->image_angle = 90;
                if (hspeed() >= 4) r->image_xscale *= 2;
            }
        }
    }
    // Fire dash.
    if (p.fireice == 1 && dashok == 1 && run == kKeyPressed && p.gpxl != 0) {
        // The old shield goes first, since the overlap test after the create below could find the
        // new one.
        if (rt::Instance* f = e.space().instance_place(*this, x, y, rt::kind_of<fireshield>())) f->destroy();
        play_here("dash");
        set_hspeed(13 * rt::sign(p.gpxl));
        e.create<fireshield>(x, y);
        dashok = 0;
        alarm[kDashCooldown] = 25;
    }
    // Stomp.
    if (p.boot == 1 && bootok == 1 && run == kKeyPressed && p.gpxl == 0 && gravity != 0) {
        // Adds to the motion the cat already has: 3 becomes 13 and -4 becomes -14. `bootok` then
        // blocks another stomp until a landing sets it back to 1.
        set_vspeed(vspeed() + 10 * rt::sign(vspeed()));
        bootok = 0;
        play_here("dash", 0.7);
    }
    // Standing in a solid platform lifts the cat out of it.
    if (rt::Instance* j = e.space().instance_place(*this, x, y, rt::kind_of<jumpthrupf>()); j && j->solid) y -= 1;
    // Flashlight beam while airborne.
    if (p.flashlight == 1 && gravity != 0 && !touches(kind_for<flashlightbeam>(e))) companion<flashlightbeam>(e, x, y, cat_kinds(player).name);
    // Shield charge.
    if (p.shield == 1) {
        // The earlier value is kept so the sound plays only on the frame that reaches 2. Charging
        // from 0 takes about 800 frames, and the clamp also lifts a charge that a hit drove below
        // 0.
        const double before = shield;
        shield = rt::clamp(shield + 0.0025, 0, 2);
        if (shield >= 2 && before < 2) play_here("jump", 1.5);
    }
}

bool hurts_while_stunned(const rt::Instance& en) {
    const rt::Engine& e = en.eng();
    return is_one_of(en, {rt::kind_of<forestkronkle>(), kind_named(e, pending::cowboss), rt::kind_of<neckmanhead>(),
                          rt::kind_of<neckmanneck>(), kind_named(e, pending::flappybirdguy)});
}

// Whether touching this member of the enemy family hurts: the harmless kinds, a stunned ordinary
// enemy, a mine whose chain hurts only enemies and the final boss room's hidden parts do not.
bool catbody::hurts_by_contact(const rt::Instance& en) const {
    rt::Engine& e = eng();
    const bool harmless = is_one_of(en, {rt::kind_of<redbarrel>(), rt::kind_of<chest>(),
                                         rt::kind_of<exbox>(), rt::kind_of<balloon>(),
                                         kind_named(e, pending::tutsaw)});
    if (harmless) return false;
    // A mine gone off by a shot or a cigar stays, invisible, until its chain ends; that chain hurts
    // enemies only, and so must the mine.
    if (const auto* mine = dynamic_cast<const watermine*>(&en); mine && mine->harmless_chain()) return false;
    // The unchecked cast requires a member of the enemyparent family; contact_hit meets this by
    // querying that kind only.
    if (static_cast<const enemyparent&>(en).stunned == 1 && !hurts_while_stunned(en)) return false;
    if (e.room_name() == "finalboss" && !en.visible) return false;
    return true;
}

// Every member overlapped is looked at, then the explosions: a barrel beside a saw (or one just
// gone off, invisible but still there) must not shield the cat from the saw or the blast.
void catbody::contact_hit() {
    rt::Engine& e = eng();
    rt::Instance* from = nullptr;
    rt::Instance* en = nullptr;
    // The first member that hurts ends the search, so one frame deals at most one contact hit.
    // Explosions are tried only when no member hurts, and they leave `en` null, so they never
    // become the counter target.
    for (rt::Instance* member : e.space().instances_place(*this, x, y, rt::kind_of<enemyparent>()))
        if (hurts_by_contact(*member)) {
            from = en = member;
            break;
        }
    if (!from) {
        rt::Kind* hk = kind_for<hpexplosion>(e);
        from = hk ? e.space().instance_place(*this, x, y, hk) : nullptr;
    }
    if (!from) return;
    // hit() makes the same tests, but they are needed here too: without them a touch that did no
    // harm would still replace the counter target.
    if (recov == 0 && !touches(rt::kind_of<fireshield>())) {
        hit(from->x);
        if (pg().counter == 1 && en) counterwho = Ref<>::to(en);
    }
}

// ---- the hit ----

void catbody::hit(double from_x, const HitRules& rules) {
    if (recov != 0 || (rules.fire_shield_blocks && touches(rt::kind_of<fireshield>()))) return;
    rt::Engine& e = eng();
    const PlayerGlobals& p = pg();
    wwok = 0;
    // Each hit restarts the full 120 frames before regeneration can be switched on.
    alarm[kRegenDelay] = 120;
    if (p.anchor != 1) {
        set_vspeed(-8);
        // A walking cat is thrown on in its walking direction, wherever the hit came from. A
        // standing one is thrown away from `from_x`, and to the right when both x are equal.
        if (walkspd != 0) set_hspeed(12 * rt::sign(walkspd));
        else set_hspeed(from_x > x ? -12 : 12);
    }
    // Only a charge above 1 takes the whole hit: 1.4 drops to 0.4 and hp stays. At 1 or less the
    // other branch spends the charge and takes the health as well.
    if (rules.shield_absorbs && p.shield == 1 && shield > 1) {
        shield -= 1;
        play_here("voltpughurt", 1.3);
    } else {
        if (rules.shield_absorbs && p.shield == 1) shield -= 1;
        hp -= 1;
        if (rt::Instance* c = e.create<cigar>(x + 6, y + 3)) {
            c->set_vspeed(-6);
            // Uses the speed after the knock-back, so this must stay below it: a thrown speed of
            // 12 gives the cigar 6 to 8.4.
            c->set_hspeed(hspeed() / 2 * (1 + e.random.random(0.4)));
        }
        play_here("voltpughurt");
    }
    recov = 60;
    // The random number is drawn only for a cat with the whistle, so other hits leave the random
    // sequence alone. About one hit in five summons.
    if (rules.whistle && p.whistle == 1 && e.random.random(10) <= 2) summon_dragon(e, *this);
}

// ---- landings ----

void catbody::on_collision(rt::Instance& other) {
    rt::Engine& e = eng();
    const bool is_block = other.is<block>();
    const bool is_platform = other.is<jumpthrupf>();
    // y + 6 is the bottom of the cat's box, so a platform counts only when solid and wholly below
    // it. For a platform at y 100, a cat at 93 lands and one at 94 passes.
    if (!is_block && !(is_platform && other.solid && y + 6 < other.y)) return;
    if (pg().chewedwire == 1) {
        if (auto* w = dynamic_cast<chewedwire*>(create_for<chewedwire>(e, x - 8, other.y)); w && w->alive()) {
            // Snaps the wire to the 16-pixel column: a cat at x 45 creates it at 37, and it moves
            // to 32. `impact` below needs the landing speed, so all this comes before the speed is
            // cleared.
            w->x = std::floor(w->x / 16) * 16;
            w->y = std::floor(w->y);
            w->master = 1;
            w->impact = vspeed();
        }
    }
    bootok = 1;
    if (vspeed() != 0) {
        // With gravdir 270, falling gives 270 (down) and rising gives -270, the same as 90 (up).
        // The contact move needs the sign of `vspeed`, so the speeds are zeroed only after it.
        const double gd = glob().gravdir;
        double dir = gd * rt::sign(vspeed());
        if (std::fmod(std::fabs(gd), 180) == 0) dir = vspeed() > 0 ? 270 : 90;  // see catbody.hpp
        e.space().move_contact_solid(*this, dir, is_block ? 8 : 4);
    }
    // Landing on a platform leaves `jump` as it was; only a block resets it.
    if (is_block) jump = 0;
    jumpspd = 0;
    set_vspeed(0);
    set_hspeed(0);
}

void catbody::fields(rt::FieldSink& f) const {
    f.add("walkspd", walkspd);
    f.add("angle", angle);
    f.add("ys", ys);
    f.add("xs", xs);
    f.add("mm", mm);
    f.add("bl", bl.id());
    f.add("wwok", wwok);
    f.add("jump", jump);
    f.add("jumpspd", jumpspd);
    f.add("jumpheight", jumpheight);
    f.add("djump", djump);
    f.add("moonwalk", moonwalk);
    f.add("ggf", ggf);
    f.add("active", active);
    f.add("hp", hp);
    f.add("recov", recov);
    f.add("regen", regen);
    f.add("shield", shield);
    f.add("counterwho", counterwho.none() ? 0 : counterwho.id());  // 0 is the dumps' "none" here
    f.add("dashok", dashok);
    f.add("bootok", bootok);
    f.add("zwomp", zwomp);
}

RT_KIND(voltpug, rt::Instance);
RT_KIND(roadkillcat, rt::Instance);

}  // namespace zw
