// The one seeded random source. Built on mt19937_64, whose output the standard fixes, with our own
// range reduction and shuffle, so a seed gives the same game on every platform.
#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace sl {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
    void seed(std::uint64_t s) { gen_.seed(s); }

    // Uniform in [0, n), n > 0; rejection sampling keeps it unbiased.
    std::uint64_t below(std::uint64_t n) {
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % n;
        std::uint64_t r = gen_();
        while (r >= limit) r = gen_();
        return r % n;
    }

    template <class T>
    void shuffle(std::vector<T>& v) {
        for (size_t i = v.size(); i > 1; --i) {
            std::swap(v[i - 1], v[static_cast<size_t>(below(i))]);
        }
    }

private:
    std::mt19937_64 gen_;
};

}  // namespace sl
