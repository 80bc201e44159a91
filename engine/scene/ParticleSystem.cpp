/*
 * Simulates and draws particle emitters. A property list becomes a ParticleConfig,
 * createWithConfig() bounds it and builds the node, and entering the scene schedules update() for
 * every frame. update() first pays out births through emitOne(), which rolls a particle's random
 * values and rates of change once, then ages, moves or drops the live ones. draw() reads the
 * resulting array and leaves it unchanged. stopSystem() ends births only, while resetSystem() also
 * clears the live particles and starts again.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/DrawContext.h"
#include "engine/scene/NodeContext.h"
#include "engine/services/FileSystem.h"
#include "engine/services/Random.h"
#include "engine/services/TextureCache.h"

namespace eng {

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
// A finish size of -1 in the files means "stay at the start size".
constexpr float kSameSizeAsStart = -1.0f;

float spread() { return nodeContext().random().nextMinus1To1(); }

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

Color4F varied(const Color4F& base, const Color4F& var) {
    // Braces evaluate left to right, so the random numbers are drawn in the order red, green,
    // blue, alpha. A base of 0.9 with variance 0.3 and a draw of 1 is held to 1.
    return {clamp01(base.r + var.r * spread()), clamp01(base.g + var.g * spread()), clamp01(base.b + var.b * spread()),
            clamp01(base.a + var.a * spread())};
}

// Clamped first because update() does not clamp the channels it animates and the cast must stay
// within 0 to 255; 0.5 gives 128.
uint8_t channel(float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f)); }

} // namespace

RefPtr<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
    bool ok = false;
    const std::string text = nodeContext().files().readAssetText(plistFile, &ok);
    ParticleConfig config;
    if (!ok || !parseConfig(text, config, plistFile)) {
        logWarning("particle file %s cannot be read; the emitter stays empty", plistFile.c_str());
        auto ps = createWithConfig(ParticleConfig{});
        // The default settings would emit 100 particles a second, so the emitter has to be
        // switched off.
        ps->active_ = false;
        return ps;
    }
    return createWithConfig(config);
}

RefPtr<ParticleSystem> ParticleSystem::createWithConfig(const ParticleConfig& config) {
    auto ps = makeRef<ParticleSystem>();
    ps->config_ = config;
    ParticleConfig& c = ps->config_;
    c.maxParticles = std::clamp(c.maxParticles, 0, kMostParticles);
    // Enough births to keep the emitter full: 100 particles living 2 s give 50 a second. A life of
    // 0 is left out to avoid the division.
    if (c.emissionRate <= 0 && c.life > 0) c.emissionRate = static_cast<float>(c.maxParticles) / c.life;
    ps->particles_.reserve(static_cast<size_t>(c.maxParticles));
    if (!c.textureFileName.empty()) {
        ps->texture_ = nodeContext().textures().addImage(c.textureFileName);
    } else if (!c.textureImageData.empty()) {
        logWarning("particle emitter: embedded pictures are not read; give it a textureFileName");
    }
    // The designer's source position is where the emitter sits until the game places it.
    ps->setPosition(c.sourcePosition);
    return ps;
}

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::onEnter() {
    Node::onEnter();
    schedule("particle.update", [this](float dt) { update(dt); });
}

void ParticleSystem::onExit() { Node::onExit(); }

// No more births; live particles go on in update() until their time is up.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystem::emitOne() {
    const ParticleConfig& c = config_;
    Particle p;
    p.timeToLive = std::max(0.0f, c.life + c.lifeVar * spread());
    // Born around the emitter, in its own units; where the emitter stood is kept so later
    // moves of the emitter leave the particle where it is.
    p.pos = {c.posVar.x * spread(), c.posVar.y * spread()};
    p.startPos = getPosition();

    // Divisor for the rates of change. A particle with no time to live gets 1 to avoid dividing by
    // zero; update() drops it in the same step.
    const float ttl = p.timeToLive > 0 ? p.timeToLive : 1.0f;
    p.color = varied(c.startColor, c.startColorVar);
    const Color4F end = varied(c.endColor, c.endColorVar);
    p.deltaColor = {(end.r - p.color.r) / ttl, (end.g - p.color.g) / ttl, (end.b - p.color.b) / ttl,
                    (end.a - p.color.a) / ttl};

    p.size = std::max(0.0f, c.startSize + c.startSizeVar * spread());
    if (c.endSize == kSameSizeAsStart) {
        p.deltaSize = 0;
    } else {
        const float endSize = std::max(0.0f, c.endSize + c.endSizeVar * spread());
        // From 10 to 30 over 2 s is 10 a second.
        p.deltaSize = (endSize - p.size) / ttl;
    }

    p.rotation = c.startSpin + c.startSpinVar * spread();
    const float endSpin = c.endSpin + c.endSpinVar * spread();
    p.deltaRotation = (endSpin - p.rotation) / ttl;

    const float a = (c.angle + c.angleVar * spread()) * kDegToRad;
    if (c.emitterType == 0) {
        const float speed = c.speed + c.speedVar * spread();
        p.dir = Vec2(std::cos(a), std::sin(a)) * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVar * spread();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * spread();
    } else {
        const float startRadius = c.maxRadius + c.maxRadiusVar * spread();
        const float endRadius = c.minRadius + c.minRadiusVar * spread();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / ttl;
        p.angle = a;
        // Converted, so the field holds radians a second, to match angle.
        p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVar * spread()) * kDegToRad;
        // Replaces the place rolled from posVar; radius mode circles the emitter itself.
        p.pos = Vec2(std::cos(a), std::sin(a)) * p.radius;
    }
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    const ParticleConfig& c = config_;
    const auto max = static_cast<size_t>(c.maxParticles);
    if (active_ && c.emissionRate > 0) {
        const float rate = 1.0f / c.emissionRate;
        // Time is saved up only while there is room, so an emitter that was full does not pour out
        // a backlog. At 50 a second, a step of 0.05 s gives two births and keeps 0.01 s.
        if (particles_.size() < max) emitCounter_ += dt;
        while (particles_.size() < max && emitCounter_ > rate) {
            emitOne();
            emitCounter_ -= rate;
        }
        elapsed_ += dt;
        if (c.duration >= 0 && c.duration < elapsed_) stopSystem();
    }

    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle fills the gap, and i stays put so that it is stepped too. This is
            // cheap but changes the order of the array.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (c.emitterType == 0) {
            Vec2 radial;
            const float len = p.pos.length();
            // Without the test a particle at the emitter's own point would divide by zero.
            if (len > 0) radial = p.pos / len;
            const Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangentialAccel;
            const Vec2 accel = radial * p.radialAccel + tangential + c.gravity;
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    if (!active_ && particles_.empty() && autoRemove_) {
        unschedule("particle.update");
        removeFromParent(); // may be the last reference: nothing after this
    }
}

void ParticleSystem::draw(DrawContext& ctx, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) {
    if (!texture_ || particles_.empty()) return;
    // Particles live in the parent's space: undo our own placement, keep our scale and turn.
    const AffineTransform toParent = getNodeToParentTransform();
    if (toParent.isSingular()) return;
    const AffineTransform parentToWorld = nodeToWorld * toParent.inverted();
    AffineTransform linear = toParent;
    linear.tx = linear.ty = 0;
    const Blend blend = config_.blend == BlendMode::Additive ? Blend::Additive : Blend::Alpha;
    const DrawContext::ChangingEveryFrame changing(ctx, true);
    for (const Particle& p : particles_) {
        if (p.size <= 0) continue;
        // Only the offset is scaled and turned: startPos (100, 50), pos (10, 0) and scale 2 give
        // (120, 50).
        const Vec2 centre = p.startPos + linear.apply(p.pos);
        // Applied right to left: the particle's own turn, then the emitter's scale and turn, then
        // the move to its centre, then the parent.
        const AffineTransform m = parentToWorld * AffineTransform::translation(centre.x, centre.y) * linear *
                                  AffineTransform::rotation(p.rotation);
        // Fades with the node: alpha 200 at opacity 128 gives 100.
        const Color4B colour{channel(p.color.r), channel(p.color.g), channel(p.color.b),
                             static_cast<uint8_t>(unsigned(channel(p.color.a)) * displayedOpacity / 255)};
        const float h = p.size / 2;
        ctx.drawQuad(texture_.get(), texture_->storedArea(Rect(-h, -h, p.size, p.size)), m, 0, 0, 1, 1, colour, blend);
    }
}

} // namespace eng
