#pragma once
// Small helpers shared by the stage objects and the generators: the draw notation the level rules
// are written in, sprite lookup by name, and reaching kinds of other subsystems by name.
#include <optional>
#include <string_view>

#include "run/by_name.hpp"
#include "runtime/core/engine.hpp"

namespace zw {

// A roll of n: the ceiling of a uniform real below n, so 1 .. n (0 only when the real is exactly 0).
double roll(rt::Random& r, double n);
// A 1-in-n chance: a roll of n comes out as 1 (probability 1/n, capped at 1).
bool one_in(rt::Random& r, double n);

// The sprite's number in the engine's catalogue; -1 without a catalogue or such a sprite, which
// leaves the instance without a mask rather than failing.
int sprite_id(const rt::Engine& e, std::string_view name);

// The first awake instance of the named kind (or its children), null when there is none.
rt::Instance* first_named(const rt::Engine& e, std::string_view name);

// A real field as the instance's kind shows it in state dumps; nothing when it has no such field.
std::optional<double> real_field(const rt::Instance& inst, std::string_view name);

}  // namespace zw
