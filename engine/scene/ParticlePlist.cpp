// Reading particle-designer property lists into an emitter's settings.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <pugixml.hpp>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/scene/ParticleSystem.h"

namespace eng {

namespace {

// A value element in both readings, the text as written and the number made of it; the key's
// setter takes the one it needs.
struct Value {
    float number = 0;
    std::string text;
};

// GL blend factors as the files name them.
constexpr int kGlOne = 1;
// Checked before the factor is cast to int, because casting a float that int cannot hold is
// undefined.
constexpr float kLargestGlEnum = 65535;

// What a key may hold: numbers outside [lo, hi] are brought to the nearer end (with a warning),
// so that no file can ask for a billion particles or overflow what is computed from them.
struct Key {
    float lo = 0, hi = 0;
    std::function<void(ParticleConfig&, const Value&)> set;
    // False skips the finite test and the bounds. Text needs that: strtof reads a picture named
    // inferno.png as infinity, and the name would be left out.
    bool numeric = true;
};

using KeyTable = std::map<std::string, Key, std::less<>>;

// Bounds wide enough for any effect a designer makes, narrow enough that a frame's arithmetic
// stays far from overflowing.
constexpr float kFar = 1e5f;      // positions, speeds, accelerations, radii, in points (a second)
constexpr float kTurns = 3.6e5f;  // angles and spins in degrees (a second)
constexpr float kLongest = 3600;  // seconds an emitter runs
constexpr float kOldest = 60;     // seconds a particle lives
constexpr float kLargest = 4096;  // particle sizes in points
constexpr float kMostPerSecond = 1e4f;

// Built on the first call and only read afterwards. The helper lambdas hold the table by reference
// just while it is filled; the stored setters copy their member pointer, so they stay valid after
// the helpers are gone.
const KeyTable& keys() {
    static const KeyTable table = [] {
        KeyTable t;
        auto num = [&t](const std::string& key, float lo, float hi, float ParticleConfig::*field) {
            t[key] = {lo, hi, [field](ParticleConfig& c, const Value& v) { c.*field = v.number; }};
        };
        // Registers two keys per field by suffix, so "gravity" gives gravityx and gravityy, each
        // bounded on its own.
        auto vec = [&t](const std::string& key, float lo, float hi, Vec2 ParticleConfig::*field) {
            t[key + "x"] = {lo, hi, [field](ParticleConfig& c, const Value& v) { (c.*field).x = v.number; }};
            t[key + "y"] = {lo, hi, [field](ParticleConfig& c, const Value& v) { (c.*field).y = v.number; }};
        };
        // lo is 0 for colours and -1 for variances, whose sign is free because they are multiplied
        // by a random factor of either sign.
        auto colour = [&t](const std::string& prefix, float lo, Color4F ParticleConfig::*field) {
            t[prefix + "Red"] = {lo, 1, [field](ParticleConfig& c, const Value& v) { (c.*field).r = v.number; }};
            t[prefix + "Green"] = {lo, 1, [field](ParticleConfig& c, const Value& v) { (c.*field).g = v.number; }};
            t[prefix + "Blue"] = {lo, 1, [field](ParticleConfig& c, const Value& v) { (c.*field).b = v.number; }};
            t[prefix + "Alpha"] = {lo, 1, [field](ParticleConfig& c, const Value& v) { (c.*field).a = v.number; }};
        };
        auto text = [&t](const std::string& key, std::string ParticleConfig::*field) {
            t[key] = {0, 0, [field](ParticleConfig& c, const Value& v) { c.*field = v.text; }, false};
        };
        // The upper bound keeps the cast within int's range; a fraction is cut off, so 99.9
        // becomes 99.
        t["maxParticles"] = {0, float(ParticleSystem::kMostParticles),
                             [](ParticleConfig& c, const Value& v) { c.maxParticles = static_cast<int>(v.number); }};
        t["emitterType"] = {0, 1, [](ParticleConfig& c, const Value& v) { c.emitterType = static_cast<int>(v.number); }};
        // Anything below -1 is raised to -1, which still means endless.
        num("duration", -1, kLongest, &ParticleConfig::duration);
        num("particleLifespan", 0, kOldest, &ParticleConfig::life);
        num("particleLifespanVariance", -kOldest, kOldest, &ParticleConfig::lifeVar);
        num("angle", -kTurns, kTurns, &ParticleConfig::angle);
        num("angleVariance", -kTurns, kTurns, &ParticleConfig::angleVar);
        num("speed", -kFar, kFar, &ParticleConfig::speed);
        num("speedVariance", -kFar, kFar, &ParticleConfig::speedVar);
        vec("gravity", -kFar, kFar, &ParticleConfig::gravity);
        vec("sourcePosition", -kFar, kFar, &ParticleConfig::sourcePosition);
        vec("sourcePositionVariance", -kFar, kFar, &ParticleConfig::posVar);
        num("radialAcceleration", -kFar, kFar, &ParticleConfig::radialAccel);
        // Two spellings of one field; when a file holds both, the later one wins.
        num("radialAccelVariance", -kFar, kFar, &ParticleConfig::radialAccelVar);
        num("radialAccelerationVariance", -kFar, kFar, &ParticleConfig::radialAccelVar);
        num("tangentialAcceleration", -kFar, kFar, &ParticleConfig::tangentialAccel);
        num("tangentialAccelVariance", -kFar, kFar, &ParticleConfig::tangentialAccelVar);
        num("tangentialAccelerationVariance", -kFar, kFar, &ParticleConfig::tangentialAccelVar);
        num("startParticleSize", 0, kLargest, &ParticleConfig::startSize);
        num("startParticleSizeVariance", -kLargest, kLargest, &ParticleConfig::startSizeVar);
        // The lower bound lets the marker through exactly, as emitOne() compares with ==. A size
        // of -5 is raised to -1 and so also takes the start size.
        num("finishParticleSize", -1, kLargest, &ParticleConfig::endSize); // -1: the start size
        num("finishParticleSizeVariance", -kLargest, kLargest, &ParticleConfig::endSizeVar);
        num("rotationStart", -kTurns, kTurns, &ParticleConfig::startSpin);
        num("rotationStartVariance", -kTurns, kTurns, &ParticleConfig::startSpinVar);
        num("rotationEnd", -kTurns, kTurns, &ParticleConfig::endSpin);
        num("rotationEndVariance", -kTurns, kTurns, &ParticleConfig::endSpinVar);
        colour("startColor", 0, &ParticleConfig::startColor);
        colour("startColorVariance", -1, &ParticleConfig::startColorVar);
        colour("finishColor", 0, &ParticleConfig::endColor);
        colour("finishColorVariance", -1, &ParticleConfig::endColorVar);
        num("maxRadius", -kFar, kFar, &ParticleConfig::maxRadius);
        num("maxRadiusVariance", -kFar, kFar, &ParticleConfig::maxRadiusVar);
        num("minRadius", -kFar, kFar, &ParticleConfig::minRadius);
        num("minRadiusVariance", -kFar, kFar, &ParticleConfig::minRadiusVar);
        num("rotatePerSecond", -kTurns, kTurns, &ParticleConfig::rotatePerSecond);
        num("rotatePerSecondVariance", -kTurns, kTurns, &ParticleConfig::rotatePerSecondVar);
        num("emissionRate", 0, kMostPerSecond, &ParticleConfig::emissionRate);
        text("textureFileName", &ParticleConfig::textureFileName);
        text("textureImageData", &ParticleConfig::textureImageData);
        return t;
    }();
    return table;
}

// Turns a scalar element into a Value. False for other kinds, such as dict, array or a stray key,
// tells parseConfig() to skip the pair.
bool readValue(const pugi::xml_node& node, Value& out) {
    const std::string_view kind = node.name();
    out.text = node.child_value();
    if (kind == "real" || kind == "integer") {
        // strtof takes the leading number and ignores the rest: "12px" gives 12, an empty element
        // 0. "1e99" gives infinity, which parseConfig() leaves out. The decimal sign follows the C
        // locale.
        out.number = std::strtof(out.text.c_str(), nullptr);
    } else if (kind == "true" || kind == "false") {
        out.number = kind == "true" ? 1.0f : 0.0f;
    } else if (kind == "string") {
        // Numbers written as strings work too; text keys ignore this result.
        out.number = std::strtof(out.text.c_str(), nullptr);
    } else {
        return false;
    }
    return true;
}

} // namespace

// Fills a local config that starts from the defaults and moves it to out only at the end, so out
// is untouched when the result is false. Unknown, unreadable or missing keys do not fail the
// parse; their fields keep the defaults.
bool ParticleSystem::parseConfig(const std::string& xml, ParticleConfig& out, const std::string& fileName) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) return false;
    pugi::xml_node dict = doc.child("plist").child("dict");
    // Also accepts a dict as the root element, without the plist wrapper.
    if (!dict) dict = doc.child("dict");
    if (!dict) return false;

    ParticleConfig c;
    // -1 matches no factor, so a file without the key gets plain blending.
    int blendDestination = -1;
    const auto& table = keys();
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        // The value is the element right after its key. For a key followed by another key,
        // readValue() fails and the loop goes on with that second key.
        const pugi::xml_node valueNode = key.next_sibling();
        Value v;
        if (!valueNode || !readValue(valueNode, v)) continue;
        const std::string_view name = key.child_value();
        const bool blend = name == "blendFuncDestination";
        const auto it = table.find(name);
        if (!blend && it == table.end()) continue;
        // blend is tested first because that key is not in the table, and its iterator is the end
        // one.
        const bool numeric = blend || it->second.numeric;
        // Must come before the bounds check: NaN compares false with both ends and would slip
        // through to the config.
        if (numeric && !std::isfinite(v.number)) {
            logWarning("particle file %s: %s is not a number (%s); left out", fileName.c_str(),
                       shortForMessage(name).c_str(), shortForMessage(v.text).c_str());
            continue;
        }
        if (blend) {
            // A GL enum; one that is none means plain blending.
            if (v.number < 0 || v.number > kLargestGlEnum) {
                logWarning("particle file %s: blendFuncDestination %g is no blend factor; plain blending is used",
                           fileName.c_str(), double(v.number));
            } else {
                blendDestination = static_cast<int>(v.number);
            }
            continue;
        }
        const Key& k = it->second;
        if (k.numeric && (v.number < k.lo || v.number > k.hi)) {
            const float bounded = std::clamp(v.number, k.lo, k.hi);
            logWarning("particle file %s: %s %g is outside %g to %g; %g is used", fileName.c_str(),
                       shortForMessage(name).c_str(), double(v.number), double(k.lo), double(k.hi), double(bounded));
            v.number = bounded;
        }
        k.set(c, v);
    }
    // Whatever the source factor (src alpha or one), a destination of one adds light and one
    // minus src alpha is plain blending.
    c.blend = blendDestination == kGlOne ? BlendMode::Additive : BlendMode::Alpha;
    out = std::move(c);
    return true;
}

} // namespace eng
