// The SDL renderer on its own: pictures, blending, render targets, clipping, read-back; on
// each renderer a headless platform can have.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <iterator>

#include "SdlTestSupport.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlHostApi.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/testing/PassThrough.h"

using namespace eng;
using sdltest::near;
using sdltest::pixelAt;
using sdltest::RendererKind;

namespace {

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

// An axis-aligned quad in target pixels showing the whole texture.
void drawQuad(Renderer& r, TextureHandle texture, float x, float y, float w, float h, Color4B c,
              Blend blend = Blend::Alpha) {
    const Vertex v[4] = {{x, y, 0, 0, c.r, c.g, c.b, c.a},
                         {x + w, y, 1, 0, c.r, c.g, c.b, c.a},
                         {x, y + h, 0, 1, c.r, c.g, c.b, c.a},
                         {x + w, y + h, 1, 1, c.r, c.g, c.b, c.a}};
    const int indices[6] = {0, 1, 2, 1, 3, 2};
    r.drawTriangles(texture, v, 4, indices, 6, blend);
}

class RendererTest : public ::testing::TestWithParam<RendererKind> {
protected:
    void SetUp() override {
        platform_ = sdltest::headlessPlatform(GetParam());
        ASSERT_NE(platform_, nullptr);
        const std::string name = sdl::rendererName(*platform_);
        if (GetParam() == RendererKind::OpenGL && name == "software") GTEST_SKIP() << "no OpenGL here";
        renderer_ = platform_->renderer();
        ASSERT_NE(renderer_, nullptr);
    }
    Renderer& r() { return *renderer_; }
    TextureHandle load(const std::string& file, int& w, int& h) { return r().loadTexture(dir_.file(file), w, h); }
    // Three 4 x 4 pictures of one colour each.
    std::array<TextureHandle, 3> redGreenBlue() {
        std::array<TextureHandle, 3> textures{};
        const std::pair<const char*, Color4B> pictures[] = {{"red.png", kRed}, {"green.png", kGreen}, {"blue.png", kBlue}};
        for (size_t i = 0; i < textures.size(); ++i) {
            sdltest::writeSolidPng(dir_.file(pictures[i].first), 4, 4, pictures[i].second);
            int w, h;
            textures[i] = load(pictures[i].first, w, h);
        }
        return textures;
    }

    sdltest::TempDir dir_;
    std::unique_ptr<Platform> platform_;
    Renderer* renderer_ = nullptr;
};

TEST_P(RendererTest, NamesItsRendererAndHasTheWindowSize) {
    const std::string name = sdl::rendererName(*platform_);
    if (GetParam() == RendererKind::Software) {
        EXPECT_EQ(name, "software");
    } else {
        EXPECT_TRUE(name == "opengl" || name == "opengles2") << name;
    }
    EXPECT_EQ(platform_->frameSize(), Size(1024, 768));
    EXPECT_EQ(r().targetSize(), Size(1024, 768));
    EXPECT_TRUE(platform_->isHeadless());
}

TEST_P(RendererTest, PictureLandsUprightWithTheTopRowAtVZero) {
    sdltest::writeQuadrantPng(dir_.file("q.png"), 8, 4, kRed, kGreen, kBlue, kWhite);
    int w = 0, h = 0;
    const TextureHandle tex = load("q.png", w, h);
    ASSERT_NE(tex, 0u);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 4);
    r().clear(0, 0, 0, 255);
    drawQuad(r(), tex, 100, 200, 80, 40, kWhite);
    r().present();
    EXPECT_TRUE(near(pixelAt(r(), 120, 210), kRed));
    EXPECT_TRUE(near(pixelAt(r(), 160, 210), kGreen));
    EXPECT_TRUE(near(pixelAt(r(), 120, 230), kBlue));
    EXPECT_TRUE(near(pixelAt(r(), 160, 230), kWhite));
    EXPECT_TRUE(near(pixelAt(r(), 95, 210), kBlack));
    EXPECT_TRUE(near(pixelAt(r(), 185, 230), kBlack));
}

// The picture turned by quarters and mirrored, on a 40 x 80 rectangle whose two triangles
// share either diagonal: each screen corner shows the picture corner its uv names.
TEST_P(RendererTest, TurnedAndMirroredPicturesShowTheRightCorners) {
    sdltest::writeQuadrantPng(dir_.file("q.png"), 8, 8, kRed, kGreen, kBlue, kWhite);
    int w, h;
    const TextureHandle tex = load("q.png", w, h);
    ASSERT_NE(tex, 0u);
    // Screen corners clockwise from top left, and a point inside each corner's quarter.
    const float xs[4] = {100, 140, 140, 100}, ys[4] = {100, 100, 180, 180};
    const int probeX[4] = {110, 130, 130, 110}, probeY[4] = {120, 120, 160, 160};
    const float cornerUv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    auto colourAt = [](float u, float v) { return v < 0.5f ? (u < 0.5f ? kRed : kGreen) : (u < 0.5f ? kBlue : kWhite); };
    for (int turn = 0; turn < 4; ++turn) {
        for (bool mirror : {false, true}) {
            for (int diagonal = 0; diagonal < 2; ++diagonal) {
                SCOPED_TRACE(::testing::Message() << "turn " << turn << " mirror " << mirror << " diagonal " << diagonal);
                Vertex v[4];
                for (int i = 0; i < 4; ++i) {
                    // Vertex i sits at screen corner (i + diagonal) % 4.
                    const int corner = (i + diagonal) % 4;
                    int source = (corner + turn) % 4;
                    if (mirror) source = 3 - source;
                    v[i] = {xs[corner], ys[corner], cornerUv[source][0], cornerUv[source][1], 255, 255, 255, 255};
                }
                const int indices[6] = {0, 1, 2, 0, 2, 3};
                r().clear(0, 0, 0, 255);
                r().drawTriangles(tex, v, 4, indices, 6, Blend::Alpha);
                for (int corner = 0; corner < 4; ++corner) {
                    int source = (corner + turn) % 4;
                    if (mirror) source = 3 - source;
                    EXPECT_TRUE(near(pixelAt(r(), probeX[corner], probeY[corner]),
                                     colourAt(cornerUv[source][0], cornerUv[source][1])))
                        << "corner " << corner;
                }
            }
        }
    }
}

// A background as big as the screen, drawn over all of it, turned a half, and stretched past
// the screen's edges: each quarter of the screen shows the quarter of the picture it should,
// and a translucent one turned a half (so that no renderer copies it) covers every pixel
// once, none twice, along the edges of its triangles however they are cut.
TEST_P(RendererTest, PicturesAsBigAsTheScreenDrawWhole) {
    sdltest::writeQuadrantPng(dir_.file("big.png"), 1024, 768, kRed, kGreen, kBlue, kWhite);
    sdltest::writeSolidPng(dir_.file("white.png"), 1024, 768, kWhite);
    int w, h;
    const TextureHandle big = load("big.png", w, h), white = load("white.png", w, h);
    ASSERT_NE(big, 0u);
    ASSERT_NE(white, 0u);
    // Corners top left, top right, bottom left, bottom right; triangles sharing the diagonal
    // from the top right to the bottom left.
    auto draw = [&](TextureHandle texture, float x0, float y0, float x1, float y1, bool halfTurn, uint8_t alpha) {
        const float u0 = halfTurn ? 1.0f : 0.0f, u1 = 1 - u0;
        const Vertex v[4] = {{x0, y0, u0, u0, 255, 255, 255, alpha},
                             {x1, y0, u1, u0, 255, 255, 255, alpha},
                             {x0, y1, u0, u1, 255, 255, 255, alpha},
                             {x1, y1, u1, u1, 255, 255, 255, alpha}};
        const int indices[6] = {0, 1, 2, 1, 3, 2};
        r().clear(0, 0, 0, 255);
        r().drawTriangles(texture, v, 4, indices, 6, Blend::Alpha);
        r().present();
    };
    struct Case {
        const char* what;
        float x0, y0, x1, y1; // the quad's corners on the screen
        bool halfTurn;
    };
    const Case cases[] = {{"the whole screen", 0, 0, 1024, 768, false},
                          {"turned a half", 0, 0, 1024, 768, true},
                          {"past every edge", -512, -384, 1536, 1152, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        draw(big, c.x0, c.y0, c.x1, c.y1, c.halfTurn, 255);
        const Color4B corners[4] = {kRed, kGreen, kBlue, kWhite};
        const int probeX[4] = {256, 768, 256, 768}, probeY[4] = {192, 192, 576, 576};
        for (int k = 0; k < 4; ++k) {
            EXPECT_TRUE(near(pixelAt(r(), probeX[k], probeY[k]), corners[c.halfTurn ? 3 - k : k])) << "quarter " << k;
        }
    }
    draw(white, 0, 0, 1024, 768, true, 128);
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(r().readPixels(0, 0, 1024, 768, rgba));
    int wrong = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        wrong += !near(Color4B{rgba[i], rgba[i + 1], rgba[i + 2], 255}, Color4B{128, 128, 128, 255});
    }
    EXPECT_EQ(wrong, 0) << "pixels drawn twice or not at all";
}

TEST_P(RendererTest, MissingOrBrokenPictureGivesNoTexture) {
    std::FILE* f = std::fopen(dir_.file("broken.png").c_str(), "wb");
    std::fputs("not a picture", f);
    std::fclose(f);
    sdltest::LogCapture log;
    for (const char* file : {"missing.png", "broken.png"}) {
        int w = 7, h = 7;
        EXPECT_EQ(load(file, w, h), 0u) << file;
        EXPECT_EQ(w, 0);
        EXPECT_EQ(h, 0);
    }
    EXPECT_EQ(log.warnings(), 0); // the texture cache reports it, once
}

// Pictures are decoded when first drawn; a file cut short is refused at once, one whose pixels
// cannot be decoded warns once when it is first drawn and shows nothing.
// A 16 x 16 PNG's bytes, whole, cut short and with its compressed pixels overwritten (every
// chunk still whole), in whole.png, cut.png and spoilt.png.
void writeWholeCutAndSpoiltPngs(const sdltest::TempDir& dir) {
    sdltest::writeSolidPng(dir.file("whole.png"), 16, 16, kRed);
    std::string bytes;
    {
        std::ifstream in(dir.file("whole.png"), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::ofstream(dir.file("cut.png"), std::ios::binary) << bytes.substr(0, bytes.size() - 20);
    std::string spoilt = bytes;
    const size_t idat = spoilt.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    for (size_t i = idat + 4; i < idat + 14 && i < spoilt.size(); ++i) spoilt[i] = char(0xAB);
    std::ofstream(dir.file("spoilt.png"), std::ios::binary) << spoilt;
}

TEST_P(RendererTest, APictureCutShortIsRefusedAndOneWithBadPixelsShowsNothing) {
    writeWholeCutAndSpoiltPngs(dir_);

    int w = 7, h = 7;
    EXPECT_EQ(load("cut.png", w, h), 0u);
    EXPECT_EQ(w, 0);
    sdltest::LogCapture log;
    const TextureHandle tex = load("spoilt.png", w, h);
    ASSERT_NE(tex, 0u);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(log.warnings(), 0);
    r().clear(0, 0, 0, 255);
    drawQuad(r(), tex, 100, 100, 50, 50, kWhite);
    drawQuad(r(), tex, 100, 100, 50, 50, kWhite);
    r().present();
    EXPECT_TRUE(near(pixelAt(r(), 120, 120), kBlack));
    EXPECT_EQ(log.countContaining("cannot decode picture"), 1);
    r().destroyTexture(tex);
}

// Decoded ahead on workers, pictures draw as they do decoded when first drawn, colours without
// alpha among them; a texture let go of at once is no trouble, and bad pixels still warn once,
// at the first draw.
TEST_P(RendererTest, PicturesDecodedAheadDrawAsPicturesDecodedWhenDrawn) {
    auto* sdlRenderer = dynamic_cast<sdl::SdlRenderer*>(&r());
    ASSERT_NE(sdlRenderer, nullptr);
    sdltest::writeQuadrantPng(dir_.file("q.png"), 8, 4, kRed, kGreen, kBlue, kWhite);
    sdltest::writePng(
        dir_.file("rgb.png"), 8, 4, [](int x, int y) { return y < 2 ? (x < 4 ? kWhite : kBlue) : (x < 4 ? kGreen : kRed); },
        false);
    writeWholeCutAndSpoiltPngs(dir_);
    for (int workers : {0, 2}) {
        SCOPED_TRACE(workers);
        sdlRenderer->setDecodesAhead(workers);
        int w = 0, h = 0;
        const TextureHandle q = load("q.png", w, h), rgb = load("rgb.png", w, h);
        ASSERT_NE(q, 0u);
        ASSERT_NE(rgb, 0u);
        r().destroyTexture(load("whole.png", w, h));
        sdltest::LogCapture log;
        const TextureHandle spoilt = load("spoilt.png", w, h);
        ASSERT_NE(spoilt, 0u);
        EXPECT_EQ(w, 16);
        r().clear(0, 0, 0, 255);
        drawQuad(r(), q, 100, 200, 80, 40, kWhite);
        drawQuad(r(), rgb, 300, 200, 80, 40, kWhite);
        drawQuad(r(), spoilt, 500, 200, 50, 50, kWhite);
        drawQuad(r(), spoilt, 500, 200, 50, 50, kWhite);
        r().present();
        EXPECT_TRUE(near(pixelAt(r(), 120, 210), kRed));
        EXPECT_TRUE(near(pixelAt(r(), 160, 210), kGreen));
        EXPECT_TRUE(near(pixelAt(r(), 120, 230), kBlue));
        EXPECT_TRUE(near(pixelAt(r(), 160, 230), kWhite));
        EXPECT_TRUE(near(pixelAt(r(), 320, 210), kWhite));
        EXPECT_TRUE(near(pixelAt(r(), 360, 210), kBlue));
        EXPECT_TRUE(near(pixelAt(r(), 320, 230), kGreen));
        EXPECT_TRUE(near(pixelAt(r(), 360, 230), kRed));
        EXPECT_TRUE(near(pixelAt(r(), 520, 220), kBlack));
        EXPECT_EQ(log.warnings(), 1);
        EXPECT_EQ(log.countContaining("cannot decode picture"), 1);
        for (TextureHandle t : {q, rgb, spoilt}) r().destroyTexture(t);
    }
}

struct BlendCase {
    const char* name;
    Color4B below, drawn;
    Blend blend;
    bool textured;
    Color4B expected;
};

TEST_P(RendererTest, BlendsAlphaAndAdditiveTexturedOrNot) {
    const BlendCase cases[] = {
        {"alpha, vertex colour", {0, 0, 255, 255}, {255, 0, 0, 128}, Blend::Alpha, false, {128, 0, 127, 255}},
        {"alpha, picture", {0, 0, 255, 255}, {255, 0, 0, 128}, Blend::Alpha, true, {128, 0, 127, 255}},
        {"additive, vertex colour", {100, 0, 0, 255}, {0, 100, 0, 255}, Blend::Additive, false, {100, 100, 0, 255}},
        {"additive, picture", {100, 0, 0, 255}, {0, 100, 0, 255}, Blend::Additive, true, {100, 100, 0, 255}},
        {"additive weighs by alpha", {100, 0, 0, 255}, {0, 200, 0, 128}, Blend::Additive, true, {100, 100, 0, 255}},
    };
    sdltest::writeSolidPng(dir_.file("white.png"), 4, 4, kWhite);
    int w, h;
    const TextureHandle white = load("white.png", w, h);
    ASSERT_NE(white, 0u);
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.name);
        r().clear(c.below.r, c.below.g, c.below.b, c.below.a);
        // The same texture switches modes between calls.
        drawQuad(r(), c.textured ? white : 0, 10, 10, 50, 50, c.drawn, c.blend);
        EXPECT_TRUE(near(pixelAt(r(), 30, 30), c.expected));
    }
}

TEST_P(RendererTest, TargetStartsTransparentAndKeepsAlpha) {
    const TextureHandle target = r().createTarget(64, 32);
    ASSERT_NE(target, 0u);
    r().setTarget(target);
    EXPECT_EQ(r().targetSize(), Size(64, 32));
    EXPECT_TRUE(near(pixelAt(r(), 5, 5), {0, 0, 0, 0}, 0));
    // An opaque square and a half-transparent one on transparent ground.
    drawQuad(r(), 0, 0, 0, 32, 32, kRed);
    drawQuad(r(), 0, 32, 0, 32, 32, {0, 255, 0, 128});
    EXPECT_TRUE(near(pixelAt(r(), 10, 10), kRed));
    EXPECT_NEAR(pixelAt(r(), 50, 10).a, 128, 2);
    EXPECT_GT(pixelAt(r(), 50, 10).g, 100);

    // Drawn onto the screen, the opaque half covers and the see-through half lets the ground show.
    r().setTarget(0);
    EXPECT_EQ(r().targetSize(), Size(1024, 768));
    r().clear(0, 0, 255, 255);
    drawQuad(r(), target, 0, 0, 64, 32, kWhite);
    EXPECT_TRUE(near(pixelAt(r(), 10, 10), kRed));
    const Color4B mixed = pixelAt(r(), 50, 10);
    EXPECT_GT(mixed.g, 30);
    EXPECT_GT(mixed.b, 100);
    EXPECT_TRUE(near(pixelAt(r(), 100, 10), kBlue));
}

// A picture first drawn, or a render texture made, while other drawing waits in the queue
// leaves that drawing as it was: each picture shows in its place.
TEST_P(RendererTest, PicturesMadeMidFrameLeaveTheQueuedDrawingAlone) {
    const auto [red, green, blue] = redGreenBlue();
    r().clear(0, 0, 0, 255);
    drawQuad(r(), red, 0, 0, 16, 16, kWhite);
    r().present();

    r().clear(0, 0, 0, 255);
    drawQuad(r(), red, 0, 0, 16, 16, kWhite);
    drawQuad(r(), green, 20, 0, 16, 16, kWhite); // its texture is made here
    const TextureHandle target = r().createTarget(8, 8);
    drawQuad(r(), red, 40, 0, 16, 16, kWhite);
    drawQuad(r(), blue, 60, 0, 16, 16, kWhite);
    r().present();
    EXPECT_TRUE(near(pixelAt(r(), 8, 8), kRed));
    EXPECT_TRUE(near(pixelAt(r(), 28, 8), kGreen));
    EXPECT_TRUE(near(pixelAt(r(), 48, 8), kRed));
    EXPECT_TRUE(near(pixelAt(r(), 68, 8), kBlue));
    for (TextureHandle t : {target, red, green, blue}) r().destroyTexture(t);
}

// A picture of sharp edges: no two neighbouring pixels alike, so that any blending of texels
// shows.
Color4B speckle(int x, int y) {
    const unsigned k = unsigned(x) * 73856093u ^ unsigned(y) * 19349663u;
    return Color4B{uint8_t(k), uint8_t(k >> 8 ^ 0x55), uint8_t((x + y) % 2 ? 255 : 0), 255};
}

// The w x h rectangle at (x, y) as RGB, row by row.
std::vector<uint8_t> rgbAt(Renderer& r, int x, int y, int w, int h) {
    std::vector<uint8_t> rgba, rgb;
    if (!r.readPixels(x, y, w, h, rgba)) return rgb;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    return rgb;
}

// The picture's pixels as RGB, row by row.
std::vector<uint8_t> rgbOf(int w, int h, const std::function<Color4B(int, int)>& picture) {
    std::vector<uint8_t> rgb;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color4B c = picture(x, y);
            rgb.insert(rgb.end(), {c.r, c.g, c.b});
        }
    return rgb;
}

// A 22 x 50 picture drawn pixel for pixel, mirrored, and scaled in the same frames, frame after
// frame: its batch is split to change its filter at most once, in the first frame, and its
// pixel-for-pixel copies keep every pixel they have when it is drawn no other way: the
// picture's own upright. Once it is no longer drawn scaled it goes back to nearest sampling,
// which costs a software rasteriser least, splitting nothing.
TEST_P(RendererTest, APictureDrawnBothWaysInAFrameKeepsItsBatchAndItsPixels) {
    sdltest::writePng(dir_.file("speckle.png"), 22, 50, speckle);
    int w, h;
    const TextureHandle tex = load("speckle.png", w, h);
    ASSERT_NE(tex, 0u);
    sdl::SdlRenderer& sdl = static_cast<sdl::SdlBackend&>(*platform_).sdlRenderer();
    const auto mirroredQuad = [&](float x, float y) {
        const Vertex v[4] = {{x, y, 1, 0, 255, 255, 255, 255},
                             {x + 22, y, 0, 0, 255, 255, 255, 255},
                             {x, y + 50, 1, 1, 255, 255, 255, 255},
                             {x + 22, y + 50, 0, 1, 255, 255, 255, 255}};
        const int indices[6] = {0, 1, 2, 1, 3, 2};
        r().drawTriangles(tex, v, 4, indices, 6, Blend::Alpha);
    };
    const std::vector<uint8_t> upright = rgbOf(22, 50, speckle);
    r().clear(0, 0, 0, 255);
    mirroredQuad(300, 100);
    r().present();
    const std::vector<uint8_t> mirrored = rgbAt(r(), 300, 100, 22, 50);
    if (GetParam() == RendererKind::OpenGL) {
        EXPECT_EQ(mirrored, rgbOf(22, 50, [](int x, int y) { return speckle(21 - x, y); }));
    }

    const size_t before = sdl.filterFlushes();
    for (int frame = 0; frame < 6; ++frame) {
        SCOPED_TRACE(frame);
        r().clear(0, 0, 0, 255);
        drawQuad(r(), tex, 100, 100, 22, 50, kWhite);
        drawQuad(r(), tex, 200, 100, 33, 75, kWhite); // scaled by 1.5
        mirroredQuad(300, 100);
        drawQuad(r(), tex, 400, 100, 22, 50, kWhite);
        r().present();
        EXPECT_EQ(rgbAt(r(), 100, 100, 22, 50), upright);
        EXPECT_EQ(rgbAt(r(), 300, 100, 22, 50), mirrored);
        EXPECT_EQ(rgbAt(r(), 400, 100, 22, 50), upright);
        EXPECT_LE(sdl.filterFlushes() - before, 1u);
    }
    const size_t drawnBothWays = sdl.filterFlushes();
    for (int frame = 0; frame < 3; ++frame) {
        r().clear(0, 0, 0, 255);
        drawQuad(r(), tex, 100, 100, 22, 50, kWhite);
        r().present();
        EXPECT_EQ(rgbAt(r(), 100, 100, 22, 50), upright);
    }
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(sdl.sdlTexture(tex), &scale);
    EXPECT_EQ(scale, SDL_ScaleModeNearest);
    EXPECT_EQ(sdl.filterFlushes(), drawnBothWays);
}

// A picture's filter changed while other pictures are queued leaves them as they are: each
// still shows its own picture, the one the driver was left with at the end of the last frame
// too. (Here the green picture, drawn scaled before, goes back to nearest sampling in the third
// frame, with the red one queued.)
TEST_P(RendererTest, AFilterChangedMidFrameLeavesTheQueuedPicturesAlone) {
    const auto [red, green, blue] = redGreenBlue();
    r().clear(0, 0, 0, 255);
    drawQuad(r(), blue, 0, 40, 4, 4, kWhite);
    drawQuad(r(), green, 20, 40, 16, 16, kWhite); // scaled
    drawQuad(r(), red, 40, 40, 16, 16, kWhite);
    r().present();
    for (int frame = 1; frame <= 4; ++frame) {
        SCOPED_TRACE(frame);
        r().clear(0, 0, 0, 255);
        drawQuad(r(), red, 0, 0, 4, 4, kWhite);
        drawQuad(r(), green, 20, 0, 4, 4, kWhite);
        drawQuad(r(), blue, 40, 0, 4, 4, kWhite);
        drawQuad(r(), red, 60, 0, 4, 4, kWhite); // the picture the driver is left with
        r().present();
        EXPECT_TRUE(near(pixelAt(r(), 2, 2), kRed));
        EXPECT_TRUE(near(pixelAt(r(), 22, 2), kGreen));
        EXPECT_TRUE(near(pixelAt(r(), 42, 2), kBlue));
        EXPECT_TRUE(near(pixelAt(r(), 62, 2), kRed));
    }
    for (TextureHandle t : {red, green, blue}) r().destroyTexture(t);
}

// Pictures without alpha (colours only, or a palette) are opaque wherever they are drawn: in a
// render texture, such as the completion photo, they leave full alpha, drawn fully or at half.
TEST_P(RendererTest, PicturesWithoutAlphaDrawOpaqueIntoATarget) {
    sdltest::writePng(dir_.file("rgb.png"), 4, 4, [](int, int) { return kBlue; }, false);
    SDL_Surface* indexed = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 8, SDL_PIXELFORMAT_INDEX8);
    ASSERT_NE(indexed, nullptr);
    const SDL_Color green{0, 255, 0, 255};
    SDL_SetPaletteColors(indexed->format->palette, &green, 0, 1);
    SDL_FillRect(indexed, nullptr, 0);
    ASSERT_EQ(IMG_SavePNG(indexed, dir_.file("palette.png").c_str()), 0);
    SDL_FreeSurface(indexed);

    int w, h;
    const TextureHandle rgb = load("rgb.png", w, h), palette = load("palette.png", w, h);
    ASSERT_NE(rgb, 0u);
    ASSERT_NE(palette, 0u);
    const TextureHandle target = r().createTarget(64, 32);
    r().setTarget(target);
    drawQuad(r(), rgb, 0, 0, 16, 16, kWhite);
    drawQuad(r(), palette, 16, 0, 16, 16, kWhite);
    drawQuad(r(), rgb, 32, 0, 16, 16, {255, 255, 255, 128});
    EXPECT_TRUE(near(pixelAt(r(), 8, 8), kBlue));
    EXPECT_TRUE(near(pixelAt(r(), 24, 8), kGreen));
    EXPECT_NEAR(pixelAt(r(), 40, 8).a, 128, 2);
    EXPECT_GT(pixelAt(r(), 40, 8).b, 100);
    r().setTarget(0);
    for (TextureHandle t : {target, rgb, palette}) r().destroyTexture(t);
}

TEST_P(RendererTest, CreatingATargetLeavesTheCurrentOneAlone) {
    const TextureHandle first = r().createTarget(16, 16);
    r().setTarget(first);
    drawQuad(r(), 0, 0, 0, 16, 16, kGreen);
    const TextureHandle second = r().createTarget(8, 8);
    ASSERT_NE(second, 0u);
    EXPECT_NE(second, first);
    EXPECT_EQ(r().targetSize(), Size(16, 16));
    EXPECT_TRUE(near(pixelAt(r(), 8, 8), kGreen));
    r().destroyTexture(second);
    r().destroyTexture(first);
    EXPECT_EQ(r().targetSize(), Size(1024, 768)); // a destroyed target is no longer drawn into
}

TEST_P(RendererTest, ClipKeepsDrawingInsideUntilSwitchedOff) {
    r().clear(0, 0, 0, 255);
    r().setClip(Rect(100, 100, 50, 50));
    drawQuad(r(), 0, 0, 0, 300, 300, kRed);
    EXPECT_TRUE(near(pixelAt(r(), 120, 120), kRed));
    EXPECT_TRUE(near(pixelAt(r(), 90, 120), kBlack));
    EXPECT_TRUE(near(pixelAt(r(), 120, 160), kBlack));
    r().setClip(Rect());
    drawQuad(r(), 0, 0, 0, 300, 300, kGreen);
    EXPECT_TRUE(near(pixelAt(r(), 90, 160), kGreen));
}

TEST_P(RendererTest, ReadPixelsGivesRowsTopFirstAndRefusesOutsideRects) {
    r().clear(0, 0, 0, 255);
    drawQuad(r(), 0, 0, 0, 1024, 1, kRed);
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(r().readPixels(0, 0, 2, 2, rgba));
    ASSERT_EQ(rgba.size(), 16u);
    EXPECT_EQ(rgba[0], 255);  // row 0 red
    EXPECT_EQ(rgba[8], 0);    // row 1 black
    EXPECT_EQ(rgba[11], 255); // opaque
    EXPECT_FALSE(r().readPixels(1020, 0, 10, 1, rgba));
    EXPECT_FALSE(r().readPixels(-1, 0, 1, 1, rgba));
}

TEST_P(RendererTest, ScreenshotIsWhatWasLastDrawnOnTheScreen) {
    r().clear(0, 0, 255, 255);
    drawQuad(r(), 0, 0, 0, 512, 768, kRed);
    r().present();
    // Drawing into a target afterwards does not change the screen's picture.
    const TextureHandle target = r().createTarget(32, 32);
    r().setTarget(target);
    drawQuad(r(), 0, 0, 0, 32, 32, kGreen);
    ASSERT_TRUE(sdl::saveScreenshot(*platform_, dir_.file("shot.png")));
    EXPECT_EQ(r().targetSize(), Size(32, 32)); // the target is current again

    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(sdltest::readPng(dir_.file("shot.png"), w, h, rgba));
    ASSERT_EQ(w, 1024);
    ASSERT_EQ(h, 768);
    auto at = [&](int x, int y) {
        const uint8_t* p = &rgba[(size_t(y) * 1024 + size_t(x)) * 4];
        return Color4B{p[0], p[1], p[2], p[3]};
    };
    EXPECT_TRUE(near(at(100, 700), kRed));
    EXPECT_TRUE(near(at(900, 10), kBlue));
}

INSTANTIATE_TEST_SUITE_P(Renderers, RendererTest, ::testing::Values(RendererKind::OpenGL, RendererKind::Software),
                         [](const auto& info) { return sdltest::toString(info.param); });

} // namespace

namespace {

sdl::SdlRenderer& sdlRendererOf(Platform& platform) { return static_cast<sdl::SdlBackend&>(platform).sdlRenderer(); }

TEST(LazyRenderer, AHeadlessRunThatDrawsNothingMakesNoRendererAndOneThatDrawsLaterDrawsItsPictures) {
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    sdltest::TempDir dir;
    sdltest::writeSolidPng(dir.file("red.png"), 8, 8, kRed);
    sdl::PlatformOptions options;
    options.headless = true;
    options.audio = false;
    options.window = Size(320, 240);
    options.openRendererWhenDrawing = true;
    auto platform = sdl::createPlatform(options);
    ASSERT_NE(platform, nullptr);
    sdl::SdlRenderer& renderer = sdlRendererOf(*platform);
    int w = 0, h = 0;
    const TextureHandle red = renderer.loadTexture(dir.file("red.png"), w, h);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 8);
    EXPECT_EQ(platform->frameSize(), Size(320, 240));
    EXPECT_EQ(renderer.targetSize(), Size(320, 240));
    renderer.destroyTexture(renderer.loadTexture(dir.file("red.png"), w, h));
    EXPECT_FALSE(renderer.isOpen()); // sizes and handles need no renderer
    // The first drawing makes it; the picture loaded before is drawn.
    renderer.setTarget(0);
    renderer.clear(0, 0, 255, 255);
    EXPECT_TRUE(renderer.isOpen());
    drawQuad(renderer, red, 10, 10, 16, 16, kWhite);
    EXPECT_TRUE(near(pixelAt(renderer, 15, 15), kRed));
    EXPECT_TRUE(near(pixelAt(renderer, 40, 40), kBlue));
    EXPECT_EQ(platform->frameSize(), Size(320, 240));
}

TEST(LazyRenderer, PicturesDecodedAheadBecomeTexturesBetweenFramesOnlyWhileThereIsTime) {
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    sdltest::TempDir dir;
    sdltest::writeSolidPng(dir.file("green.png"), 16, 16, kGreen);
    sdltest::writeSolidPng(dir.file("blue.png"), 16, 16, kBlue);
    auto platform = sdltest::headlessPlatform(RendererKind::Software, {64, 64});
    ASSERT_NE(platform, nullptr);
    sdl::SdlRenderer& renderer = sdlRendererOf(*platform);
    renderer.setDecodesAhead(2);
    int w = 0, h = 0;
    const TextureHandle green = renderer.loadTexture(dir.file("green.png"), w, h);
    const TextureHandle blue = renderer.loadTexture(dir.file("blue.png"), w, h);
    EXPECT_EQ(renderer.sdlTexture(green), nullptr); // not decoded yet
    EXPECT_TRUE(renderer.workAhead([] { return false; })); // no time: nothing done, work left
    EXPECT_EQ(renderer.sdlTexture(green), nullptr);
    bool left = true;
    for (int i = 0; i < 500 && left; ++i) {
        left = renderer.workAhead([] { return true; });
        if (left) SDL_Delay(2); // the workers at it
    }
    EXPECT_FALSE(left);
    EXPECT_NE(renderer.sdlTexture(green), nullptr);
    EXPECT_NE(renderer.sdlTexture(blue), nullptr);
    renderer.setTarget(0);
    renderer.clear(0, 0, 0, 255);
    drawQuad(renderer, blue, 0, 0, 16, 16, kWhite);
    EXPECT_TRUE(near(pixelAt(renderer, 8, 8), kBlue));
    renderer.setDecodesAhead(0);
}

// A renderer put in front of the backend (a benchmark's recorder) hands the work between
// frames on: without it a switch measured through one never found its pictures ready.
TEST(LazyRenderer, APassThroughRendererHandsTheWorkBetweenFramesOn) {
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    sdltest::TempDir dir;
    sdltest::writeSolidPng(dir.file("green.png"), 16, 16, kGreen);
    auto platform = sdltest::headlessPlatform(RendererKind::Software, {64, 64});
    ASSERT_NE(platform, nullptr);
    sdl::SdlRenderer& renderer = sdlRendererOf(*platform);
    renderer.setDecodesAhead(1);
    eng::testing::PassThroughRenderer front(renderer);
    int w = 0, h = 0;
    const TextureHandle green = front.loadTexture(dir.file("green.png"), w, h);
    bool left = true;
    for (int i = 0; i < 500 && left; ++i) {
        left = front.workAhead([] { return true; });
        if (left) SDL_Delay(2);
    }
    EXPECT_FALSE(left);
    EXPECT_NE(renderer.sdlTexture(green), nullptr);
    renderer.setDecodesAhead(0);
}

} // namespace
