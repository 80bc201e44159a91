#pragma once
// The null platform draws nothing: pictures have sizes (registered, or read from the PNG header
// of the asset file) but no pixels. Logic-only runs and the engine tests use it.
#include <map>
#include <string>

#include "engine/platform/Platform.h"

namespace eng {

class NullRenderer : public Renderer {
public:
    // A picture of this size for `path`'s file name, whether or not the file exists.
    void setFakeSize(const std::string& fileName, int width, int height);
    TextureHandle loadTexture(const std::string& path, int& width, int& height) override;
    void destroyTexture(TextureHandle) override {}
    TextureHandle createTarget(int width, int height) override;
    void setTarget(TextureHandle target) override;
    Size targetSize() const override;
    void clear(uint8_t, uint8_t, uint8_t, uint8_t) override {}
    void drawTriangles(TextureHandle, const Vertex*, int, const int*, int indexCount, Blend) override;
    void setClip(const Rect&) override {}
    bool readPixels(int x, int y, int width, int height, std::vector<uint8_t>& rgba) override;
    bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) override;
    void present() override {}

    Size screenSize{1024, 768};
    int drawCalls = 0;
    int trianglesDrawn = 0;

private:
    std::map<std::string, std::pair<int, int>> fake_;
    std::map<TextureHandle, Size> targets_;
    TextureHandle current_ = 0, next_ = 1;
};

class NullPlatform : public Platform {
public:
    explicit NullPlatform(Size frame = {1024, 768}) : frame_(frame) { renderer_.screenSize = frame; }
    Size frameSize() const override { return frame_; }
    Size surfaceSize() const override { return renderer_.screenSize; }
    // As a window resized from outside: the surface gets a new size, the frame keeps its own.
    void setSurfaceSize(Size s) { renderer_.screenSize = s; }
    Renderer* renderer() override { return &renderer_; }
    Audio* audio() override { return nullptr; }
    void pollEvents(std::vector<InputEvent>&) override {}
    double now() const override { return 0; }
    bool isHeadless() const override { return true; }
    NullRenderer& nullRenderer() { return renderer_; }

private:
    Size frame_;
    NullRenderer renderer_;
};

} // namespace eng
