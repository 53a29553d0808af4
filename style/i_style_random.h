#pragma once
// The pseudo-random numbers of styled drawing: state × 134775813 + 1 modulo 2^32, each draw
// the new state ÷ 2^32. Drawing reseeds it before every pattern so that a redraw repeats the
// same pixels.
#include <cstdint>

class TstyleRandom {
public:
    explicit TstyleRandom(std::uint32_t seed = 0) : state_(seed) {}
    void seed(std::uint32_t seed) { state_ = seed; }
    // The next number in [0, 1).
    double next() {
        state_ = state_ * 134775813u + 1u;
        return state_ / 4294967296.0;
    }

private:
    std::uint32_t state_;
};
