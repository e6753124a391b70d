/*
 * Switches the safe between locked and open, keeping the pilot, the digits, the done button and
 * the safe's frame in step. open_up() shows the pilot, hides the code parts and arms the lock
 * alarm; when that fires, the alarm handler reverses it all. Drawing a new code is separate and
 * changes neither state nor alarm.
 */
#include "enemies/forest/forestbosssafe.hpp"

#include <nlohmann/json.hpp>
#include <algorithm>

#include "enemies/forest/forestdigit.hpp"
#include "enemies/forest/forestdonebutton.hpp"
#include "enemies/forest/forestkronkle.hpp"
#include "game/by_name.hpp"
#include "game/chance.hpp"
#include "levels/hazards/hpexplosion.hpp"
#include "levels/terrain/block.hpp"
#include "levels/terrain/jumpthrupf.hpp"
#include "runtime/collision/space.hpp"

namespace zw {

namespace {

constexpr double kBigExplosion = 3;

rt::Instance* big_explosion(rt::Engine& e, double x, double y) {
    rt::Instance* b = create_for<hpexplosion>(e, x, y);
    if (b) b->image_xscale = b->image_yscale = kBigExplosion;
    return b;
}

// Hiding a digit also disables it, since its step ignores shots while it is not visible.
void show_code_parts(rt::Engine& e, bool shown) {
    for (forestdigit* d : forest_digits(e)) d->visible = shown;
    for (rt::Instance* b : instances_for<forestdonebutton>(e)) b->visible = shown;
}

}  // namespace

bool break_one(rt::Instance& breaker, const rt::Kind* kind) {
    if (!kind) return false;
    rt::Engine& e = breaker.eng();
    rt::Instance* hit = e.space().instance_place(breaker, breaker.x, breaker.y, kind);
    if (!hit) return false;
    // The position is copied first because `hit` must not be read after its destruction.
    const double x = hit->x, y = hit->y;
    e.destroy(*hit);
    create_for<hpexplosion>(e, x, y);
    return true;
}

void forestbosssafe::on_create() {
    rt::Engine& e = eng();
    sprite_index = sprite_id(e, "forestbosssafe");
    image_index = 0;
    image_speed = 0;
    open = 0;
    code = "123";
    create_for<forestkronkle>(e, x - 6, y);
    // The heights -18, -9 and 0 equal what each digit's dy() returns, so the digits stay put when
    // they begin to follow the safe.
    create_for<forestdigit1>(e, x + forestdigit::kDx, y - 18);
    create_for<forestdigit2>(e, x + forestdigit::kDx, y - 9);
    create_for<forestdigit3>(e, x + forestdigit::kDx, y);
    create_for<forestdonebutton>(e, x + forestdonebutton::kDx, y + forestdonebutton::kDy);
}

void forestbosssafe::on_step() {
    rt::Engine& e = eng();
    // At most one block and one platform are broken per step.
    break_one(*this, kind_for<block>(e));
    break_one(*this, kind_for<jumpthrupf>(e));
}

void forestbosssafe::draw_code() {
    rt::Engine& e = eng();
    code.clear();
    // The floor of 1 keeps a roll below 1 from giving the digit 0; a roll of 2 becomes the
    // character '2'.
    for (int i = 0; i < 3; ++i) code += static_cast<char>('0' + static_cast<int>(std::max(1.0, roll(e.random, 3))));
}

void forestbosssafe::open_up(double at_x, double at_y) {
    rt::Engine& e = eng();
    // Opening again while already open restarts the full 360 frames.
    alarm[kLockAlarm] = kOpenFrames;
    big_explosion(e, at_x, at_y);
    open = 1;
    image_index = 1;
    for (rt::Instance* p : instances_for<forestkronkle>(e)) static_cast<forestkronkle*>(p)->show(true);
    show_code_parts(e, false);
    e.trace("boss", {{"what", "safe opened"}, {"code", code}});
}

void forestbosssafe::on_alarm(int n) {
    if (n != kLockAlarm) return;
    rt::Engine& e = eng();
    // The entry goes back to 1, 1, 1 but the code is left alone, so locking by itself does not
    // change what has to be entered.
    for (forestdigit* d : forest_digits(e)) d->digit = 1;
    show_code_parts(e, true);
    image_index = 0;
    big_explosion(e, x, y);
    open = 0;
    for (rt::Instance* p : instances_for<forestkronkle>(e)) static_cast<forestkronkle*>(p)->show(false);
    e.trace("boss", {{"what", "safe locked"}});
}

void forestbosssafe::fields(rt::FieldSink& f) const {
    f.add("open", open);
    f.add("code", code);
    f.add("lock", alarm[kLockAlarm]);
}

RT_KIND(forestbosssafe, rt::Instance);

}  // namespace zw
