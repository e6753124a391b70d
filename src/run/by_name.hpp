#pragma once
// Reaching kinds that another part of the game defines, by their names. A kind that is not in
// the game (yet) has no instances: creating one makes nothing, and every test on it finds none.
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
// Creates an instance of the named kind (its create event runs at once); null for an unknown kind.
rt::Instance* create_named(rt::Engine& engine, std::string_view name, double x, double y);
// A field that the instance's kind shows in state dumps, read by its dump name.
std::optional<rt::Value> peek_field(const rt::Instance& inst, std::string_view name);
// Plays a sound by its asset name; the handle, or 0 without audio or for an unknown sound.
int play_sound(rt::Engine& engine, std::string_view name, int priority, bool loop = false);

}  // namespace zw
