#include "runtime/core/engine.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "runtime/collision/space.hpp"
#include "runtime/core/fields.hpp"
#include "runtime/core/id_index.hpp"
#include "runtime/core/state_dump.hpp"
#include "runtime/io/scripted_net.hpp"
#include "runtime/core/mathx.hpp"

namespace rt {

namespace {

constexpr std::uint32_t event_bit(Ev ev) { return 1u << static_cast<int>(ev); }
static_assert(kEventCount <= 32);

// The walks over every instance ask for the fields they read of the instance some slots ahead:
// the instances lie wherever they were allocated, and each first touch would otherwise wait for
// memory on its own.
constexpr std::size_t kAhead = 12;
template <class... M>
inline void prefetch(const Instance* p, M... fields) {
    if (!p) return;
    (__builtin_prefetch(&(p->*fields)), ...);
}

// The first set bit at or after `from`, or n when none is below n.
std::size_t next_bit(const std::vector<std::uint64_t>& bits, std::size_t from, std::size_t n) {
    std::size_t w = from / 64;
    if (from >= n || w >= bits.size()) return n;
    std::uint64_t word = bits[w] & (~0ull << (from % 64));
    for (;;) {
        if (word) return std::min(n, w * 64 + static_cast<std::size_t>(__builtin_ctzll(word)));
        if (++w >= bits.size() || w * 64 >= n) return n;
        word = bits[w];
    }
}

// Whether any of the counters still has frames to count down.
bool counting(const Alarms& alarms) {
    return std::any_of(alarms.begin(), alarms.end(), [](double v) { return v > 0; });
}

}  // namespace

class Engine::RunGuard {
public:
    RunGuard(Engine& e, const Instance& inst, Ev ev) : e_(e), saved_(e.running_) {
        e.running_ = {&inst, ev, saved_.depth + 1, ++e.handler_serial_, saved_.inst ? saved_.phase : e.plain_phase_};
    }
    ~RunGuard() { e_.running_ = saved_; }
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

private:
    Engine& e_;
    Running saved_;
};

// Begins a phase's walk: numbers the phase and marks the walk (see quiet_serial); a walk run from
// inside another leaves the mark as it found it.
class Engine::Walk {
public:
    explicit Walk(Engine& e) : e_(e), saved_(e.walking_) {
        ++e.phase_serial_;
        e.walking_ = true;
    }
    ~Walk() { e_.walking_ = saved_; }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

private:
    Engine& e_;
    bool saved_;
};

Engine::Engine(RoomTable rooms, KindRegistry& kinds)
    : kinds_(kinds), rooms_(std::move(rooms)), by_id_(std::make_unique<IdIndex>()) {
    kinds_.freeze();
    space_ = std::make_unique<Space>(*this);
    lists_.resize(kinds_.all().size() + 1);
    awake_.assign(lists_.size(), 0);
    list_unsorted_.assign(lists_.size(), 0);
    kind_events_.assign(lists_.size(), 0);
    for (const Kind* k : kinds_.all())
        for (int ev = 0; ev < kEventCount; ++ev)
            if (k->handles[static_cast<std::size_t>(ev)])
                kind_events_[static_cast<std::size_t>(k->number)] |= event_bit(static_cast<Ev>(ev));
    current_ = this;
}

Engine::~Engine() {
    // Handlers may look the engine up while their instances go away.
    graveyard_.clear();
    order_.clear();
    space_->clear();
    if (current_ == this) current_ = nullptr;
}

Kind* Engine::need(Kind* k) {
    if (!k) throw std::logic_error("kind used before it was registered");
    return k;
}

Kind* Engine::own(Kind* k, const char* use) const {
    if (const Kind* mine = own_kind(need(k))) return const_cast<Kind*>(mine);
    throw std::logic_error(std::string(use) + ": kind " + k->name + " is not registered with this engine");
}

// ---------------------------------------------------------------- instances

void Engine::list_instance(Instance* inst) {
    if (inst->listed_) return;
    auto& list = lists_[static_cast<std::size_t>(inst->kind_->number)];
    if (!list.empty() && list.back()->id_ > inst->id_) list_unsorted_[static_cast<std::size_t>(inst->kind_->number)] = 1;
    list.push_back(inst);
    inst->listed_ = true;
}

Instance* Engine::create(Kind* kind, double x, double y) {
    kind = own(kind, "create");
    auto obj = kind->make();
    Instance* inst = obj.get();
    inst->id_ = next_id_++;
    inst->kind_ = kind;
    inst->engine_ = this;
    inst->x = inst->xprevious = inst->xstart = x;
    inst->y = inst->yprevious = inst->ystart = y;
    inst->order_index_ = static_cast<std::uint32_t>(order_.size());
    order_.push_back(std::move(obj));
    set_slot_events(inst->order_index_, kind);
    relist_alarms(*inst);
    by_id_->put(inst->id_, inst);
    list_instance(inst);
    count_awake(*inst, 1);
    space_->added(*inst);
    // The create event runs at once, so the new instance is there for whatever the caller does
    // next; it may destroy itself, which the caller sees through the handle.
    call(*inst, Ev::create, 0, nullptr);
    if (inst->alive()) space_->refresh(*inst);
    return inst;
}

void Engine::bury(std::unique_ptr<Instance> obj) {
    if (obj) graveyard_.push_back(std::move(obj));
}

void Engine::destroy(Instance& inst) {
    if (inst.state_ != Instance::State::live) return;
    count_awake(inst, -1);
    inst.state_ = Instance::State::dead;  // leaves every query before its destroy event runs
    by_id_->erase(inst.id_);
    space_->removed(inst);
    needs_compact_ = true;
    call(inst, Ev::destroy, 0, nullptr);
    auto& slot = order_[inst.order_index_];
    if (slot.get() == &inst) {
        bury(std::move(slot));
        // The walks step over the emptied slot without looking at it.
        slot_events_[inst.order_index_] = 0;
        ++holes_;
    }
}

Instance* Engine::find(int id) const {
    Instance* i = by_id_->find(id);
    return i && i->alive() && i->active_ ? i : nullptr;
}

const Kind* Engine::own_kind(const Kind* kind) const {
    if (!kind) return kind;
    // Asked of nearly every query: the registry's own test, without the call.
    const std::vector<Kind*>& all = kinds_.all();
    if (kind->number >= 1 && static_cast<std::size_t>(kind->number) <= all.size() &&
        all[static_cast<std::size_t>(kind->number - 1)] == kind)
        return kind;
    // Only a kind made of the same class stands for it: typed lookups cast what they find.
    const Kind* same = kinds_.find(kind->name);
    return same && same->type && same->type == kind->type ? same : nullptr;
}

std::vector<Instance*> Engine::instances_of(const Kind* kind) const {
    std::vector<Instance*> out;
    kind = own_kind(kind);
    if (!kind) return out;
    int sources = 0;
    std::size_t awake = 0;
    for (const Kind* k : kind->family) awake += static_cast<std::size_t>(awake_[static_cast<std::size_t>(k->number)]);
    out.reserve(awake);
    const auto by_id = [](const Instance* a, const Instance* b) { return a->id_ < b->id_; };
    for (Kind* k : kind->family) {
        auto n = static_cast<std::size_t>(k->number);
        if (awake_[n] == 0) continue;
        auto& list = const_cast<std::vector<Instance*>&>(lists_[n]);
        if (list_unsorted_[n]) {
            // Only instances listed again (brought back, re-made) come out of order, at the end:
            // the ordered run before them is merged with the rest, sorted.
            const auto rest = std::is_sorted_until(list.begin(), list.end(), by_id);
            std::sort(rest, list.end(), by_id);
            std::inplace_merge(list.begin(), rest, list.end(), by_id);
            const_cast<std::vector<char>&>(list_unsorted_)[n] = 0;
        }
        const std::size_t before = out.size();
        for (Instance* i : list)
            if (i->alive() && i->active_ && i->kind_ == k) out.push_back(i);
        if (out.size() > before) ++sources;
    }
    if (sources > 1) std::sort(out.begin(), out.end(), by_id);
    return out;
}

int Engine::count(const Kind* kind) const {
    int n = 0;
    kind = own_kind(kind);
    if (!kind) return 0;
    for (Kind* k : kind->family) n += awake_[static_cast<std::size_t>(k->number)];
    return n;
}

Instance* Engine::first(const Kind* kind) const {
    Instance* best = nullptr;
    kind = own_kind(kind);
    if (!kind) return nullptr;
    for (Kind* k : kind->family) {
        const auto n = static_cast<std::size_t>(k->number);
        if (awake_[n] == 0) continue;
        for (Instance* i : lists_[n])
            if (i->alive() && i->active_ && i->kind_ == k && (!best || i->id_ < best->id_)) best = i;
    }
    return best;
}

bool Engine::any(const Kind* kind) const {
    kind = own_kind(kind);
    if (!kind) return false;
    for (Kind* k : kind->family)
        if (awake_[static_cast<std::size_t>(k->number)] > 0) return true;
    return false;
}

std::vector<Instance*> Engine::snapshot() const {
    std::vector<Instance*> out;
    out.reserve(order_.size());
    for (auto& p : order_)
        if (p && p->alive() && p->active_) out.push_back(p.get());
    return out;
}

int Engine::instance_count() const {
    int n = 0;
    for (auto& p : order_)
        if (p && p->alive() && p->active_) ++n;
    return n;
}

void Engine::call(Instance& inst, Ev ev, int sub, Instance* other) {
    RunGuard running(*this, inst, ev);
    switch (ev) {
        case Ev::create: inst.on_create(); break;
        case Ev::destroy: inst.on_destroy(); break;
        case Ev::begin_step: inst.on_begin_step(); break;
        case Ev::alarm: inst.on_alarm(sub); break;
        case Ev::key_any: inst.on_key_any(); break;
        case Ev::step: inst.on_step(); break;
        case Ev::end_step: inst.on_end_step(); break;
        case Ev::draw: inst.on_draw(); break;
        case Ev::draw_gui: inst.on_draw_gui(); break;
        case Ev::user: inst.on_user(sub); break;
        case Ev::room_start: inst.on_room_start(); break;
        case Ev::room_end: inst.on_room_end(); break;
        case Ev::game_end: inst.on_game_end(); break;
        case Ev::animation_end: inst.on_animation_end(); break;
        case Ev::outside_room: inst.on_outside_room(); break;
        case Ev::outside_view: inst.on_outside_view(); break;
        case Ev::view_boundary: inst.on_view_boundary(); break;
        case Ev::collision: if (other) inst.on_collision(*other); break;
        case Ev::http: break;  // needs an answer: see deliver_http
        case Ev::count: break;
    }
}

void Engine::perform(Instance& inst, Ev ev, int sub, Instance* other) {
    if (inst.state_ == Instance::State::suspended) return;
    call(inst, ev, sub, other);
}

// The new object takes the old one's identity: id, place in the instance order, wakefulness and
// every built-in variable.
void Engine::take_identity(Instance& to, const Instance& from, Kind* kind) {
    to.copy_builtins_from(from);
    to.id_ = from.id_;
    to.kind_ = kind;
    to.engine_ = this;
    to.order_index_ = from.order_index_;
    to.active_ = from.active_;
}

// Puts obj into the slot of the instance order that `out` held; out's object is handed back.
std::unique_ptr<Instance> Engine::swap_in(Instance& out, std::unique_ptr<Instance> obj) {
    space_->removed(out);
    needs_compact_ = true;
    auto& slot = order_[out.order_index_];
    std::unique_ptr<Instance> old = std::move(slot);
    Instance* p = obj.get();
    slot = std::move(obj);
    set_slot_events(p->order_index_, p->kind_);
    relist_alarms(*p);
    by_id_->put(p->id_, p);
    list_instance(p);
    space_->added(*p);
    return old;
}

Instance* Engine::park(Instance& inst, Kind* as) {
    as = own(as, "park");
    if (!inst.alive() || order_[inst.order_index_].get() != &inst) return &inst;
    auto obj = as->make();
    auto* ph = dynamic_cast<Placeholder*>(obj.get());
    if (!ph) throw std::logic_error("kind " + as->name + " cannot hold a parked instance");
    take_identity(*ph, inst, as);
    ph->original = inst.kind_->number;
    // Solidity belongs to the kind: a stand-in blocks nothing. The body keeps its own value.
    ph->solid = false;
    count_awake(inst, -1);
    inst.state_ = Instance::State::suspended;
    count_awake(*ph, 1);
    ph->body_ = swap_in(inst, std::move(obj));
    return ph;
}

Instance* Engine::unpark(Instance& placeholder) {
    auto* ph = dynamic_cast<Placeholder*>(&placeholder);
    if (!ph || !ph->alive() || !ph->body_ || order_[ph->order_index_].get() != ph) return &placeholder;
    std::unique_ptr<Instance> body = std::move(ph->body_);
    Instance* inst = body.get();
    const bool own_solid = inst->solid;
    take_identity(*inst, *ph, inst->kind_);
    inst->solid = own_solid;
    inst->state_ = Instance::State::live;
    count_awake(*inst, 1);
    count_awake(*ph, -1);
    ph->state_ = Instance::State::dead;
    bury(swap_in(*ph, std::move(body)));
    return inst;
}

Instance* Engine::become(Instance& inst, Kind* to) {
    to = own(to, "become");
    if (!inst.alive()) return &inst;
    call(inst, Ev::destroy, 0, nullptr);
    // Its destroy handler may have removed it for good.
    if (!inst.alive() || order_[inst.order_index_].get() != &inst) return &inst;
    auto obj = to->make();
    Instance* next = obj.get();
    take_identity(*next, inst, to);
    count_awake(inst, -1);
    inst.state_ = Instance::State::dead;
    count_awake(*next, 1);
    bury(swap_in(inst, std::move(obj)));
    call(*next, Ev::create, 0, nullptr);
    if (next->alive()) space_->refresh(*next);
    return next;
}

void Engine::set_active(Instance& inst, bool active) { set_awake(inst, active); }

std::vector<Instance*> Engine::snapshot_all() const {
    std::vector<Instance*> out;
    out.reserve(order_.size());
    for (auto& p : order_)
        if (p && p->alive()) out.push_back(p.get());
    return out;
}

void Engine::deactivate_all(const Instance* except) {
    for (auto& p : order_)
        if (p && p->alive() && p.get() != except) set_awake(*p, false);
}

// Each live instance stands once in its kind's list, so a walk over the lists of some kinds
// finds what a walk over the instance order would find of those kinds. Neither walk runs a
// handler, so the order in which they are met does not matter.
namespace {
template <class F>
void each_alive(const std::vector<Instance*>& list, F&& fn) {
    for (std::size_t k = 0, m = list.size(); k < m; ++k) {
        if (k + kAhead < m) __builtin_prefetch(list[k + kAhead]);
        if (list[k]->alive()) fn(*list[k]);
    }
}
}  // namespace

void Engine::set_kind_active(const Kind* kind, bool active) {
    if (!kind) {
        for (auto& p : order_)
            if (p && p->alive()) set_awake(*p, active);
        return;
    }
    // Only this engine's own kinds are met (a kind of another registry is no instance's).
    if (own_kind(kind) != kind) return;
    for (const Kind* k : kind->family)
        each_alive(lists_[static_cast<std::size_t>(k->number)], [&](Instance& i) { set_awake(i, active); });
}

void Engine::set_active_region(double left, double top, double width, double height, bool inside, bool active) {
    const double right = left + width, bottom = top + height;
    const auto one = [&](Instance& p) {
        if (p.active_ == active) return;
        Box b = space_->box(p);
        if (b.empty()) b = {p.x, p.y, p.x, p.y};
        const bool meets = b.left <= right && b.right >= left && b.top <= bottom && b.bottom >= top;
        if (meets == inside) set_awake(p, active);
    };
    if (!active) {
        for (auto& p : order_)
            if (p && p->alive()) one(*p);
        return;
    }
    // Waking looks only at the kinds with a sleeping instance: a list with as many entries as
    // its kind has awake instances holds only those (see compact).
    for (std::size_t n = 0; n < lists_.size(); ++n)
        if (lists_[n].size() != static_cast<std::size_t>(awake_[n])) each_alive(lists_[n], one);
}

void Engine::compact(bool close_all) {
    if (!needs_compact_) return;
    needs_compact_ = false;
    // Closing up moves every instance after the first emptied slot, which costs a look at each;
    // an emptied slot costs the walks only a look at its events. So the slots are closed up
    // once they make a quarter of the order, and the cost is spread over the removals.
    if (close_all || (holes_ > 0 && holes_ * 4 >= order_.size())) close_up();
    for (std::size_t n = 0; n < lists_.size(); ++n) {
        auto& list = lists_[n];
        // A list with as many entries as its kind has awake instances holds nothing to remove
        // (its entries are its kind's, each once): the walk would only read every one of them.
        if (list.size() == static_cast<std::size_t>(awake_[n])) continue;
        std::size_t keep = 0;
        for (std::size_t k = 0; k < list.size(); ++k) {
            if (k + kAhead < list.size()) prefetch(list[k + kAhead], &Instance::state_);
            Instance* i = list[k];
            if (i->alive()) list[keep++] = i;
            else i->listed_ = false;
        }
        list.resize(keep);
    }
}

void Engine::close_up() {
    holes_ = 0;
    std::size_t w = 0;
    // A live instance is counted down exactly when its slot is: its new slot takes the old one's.
    std::vector<std::uint64_t>& bits = spare_bits_;
    bits.assign((order_.size() + 63) / 64, 0);
    for (std::size_t r = 0; r < order_.size(); ++r) {
        if (w != r && r + kAhead < order_.size()) prefetch(order_[r + kAhead].get(), &Instance::order_index_);
        if (!order_[r]) continue;
        // Before the first emptied slot every instance keeps its place.
        if (w != r) {
            order_[w] = std::move(order_[r]);
            slot_events_[w] = slot_events_[r];
            order_[w]->order_index_ = static_cast<std::uint32_t>(w);
        }
        if (alarm_bit(r)) bits[w / 64] |= 1ull << (w % 64);
        ++w;
    }
    order_.resize(w);
    slot_events_.resize(w);
    bits.resize((w + 63) / 64);
    alarm_bits_.swap(bits);
}

// ---------------------------------------------------------------- geometry

Box Engine::bbox(const Instance& inst) const { return space_->box(inst); }

bool Engine::overlaps(const Instance& a, const Instance& b) const { return space_->meet(a, b); }

// ---------------------------------------------------------------- rooms

const std::string& Engine::room_name() const {
    static const std::string none;
    return room_ >= 0 && room_ < rooms_.size() ? rooms_.at(room_).name : none;
}

void Engine::goto_room(std::string_view name) {
    const int index = rooms_.find(name);
    if (index < 0) throw std::runtime_error("no room named " + std::string(name));
    goto_room_index(index);
}

void Engine::goto_room_index(int index) { pending_room_ = index; }

void Engine::next_room() {
    // Past the last room there is nowhere to go; the request is dropped rather than faulting.
    if (room_ + 1 < rooms_.size()) pending_room_ = room_ + 1;
}

void Engine::restart_room() { pending_room_ = room_; }
void Engine::restart_game() { pending_restart_ = true; }
void Engine::end_game() { pending_end_ = true; }

void Engine::start(int room_index) {
    if (rooms_.size() == 0) throw std::runtime_error("the room list is empty");
    enter_room(room_index);
}

void Engine::leave_room(bool keep_persistent) {
    for (Instance* i : snapshot()) call(*i, Ev::room_end, 0, nullptr);
    // Instances leave without their destroy event; sleeping ones are dropped too.
    for (auto& slot : order_) {
        if (!slot) continue;
        Instance* i = slot.get();
        if (keep_persistent && i->alive() && i->active_ && i->persistent) continue;
        if (i->alive()) by_id_->erase(i->id_);
        count_awake(*i, -1);
        i->state_ = Instance::State::dead;
        bury(std::move(slot));
    }
    needs_compact_ = true;
    compact(true);
    space_->clear();
    for (auto& slot : order_) {
        slot->grid_slot_ = -1;
        space_->added(*slot);
    }
    graveyard_.clear();
}

void Engine::enter_room(int index) {
    const RoomDef& def = rooms_.at(index);
    room_ = index;
    room_width = def.width;
    room_height = def.height;
    room_speed = def.speed;
    view = def.view;
    trace({{"event", "room"}, {"room", def.name}});
    for (const auto& p : def.instances) {
        Kind* k = kinds_.find(p.kind);
        if (!k) throw std::runtime_error("room " + def.name + " places unknown kind " + p.kind);
        // Placement scale and angle are in place before the create event, as the editor set them.
        auto obj = k->make();
        Instance* inst = obj.get();
        inst->id_ = next_id_++;
        inst->kind_ = k;
        inst->engine_ = this;
        inst->x = inst->xprevious = inst->xstart = p.x;
        inst->y = inst->yprevious = inst->ystart = p.y;
        inst->image_xscale = p.xscale;
        inst->image_yscale = p.yscale;
        inst->image_angle = p.angle;
        inst->order_index_ = static_cast<std::uint32_t>(order_.size());
        order_.push_back(std::move(obj));
        set_slot_events(inst->order_index_, k);
        relist_alarms(*inst);
        by_id_->put(inst->id_, inst);
        list_instance(inst);
        count_awake(*inst, 1);
        space_->added(*inst);
        call(*inst, Ev::create, 0, nullptr);
        if (!p.code.empty() && inst->alive())
            if (InstanceCode code = CodeRegistry::global().instance(p.code)) code(*inst);
        if (inst->alive()) space_->refresh(*inst);
    }
    if (!def.code.empty())
        if (RoomCode code = CodeRegistry::global().room(def.code)) code(*this);
    for (Instance* i : snapshot())
        if (i->kind_->handles[static_cast<int>(Ev::room_start)]) call(*i, Ev::room_start, 0, nullptr);
}

// ---------------------------------------------------------------- the frame

// The whole frame, phase by phase. Instances made during a phase miss that phase's event and get
// every later one; an instance put to sleep mid-phase is skipped by the rest of that phase.
void Engine::run_frame() {
    if (ended_) return;
    ++frame_;
    for (auto& hook : frame_start_hooks) hook(frame_);
    dispatch(Ev::begin_step);
    run_alarms();
    // After the alarms, so that an alarm armed by an answer runs its full count, as one armed in a
    // step does: 60 frames after an answer means 60 frames.
    deliver_http();
    if (any_key_pressed && any_key_pressed()) dispatch(Ev::key_any);
    dispatch(Ev::step);
    apply_motion();
    run_collisions();
    run_boundary_events();
    dispatch(Ev::end_step);
    advance_animation();
    if (draw_enabled) {
        if (drawing) drawing->begin_world(view);
        draw_phase(Ev::draw);
        if (drawing) drawing->end_world();
        if (drawing) drawing->begin_gui();
        draw_phase(Ev::draw_gui);
        if (drawing) drawing->end_gui();
    }
    finish_frame();
}

void Engine::dispatch(Ev ev) {
    Walk walk(*this);
    const std::uint32_t bit = event_bit(ev);
    plain_phase_ = phase_serial_;
    struct Done {
        std::uint64_t& phase;
        ~Done() { phase = 0; }
    } done{plain_phase_};
    for (std::size_t i = 0, n = order_.size(); i < n; ++i) {
        if (i + kAhead < n && (slot_events_[i + kAhead] & bit)) prefetch(order_[i + kAhead].get(), &Instance::state_);
        if (!(slot_events_[i] & bit)) continue;
        Instance* p = order_[i].get();
        if (!p || !p->alive() || !p->active_) continue;
        call(*p, ev, 0, nullptr);
    }
}

int Engine::http_get(const std::string& url) {
    if (!http) {
        offline_ = std::make_unique<ScriptedNet>();
        http = offline_.get();
    }
    const int id = http->get(url);
    trace({{"event", "http_request"}, {"id", id}, {"url", url}});
    return id;
}

void Engine::deliver_http() {
    if (!http) return;
    http->begin_frame(frame_);
    for (const HttpAnswer& a : http->take_answers()) {
        trace({{"event", "http_answer"}, {"id", a.id}, {"status", a.ok ? a.http_status : 0}});
        for (std::size_t i = 0, n = order_.size(); i < n; ++i) {
            if (!(slot_events_[i] & event_bit(Ev::http))) continue;
            Instance* p = order_[i].get();
            if (!p || !p->alive() || !p->active_) continue;
            RunGuard running(*this, *p, Ev::http);
            p->on_http(a);
        }
    }
}

// An alarm set to n fires n frames later; a fractional n fires after its ceiling. Alarms count
// down whether or not the kind handles them. The alarms that run out in a frame are found first
// and then fired in ascending number, so one alarm's handler setting another never makes that
// one fire in the same frame. Only the instances that may have one running are visited (see
// list_alarms): the others have nothing to count down.
void Engine::run_alarms() {
    Walk walk(*this);
    const std::size_t n = order_.size();
    for (std::size_t i = next_bit(alarm_bits_, 0, n); i < n; i = next_bit(alarm_bits_, i + 1, n)) {
        Instance* p = order_[i].get();
        if (!p || !p->alive()) {
            set_alarm_bit(i, false);
            continue;
        }
        if (!p->active_) continue;  // its alarms stand still while it sleeps
        unsigned due = 0;
        bool left = false;
        for (int a = 0; a < kAlarmCount; ++a) {
            double& v = p->alarm.v_[a];
            if (v > 0) {
                v -= 1;
                if (v <= 0) { v = -1; due |= 1u << a; }
                else left = true;
            }
        }
        if (!left) {
            p->alarm.listed_ = false;
            set_alarm_bit(i, false);
        }
        if (!due || !(slot_events_[i] & event_bit(Ev::alarm))) continue;
        for (int a = 0; a < kAlarmCount && p->alive(); ++a)
            if (due & (1u << a)) {
                RunGuard running(*this, *p, Ev::alarm);
                p->on_alarm(a);
            }
    }
}

void Engine::set_alarm_bit(std::size_t slot, bool on) {
    const std::size_t w = slot / 64;
    if (w >= alarm_bits_.size()) {
        if (!on) return;
        alarm_bits_.resize(std::max(w + 1, (order_.size() + 63) / 64), 0);
    }
    const std::uint64_t bit = 1ull << (slot % 64);
    if (on) alarm_bits_[w] |= bit;
    else alarm_bits_[w] &= ~bit;
}

void Engine::list_alarms(Instance& inst) {
    // Only an instance in its place in the order is counted down; a parked body is looked at
    // again when it comes back.
    const std::size_t slot = inst.order_index_;
    if (inst.alive() && slot < order_.size() && order_[slot].get() == &inst) set_alarm_bit(slot, true);
}

void Engine::relist_alarms(Instance& inst) {
    const bool running = counting(inst.alarm);
    inst.alarm.listed_ = running;
    const std::size_t slot = inst.order_index_;
    if (slot < order_.size() && order_[slot].get() == &inst) set_alarm_bit(slot, running && inst.alive());
}

void Engine::set_slot_events(std::size_t slot, const Kind* kind) {
    if (slot_events_.size() <= slot) slot_events_.resize(slot + 1, 0);
    slot_events_[slot] = kind_events_[static_cast<std::size_t>(kind->number)];
}

void Engine::apply_motion() {
    double fall_dir = std::numeric_limits<double>::quiet_NaN(), fall_cos = 0, fall_sin = 0;
    for (std::size_t i = 0, n = order_.size(); i < n; ++i) {
        // The heading lies apart from the rest: a falling instance writes it.
        if (i + kAhead < n)
            prefetch(order_[i + kAhead].get(), &Instance::state_, &Instance::x, &Instance::friction, &Instance::heading_h_);
        Instance* p = order_[i].get();
        if (!p || !p->alive() || !p->active_) continue;
        p->xprevious = p->x;
        p->yprevious = p->y;
        if (p->friction != 0 && p->speed() != 0) {
            const double s = p->speed();
            p->set_speed(std::fabs(s) <= p->friction ? 0 : s - sign(s) * p->friction);
        }
        if (p->gravity != 0) {
            // Runs of instances fall the same way (a cloud of smoke): the turn's cosine and sine
            // are kept from one to the next. Angles that compare equal have equal ones (a zero's
            // sign gives the same), and NaN never compares equal.
            if (!(p->gravity_direction == fall_dir)) {
                fall_dir = p->gravity_direction;
                fall_cos = dcos(fall_dir);
                fall_sin = dsin(fall_dir);
            }
            p->hspeed_ += p->gravity * fall_cos;  // lengthdir_x
            p->vspeed_ += -p->gravity * fall_sin;  // lengthdir_y
            p->sync_from_components();
        }
        p->x += p->hspeed_;
        p->y += p->vspeed_;
    }
}

void Engine::run_collisions() {
    Walk walk(*this);
    for (std::size_t i = 0, n = order_.size(); i < n; ++i) {
        if (!(slot_events_[i] & event_bit(Ev::collision))) continue;
        Instance* a = order_[i].get();
        if (!a || !a->alive() || !a->active_ || !a->takes_collisions()) continue;
        for (Kind* target : a->kind_->collides_with) {
            for (Instance* b : space_->instances_place(*a, a->x, a->y, target)) {
                if (!a->alive() || !a->active_) break;
                if (!b->alive() || !b->active_ || !overlaps(*a, *b)) continue;
                // Meeting a solid: the reaction runs from the position before this frame's motion,
                // and the instance then moves on by the speed the reaction left it.
                const bool solid = b->solid;
                if (solid) { a->x = a->xprevious; a->y = a->yprevious; }
                RunGuard running(*this, *a, Ev::collision);
                a->on_collision(*b);
                if (solid && a->alive()) { a->x += a->hspeed_; a->y += a->vspeed_; }
            }
        }
    }
}

// Outside-room, outside-view and view-boundary events fire on every frame their condition holds,
// not only on the frame it begins.
void Engine::run_boundary_events() {
    Walk walk(*this);
    const std::uint32_t eroom = event_bit(Ev::outside_room);
    const std::uint32_t eview = event_bit(Ev::outside_view);
    const std::uint32_t eedge = event_bit(Ev::view_boundary);
    for (std::size_t i = 0, n = order_.size(); i < n; ++i) {
        if (i + kAhead < n && (slot_events_[i + kAhead] & (eroom | eview | eedge))) prefetch(order_[i + kAhead].get(), &Instance::state_, &Instance::x, &Instance::sprite_index,
                     &Instance::image_xscale, &Instance::image_angle, &Instance::box_key_, &Instance::box_cache_);
        if (!(slot_events_[i] & (eroom | eview | eedge))) continue;
        Instance* p = order_[i].get();
        if (!p || !p->alive() || !p->active_) continue;
        const std::uint32_t h = slot_events_[i];
        const Box b = bbox(*p);
        // Without a mask the origin stands for the instance.
        const double l = b.empty() ? p->x : b.left, r = b.empty() ? p->x : b.right;
        const double t = b.empty() ? p->y : b.top, btm = b.empty() ? p->y : b.bottom;
        if ((h & eroom) && (r < 0 || btm < 0 || l >= room_width || t >= room_height)) {
            call(*p, Ev::outside_room, 0, nullptr);
            if (!p->alive()) continue;
        }
        if (!view.enabled) continue;
        const double vl = view.x, vt = view.y, vr = view.x + view.w, vb = view.y + view.h;
        const bool outside = r < vl || btm < vt || l >= vr || t >= vb;
        if ((h & eview) && outside) {
            call(*p, Ev::outside_view, 0, nullptr);
            if (!p->alive()) continue;
        }
        const bool inside = l >= vl && t >= vt && r < vr && btm < vb;
        if ((h & eedge) && !outside && !inside) call(*p, Ev::view_boundary, 0, nullptr);
    }
}

void Engine::advance_animation() {
    // Each instance's image_number(), asked of the catalogue once for each sprite the walk meets
    // (most animated instances share a few sprites) and again after a handler has run, which may
    // have changed the catalogue. Every instance in the order is this engine's, so its catalogue
    // is this engine's.
    struct Known {
        int sprite = -1, frames = 0;
    };
    constexpr std::size_t kKnown = 64;
    Known known[kKnown];
    const auto frames_of = [&](int sprite) {
        Known& k = known[static_cast<std::size_t>(sprite) % kKnown];
        if (k.sprite != sprite) {
            const SpriteInfo* s = sprites ? sprites->info(sprite) : nullptr;
            k = {sprite, s ? s->frames : 0};
        }
        return k.frames;
    };
    for (std::size_t i = 0, n = order_.size(); i < n; ++i) {
        if (i + kAhead < n) prefetch(order_[i + kAhead].get(), &Instance::state_, &Instance::sprite_index, &Instance::image_speed);
        Instance* p = order_[i].get();
        if (!p || !p->alive() || !p->active_ || p->sprite_index < 0 || p->image_speed == 0) continue;
        const int frames = frames_of(p->sprite_index);
        if (frames <= 0) continue;
        p->image_index += p->image_speed;
        bool ended = false;
        if (p->image_index >= frames) {
            p->image_index -= frames;
            if (p->image_index >= frames) p->image_index = std::fmod(p->image_index, frames);
            ended = true;
        } else if (p->image_index < 0) {
            p->image_index = std::fmod(p->image_index, frames) + frames;
            if (p->image_index >= frames) p->image_index = 0;
            ended = true;
        }
        if (ended && (slot_events_[i] & event_bit(Ev::animation_end))) {
            {
                RunGuard running(*this, *p, Ev::animation_end);
                p->on_animation_end();
            }
            for (Known& k : known) k.sprite = -1;
        }
    }
}

void Engine::draw_phase(Ev ev) {
    Walk walk(*this);
    std::vector<Drawn>& list = draw_list_;
    list.clear();
    const std::uint32_t bit = event_bit(ev);
    for (std::size_t i = 0, n = order_.size(); i < n; ++i) {
        if (i + kAhead < n && (slot_events_[i + kAhead] & bit))
            prefetch(order_[i + kAhead].get(), &Instance::state_, &Instance::visible, &Instance::depth);
        if (!(slot_events_[i] & bit)) continue;
        Instance* p = order_[i].get();
        if (p && p->alive() && p->active_ && p->visible) list.push_back({p->depth, p});
    }
    // Deeper first; equal depths in instance order. The depths are those when the phase began.
    std::stable_sort(list.begin(), list.end(), [](const Drawn& a, const Drawn& b) { return a.depth > b.depth; });
    for (const Drawn& d : list)
        if (d.inst->alive() && d.inst->active_) call(*d.inst, ev, 0, nullptr);
}

void Engine::finish_frame() {
    if (pending_end_) {
        pending_end_ = false;
        for (Instance* i : snapshot()) call(*i, Ev::game_end, 0, nullptr);
        ended_ = true;
        compact();
        graveyard_.clear();
        return;
    }
    if (pending_restart_) {
        pending_restart_ = false;
        pending_room_ = -1;
        trace({{"event", "restart"}});
        leave_room(false);
        if (http) http->drop_pending();
        globals.reset_all();
        if (on_game_restart) on_game_restart();
        enter_room(0);
    } else if (pending_room_ >= 0) {
        const int target = pending_room_;
        pending_room_ = -1;
        leave_room(true);
        enter_room(target);
    }
    compact();
    graveyard_.clear();
}

// ---------------------------------------------------------------- state dump and trace

std::string Engine::audit() const {
    std::vector<int> awake(lists_.size(), 0);
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const Instance* p = order_[i].get();
        if (!p) continue;
        const std::string what = "slot " + std::to_string(i) + " (" + p->kind_->name + " " + std::to_string(p->id_) + ")";
        const auto k = static_cast<std::size_t>(p->kind_->number);
        if (p->order_index_ != i) return what + " has its place at " + std::to_string(p->order_index_);
        if (i >= slot_events_.size() || slot_events_[i] != kind_events_[k])
            return what + " is taken for an instance of a kind with other events";
        if (!p->alive()) continue;
        if (p->active_) ++awake[k];
        if (counting(p->alarm) && !p->alarm.listed_) return what + " has an alarm running but is not counted down";
        if (alarm_bit(i) != p->alarm.listed_)
            return what + (p->alarm.listed_ ? " is counted down but its slot is not" : " is not counted down but its slot is");
    }
    for (std::size_t k = 0; k < awake.size(); ++k)
        if (awake[k] != awake_[k])
            return "kind " + kinds_.by_number(static_cast<int>(k))->name + " counts " + std::to_string(awake_[k]) +
                   " awake, a walk finds " + std::to_string(awake[k]);
    for (std::size_t i = order_.size(); i < alarm_bits_.size() * 64; ++i)
        if (alarm_bit(i)) return "slot " + std::to_string(i) + " past the end is counted down";
    return space_->audit();
}

namespace {
nlohmann::json to_json(const Value& v) { return v.is_real() ? nlohmann::json(v.real()) : nlohmann::json(v.text()); }
}  // namespace

namespace {

// The globals and the instances `keep` keeps, in the order of a snapshot.
template <class Keep>
nlohmann::json dump_with(const Engine& e, Keep keep) {
    nlohmann::json out;
    out["frame"] = e.frame();
    out["room"] = e.room_name();
    auto& g = out["globals"] = nlohmann::json::object();
    e.globals.visit([&](const std::string& name, const Value* v, const std::vector<Value>* items) {
        if (v) g[name] = to_json(*v);
        else {
            auto a = nlohmann::json::array();
            for (const auto& x : *items) a.push_back(to_json(x));
            g[name] = a;
        }
    });
    auto& list = out["instances"] = nlohmann::json::array();
    for (Instance* i : e.snapshot()) {
        if (!keep(*i)) continue;
        nlohmann::json j;
        j["id"] = i->id();
        j["kind"] = i->kind()->name;
        j["x"] = i->x;
        j["y"] = i->y;
        if (dynamic_cast<const Placeholder*>(i)) j["original"] = i->original;
        dump_fields(*i, e.sprites, j);
        list.push_back(std::move(j));
    }
    return out;
}

}  // namespace

nlohmann::json Engine::dump_state() const {
    return dump_with(*this, [](const Instance&) { return true; });
}

nlohmann::json dump_state_of(const Engine& engine, const std::set<std::string>& kinds) {
    nlohmann::json out = dump_with(engine, [&](const Instance& i) { return kinds.count(i.kind()->name) > 0; });
    out["kinds"] = kinds;
    return out;
}

void Engine::trace(std::string_view event, nlohmann::json fields) {
    nlohmann::json e = nlohmann::json::object();
    e["event"] = event;
    if (fields.is_object())
        for (auto& [k, v] : fields.items()) e[k] = v;
    trace(std::move(e));
}

void Engine::trace(nlohmann::json event) {
    if (!trace_sink) return;
    nlohmann::json stamped;
    stamped["frame"] = frame_;
    for (auto& [k, v] : event.items()) stamped[k] = v;
    trace_sink(stamped);
}

}  // namespace rt
