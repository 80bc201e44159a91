// Particle emitters: reading designer files and what the simulation shows.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/testing/Headless.h"
#include "scene_support.h"

namespace {

using namespace eng;

// The entries are pasted in unescaped between the dict tags, so they must already be valid key and
// value elements.
std::string plist(const std::string& entries) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>)" +
           entries + "</dict></plist>";
}

// Where a base value and its variance are both given they differ, so swapping the two fields would
// be noticed. The unknown key at the end must not make the parse fail.
TEST(ParticleFile, ReadsTheDesignerKeys) {
    const std::string xml = plist(R"(
        <key>maxParticles</key><real>120</real>
        <key>duration</key><real>0.5</real>
        <key>emitterType</key><real>1</real>
        <key>particleLifespan</key><real>1.5</real>
        <key>particleLifespanVariance</key><real>0.25</real>
        <key>angle</key><real>45</real>
        <key>angleVariance</key><real>360</real>
        <key>speed</key><real>80</real>
        <key>speedVariance</key><real>10</real>
        <key>gravityx</key><real>3</real>
        <key>gravityy</key><real>-40</real>
        <key>sourcePositionVariancex</key><real>7</real>
        <key>sourcePositionVariancey</key><real>8</real>
        <key>radialAcceleration</key><real>-5</real>
        <key>radialAccelVariance</key><real>2</real>
        <key>tangentialAcceleration</key><real>6</real>
        <key>tangentialAccelVariance</key><real>1</real>
        <key>startParticleSize</key><real>32</real>
        <key>startParticleSizeVariance</key><real>4</real>
        <key>finishParticleSize</key><real>-1</real>
        <key>rotationStart</key><real>10</real>
        <key>rotationEndVariance</key><real>90</real>
        <key>startColorRed</key><real>1</real>
        <key>startColorGreen</key><real>0.5</real>
        <key>startColorBlue</key><real>0.25</real>
        <key>startColorAlpha</key><real>0.75</real>
        <key>startColorVarianceBlue</key><real>0.1</real>
        <key>finishColorAlpha</key><real>0</real>
        <key>maxRadius</key><real>100</real>
        <key>maxRadiusVariance</key><real>5</real>
        <key>minRadius</key><real>2</real>
        <key>rotatePerSecond</key><real>180</real>
        <key>rotatePerSecondVariance</key><real>20</real>
        <key>blendFuncSource</key><integer>770</integer>
        <key>blendFuncDestination</key><integer>1</integer>
        <key>textureFileName</key><string>star.png</string>
        <key>unknownKey</key><string>ignored</string>)");
    ParticleConfig c;
    // An assertion that stops the test, since the field checks below mean nothing if the parse was
    // refused.
    ASSERT_TRUE(ParticleSystem::parseConfig(xml, c));
    // The file writes this count as a real, yet it must compare equal to a whole number.
    EXPECT_EQ(c.maxParticles, 120);
    EXPECT_FLOAT_EQ(c.duration, 0.5f);
    EXPECT_EQ(c.emitterType, 1);
    EXPECT_FLOAT_EQ(c.life, 1.5f);
    EXPECT_FLOAT_EQ(c.lifeVar, 0.25f);
    EXPECT_FLOAT_EQ(c.angle, 45);
    EXPECT_FLOAT_EQ(c.angleVar, 360);
    EXPECT_FLOAT_EQ(c.speed, 80);
    EXPECT_FLOAT_EQ(c.speedVar, 10);
    // Two separate keys, one for each axis, end up in one vector.
    EXPECT_EQ(c.gravity, Vec2(3, -40));
    EXPECT_EQ(c.posVar, Vec2(7, 8));
    EXPECT_FLOAT_EQ(c.radialAccel, -5);
    EXPECT_FLOAT_EQ(c.radialAccelVar, 2);
    EXPECT_FLOAT_EQ(c.tangentialAccel, 6);
    EXPECT_FLOAT_EQ(c.tangentialAccelVar, 1);
    EXPECT_FLOAT_EQ(c.startSize, 32);
    EXPECT_FLOAT_EQ(c.startSizeVar, 4);
    EXPECT_FLOAT_EQ(c.endSize, -1);
    EXPECT_FLOAT_EQ(c.startSpin, 10);
    EXPECT_FLOAT_EQ(c.endSpinVar, 90);
    // The four channels come from four keys, each with its own value, so a mixed-up channel would
    // show.
    EXPECT_EQ(c.startColor, (Color4F{1, 0.5f, 0.25f, 0.75f}));
    EXPECT_FLOAT_EQ(c.startColorVar.b, 0.1f);
    EXPECT_FLOAT_EQ(c.endColor.a, 0);
    EXPECT_FLOAT_EQ(c.maxRadius, 100);
    EXPECT_FLOAT_EQ(c.maxRadiusVar, 5);
    EXPECT_FLOAT_EQ(c.minRadius, 2);
    EXPECT_FLOAT_EQ(c.rotatePerSecond, 180);
    EXPECT_FLOAT_EQ(c.rotatePerSecondVar, 20);
    EXPECT_EQ(c.blend, BlendMode::Additive);
    EXPECT_EQ(c.textureFileName, "star.png");
}

TEST(ParticleFile, BlendFunctionsAndBrokenFiles) {
    // In these pairs the destination decides: 1 gives additive with source 770 or 1, and 771 gives
    // alpha with either source.
    const struct {
        int src, dst;
        BlendMode mode;
    } blends[] = {{770, 1, BlendMode::Additive}, {1, 1, BlendMode::Additive}, {770, 771, BlendMode::Alpha},
                  {1, 771, BlendMode::Alpha}};
    for (const auto& b : blends) {
        // A fresh config for each pair, so the blend mode of the pass before cannot make this one
        // succeed.
        ParticleConfig c;
        ASSERT_TRUE(ParticleSystem::parseConfig(
            plist("<key>blendFuncSource</key><integer>" + std::to_string(b.src) +
                  "</integer><key>blendFuncDestination</key><integer>" + std::to_string(b.dst) + "</integer>"),
            c));
        EXPECT_EQ(c.blend, b.mode) << b.src << "/" << b.dst;
    }
    ParticleConfig c;
    // Three ways to be refused: XML that breaks off, well-formed XML whose top element is an array
    // and not a dict, and empty text.
    EXPECT_FALSE(ParticleSystem::parseConfig("<plist><dict><key>speed</key>", c));
    EXPECT_FALSE(ParticleSystem::parseConfig("<plist><array/></plist>", c));
    EXPECT_FALSE(ParticleSystem::parseConfig("", c));
}

// What a hostile or broken file may hold: numbers far out of any effect's range, infinities and
// no numbers at all. Each is bounded or left out, with a warning naming the file and the key.
const char* const kHostile = R"(
    <key>maxParticles</key><real>2e9</real>
    <key>emissionRate</key><real>1e30</real>
    <key>particleLifespan</key><real>inf</real>
    <key>speed</key><real>-1e38</real>
    <key>gravityy</key><real>nan</real>
    <key>startParticleSize</key><real>1e999</real>
    <key>emitterType</key><integer>4e12</integer>
    <key>blendFuncDestination</key><integer>1e30</integer>
    <key>duration</key><real>5</real>
    <key>startColorAlpha</key><real>1</real>
    <key>textureFileName</key><string>dot.png</string>)";

// Finite numbers out of range are pulled to the nearest bound, while infinities and NaN leave the
// default in place. Neither makes the parse as a whole fail.
TEST(ParticleFile, EveryNumberIsBoundedAndWhatIsNoNumberIsLeftOut) {
    // The running engine is here for its log, which the warning counts below read.
    eng::testing::Headless h;
    ParticleConfig c;
    ASSERT_TRUE(ParticleSystem::parseConfig(plist(kHostile), c, "hostile.plist"));
    EXPECT_EQ(c.maxParticles, ParticleSystem::kMostParticles);
    EXPECT_FLOAT_EQ(c.emissionRate, 1e4f);
    // A value that was left out must equal the one in a freshly built config, whatever that
    // default is.
    EXPECT_FLOAT_EQ(c.life, ParticleConfig{}.life) << "infinity is left out";
    // Bounding keeps the sign: -1e38 becomes -1e5, not +1e5.
    EXPECT_FLOAT_EQ(c.speed, -1e5f);
    EXPECT_EQ(c.gravity.y, 0) << "no number is left out";
    EXPECT_FLOAT_EQ(c.startSize, ParticleConfig{}.startSize) << "1e999 reads as infinity";
    // 4e12 would not fit a 32-bit integer, yet it must come out as the valid type 1.
    EXPECT_EQ(c.emitterType, 1);
    EXPECT_EQ(c.blend, BlendMode::Alpha);
    EXPECT_FLOAT_EQ(c.duration, 5);
    for (const char* key : {"maxParticles", "emissionRate", "particleLifespan", "speed", "gravityy",
                            "startParticleSize", "emitterType", "blendFuncDestination"}) {
        // The space after the key stops a short key from matching a longer one that begins with
        // it, such as speed and speedVariance.
        EXPECT_EQ(h.countLogged(std::string("warning: particle file hostile.plist: ") + key + " "), 1) << key;
    }
    // Eight bad keys give eight warnings in all, so duration, startColorAlpha and textureFileName,
    // which are fine, log nothing.
    EXPECT_EQ(h.countLogged("warning: "), 8);
}

class Particles : public ::testing::Test {
protected:
    // The files are written once, on the first call, and stay for the whole test process. They
    // must exist before Headless is built with the folder's path.
    static eng::testing::Headless::Options options() {
        static scene_test::PictureFolder folder;
        static const bool filled = [] {
            folder.png("dot.png", 8, 8);
            // 20 particles at most over a life of 1 second give 20 a second, and a duration of
            // 0.25 seconds then yields about 5 particles.
            folder.text("burst.plist", plist(R"(
                <key>maxParticles</key><real>20</real>
                <key>duration</key><real>0.25</real>
                <key>particleLifespan</key><real>1</real>
                <key>angle</key><real>0</real>
                <key>speed</key><real>60</real>
                <key>startParticleSize</key><real>8</real>
                <key>finishParticleSize</key><real>8</real>
                <key>startColorAlpha</key><real>1</real>
                <key>textureFileName</key><string>dot.png</string>)"));
            folder.text("hostile.plist", plist(kHostile));
            return true;
        }();
        (void)filled;
        eng::testing::Headless::Options o;
        o.assetDir = folder.dir();
        return o;
    }
    Particles() : h(options()) {}
    // The empty scene is already running when a test adds its emitter, so the frames a test steps
    // count from that moment.
    void SetUp() override {
        scene = Scene::create();
        h.run(scene);
        h.step();
    }
    // Declared before the scene, so the scene reference is released while the engine still exists.
    eng::testing::Headless h;
    RefPtr<Scene> scene;
};

TEST_F(Particles, ABurstEmitsForItsDurationAndEveryParticleDies) {
    auto burst = ParticleSystem::create("burst.plist");
    ASSERT_NE(burst->getTexture(), nullptr);
    // No emission rate in the file: max particles over life, 20 a second.
    EXPECT_FLOAT_EQ(burst->getConfig().emissionRate, 20);
    burst->setPosition(100, 100);
    scene->addChild(burst);
    // Sixty frames make one second. Emission stopped after a quarter of it, but the particles,
    // which live a second, are mostly still there.
    h.step(60);
    // Inactive means that no more particles are emitted, not that none are left.
    EXPECT_FALSE(burst->isActive());
    // About 5 are expected, and one either way is allowed for how births and deaths fall on frame
    // boundaries.
    EXPECT_GE(burst->getParticleCount(), 4);
    EXPECT_LE(burst->getParticleCount(), 6);
    // The last particle is born at about 0.25 seconds and dies at about 1.25, well before the two
    // seconds reached here.
    h.step(60);
    EXPECT_EQ(burst->getParticleCount(), 0);
    EXPECT_EQ(burst->getParent(), scene.get()); // stays until the screen goes
}

TEST_F(Particles, ParticlesStayWhereTheyWereBornWhenTheEmitterMoves) {
    ParticleConfig c;
    // A single slot and a long life make sure the particle inspected at the end is the one born at
    // the first position.
    c.maxParticles = 1;
    c.life = 10;
    // One birth every 0.01 seconds is shorter than a frame, so the two frames stepped below are
    // enough for the particle to appear.
    c.emissionRate = 100;
    c.speed = 60;
    c.angle = 90; // straight up
    auto ps = ParticleSystem::createWithConfig(c);
    ps->setPosition(100, 100);
    scene->addChild(ps);
    h.step(2);
    ASSERT_EQ(ps->getParticleCount(), 1);
    ps->setPosition(500, 500);
    h.step(30);
    const Particle& p = ps->getParticles()[0];
    // The particle keeps the emitter's position from its birth, and pos is the offset travelled
    // since. Moving the emitter to (500, 500) must change neither.
    EXPECT_EQ(p.startPos, Vec2(100, 100));
    EXPECT_NEAR(p.pos.x, 0, 1e-3);
    // 2 + 30 frames at one unit a frame make 32. The tolerance allows for one frame more or less.
    EXPECT_NEAR(p.pos.y, 32, 1.01); // about half a second at 60 a second
}

TEST_F(Particles, AutoRemoveTakesTheEmitterAwayOnceEverythingDied) {
    // Taken with the scene already counted, so the number at the end must match exactly if the
    // emitter leaves nothing behind.
    const long nodes = Node::liveNodeCount();
    {
        // The inner scope drops the test's own reference, leaving the scene to keep the emitter
        // alive.
        auto burst = ParticleSystem::create("burst.plist");
        burst->setAutoRemoveOnFinish(true);
        scene->addChild(burst);
    }
    h.step(60);
    // After one second emission is over but particles remain, so the emitter must not be removed
    // yet.
    EXPECT_EQ(scene->getChildren().size(), 1u);
    h.step(60);
    EXPECT_TRUE(scene->getChildren().empty());
    EXPECT_EQ(Node::liveNodeCount(), nodes);
}

// Drawn for two seconds, a hostile file's emitter stays within its bounds: no abort, no
// gigabytes, every particle where a number can say.
TEST_F(Particles, AHostileFileGivesABoundedEmitter) {
    // After bounding, this asks for kMostParticles at 10000 a second, with the life left at its
    // default.
    auto hostile = ParticleSystem::create("hostile.plist");
    hostile->setPosition(100, 100);
    scene->addChild(hostile);
    for (int frame = 0; frame < 120; ++frame) {
        h.step();
        // Checked on every frame, since a count that overshoots for a moment could be back in
        // range by the end.
        ASSERT_LE(hostile->getParticleCount(), ParticleSystem::kMostParticles);
    }
    // Without live particles the loop below would check nothing and pass.
    EXPECT_GT(hostile->getParticleCount(), 0);
    for (const Particle& p : hostile->getParticles()) {
        ASSERT_TRUE(std::isfinite(p.pos.x) && std::isfinite(p.pos.y));
        ASSERT_TRUE(std::isfinite(p.size));
    }
}

TEST_F(Particles, AFileThatCannotBeReadGivesAnEmptyEmitterAndOneWarning) {
    // Drops whatever starting the engine logged, so only messages from here on are counted.
    h.clearLog();
    auto ps = ParticleSystem::create("missing.plist");
    // A file that cannot be read still gives a node that can be added to a scene and updated.
    scene->addChild(ps);
    h.step(30);
    EXPECT_EQ(ps->getParticleCount(), 0);
    // Still one after 30 frames, so the warning is not repeated as the emitter is updated.
    EXPECT_EQ(h.countLogged("missing.plist"), 1);
}

TEST_F(Particles, NothingMovesWhileTheEmitterIsOffScreen) {
    auto burst = ParticleSystem::create("burst.plist");
    // Half a second is twice the burst's duration. Had time passed for the emitter, it would have
    // emitted and gone inactive by now.
    h.step(30); // not in the running scene: not updated
    EXPECT_EQ(burst->getParticleCount(), 0);
    EXPECT_TRUE(burst->isActive());
}

} // namespace
