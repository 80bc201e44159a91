// Reading particle-designer property lists into an emitter's settings.
#include <cstdlib>
#include <functional>
#include <map>
#include <pugixml.hpp>
#include <string_view>

#include "engine/scene/ParticleSystem.h"

namespace eng {

namespace {

struct Value {
    float number = 0;
    std::string text;
};

// GL blend factors as the files name them.
constexpr int kGlOne = 1;

using Setter = std::function<void(ParticleConfig&, const Value&)>;

using SetterTable = std::map<std::string, Setter, std::less<>>;

const SetterTable& setters() {
    static const SetterTable table = [] {
        SetterTable t;
        auto num = [&t](const std::string& key, float ParticleConfig::*field) {
            t[key] = [field](ParticleConfig& c, const Value& v) { c.*field = v.number; };
        };
        auto colour = [&t](const std::string& prefix, Color4F ParticleConfig::*field) {
            t[prefix + "Red"] = [field](ParticleConfig& c, const Value& v) { (c.*field).r = v.number; };
            t[prefix + "Green"] = [field](ParticleConfig& c, const Value& v) { (c.*field).g = v.number; };
            t[prefix + "Blue"] = [field](ParticleConfig& c, const Value& v) { (c.*field).b = v.number; };
            t[prefix + "Alpha"] = [field](ParticleConfig& c, const Value& v) { (c.*field).a = v.number; };
        };
        t["maxParticles"] = [](ParticleConfig& c, const Value& v) { c.maxParticles = static_cast<int>(v.number); };
        t["emitterType"] = [](ParticleConfig& c, const Value& v) { c.emitterType = static_cast<int>(v.number); };
        num("duration", &ParticleConfig::duration);
        num("particleLifespan", &ParticleConfig::life);
        num("particleLifespanVariance", &ParticleConfig::lifeVar);
        num("angle", &ParticleConfig::angle);
        num("angleVariance", &ParticleConfig::angleVar);
        num("speed", &ParticleConfig::speed);
        num("speedVariance", &ParticleConfig::speedVar);
        t["gravityx"] = [](ParticleConfig& c, const Value& v) { c.gravity.x = v.number; };
        t["gravityy"] = [](ParticleConfig& c, const Value& v) { c.gravity.y = v.number; };
        t["sourcePositionx"] = [](ParticleConfig& c, const Value& v) { c.sourcePosition.x = v.number; };
        t["sourcePositiony"] = [](ParticleConfig& c, const Value& v) { c.sourcePosition.y = v.number; };
        t["sourcePositionVariancex"] = [](ParticleConfig& c, const Value& v) { c.posVar.x = v.number; };
        t["sourcePositionVariancey"] = [](ParticleConfig& c, const Value& v) { c.posVar.y = v.number; };
        num("radialAcceleration", &ParticleConfig::radialAccel);
        num("radialAccelVariance", &ParticleConfig::radialAccelVar);
        num("radialAccelerationVariance", &ParticleConfig::radialAccelVar);
        num("tangentialAcceleration", &ParticleConfig::tangentialAccel);
        num("tangentialAccelVariance", &ParticleConfig::tangentialAccelVar);
        num("tangentialAccelerationVariance", &ParticleConfig::tangentialAccelVar);
        num("startParticleSize", &ParticleConfig::startSize);
        num("startParticleSizeVariance", &ParticleConfig::startSizeVar);
        num("finishParticleSize", &ParticleConfig::endSize);
        num("finishParticleSizeVariance", &ParticleConfig::endSizeVar);
        num("rotationStart", &ParticleConfig::startSpin);
        num("rotationStartVariance", &ParticleConfig::startSpinVar);
        num("rotationEnd", &ParticleConfig::endSpin);
        num("rotationEndVariance", &ParticleConfig::endSpinVar);
        colour("startColor", &ParticleConfig::startColor);
        colour("startColorVariance", &ParticleConfig::startColorVar);
        colour("finishColor", &ParticleConfig::endColor);
        colour("finishColorVariance", &ParticleConfig::endColorVar);
        num("maxRadius", &ParticleConfig::maxRadius);
        num("maxRadiusVariance", &ParticleConfig::maxRadiusVar);
        num("minRadius", &ParticleConfig::minRadius);
        num("minRadiusVariance", &ParticleConfig::minRadiusVar);
        num("rotatePerSecond", &ParticleConfig::rotatePerSecond);
        num("rotatePerSecondVariance", &ParticleConfig::rotatePerSecondVar);
        num("emissionRate", &ParticleConfig::emissionRate);
        t["textureFileName"] = [](ParticleConfig& c, const Value& v) { c.textureFileName = v.text; };
        t["textureImageData"] = [](ParticleConfig& c, const Value& v) { c.textureImageData = v.text; };
        return t;
    }();
    return table;
}

bool readValue(const pugi::xml_node& node, Value& out) {
    const std::string_view kind = node.name();
    out.text = node.child_value();
    if (kind == "real" || kind == "integer") {
        out.number = std::strtof(out.text.c_str(), nullptr);
    } else if (kind == "true" || kind == "false") {
        out.number = kind == "true" ? 1.0f : 0.0f;
    } else if (kind == "string") {
        out.number = std::strtof(out.text.c_str(), nullptr);
    } else {
        return false;
    }
    return true;
}

} // namespace

bool ParticleSystem::parseConfig(const std::string& xml, ParticleConfig& out) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) return false;
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) dict = doc.child("dict");
    if (!dict) return false;

    ParticleConfig c;
    int blendDestination = -1;
    const auto& table = setters();
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        const pugi::xml_node valueNode = key.next_sibling();
        Value v;
        if (!valueNode || !readValue(valueNode, v)) continue;
        const std::string_view name = key.child_value();
        if (name == "blendFuncDestination") {
            blendDestination = static_cast<int>(v.number);
        } else if (auto it = table.find(name); it != table.end()) {
            it->second(c, v);
        }
    }
    // Whatever the source factor (src alpha or one), a destination of one adds light and one
    // minus src alpha is plain blending.
    c.blend = blendDestination == kGlOne ? BlendMode::Additive : BlendMode::Alpha;
    out = std::move(c);
    return true;
}

} // namespace eng
