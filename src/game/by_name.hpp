#pragma once
// Reaching kinds, fields, sprites and sounds by their names. A kind that is not in the game (yet)
// has no instances: creating one makes nothing, and every test on it finds none. Such kinds are
// named through the list in game/pending_kinds.hpp; a built kind is named by its type, with the
// `*_for<T>` forms below.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "runtime/core/engine.hpp"
#include "runtime/core/value.hpp"

namespace zw {

rt::Kind* kind_named(const rt::Engine& engine, std::string_view name);
// Awake instances of the kind and its children, as a snapshot; empty for an unknown kind.
std::vector<rt::Instance*> instances_named(const rt::Engine& engine, std::string_view name);
bool any_named(const rt::Engine& engine, std::string_view name);
// The first awake instance of the named kind (or its children), null when there is none.
rt::Instance* first_named(const rt::Engine& e, std::string_view name);
// Creates an instance of the named kind (its create event runs at once); null for an unknown kind.
rt::Instance* create_named(rt::Engine& engine, std::string_view name, double x, double y);
// A field that the instance's kind shows in state dumps, read by its dump name.
std::optional<rt::Value> peek_field(const rt::Instance& inst, std::string_view name);
// A real field as the instance's kind shows it in state dumps; nothing when it has no such field.
std::optional<double> real_field(const rt::Instance& inst, std::string_view name);
// The sprite's number in the engine's catalogue; -1 without a catalogue or such a sprite, which
// leaves the instance without a mask rather than failing.
int sprite_id(const rt::Engine& e, std::string_view name);
// A kind not built yet, by its name in game/pending_kinds.hpp: null until it is (or a test stands in
// for it), so a table row can name it as it names a built kind with `kind_for<T>`.
template <const char* Name>
rt::Kind* pending_kind(const rt::Engine& e) {
    return kind_named(e, Name);
}
// ---- built kinds, by their type ----
// The engine's own kind for the class T: taken from the engine's registry under T's kind name, so
// that an engine built on a registry of its own, where a test fixture stands in for T, is served
// as well as the game's. Null when the engine has no such kind.
namespace detail {
// The last answer of kind_for<T>, with the serial of the registry it came from. An engine's
// registry is frozen, so its answer for a type never changes, and no two registries share a
// serial.
template <class T>
struct KindForCache {
    std::uint64_t registry = 0;
    rt::Kind* kind = nullptr;
};
template <class T>
inline KindForCache<T> kind_for_cache;
}  // namespace detail
template <class T>
rt::Kind* kind_for(const rt::Engine& e) {
    const rt::KindRegistry& kinds = e.kinds();
    detail::KindForCache<T>& c = detail::kind_for_cache<T>;
    if (c.registry != kinds.serial()) {
        c.kind = kinds.find_like(rt::kind_of<T>());
        c.registry = kinds.serial();
    }
    return c.kind;
}
// Awake instances of T's kind and its children, as a snapshot; empty when the engine has none.
template <class T>
std::vector<rt::Instance*> instances_for(const rt::Engine& e) {
    const rt::Kind* k = kind_for<T>(e);
    return k ? e.instances_of(k) : std::vector<rt::Instance*>{};
}
template <class T>
rt::Instance* first_for(const rt::Engine& e) {
    const rt::Kind* k = kind_for<T>(e);
    return k ? e.first(k) : nullptr;
}
// The first instance of T's kind as a T; null when there is none or it is a stand-in of another
// class (a test fixture's), so a caller never takes a stand-in for the real thing.
template <class T>
T* first_typed(const rt::Engine& e) {
    return dynamic_cast<T*>(first_for<T>(e));
}
template <class T>
bool any_for(const rt::Engine& e) {
    const rt::Kind* k = kind_for<T>(e);
    return k && e.any(k);
}
// Creates an instance of T's kind (its create event runs at once); null when the engine has none.
template <class T>
rt::Instance* create_for(rt::Engine& e, double x, double y) {
    rt::Kind* k = kind_for<T>(e);
    return k ? e.create(k, x, y) : nullptr;
}

// Plays a sound by its asset name; the handle, or 0 without audio or for an unknown sound.
int play_sound(rt::Engine& engine, std::string_view name, int priority, bool loop = false);
// The same at a point in the room, as the game's positional sounds are: heard in full within 50 px,
// fading out to 200 px, not looped.
int play_sound_at(rt::Engine& engine, std::string_view name, double x, double y, int priority, double pitch = 1);
// Whether any instance of the named sound is playing; false without audio or for an unknown sound.
bool sound_is_playing(const rt::Engine& engine, std::string_view name);

// Whether the instance, where it stands, meets an instance of the named kind (false for a kind not
// in the game).
bool touches_named(const rt::Instance& inst, std::string_view kind);
// The same for the built kind T (false when the engine has none).
template <class T>
bool touches_for(const rt::Instance& inst) {
    const rt::Kind* type = rt::kind_of<T>();
    return type && touches_named(inst, type->name);
}

}  // namespace zw
