#pragma once
// Reaching kinds, fields, sprites and sounds by their names. A kind that is not in the game (yet)
// has no instances: creating one makes nothing, and every test on it finds none.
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
// Plays a sound by its asset name; the handle, or 0 without audio or for an unknown sound.
int play_sound(rt::Engine& engine, std::string_view name, int priority, bool loop = false);

}  // namespace zw
