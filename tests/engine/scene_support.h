/*
 * Stands in for a real graphics backend, so tests can inspect what would have been drawn. The
 * platform hands out its recorder as the renderer. Setting a target changes which handle later
 * draw calls are logged under, and the calls, target changes and written paths pile up in public
 * lists that tests read or clear. No pixels are produced: reading back gives zeros, and writing a
 * picture only notes its path.
 */
#pragma once
// Helpers for the scene-graph and action tests: a renderer that records what it is asked to
// draw, and a platform around it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/platform/Platform.h"
#include "scene_pictures.h"

namespace scene_test {

// Records every draw call with its target, texture, blend and vertices.
class RecordingRenderer : public eng::Renderer {
public:
    struct Call {
        eng::TextureHandle target, texture;
        eng::Blend blend;
        std::vector<eng::Vertex> vertices;
        int indices;
    };
    std::vector<Call> calls;
    std::vector<eng::TextureHandle> targetsSet;

    eng::TextureHandle loadTexture(const std::string& path, int& width, int& height) override {
        // Reads the size from the PNG header.
        std::ifstream in(path, std::ios::binary);
        // Width and height are big-endian numbers at bytes 16 and 20, after the 8-byte signature
        // and the header chunk's length and type. A shorter or missing file gives handle 0 and
        // size 0.
        std::array<unsigned char, 24> h{};
        if (!in.read(reinterpret_cast<char*>(h.data()), 24)) {
            width = height = 0;
            return 0;
        }
        width = (h[16] << 24) | (h[17] << 16) | (h[18] << 8) | h[19];
        height = (h[20] << 24) | (h[21] << 16) | (h[22] << 8) | h[23];
        return next_++;
    }
    void destroyTexture(eng::TextureHandle) override {}
    eng::TextureHandle createTarget(int width, int height) override {
        // Only targets are entered here. Loaded textures draw handles from the same counter, so no
        // two share a number.
        sizes_[next_] = eng::Size(float(width), float(height));
        return next_++;
    }
    void setTarget(eng::TextureHandle t) override {
        target_ = t;
        targetsSet.push_back(t);
    }
    eng::Size targetSize() const override {
        auto it = sizes_.find(target_);
        // Handle 0, the screen, has no entry and falls back to the same size as frameSize.
        return it == sizes_.end() ? eng::Size(1024, 768) : it->second;
    }
    void clear(uint8_t, uint8_t, uint8_t, uint8_t) override {}
    void drawTriangles(eng::TextureHandle texture, const eng::Vertex* v, int n, const int*, int indexCount,
                       eng::Blend blend) override {
        // The vertices are copied, since the caller's array need not outlive the call. Of the
        // indices only the count is kept.
        calls.push_back({target_, texture, blend, std::vector<eng::Vertex>(v, v + n), indexCount});
    }
    void setClip(const eng::Rect&) override {}
    bool readPixels(int, int, int w, int h, std::vector<uint8_t>& rgba) override {
        // Four bytes a pixel, so callers get a buffer of the size they expect.
        rgba.assign(size_t(w) * size_t(h) * 4, 0);
        return true;
    }
    bool writePng(const std::string& path, int, int, const std::vector<uint8_t>&) override {
        written.push_back(path);
        return true;
    }
    void present() override {}
    std::vector<std::string> written;

private:
    std::map<eng::TextureHandle, eng::Size> sizes_;
    // Counting from 100 keeps real handles clear of 0, which means the screen or a failed load.
    eng::TextureHandle target_ = 0, next_ = 100;
};

class RecordingPlatform : public eng::Platform {
public:
    eng::Size frameSize() const override { return {1024, 768}; }
    eng::Renderer* renderer() override { return &recorder; }
    eng::Audio* audio() override { return nullptr; }
    void pollEvents(std::vector<eng::InputEvent>&) override {}
    // The clock stands still, so nothing in a test can depend on real time.
    double now() const override { return 0; }
    bool isHeadless() const override { return true; }
    RecordingRenderer recorder;
};

} // namespace scene_test
