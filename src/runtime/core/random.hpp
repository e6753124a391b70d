#pragma once
// The game's one random source. Every draw of every object comes from here, so a run is a pure
// function of its seed and its input.
#include <cstdint>
#include <initializer_list>
#include <utility>

namespace rt {

class SeedSource;

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { seed_with(seed); }
    void seed_with(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }

    // Reseeds from the injected seed source (the clock in a window, the run's seed headless).
    void randomize(SeedSource& source);

    double next01();                 // uniform in [0, 1)
    double random(double n) { return next01() * n; }  // uniform in [0, n)
    double random_range(double a, double b) { return a + next01() * (b - a); }
    // A whole number from 0 to n inclusive, each equally likely; n is made whole by truncation.
    long irandom(double n);
    long irandom_range(long a, long b);

    template <class T>
    T choose(std::initializer_list<T> options) {
        auto k = static_cast<std::size_t>(next01() * static_cast<double>(options.size()));
        if (k >= options.size()) k = options.size() - 1;
        return *(options.begin() + k);
    }

private:
    std::uint64_t next_u64();
    std::uint64_t s_[4]{};
    std::uint64_t seed_ = 1;
};

}  // namespace rt
