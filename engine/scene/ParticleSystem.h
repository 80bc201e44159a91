#pragma once
// Particle emitters are described by property-list files of the usual particle-designer keys.
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace eng {

class Texture;

enum class BlendMode { Alpha, Additive };

struct Particle {
    Vec2 pos;          // in the emitter's parent's space
    Vec2 startPos;
    Color4F color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;
    float timeToLive = 0;
    // gravity mode
    Vec2 dir;
    float radialAccel = 0, tangentialAccel = 0;
    // radius mode
    float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
};

// Emission type 0: gravity, 1: radius. Duration -1 emits for ever. Particles move freely in
// the emitter's parent's space: moving the emitter moves where new ones are born only.
struct ParticleConfig {
    int emitterType = 0;
    int maxParticles = 100;
    float duration = -1;
    float life = 1, lifeVar = 0;
    float angle = 90, angleVar = 0;
    float speed = 0, speedVar = 0;
    Vec2 gravity;
    Vec2 sourcePosition, posVar;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    float startSize = 10, startSizeVar = 0, endSize = 10, endSizeVar = 0;
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    Color4F startColor, startColorVar, endColor, endColorVar;
    float maxRadius = 0, maxRadiusVar = 0, minRadius = 0, minRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;
    float emissionRate = 0; // particles per second; from maxParticles / life when absent
    BlendMode blend = BlendMode::Alpha;
    std::string textureFileName;
    std::string textureImageData; // base64 (optionally gzip) picture embedded in the file
};

class ParticleSystem : public Node {
public:
    // Reads the property list (found in the asset folder) with pugixml. A file that cannot be
    // read gives an emitter that emits nothing, and one warning.
    static RefPtr<ParticleSystem> create(const std::string& plistFile);
    static RefPtr<ParticleSystem> createWithConfig(const ParticleConfig& config);
    ParticleSystem();
    ~ParticleSystem() override;

    // The most particles an emitter holds at once.
    static constexpr int kMostParticles = 10000;

    // Parses property-list XML text; false on malformed input. Every number is brought within
    // the bounds of its key and a value that is no finite number is left out, each with a
    // warning naming `fileName` and the key.
    static bool parseConfig(const std::string& xml, ParticleConfig& out, const std::string& fileName = "(text)");

    const ParticleConfig& getConfig() const { return config_; }
    const std::vector<Particle>& getParticles() const { return particles_; }
    int getParticleCount() const { return static_cast<int>(particles_.size()); }
    bool isActive() const { return active_; }
    void stopSystem();
    void resetSystem();
    // Removes itself from its parent once it has stopped emitting and every particle died.
    void setAutoRemoveOnFinish(bool v) { autoRemove_ = v; }
    Texture* getTexture() const { return texture_.get(); }

    // One simulation step; it runs every frame while the emitter runs (a timer of its own).
    void update(float dt);

    void onEnter() override;
    void onExit() override;
    void draw(DrawContext& ctx, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) override;

private:
    void emitOne();
    ParticleConfig config_;
    std::vector<Particle> particles_;
    RefPtr<Texture> texture_;
    float elapsed_ = 0, emitCounter_ = 0;
    bool active_ = true, autoRemove_ = false;
};

} // namespace eng
