/*
 * Small dice rolls and lookups by name; a lookup that finds nothing answers with -1, null or an
 * empty optional, so callers must check.
 */
#include "levels/stage.hpp"

#include <cmath>

namespace zw {

double roll(rt::Random& r, double n) { return std::ceil(r.random(n)); }

// With n = 4, draws above 0 and up to 1 round up to 1: one chance in four.
bool one_in(rt::Random& r, double n) { return roll(r, n) == 1; }

int sprite_id(const rt::Engine& e, std::string_view name) { return e.sprites ? e.sprites->find(name) : -1; }

rt::Instance* first_named(const rt::Engine& e, std::string_view name) {
    rt::Kind* k = kind_named(e, name);
    return k ? e.first(k) : nullptr;
}

std::optional<double> real_field(const rt::Instance& inst, std::string_view name) {
    const std::optional<rt::Value> v = peek_field(inst, name);
    if (!v || !v->is_real()) return std::nullopt;
    return v->real();
}

}  // namespace zw
