// Random bytes as a particle property list. Whatever a file says, the emitter's settings that
// come of it are finite numbers within their keys' bounds, so that no emitter can ask for
// billions of particles or overflow in its frames.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/ParticleSystem.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

using fuzz::check;

// The bound is inclusive and holds on both sides of zero: with 4096, both -4096 and 4096 pass. NaN
// and infinity fail.
void within(float v, float bound, const char* what)
{
    check(std::isfinite(v) && std::fabs(v) <= bound, what);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    // A static initializer runs once per process, so the first input silences the log for all
    // later ones.
    static const bool quiet = [] {
        eng::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    eng::ParticleConfig c;
    // The explicit size keeps zero bytes inside the input. A refused file is a good outcome, and
    // its config is not checked.
    if (!eng::ParticleSystem::parseConfig(std::string(reinterpret_cast<const char*>(bytes), size), c, "fuzz.plist")) {
        return 0;
    }
    // The direct comparisons from here to duration need no separate finiteness test: a comparison
    // with NaN is false, so it fails the check.
    check(c.maxParticles >= 0 && c.maxParticles <= eng::ParticleSystem::kMostParticles, "maxParticles unbounded");
    check(c.emitterType == 0 || c.emitterType == 1, "an emitter type that is neither");
    check(c.emissionRate >= 0 && c.emissionRate <= 1e4f, "emissionRate unbounded");
    check(c.life >= 0 && c.life <= 60, "particleLifespan unbounded");
    check(c.duration >= -1 && c.duration <= 3600, "duration unbounded");
    // lifeVar has the wider bound of the sizes, not the 60 that limits life.
    for (float v : {c.lifeVar, c.startSize, c.startSizeVar, c.endSize, c.endSizeVar}) within(v, 4096, "a size or life unbounded");
    for (float v : {c.angle, c.angleVar, c.startSpin, c.startSpinVar, c.endSpin, c.endSpinVar, c.rotatePerSecond,
                    c.rotatePerSecondVar}) {
        // 360000 is a thousand times 360, in either direction.
        within(v, 3.6e5f, "an angle unbounded");
    }
    for (float v : {c.speed, c.speedVar, c.gravity.x, c.gravity.y, c.sourcePosition.x, c.sourcePosition.y, c.posVar.x,
                    c.posVar.y, c.radialAccel, c.radialAccelVar, c.tangentialAccel, c.tangentialAccelVar, c.maxRadius,
                    c.maxRadiusVar, c.minRadius, c.minRadiusVar}) {
        within(v, 1e5f, "a distance, speed or acceleration unbounded");
    }
    for (const eng::Color4F& colour : {c.startColor, c.startColorVar, c.endColor, c.endColorVar}) {
        // Variances are colours too, and a negative component down to -1 is accepted.
        for (float v : {colour.r, colour.g, colour.b, colour.a}) within(v, 1, "a colour unbounded");
    }
    return 0;
}
