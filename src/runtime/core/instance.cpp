/*
 * Keeps an instance's motion consistent and hands drawing, destruction and listing to its engine.
 * Changing a component only marks speed and direction stale, to be resolved on the next read,
 * while setting speed or direction rewrites both components at once through follow_heading. Calls
 * that need the engine have no effect while engine_ is null.
 */
#include "runtime/core/instance.hpp"

#include <cmath>

#include "runtime/collision/space.hpp"
#include "runtime/core/engine.hpp"
#include "runtime/core/mathx.hpp"

namespace rt {

Instance::Instance() = default;

void Alarms::note() {
    listed_ = true;
    if (owner_.engine_) owner_.engine_->list_alarms(owner_);
}

// Reached only when the flag turns from false to true; turning it off is not reported here.
void Solid::note() {
    if (owner_.engine_) owner_.engine_->space().made_solid(owner_);
}

void Instance::resolve_speed() const {
    speed_ = std::hypot(hspeed_, vspeed_);
    speed_stale_ = false;
}

// Uses the kept heading because the components may both be 0 by now: vspeed -2 followed by a stop
// still gives 90.
void Instance::resolve_direction() const {
    direction_ = point_direction(0, 0, heading_h_, heading_v_);
    direction_stale_ = false;
}


void Instance::KeptTurn::reckon(double a) {
    angle = a;
    cos = dcos(a);
    sin = dsin(a);
}

// lengthdir_x and lengthdir_y of the speed along direction_.
void Instance::follow_heading(double speed) {
    heading_turn_.follow(direction_);
    hspeed_ = speed * heading_turn_.cos;
    vspeed_ = -speed * heading_turn_.sin;
}

// A negative speed is kept as given and reverses the components: -3 along 0 gives hspeed -3 with
// direction still 0.
void Instance::set_speed(double v) {
    direction();  // brings direction_ up to date
    speed_ = v;
    speed_stale_ = false;
    follow_heading(v);
}

void Instance::set_direction(double d) {
    // Must come first: a stale speed is reckoned from the components that follow_heading
    // overwrites.
    const double s = speed();
    direction_ = wrap_angle(d);
    direction_stale_ = false;
    follow_heading(s);
}

// With the direction already fresh, set_speed reckons the components once, along the new heading.
void Instance::motion_set(double dir, double spd) {
    direction_ = wrap_angle(dir);
    direction_stale_ = false;
    set_speed(spd);
}

void Instance::motion_add(double dir, double spd) {
    hspeed_ += lengthdir_x(spd, dir);
    vspeed_ += lengthdir_y(spd, dir);
    sync_from_components();
}

const SpriteInfo* Instance::sprite() const {
    if (sprite_index < 0 || !engine_ || !engine_->sprites) return nullptr;
    return engine_->sprites->info(sprite_index);
}

int Instance::image_number() const {
    const SpriteInfo* s = sprite();
    return s ? s->frames : 0;
}

void Instance::draw_self() {
    if (sprite_index < 0 || !engine_ || !engine_->draw_sink) return;
    engine_->draw_sink->draw_sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale,
                                        image_angle, image_blend, image_alpha);
}

void Instance::destroy() {
    if (engine_) engine_->destroy(*this);
}

void Instance::copy_builtins_from(const Instance& o) {
    x = o.x; y = o.y; xprevious = o.xprevious; yprevious = o.yprevious;
    xstart = o.xstart; ystart = o.ystart;
    friction = o.friction; gravity = o.gravity; gravity_direction = o.gravity_direction;
    sprite_index = o.sprite_index; mask_index = o.mask_index;
    image_index = o.image_index; image_speed = o.image_speed;
    image_xscale = o.image_xscale; image_yscale = o.image_yscale; image_angle = o.image_angle;
    image_alpha = o.image_alpha; image_blend = o.image_blend;
    visible = o.visible; solid = o.solid; persistent = o.persistent; depth = o.depth;
    // The engine sees the copied counters where it puts the copy in the instance order.
    for (int i = 0; i < kAlarmCount; ++i) alarm.v_[i] = o.alarm.v_[i];
    // The stale flags travel with the values and heading they describe, so the copy resolves to
    // the same answers. heading_turn_ is left out because it checks its angle on use.
    hspeed_ = o.hspeed_; vspeed_ = o.vspeed_; speed_ = o.speed_; direction_ = o.direction_;
    heading_h_ = o.heading_h_; heading_v_ = o.heading_v_;
    speed_stale_ = o.speed_stale_; direction_stale_ = o.direction_stale_;
}

}  // namespace rt
