#pragma once
// These are a renderer and a platform that hand everything to the real ones. Benchmarks and tests
// put them in front of the SDL backend and override what they record or change.
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"

namespace eng::testing {

class PassThroughRenderer : public eng::Renderer {
public:
    explicit PassThroughRenderer(eng::Renderer& real) : real_(real) {}
    eng::TextureHandle loadTexture(const std::string& p, int& w, int& h) override { return real_.loadTexture(p, w, h); }
    eng::PixelBox storedPart(eng::TextureHandle t) override { return real_.storedPart(t); }
    void destroyTexture(eng::TextureHandle t) override { real_.destroyTexture(t); }
    eng::TextureHandle createTarget(int w, int h) override { return real_.createTarget(w, h); }
    void setTarget(eng::TextureHandle t) override { real_.setTarget(t); }
    eng::Size targetSize() const override { return real_.targetSize(); }
    void clear(uint8_t r, uint8_t g, uint8_t b, uint8_t a) override { real_.clear(r, g, b, a); }
    void drawTriangles(eng::TextureHandle t, const eng::Vertex* v, int n, const int* i, int m, eng::Blend blend) override
    {
        real_.drawTriangles(t, v, n, i, m, blend);
    }
    void drawWholePicture(eng::TextureHandle t, const eng::PixelBox& box, bool nearest) override
    {
        real_.drawWholePicture(t, box, nearest);
    }
    void setClip(const eng::Rect& r) override { real_.setClip(r); }
    bool clipsExactly() const override { return real_.clipsExactly(); }
    bool readPixels(int x, int y, int w, int h, std::vector<uint8_t>& out) override
    {
        return real_.readPixels(x, y, w, h, out);
    }
    bool writePng(const std::string& p, int w, int h, const std::vector<uint8_t>& rgba) override
    {
        return real_.writePng(p, w, h, rgba);
    }
    void present() override { real_.present(); }
    bool workAhead(const std::function<bool()>& timeLeft) override { return real_.workAhead(timeLeft); }

private:
    eng::Renderer& real_;
};

// The real platform with `Front` (built on the real renderer) in front of its renderer;
// headless and silent.
template <class Front>
class PassThroughPlatform : public eng::Platform {
public:
    explicit PassThroughPlatform(eng::Platform& real) : front(*real.renderer()), real_(real) {}
    eng::Size frameSize() const override { return real_.frameSize(); }
    eng::Size surfaceSize() const override { return real_.surfaceSize(); }
    eng::Renderer* renderer() override { return &front; }
    eng::Audio* audio() override { return nullptr; }
    void pollEvents(std::vector<eng::InputEvent>& out) override { real_.pollEvents(out); }
    double now() const override { return real_.now(); }
    bool isHeadless() const override { return true; }

    Front front;

private:
    eng::Platform& real_;
};

} // namespace eng::testing
