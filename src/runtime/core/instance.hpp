#pragma once
// An instance of an object kind: the built-in variables every instance has, and the event
// handlers a kind overrides.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <variant>

#include "runtime/core/kind.hpp"
#include "runtime/core/services.hpp"
#include "runtime/core/value.hpp"

namespace rt {

class Engine;
class Instance;
constexpr int kAlarmCount = 12;
constexpr int kNoone = -4;  // the id of no instance

// An instance's alarm counters, used as an array of doubles. Any changeable access tells the
// engine that the instance may have a counter running, so that the alarm phase visits only such
// instances: one whose counters all stand at 0 or below has nothing to count down.
class Alarms {
public:
    explicit Alarms(Instance& owner) : owner_(owner) {
        for (double& a : v_) a = -1;
    }
    Alarms(const Alarms&) = delete;
    Alarms& operator=(const Alarms&) = delete;
    double& operator[](int n) {
        if (!listed_) note();
        return v_[n];
    }
    double operator[](int n) const { return v_[n]; }
    double* begin() {
        if (!listed_) note();
        return v_;
    }
    double* end() { return v_ + kAlarmCount; }
    const double* begin() const { return v_; }
    const double* end() const { return v_ + kAlarmCount; }

private:
    friend class Engine;
    friend class Instance;
    void note();
    double v_[kAlarmCount];
    Instance& owner_;
    bool listed_ = false;  // the engine has this instance among those it counts down
};

// Whether an instance is solid, used as a bool. Making an instance solid tells the collision
// space, so that its place-free tests need look only at the few instances that may be solid
// rather than ask each instance in every phase.
class Solid {
public:
    explicit Solid(Instance& owner) : owner_(owner) {}
    Solid(const Solid&) = delete;
    Solid& operator=(const Solid& o) { return *this = static_cast<bool>(o); }
    Solid& operator=(bool v) {
        const bool made = v && !on_;
        on_ = v;
        if (made) note();
        return *this;
    }
    Solid& operator^=(bool v) { return *this = on_ != v; }
    operator bool() const { return on_; }

private:
    friend class Space;
    void note();
    Instance& owner_;
    bool on_ = false;
    // The collision space's generation of its list of instances that may be solid while it
    // lists this one there (any other value: not listed).
    std::uint32_t listed_ = 0;
};

// Receives the fields a kind exposes in state dumps. The sink reads each through its slot, and the
// field setter writes through it when it points into the instance itself (a value computed for
// the dump, or a copy held in a local, is shown but cannot be set).
class FieldSink {
public:
    virtual ~FieldSink() = default;
    virtual void field(const char* name, const FieldSlot& slot) = 0;
    void add(const char* name, const double& v) { field(name, &v); }
    void add(const char* name, const int& v) { field(name, &v); }
    void add(const char* name, const bool& v) { field(name, &v); }
    void add(const char* name, const std::string& v) { field(name, &v); }
    void add(const char* name, const Array<Value>& v) { field(name, &v); }
    void add(const char* name, const Array<double>& v) { field(name, &v); }
    void add(const char* name, const char* v) { add(name, std::string(v)); }
};

class Instance {
    static constexpr double kUnset = std::numeric_limits<double>::quiet_NaN();

public:
    Instance();
    virtual ~Instance() = default;
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

private:
    friend class Engine;
    friend class Space;
    friend class Alarms;
    friend class Solid;
    enum class State : unsigned char { live, dead, suspended };
    // What the frame phases read of every instance leads the object, so that walking many
    // instances touches few cache lines: the identity and state, then what the mask's box is
    // reckoned from and its place in the collision space, the motion, the animation and the
    // depth, then the box itself. The other built-in variables follow the handlers.
    Kind* kind_ = nullptr;
    std::uint32_t order_index_ = 0;  // position in the engine's instance order
    int id_ = 0;
    State state_ = State::live;
    bool active_ = true;
    bool listed_ = false;  // physically present in its kind's list (removal is lazy)

public:
    bool visible = true;
    int sprite_index = -1;
    int mask_index = -1;  // -1: the sprite is the mask
    double x = 0, y = 0;
    double image_xscale = 1, image_yscale = 1, image_angle = 0;

private:
    std::int32_t grid_slot_ = -1;    // entry in the collision grid, -1 when not indexed
    std::int32_t others_slot_ = -1;  // place in the collision space's list of unindexed instances
    double hspeed_ = 0, vspeed_ = 0;

public:
    double xprevious = 0, yprevious = 0;
    double friction = 0, gravity = 0, gravity_direction = 270;
    double image_index = 0, image_speed = 1;
    double depth = 0;

private:
    // The collision space's last reckoning of the mask's box, with what it was reckoned from
    // (NaN: nothing yet), and the mask's extent about the origin before the rounding to pixels
    // (left, right, top, bottom), which holds as long as the key's scales, turn, sprite, mask
    // and catalogue do: a moving instance's box is its position added to it. A NaN extent: none.
    mutable double box_cache_[4] = {};
    mutable double box_key_[8] = {kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset};
    mutable double extent_[4] = {kUnset, 0, 0, 0};

public:
    // dcos and dsin of an angle, kept with the angle they were reckoned for. Angles that compare
    // equal have equal cosines and sines (a zero's sign gives the same), and NaN never compares
    // equal, so it is reckoned every time.
    struct KeptTurn {
        double angle = 0, cos = 1, sin = 0;
        void follow(double a) {
            if (!(angle == a)) reckon(a);
        }
        void reckon(double a);
    };

private:
    mutable KeptTurn turn_;  // of image_angle

public:
    // ---- events (the default of each does nothing, but draw, which draws the sprite) ----
    virtual void on_create() {}
    virtual void on_destroy() {}
    virtual void on_begin_step() {}
    virtual void on_alarm(int /*n*/) {}
    virtual void on_key_any() {}
    virtual void on_step() {}
    virtual void on_end_step() {}
    virtual void on_draw() { draw_self(); }
    virtual void on_draw_gui() {}
    virtual void on_user(int /*n*/) {}
    virtual void on_room_start() {}
    virtual void on_room_end() {}
    virtual void on_game_end() {}
    virtual void on_animation_end() {}
    virtual void on_outside_room() {}
    virtual void on_outside_view() {}
    virtual void on_view_boundary() {}
    virtual void on_collision(Instance& /*other*/) {}
    // Asked in the collision phase just before the instance's meetings are looked for: false when
    // its collision events could change nothing this frame, which saves looking for them. The
    // push back from a solid it meets is part of the event, so an instance that may meet a solid
    // must say true.
    virtual bool takes_collisions() const { return true; }
    virtual void on_http(const HttpAnswer& /*answer*/) {}
    // The kind's own fields, for state dumps; a child calls its parent's first.
    virtual void fields(FieldSink& /*sink*/) const {}

    // ---- identity ----
    int id() const { return id_; }
    Kind* kind() const { return kind_; }
    bool is(const Kind* k) const { return kind_ && kind_->is_a(k); }
    template <class T>
    bool is() const { return is(kind_of<T>()); }
    // In the room and not destroyed (it may be asleep); false for a parked instance's suspended body.
    bool alive() const { return state_ == State::live; }
    bool active() const { return active_; }
    Engine& eng() const { return *engine_; }

    // ---- built-in variables (those the phases read stand at the front) ----
    double xstart = 0, ystart = 0;
    double image_alpha = 1;
    std::uint32_t image_blend = 0xFFFFFF;  // 0xRRGGBB
    Solid solid{*this};
    bool persistent = false;
    Alarms alarm{*this};
    int original = 0;  // of a placeholder: the number of the kind it stands in for (0: none)

    // speed/direction and hspeed/vspeed are two views of one motion; setting either updates the other.
    double hspeed() const { return hspeed_; }
    double vspeed() const { return vspeed_; }
    double speed() const {
        if (speed_stale_) resolve_speed();
        return speed_;
    }
    double direction() const {
        if (direction_stale_) resolve_direction();
        return direction_;
    }
    void set_hspeed(double v) { hspeed_ = v; sync_from_components(); }
    void set_vspeed(double v) { vspeed_ = v; sync_from_components(); }
    void set_speed(double v);
    void set_direction(double d);
    void motion_set(double dir, double spd);
    void motion_add(double dir, double spd);

    // dcos and dsin of image_angle: turned masks ask at every test, so the pair is kept while
    // the angle stays as it is.
    struct Turn {
        double cos, sin;
    };
    Turn image_turn() const {
        turn_.follow(image_angle);
        return {turn_.cos, turn_.sin};
    }

    int image_number() const;  // frames of the sprite, 0 without one
    const SpriteInfo* sprite() const;
    void draw_self();

    // ---- conveniences that act through the engine ----
    void destroy();  // runs the destroy event now; the handler calling it finishes normally

    // Copies every built-in variable but the identity (used by park and become).
    void copy_builtins_from(const Instance& o);

private:
    friend class Engine;
    friend class Space;
    void sync_from_components() {
        speed_stale_ = true;
        // A standing instance keeps its last heading, so a later speed change goes the same way.
        if (hspeed_ != 0 || vspeed_ != 0) {
            heading_h_ = hspeed_;
            heading_v_ = vspeed_;
            direction_stale_ = true;
        }
    }
    void resolve_speed() const;
    void resolve_direction() const;
    // Sets the components from a speed along the direction direction_ stands at.
    void follow_heading(double speed);

    // The components are the motion; speed and direction follow them, reckoned when first read
    // after a change (most moving instances never ask). The heading is that of the last
    // components that were not both 0, kept in heading_h_ and heading_v_ until it is reckoned.
    // (hspeed_ and vspeed_ stand at the front, with what every frame phase reads.)
    mutable double speed_ = 0, direction_ = 0;
    double heading_h_ = 0, heading_v_ = 0;
    mutable bool speed_stale_ = false, direction_stale_ = false;
    // dcos and dsin of the direction, with the direction they were reckoned for: a shot slowed
    // every frame keeps its heading.
    KeptTurn heading_turn_;
    Engine* engine_ = nullptr;
};

// The base of a kind whose instances stand in for parked instances: the parked instance's own
// object is kept suspended inside, with all its fields, until it is brought back.
class Placeholder : public Instance {
public:
    Instance* body() const { return body_.get(); }

private:
    friend class Engine;
    std::unique_ptr<Instance> body_;
};

// Written in a kind's class instead of an empty draw handler: its instances draw nothing in the
// draw event (a pass of their own draws them), so the draw phase leaves them out. A child that
// writes a draw handler of its own draws again.
#define RT_DRAWS_NOTHING            \
    void on_draw() override {}      \
    void rt_draws_nothing() const {}

namespace detail {
template <class C, class R, class... A>
C* declaring_class(R (C::*)(A...));
template <class C, class R, class... A>
C* declaring_class(R (C::*)(A...) const);
template <class T>
constexpr bool draws_nothing() {
    if constexpr (requires { &T::rt_draws_nothing; })
        return std::is_same_v<decltype(declaring_class(&T::on_draw)), decltype(declaring_class(&T::rt_draws_nothing))>;
    else
        return false;
}
#define RT_HANDLES(ev, fn, sig) \
    k->handles[static_cast<int>(Ev::ev)] = !std::is_same_v<decltype(&T::fn), sig Instance::*>
template <class T, class P>
KindRegistrar<T, P>::KindRegistrar(const char* name) {
    static_assert(std::is_base_of_v<Instance, T>);
    static_assert(std::is_same_v<P, Instance> || std::is_base_of_v<P, T>,
                  "a kind's parent must be its C++ base class");
    auto k = std::make_unique<Kind>();
    k->name = name;
    k->make = [] { return std::unique_ptr<Instance>(new T()); };
    k->size = sizeof(T);
    k->type = kind_type<T>();
    if constexpr (!std::is_same_v<P, Instance>) k->parent_of = [] { return kind_slot<P>; };
    using V = void();
    using VI = void(int);
    using VO = void(Instance&);
    using VH = void(const HttpAnswer&);
    RT_HANDLES(create, on_create, V);
    RT_HANDLES(destroy, on_destroy, V);
    RT_HANDLES(begin_step, on_begin_step, V);
    RT_HANDLES(alarm, on_alarm, VI);
    RT_HANDLES(key_any, on_key_any, V);
    RT_HANDLES(step, on_step, V);
    RT_HANDLES(end_step, on_end_step, V);
    k->handles[static_cast<int>(Ev::draw)] = !draws_nothing<T>();  // the default draws the sprite
    RT_HANDLES(draw_gui, on_draw_gui, V);
    RT_HANDLES(user, on_user, VI);
    RT_HANDLES(room_start, on_room_start, V);
    RT_HANDLES(room_end, on_room_end, V);
    RT_HANDLES(game_end, on_game_end, V);
    RT_HANDLES(animation_end, on_animation_end, V);
    RT_HANDLES(outside_room, on_outside_room, V);
    RT_HANDLES(outside_view, on_outside_view, V);
    RT_HANDLES(view_boundary, on_view_boundary, V);
    RT_HANDLES(collision, on_collision, VO);
    k->collision_handler = kind_type<std::remove_pointer_t<decltype(declaring_class(&T::on_collision))>>();
    RT_HANDLES(http, on_http, VH);
    if constexpr (HasCollisions<T>) {
        for (auto& n : T::collision_kinds()) k->collision_names.emplace_back(n);
    }
    kind_slot<T> = KindRegistry::global().add(std::move(k));
}
#undef RT_HANDLES
}  // namespace detail

}  // namespace rt
