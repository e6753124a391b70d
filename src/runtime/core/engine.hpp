#pragma once
// The engine: the instances of the current room, the room list, the globals, the random source and
// the frame loop. run_frame() is the one place that decides the order of a frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/core/globals.hpp"
#include "runtime/core/instance.hpp"
#include "runtime/core/kind.hpp"
#include "runtime/core/random.hpp"
#include "runtime/core/room.hpp"
#include "runtime/core/services.hpp"

namespace rt {

struct Box {  // an axis-aligned box in room pixels, inclusive edges
    double left = 0, top = 0, right = -1, bottom = -1;
    bool empty() const { return right < left || bottom < top; }
};

// Drawing around the frame's draw phases; the renderer implements it, headless runs may leave it out.
class Space;
class FileSystem;
class Input;
class Mixer;
class Renderer;
class IdIndex;
class SpriteBank;
class ConsoleServices;
class Presenter;
struct RuntimeSettings;

class FrameDrawing {
public:
    virtual ~FrameDrawing() = default;
    virtual void begin_world(const View& view) = 0;
    virtual void end_world() = 0;
    virtual void begin_gui() = 0;
    virtual void end_gui() = 0;
};

class Engine {
public:
    explicit Engine(RoomTable rooms, KindRegistry& kinds = KindRegistry::global());
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // ---- services (owned elsewhere; any may be null) ----
    Globals globals;
    Random random;
    View view;
    SpriteCatalog* sprites = nullptr;
    DrawSink* draw_sink = nullptr;
    FrameDrawing* drawing = nullptr;
    HttpService* http = nullptr;
    SeedSource* seeds = nullptr;
    FileSystem* files = nullptr;          // rooted at the save folder
    Input* input = nullptr;               // pads and keyboard, as of this frame
    Mixer* audio = nullptr;
    Renderer* gfx = nullptr;              // drawing, surfaces, shaders, fonts
    SpriteBank* bank = nullptr;           // the sprites' pictures (engine.sprites is the same bank)
    ConsoleServices* console = nullptr;
    const RuntimeSettings* settings = nullptr;
    Presenter* presenter = nullptr;       // the window (full screen, display size); headless a null one
    // Outside input enters here, once at the start of each frame (input devices, audio clock, net).
    std::vector<std::function<void(long frame)>> frame_start_hooks;
    std::function<bool()> any_key_pressed;
    // Called on a whole-game restart after globals are reset, for state the game keeps outside them.
    std::function<void()> on_game_restart;
    // Receives trace events (already stamped with the frame); null to trace nothing.
    std::function<void(const nlohmann::json&)> trace_sink;

    double fps_real = 60;  // the measured rate the game could reach unthrottled
    double fps = 30;       // the achieved rate, frames shown in the last second

    // ---- instances ----
    // A kind the engine does not have (see own_kind) is an error here; every query below finds
    // nothing of it.
    Instance* create(Kind* kind, double x, double y);
    template <class T>
    T* create(double x, double y) { return static_cast<T*>(create(need(kind_of<T>()), x, y)); }
    void destroy(Instance& inst);
    // The instance with this id if it exists and is awake (a parked one is found as its placeholder).
    Instance* find(int id) const;
    template <class T>
    T* get(int id) const {
        Instance* i = find(id);
        return i && i->is(kind_of<T>()) ? static_cast<T*>(i) : nullptr;
    }
    bool exists(int id) const { return find(id) != nullptr; }

    // Awake instances of a kind and its children, in instance order, as a snapshot.
    std::vector<Instance*> instances_of(const Kind* kind) const;
    template <class T>
    std::vector<T*> all() const {
        std::vector<T*> out;
        for (Instance* i : instances_of(need(kind_of<T>()))) out.push_back(static_cast<T*>(i));
        return out;
    }
    // Runs fn on each awake instance of T (and children) that existed when the loop began and
    // still exists when its turn comes.
    template <class T, class F>
    void with(F&& fn) {
        for (Instance* i : instances_of(need(kind_of<T>())))
            if (i->alive() && i->active() && i->is(kind_of<T>())) fn(*static_cast<T*>(i));
    }
    // Awake instances of a kind and its children; kept as they come and go, so asking costs one
    // sum over the family.
    int count(const Kind* kind) const;
    template <class T>
    int count() const { return count(need(kind_of<T>())); }
    // Calls fn on each awake instance of a kind and its children, in no set order and without a
    // snapshot: fn must not make, remove, park or wake instances.
    template <class F>
    void each_of(const Kind* kind, F&& fn) const {
        kind = own_kind(kind);
        if (!kind) return;
        for (Kind* k : kind->family) {
            const auto n = static_cast<std::size_t>(k->number);
            if (awake_[n] == 0) continue;
            for (Instance* i : lists_[n])
                if (i->alive() && i->active_ && i->kind_ == k) fn(*i);
        }
    }
    Instance* first(const Kind* kind) const;
    // Whether any awake instance of the kind or its children exists (first without the search
    // for the earliest).
    bool any(const Kind* kind) const;
    template <class T>
    T* first() const { return static_cast<T*>(first(need(kind_of<T>()))); }
    template <class T>
    bool exists() const { return any(need(kind_of<T>())); }
    // Moves on whenever the awake count of a kind changes (an instance made, removed, parked,
    // brought back, re-made, woken or put to sleep): while it reads the same, any and count
    // answer as they did.
    std::uint64_t census() const { return census_; }
    // Every awake instance, in instance order, as a snapshot.
    std::vector<Instance*> snapshot() const;
    int instance_count() const;  // awake and alive

    // Runs one event of an instance now, without touching its alarm counters.
    void perform(Instance& inst, Ev ev, int sub = 0, Instance* other = nullptr);

    // Park: the instance is replaced in place by a placeholder of kind `as` (a Placeholder kind),
    // with its position, built-ins and alarms; no event runs; its own object waits inside.
    Instance* park(Instance& inst, Kind* as);
    // Bring back: the placeholder's suspended instance takes its place again, with the
    // placeholder's built-ins. A placeholder with nothing inside stays as it is.
    Instance* unpark(Instance& placeholder);
    // Become: the old kind's destroy runs, then the instance is re-made as `to` with the same id,
    // place in the instance order and built-ins, and the new kind's create runs.
    Instance* become(Instance& inst, Kind* to);

    // Sleep and wake. A sleeping instance takes part in nothing until woken: it does not step or
    // draw, its alarms stand still, and no existence test, iteration or collision query finds it.
    void set_active(Instance& inst, bool active);
    void deactivate_all(const Instance* except);
    void deactivate_kind(const Kind* kind) { set_kind_active(kind, false); }
    void activate_all() { set_kind_active(nullptr, true); }
    void activate_kind(const Kind* kind) { set_kind_active(kind, true); }
    // Puts to sleep (active false) or wakes the instances whose box meets the rectangle (inside)
    // or lies wholly outside it (!inside); an instance without a mask counts by its origin.
    void set_active_region(double left, double top, double width, double height, bool inside, bool active);
    // Every instance in instance order, sleeping ones included, as a snapshot.
    std::vector<Instance*> snapshot_all() const;

    // An HTTP GET; the answer comes as the asynchronous event of a later frame. Without a network
    // service the request fails in the next frame like any unanswered one.
    int http_get(const std::string& url);

    // ---- rooms ----
    const RoomTable& rooms() const { return rooms_; }
    int room() const { return room_; }
    const std::string& room_name() const;
    int room_width = 360, room_height = 176;
    int room_speed = 30;
    void start(int room_index = 0);  // enters the given room now, before the first frame
    // Room changes and restarts wait for the end of the frame.
    void goto_room(std::string_view name);
    void goto_room_index(int index);
    void next_room();
    void restart_room();
    void restart_game();
    void end_game();
    bool ended() const { return ended_; }

    // ---- the frame ----
    void run_frame();
    long frame() const { return frame_; }  // frames run so far; the first frame is 1
    bool draw_enabled = true;

    // Collision and position queries (collision/space.hpp).
    Space& space() const { return *space_; }
    Box bbox(const Instance& inst) const;  // the mask's box in room pixels, empty without a mask
    bool overlaps(const Instance& a, const Instance& b) const;
    // Changes whenever a frame phase begins: cached positions are re-checked after it moves on.
    std::uint64_t phase_serial() const { return phase_serial_; }

    // The event handler the engine is running now (the innermost, when one handler's code makes
    // the engine run another). Every handler the engine starts gets the next serial, so a cache
    // can tell that no handler has run between two: their serials follow on.
    struct Running {
        const Instance* inst = nullptr;  // null between handlers
        Ev ev = Ev::count;
        int depth = 0;                   // 1: not run from inside another handler
        std::uint64_t serial = 0;
        // The phase serial of the phase whose loop started the outermost of the handlers running,
        // when that phase does nothing but run one handler after another (begin step, step, end
        // step); else 0.
        std::uint64_t phase = 0;
    };
    const Running& running() const { return running_; }
    // Moves on with every handler the engine starts and every phase it begins. It reads 0 but
    // between the handlers of a phase's walk, where the engine runs nothing but its own loop,
    // the handlers and the questions the loop asks of instances (takes_collisions): inside a
    // handler and outside the walks (between frames) anything may change. Two equal reads other
    // than 0 mean that no handler ran between them, so what only handlers change is as it was.
    std::uint64_t quiet_serial() const { return walking_ && !running_.inst ? phase_serial_ + handler_serial_ : 0; }

    // What the engine keeps beside its instances so that the phases skip what has nothing to do
    // (the awake counts, the events each slot's kind handles, the instances that may have alarms
    // running), checked against a walk over every instance: "" when all agree, else the first
    // difference.
    std::string audit() const;

    // ---- state and tracing ----
    nlohmann::json dump_state() const;
    void trace(nlohmann::json event);
    // The one call through which game code writes its own trace lines, as
    // trace("kill", {{"kind", "zombi"}, {"x", x}}): one line {"frame": F, "event": "kill", ...}.
    void trace(std::string_view event, nlohmann::json fields);
    static Engine* current() { return current_; }

    KindRegistry& kinds() const { return kinds_; }
    // This engine's kind for `kind`: the kind itself when it is of this engine's registry; for a
    // kind of another registry (a type's kind in the game's registry, asked of an engine built on
    // a test's own), this registry's kind of the same name made of the same class; else null. A
    // kind of another registry must never index the engine's lists: its number means another kind.
    const Kind* own_kind(const Kind* kind) const;
    bool owns(const Kind* kind) const { return own_kind(kind) != nullptr; }

private:
    friend class Alarms;
    // Runs a handler as the engine's current one (see running()).
    class RunGuard;
    static Kind* need(Kind* k);
    Kind* own(Kind* k, const char* use) const;  // k itself, or an error naming the use
    void enter_room(int index);
    void leave_room(bool keep_persistent);
    void dispatch(Ev ev);
    void call(Instance& inst, Ev ev, int sub, Instance* other);
    void run_alarms();
    void apply_motion();
    void run_collisions();
    void run_boundary_events();
    void advance_animation();
    void draw_phase(Ev ev);
    void deliver_http();
    void finish_frame();
    void list_instance(Instance* inst);
    // The awake count of the instance's kind moves by `by` when it is alive and awake.
    void count_awake(const Instance& inst, int by) {
        if (inst.alive() && inst.active_) {
            awake_[static_cast<std::size_t>(inst.kind_->number)] += by;
            ++census_;
        }
    }
    // Wakes or puts to sleep an instance, keeping the awake count.
    void set_awake(Instance& inst, bool active) {
        if (inst.active_ == active) return;
        count_awake(inst, -1);
        inst.active_ = active;
        count_awake(inst, 1);
    }
    // The instances that may have an alarm running, by slot of the instance order: an instance
    // is among them from any changeable access to its counters until the alarm phase finds them
    // all at 0 or below.
    void list_alarms(Instance& inst);
    void relist_alarms(Instance& inst);  // after its counters were set behind the engine's back
    void set_alarm_bit(std::size_t slot, bool on);
    bool alarm_bit(std::size_t slot) const {
        return slot / 64 < alarm_bits_.size() && (alarm_bits_[slot / 64] >> (slot % 64) & 1u);
    }
    // The events the kind of the slot's instance handles, one bit each.
    void set_slot_events(std::size_t slot, const Kind* kind);
    void bury(std::unique_ptr<Instance> obj);
    void take_identity(Instance& to, const Instance& from, Kind* kind);
    std::unique_ptr<Instance> swap_in(Instance& out, std::unique_ptr<Instance> obj);
    void set_kind_active(const Kind* kind, bool active);  // null kind: every instance
    // Closes up the instance order and drops the removed from the kinds' lists. The order's
    // emptied slots wait until they are a good share of it, unless `close_all`.
    void compact(bool close_all = false);
    void close_up();  // closes up every emptied slot of the instance order

    KindRegistry& kinds_;
    RoomTable rooms_;
    int room_ = -1;
    int pending_room_ = -1;
    bool pending_restart_ = false;
    bool pending_end_ = false;
    bool ended_ = false;
    long frame_ = 0;
    int next_id_ = 100001;
    std::unique_ptr<HttpService> offline_;

    // The instance order. A slot is emptied when its instance is destroyed and closed up when
    // the frame ends, so indices stay valid through a frame.
    std::vector<std::unique_ptr<Instance>> order_;
    std::vector<std::vector<Instance*>> lists_;          // by kind number: that kind's own instances
    // By kind number: how many instances of exactly that kind are alive and awake, kept through
    // every step that makes, removes, parks, brings back, re-makes, wakes or puts one to sleep.
    std::vector<int> awake_;
    std::uint64_t census_ = 0;
    std::vector<char> list_unsorted_;
    std::vector<std::uint32_t> kind_events_;  // by kind number: the events it handles, one bit each
    std::vector<std::uint32_t> slot_events_;  // by slot of the instance order: its kind's events
    std::vector<std::uint64_t> alarm_bits_;   // by slot: may have an alarm running
    // Kept from frame to frame so that the phases that gather instances do not allocate. The
    // draw list holds each instance's depth beside it, so that sorting reads no instance.
    struct Drawn {
        double depth;
        Instance* inst;
    };
    std::vector<Drawn> draw_list_;
    std::vector<std::uint64_t> spare_bits_;
    Running running_;
    std::uint64_t handler_serial_ = 0;
    std::uint64_t plain_phase_ = 0;  // the phase serial while dispatch runs its loop, else 0
    bool walking_ = false;           // in a phase's walk (see quiet_serial)
    class Walk;
    std::unique_ptr<IdIndex> by_id_;  // the instances in the room by id
    std::vector<std::unique_ptr<Instance>> graveyard_;  // freed at the end of the frame
    bool needs_compact_ = false;
    std::size_t holes_ = 0;  // emptied slots of the instance order not closed up yet
    std::uint64_t phase_serial_ = 0;
    std::unique_ptr<Space> space_;
    static inline Engine* current_ = nullptr;
};

}  // namespace rt
