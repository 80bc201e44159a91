#pragma once
#include <cstdint>

namespace eng {

// Uniform unsigned 32-bit numbers; seedable for tests.
class RandomSource {
public:
    explicit RandomSource(uint64_t seed = 0x9E3779B97F4A7C15ull) { seed_(seed); }
    void seed(uint64_t s) { seed_(s); }
    uint32_t next();
    // Uniform float in [0, 1).
    float nextFloat() { return (next() >> 8) * (1.0f / 16777216.0f); }
    // Uniform float in [-1, 1).
    float nextMinus1To1() { return nextFloat() * 2.0f - 1.0f; }

private:
    void seed_(uint64_t s) { state_ = s ? s : 1; }
    uint64_t state_ = 1;
};

} // namespace eng
