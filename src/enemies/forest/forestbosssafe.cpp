#include "enemies/forest/forestbosssafe.hpp"

#include <nlohmann/json.hpp>
#include <algorithm>

#include "enemies/forest/forestkronkle.hpp"
#include "game/by_name.hpp"
#include "game/chance.hpp"
#include "game/pending_kinds.hpp"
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

void each_code_part(rt::Engine& e, void (*f)(rt::Instance&)) {
    for (const char* k : {pending::forestdigit1, pending::forestdigit2, pending::forestdigit3, pending::forestdonebutton})
        for (rt::Instance* i : instances_named(e, k)) f(*i);
}

}  // namespace

bool break_one(rt::Instance& breaker, const rt::Kind* kind) {
    if (!kind) return false;
    rt::Engine& e = breaker.eng();
    rt::Instance* hit = e.space().instance_place(breaker, breaker.x, breaker.y, kind);
    if (!hit) return false;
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
    create_named(e, pending::forestdigit1, x - 20, y - 18);
    create_named(e, pending::forestdigit2, x - 20, y - 9);
    create_named(e, pending::forestdigit3, x - 20, y);
    create_named(e, pending::forestdonebutton, x - 19, y + 11);
}

void forestbosssafe::on_step() {
    rt::Engine& e = eng();
    break_one(*this, kind_for<block>(e));
    break_one(*this, kind_for<jumpthrupf>(e));
}

void forestbosssafe::draw_code() {
    rt::Engine& e = eng();
    code.clear();
    for (int i = 0; i < 3; ++i) code += static_cast<char>('0' + static_cast<int>(std::max(1.0, roll(e.random, 3))));
}

void forestbosssafe::open_up(double at_x, double at_y) {
    rt::Engine& e = eng();
    alarm[kLockAlarm] = kOpenFrames;
    big_explosion(e, at_x, at_y);
    open = 1;
    image_index = 1;
    for (rt::Instance* p : instances_for<forestkronkle>(e)) static_cast<forestkronkle*>(p)->show(true);
    each_code_part(e, [](rt::Instance& i) { i.visible = false; });
    e.trace("boss", {{"what", "safe opened"}, {"code", code}});
}

void forestbosssafe::on_alarm(int n) {
    if (n != kLockAlarm) return;
    rt::Engine& e = eng();
    // The digits go back to 1 with their own kind; here they and the button show again.
    each_code_part(e, [](rt::Instance& i) { i.visible = true; });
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
