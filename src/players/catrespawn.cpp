#include "players/molotovfire.hpp"
#include "players/catrespawn.hpp"

#include "game/by_name.hpp"
#include "game/pending_kinds.hpp"
#include "game/room_traits.hpp"
#include "levels/terrain/block.hpp"
#include "players/catbody.hpp"
#include "players/cats.hpp"
#include "players/recovplat.hpp"
#include "run/cosmetic.hpp"
#include "runtime/collision/space.hpp"
#include "runtime/core/mathx.hpp"

namespace zw {

namespace {

constexpr double kPlatformLeft = 8;
constexpr int kSoundPriority = 99;

bool in_tutorial(const rt::Engine& e) { return e.room_name() == "howtozwomp"; }

}  // namespace

bool catrespawn::tutorial_capsule() const { return player == 0 && in_tutorial(eng()); }

void catrespawn::on_create() {
    rt::Engine& e = eng();
    sprite_index = sprite_id(e, "boxfallin");
    image_speed = 1;
    set_vspeed(kFallSpeed);
    const double below = kPlatformBelow - (e.room_name() == "cityboss" ? kCityBossHigher : 0);
    rt::Instance* platform = create_for<recovplat>(e, x - kPlatformLeft, y + below);
    if (!platform) return;
    platform->sprite_index = sprite_id(e, cat_kinds(player).platform);
    e.space().refresh(*platform);
    block = Ref<>::to(platform);
    if (tutorial_capsule()) platform->destroy();
}

void catrespawn::on_step() {
    rt::Engine& e = eng();
    set_vspeed(kFallSpeed);
    trail();
    const rt::Box box = e.bbox(*this);
    if ((box.empty() ? y : box.top) >= e.room_height) {
        destroy();
        return;
    }
    // A platform parked far from the view still stands: its placeholder keeps its id and place.
    const rt::Instance* platform = block.get(e);
    if (!platform) {
        if (!in_tutorial(e)) destroy();
        return;
    }
    clear_blocks(*platform);
}

// The trail's patch rides along under the capsule; where the capsule no longer touches it, a new
// patch starts, so burning patches stay behind on the way down.
void catrespawn::trail() {
    rt::Engine& e = eng();
    rt::Kind* patch = kind_for<molotovfire>(e);
    if (!patch) return;
    rt::Instance* f = fire.get(e);
    if (f) {
        f->x = x;
        f->y = y + kTrailBelow;
        e.space().refresh(*f);
    } else {
        f = e.create(patch, x, y);
        fire = Ref<>::to(f);
    }
    if (f && f->alive() && !e.space().meet(*this, *f)) fire = Ref<>::to(e.create(patch, x, y));
}

// One block a frame goes: one the capsule meets near its platform or, in `box`, any while a block
// stands between the capsule and its platform. Under that second rule the capsule may meet none,
// and then only the blast shows.
void catrespawn::clear_blocks(const rt::Instance& platform) {
    rt::Engine& e = eng();
    const rt::Kind* blocks = kind_for<zw::block>(e);
    if (!blocks) return;
    rt::Instance* hit = e.space().instance_place(*this, x, y, blocks);
    const bool near = hit && !in_tutorial(e) &&
                      rt::point_distance(x, y, platform.x, platform.y) <= cat_kinds(player).capsule_clears;
    const bool between = room_traits(e.room_name()).box && y > e.view.y + kLineClearsFrom &&
                         e.space().collision_line(x, y, platform.x, platform.y, blocks, false, nullptr);
    if (!near && !between) return;
    create_for<cosmexplosion>(e, x, y);
    if (hit) hit->destroy();
}

void catrespawn::on_collision(rt::Instance& other) {
    if (other.id() == block.id()) {
        let_out(kRecovery);
        return;
    }
    create_for<cosmexplosion>(eng(), x, y);
    other.destroy();
}

// Tutorial stations are looked for here, after the motion as a collision would be: they are
// reached by name.
void catrespawn::on_end_step() {
    if (!tutorial_capsule() || !touches_named(*this, pending::tutparent)) return;
    sprite_index = sprite_id(eng(), "stockexplosion1");
    image_index = 0;
    let_out(0);
}

void catrespawn::let_out(double recov) {
    rt::Engine& e = eng();
    play_sound(e, "voltpugdie", kSoundPriority);
    if (auto* cat = dynamic_cast<catbody*>(e.create(cat_kinds(player).body(), x, y - kBodyAbove))) cat->recov = recov;
    create_for<cosmstockexplosion>(e, x, y);
    destroy();
}

void catrespawn::fields(rt::FieldSink& f) const {
    f.add("block", block.id());
    f.add("fire", fire.id());
}

RT_KIND(voltpugrespawn, rt::Instance);
RT_KIND(roadkillrespawn, rt::Instance);

}  // namespace zw
