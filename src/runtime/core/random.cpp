/*
 * Expands one 64-bit seed into four state words and derives real and whole numbers from the
 * generator's output. Each bounded draw goes through next01 and moves that shared state on, so
 * adding, dropping or reordering a call changes the results after it.
 */
#include "runtime/core/random.hpp"

#include <cmath>

#include "runtime/core/services.hpp"

namespace rt {

namespace {
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t v, int k) { return (v << k) | (v >> (64 - k)); }
}  // namespace

void Random::seed_with(std::uint64_t seed) {
    seed_ = seed;
    std::uint64_t x = seed;
    // splitmix advances x by reference, so even seed 0 gives four different words; an all-zero
    // state would yield zeros forever.
    for (auto& s : s_) s = splitmix(x);
}

void Random::randomize(SeedSource& source) { seed_with(source.next_seed()); }

// xoshiro256**: our own generator rather than the standard library's distributions, whose output
// differs between library versions and would break recorded runs.
std::uint64_t Random::next_u64() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

double Random::next01() { return static_cast<double>(next_u64() >> 11) * 0x1.0p-53; }

long Random::irandom(double n) {
    const long whole = static_cast<long>(n);
    // An n such as 0.9 truncates to 0 and returns without drawing, leaving the state unmoved; -3
    // gives 0 down to -3.
    if (whole <= 0) return whole == 0 ? 0 : -static_cast<long>(next01() * static_cast<double>(-whole + 1));
    return static_cast<long>(next01() * static_cast<double>(whole + 1));
}

long Random::irandom_range(long a, long b) {
    if (b < a) std::swap(a, b);
    return a + static_cast<long>(next01() * static_cast<double>(b - a + 1));
}

}  // namespace rt
