#pragma once
// Shared pieces of the SDL backend's tests: a temporary folder, pictures and sounds made on
// the spot, a headless platform on each renderer, and reading pixels back.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/platform/Platform.h"
#include "engine/sdl/SdlHostApi.h"

namespace sdltest {

// A fresh folder, removed with everything in it at destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Writes a PNG whose pixel (x, y) (y = 0 the top row) is `pixel(x, y)`; without `alpha`, a
// picture of colours only (3 bytes a pixel), the pixels' alpha left out.
void writePng(const std::string& path, int width, int height, const std::function<eng::Color4B(int, int)>& pixel,
              bool alpha = true);
// A picture in four quadrants: top left, top right, bottom left, bottom right.
void writeQuadrantPng(const std::string& path, int width, int height, eng::Color4B topLeft, eng::Color4B topRight,
                      eng::Color4B bottomLeft, eng::Color4B bottomRight);
void writeSolidPng(const std::string& path, int width, int height, eng::Color4B colour);

// Reads a PNG back as RGBA rows top first; false when it cannot.
bool readPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba, bool* hasAlpha = nullptr);

// A sine tone made by ffmpeg into `path` (the extension chooses the container and codec).
bool writeTone(const std::string& path, double seconds = 0.3);

// The renderers a headless platform can be asked for.
enum class RendererKind { OpenGL, Software };
std::string toString(RendererKind kind);
inline void PrintTo(RendererKind kind, std::ostream* os) { *os << toString(kind); }
std::unique_ptr<eng::Platform> headlessPlatform(RendererKind kind, eng::Size size = {1024, 768}, bool audio = false);

// One pixel of the renderer's current target.
eng::Color4B pixelAt(eng::Renderer& renderer, int x, int y);
// Channel by channel within `tolerance`.
::testing::AssertionResult near(eng::Color4B actual, eng::Color4B expected, int tolerance = 3);

// Collects the log while alive, then puts the default sink back.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    int countContaining(const std::string& text) const;
    int warnings() const { return countContaining("warning: "); }
    const std::vector<std::string>& lines() const { return *lines_; }

private:
    std::shared_ptr<std::vector<std::string>> lines_;
};

} // namespace sdltest
