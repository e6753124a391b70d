#pragma once
// Collision and position queries. An instance's mask is its sprite's (or its mask sprite's)
// collision shape — the frame box, an ellipse in it, or the sprite's own pixels — moved, scaled and
// rotated with the instance; an instance without one touches nothing. Pixels are whole room pixels:
// an instance covers a pixel when the pixel's centre lies inside its mask.
//
// Kinds with very many, mostly still instances (terrain) are indexed in a uniform grid so that a
// query looks at a handful of candidates. The grid re-checks its entries' positions once per frame
// phase; code that moves an indexed instance and queries in the same handler calls refresh().
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/engine.hpp"

namespace rt {

class Space {
public:
    explicit Space(Engine& engine);
    ~Space();
    Space(const Space&) = delete;
    Space& operator=(const Space&) = delete;

    // Index this kind and its children in the grid (call once, before the first room).
    void index_family(const Kind* kind);
    bool indexed(const Kind* kind) const;

    // ---- masks ----
    Box box(const Instance& inst) const;  // the mask's bounding box, inclusive pixels
    bool covers(const Instance& inst, int px, int py) const;
    bool meet(const Instance& a, const Instance& b) const;  // masks overlap
    // As meet, with a placed at (ax, ay) instead of where it is.
    bool meet_at(const Instance& a, double ax, double ay, const Instance& b) const;

    // ---- queries; kind null means every kind, results are first in instance order ----
    bool place_free(const Instance& self, double x, double y) const;  // no solid meets self there
    bool place_meeting(const Instance& self, double x, double y, const Kind* kind) const;
    Instance* instance_place(const Instance& self, double x, double y, const Kind* kind) const;
    std::vector<Instance*> instances_place(const Instance& self, double x, double y, const Kind* kind) const;
    Instance* collision_point(double x, double y, const Kind* kind, bool precise, const Instance* notme) const;
    // Corners in either order; the rectangle's pixels are those from the smaller to the larger
    // corner, both included.
    Instance* collision_rectangle(double x1, double y1, double x2, double y2, const Kind* kind, bool precise,
                                  const Instance* notme) const;
    // As collision_rectangle with `self` as notme, for a run of handlers that each begin with
    // this query and, when it finds nothing, end without changing anything (the shots of a
    // volley, each sweeping its path for enemies in its end step); `self` is the instance whose
    // handler the engine runs. The kind's instances and their boxes, gathered by one query of
    // the run, stand for the next as long as the engine has started no handler between the two
    // (their serials follow on), both were started by the same phase loop and not from inside
    // another handler, and the first found nothing. Anywhere else it is collision_rectangle.
    Instance* collision_rectangle_in_run(double x1, double y1, double x2, double y2, const Kind* kind, bool precise,
                                         const Instance& self) const;
    Instance* collision_line(double x1, double y1, double x2, double y2, const Kind* kind, bool precise,
                             const Instance* notme) const;
    Instance* collision_circle(double x, double y, double r, const Kind* kind, bool precise,
                               const Instance* notme) const;

    // Whether an awake instance of the kind or its children is solid. Between the handlers of a
    // phase's walk the answer is gathered once and kept until the engine starts a handler or a
    // phase (Engine::quiet_serial), so a question the walk asks of each of many instances costs
    // one look at the kind.
    bool any_solid(const Kind* kind) const;

    // ---- moves ----
    // Steps 1 px at a time along dir, at most maxdist px, stopping just before it would meet a
    // solid (or, for move_contact_all, any instance with a mask); no move if it already meets one.
    void move_contact_solid(Instance& self, double dir, double maxdist) const;
    void move_contact_all(Instance& self, double dir, double maxdist) const;
    // Steps back out along dir until free, at most maxdist px.
    void move_outside_solid(Instance& self, double dir, double maxdist) const;
    // Reverses the motion off solids: plainly along the blocked axis, or (precise) reflected about
    // the surface's normal estimated from the free space around the instance.
    void move_bounce_solid(Instance& self, bool precise) const;

    // ---- distances ----
    Instance* nearest(double x, double y, const Kind* kind, const Instance* except = nullptr) const;
    Instance* furthest(double x, double y, const Kind* kind) const;
    Instance* nth_nearest(double x, double y, const Kind* kind, int n) const;  // n from 1
    double distance_to_point(const Instance& inst, double x, double y) const;  // to its box, 0 inside
    double distance_to_object(const Instance& a, const Instance& b) const;      // box to box

    // ---- engine notifications ----
    void added(Instance& inst);
    void removed(Instance& inst);
    void refresh(Instance& inst);
    void made_solid(Instance& inst);  // its solid flag turned true
    void clear();
    // What the space keeps to find the solid instances quickly, checked against a walk over the
    // instances it holds: "" when all agree, else the first difference (part of Engine::audit).
    std::string audit() const;

private:
    // What a query reads of an entry (the instance, its box, its stamp, its cells) fills the
    // first cache line; the key, read by the re-check, the second.
    struct alignas(64) Entry {
        Instance* inst = nullptr;
        Box box;
        mutable std::uint32_t stamp = 0;
        int cx0 = 0, cy0 = 0, cx1 = -1, cy1 = -1;
        double key[8] = {};
    };
    static constexpr int kCell = 64;
    static std::int64_t cell_key(int cx, int cy) {
        return (static_cast<std::int64_t>(cx) << 32) ^ static_cast<std::uint32_t>(cy);
    }
    void make_key(const Instance& inst, double* key) const;
    // The mask's box where the instance stands, reckoned again only when its position, scale,
    // turn, sprite or mask has changed since the last time it was asked.
    Box cached_box(const Instance& inst) const;
    // As cached_box, with the mask sprite already looked up (null: none).
    Box cached_box(const Instance& inst, const SpriteInfo* mask) const;
    void place_entry(std::size_t slot);
    void unplace_entry(std::size_t slot);
    void validate() const;
    void list_maybe_solid(Instance& inst) const;
    // Calls fn for each awake candidate whose box may meet the box, in no set order.
    template <class F>
    void candidates(const Box& area, const Kind* kind, F&& fn, bool solid_only = false) const;
    template <class Hit>
    Instance* first_hit(const Box& area, const Kind* kind, const Instance* notme, Hit&& hit) const;
    bool solid_at(const Instance& self, double x, double y) const;

    // How much of a kind's family the grid holds (kNone, kSome or kAll; kUnknown until asked).
    enum FamilyIndex : signed char { kUnknown = -1, kNone, kSome, kAll };
    FamilyIndex family_index(const Kind* own) const;

    Engine& engine_;
    std::vector<char> indexed_;  // by kind number
    mutable std::vector<FamilyIndex> family_index_;  // by kind number
    mutable std::vector<Entry> entries_;
    std::vector<std::size_t> free_;
    struct Cells;  // the grid's cells: the entries that lie in each
    std::unique_ptr<Cells> cells_;
    std::vector<Instance*> others_;  // instances of kinds not in the grid
    // Those of others_ that may be solid: each that turned solid since it was last found not to
    // be, listed with the generation of the list (Solid::listed_).
    mutable std::vector<Instance*> maybe_solid_;
    mutable std::uint32_t solid_generation_ = 1;
    // The solid ones among others_, gathered once per phase: place-free tests see a change of
    // solidity from the next phase on, like the grid sees moves.
    mutable std::vector<Instance*> solid_others_;
    mutable std::uint32_t stamp_ = 0;
    mutable std::uint64_t validated_serial_ = ~0ull;
    // The run of collision_rectangle_in_run: the kind's instances with their boxes, the kind,
    // and the phase and handler serial of the last query; valid while that query found nothing.
    // The collision phase's walk keeps its share of boxes (see instances_place) in the same
    // members, marked by phase 0, which no run of handlers has, and the quiet serial.
    struct RunBox {
        Instance* inst;
        Box box;
    };
    mutable std::vector<RunBox> run_boxes_;
    mutable const Kind* run_kind_ = nullptr;
    mutable std::uint64_t run_phase_ = 0, run_serial_ = 0;
    mutable bool run_valid_ = false;
    // The last answer of any_solid, with its kind and the engine's quiet serial then.
    mutable const Kind* solid_kind_ = nullptr;
    mutable std::uint64_t solid_serial_ = 0;
    mutable bool solid_any_ = false;
};

}  // namespace rt
