#include "engine/services/Random.h"

namespace eng {

// xorshift64*: fast, full period over the non-zero states, good enough for picking voices
// and scattering particles.
uint32_t RandomSource::next()
{
    uint64_t x = state_;
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    state_ = x;
    return static_cast<uint32_t>((x * 0x2545F4914F6CDD1Dull) >> 32);
}

} // namespace eng
