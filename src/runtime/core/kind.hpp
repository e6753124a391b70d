#pragma once
// Object kinds. Each kind is a C++ class derived (directly or through its parent kind) from
// rt::Instance and registered once with RT_KIND; the class tree is the kind tree, so a child
// inherits every handler it does not override.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace rt {

class Instance;

enum class Ev : int {
    create, destroy, begin_step, alarm, key_any, step, end_step, draw, draw_gui, user,
    room_start, room_end, game_end, animation_end, outside_room, outside_view, view_boundary,
    collision, http, count
};
constexpr int kEventCount = static_cast<int>(Ev::count);

struct Kind {
    int number = 0;  // from 1, fixed when the registry is frozen
    std::string name;
    Kind* parent = nullptr;
    std::function<std::unique_ptr<Instance>()> make;
    // Bytes of the kind's C++ object (0: unknown), so that setting a field by name can tell a
    // member from a value computed for the dump.
    std::size_t size = 0;
    std::function<Kind*()> parent_of;  // resolved at freeze, after every kind has registered
    // Whether the kind (or an ancestor) has its own handler for an event: the frame loop skips
    // calls that could only reach the empty default.
    std::array<bool, kEventCount> handles{};
    std::vector<std::string> collision_names;
    std::vector<Kind*> collides_with;  // kinds whose instances raise this kind's collision event
    // The C++ class (kind_type) that wrote the collision handler the kind runs: its own, a
    // parent's, or the engine's empty default.
    const void* collision_handler = nullptr;
    std::vector<Kind*> family;  // this kind and all its descendants
    // The C++ class the kind makes (kind_type<T>()); null when unknown. A kind of another registry
    // stands for a kind of this one only when both make the same class.
    const void* type = nullptr;
    bool is_a(const Kind* k) const {
        for (const Kind* p = this; p; p = p->parent) if (p == k) return true;
        return false;
    }
};

class KindRegistry {
public:
    KindRegistry() = default;
    // A registry holding every kind of `base` under the base's own numbers, then kinds added to it.
    // An added kind shadows a base kind of the same name for lookups by name, while typed lookups
    // (kind_of<T>) still reach the base kind: tests put stand-ins beside the game's kinds this way
    // and the game's code finds its own kinds as it does in the game.
    explicit KindRegistry(KindRegistry& base) : base_(&base) {}
    KindRegistry(const KindRegistry&) = delete;
    KindRegistry& operator=(const KindRegistry&) = delete;

    static KindRegistry& global();
    Kind* add(std::unique_ptr<Kind> kind);
    // Numbers the kinds by name (so numbers do not depend on link order) and links parents.
    void freeze();
    Kind* find(std::string_view name) const;
    // find(like->name), remembered per kind once this registry is frozen (when nothing can change
    // the answer). Code that names a built kind by its type asks this, often once a frame per
    // instance. Only kinds of the global registry are remembered: they live as long as the program.
    Kind* find_like(const Kind* like) const;
    Kind* by_number(int number) const;
    // Whether the kind is one of this registry's (a base's included); any other finds nothing here.
    bool has(const Kind* kind) const { return kind && by_number(kind->number) == kind; }
    const std::vector<Kind*>& all() const { return ordered_; }
    // Unique to this registry for the program's life: caches keyed on it cannot mistake a later
    // registry made at the same address for this one.
    std::uint64_t serial() const { return serial_; }

private:
    static std::uint64_t next_serial();
    const std::uint64_t serial_ = next_serial();
    KindRegistry* base_ = nullptr;
    std::vector<std::unique_ptr<Kind>> kinds_;
    // This registry's own kinds by name (the views point into the kinds' names, which stay put).
    std::unordered_map<std::string_view, Kind*> by_name_;
    mutable std::unordered_map<const Kind*, Kind*> like_;
    std::vector<Kind*> ordered_;
    bool frozen_ = false;
};

template <class T>
inline Kind* kind_slot = nullptr;

template <class T>
Kind* kind_of() { return kind_slot<T>; }

template <class T>
const void* kind_type() { return &kind_slot<T>; }

namespace detail {
template <class T>
concept HasCollisions = requires { T::collision_kinds(); };

template <class T, class P>
struct KindRegistrar {
    explicit KindRegistrar(const char* name);
};
}  // namespace detail

}  // namespace rt

#define RT_KIND(cls, parentcls) \
    static ::rt::detail::KindRegistrar<cls, parentcls> rt_kind_registrar_##cls(#cls)
