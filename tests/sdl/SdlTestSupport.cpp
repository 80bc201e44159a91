/*
 * Makes test pictures and sounds on disk, starts a headless platform on a chosen renderer, and
 * reads results back from the screen, from PNG files and from the log. Pictures are computed pixel
 * by pixel in writePng(), which the quadrant and solid variants call, and readPng() turns a file
 * back into tightly packed RGBA for comparison. A screen check goes through pixelAt() and then
 * near(), whose result carries both colours when they differ. Drawing and reading problems are
 * reported as test failures or false results, while a temporary folder that cannot be made throws.
 */
#include <gtest/gtest.h>

#include "SdlTestSupport.h"

#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"

namespace sdltest {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fw-sdl-XXXXXX").string();
    // mkdtemp() replaces the six X's in place, so it needs a writable string, and pattern holds
    // the real folder name afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The overload with an error code is used because an exception leaving a destructor would end
    // the whole test run.
    std::filesystem::remove_all(path_, ignored);
}

void writePng(const std::string& path, int width, int height, const std::function<eng::Color4B(int, int)>& pixel,
              bool alpha) {
    const int bytes = alpha ? 4 : 3;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, bytes * 8,
                                                          alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
    // A fatal assertion only returns from this function, so the calling test carries on without
    // the file. It also requires the function to return void.
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    for (int y = 0; y < height; ++y) {
        // Rows are found by pitch, since SDL may pad them beyond width * bytes.
        auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width; ++x) {
            const eng::Color4B c = pixel(x, y);
            uint8_t* p = row + x * bytes;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            if (alpha) p[3] = c.a;
        }
    }
    // EXPECT rather than ASSERT, so that the surface is still freed when saving fails.
    EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
}

void writeQuadrantPng(const std::string& path, int width, int height, eng::Color4B topLeft, eng::Color4B topRight,
                      eng::Color4B bottomLeft, eng::Color4B bottomRight) {
    writePng(path, width, height, [&](int x, int y) {
        // Integer halves: with an odd size the extra column goes to the right and the extra row to
        // the bottom.
        const bool left = x < width / 2, top = y < height / 2;
        return top ? (left ? topLeft : topRight) : (left ? bottomLeft : bottomRight);
    });
}

void writeSolidPng(const std::string& path, int width, int height, eng::Color4B colour) {
    writePng(path, width, height, [&](int, int) { return colour; });
}

bool readPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba, bool* hasAlpha) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return false;
    // Has to look at the surface as loaded, because the converted one below has an alpha channel
    // whatever the file held.
    if (hasAlpha) *hasAlpha = SDL_ISPIXELFORMAT_ALPHA(loaded->format->format) || loaded->format->Amask != 0;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!surface) return false;
    width = surface->w;
    height = surface->h;
    rgba.resize(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        // Copies only the width * 4 bytes of pixels, leaving out any row padding, so that callers
        // can index with (y * width + x) * 4.
        std::copy(row, row + width * 4, rgba.begin() + ptrdiff_t(y) * width * 4);
    }
    SDL_FreeSurface(surface);
    return true;
}

bool writeTone(const std::string& path, double seconds) {
    const std::string command = "ffmpeg -nostdin -loglevel error -y -f lavfi -i 'sine=frequency=440:duration=" +
                                std::to_string(seconds) + "' -ac 2 '" + path + "'";
    // Waits for ffmpeg to finish. A non-zero status, as when ffmpeg is not installed, gives false.
    return std::system(command.c_str()) == 0;
}

std::string toString(RendererKind kind) { return kind == RendererKind::OpenGL ? "opengl" : "software"; }

std::unique_ptr<eng::Platform> headlessPlatform(RendererKind kind, eng::Size size, bool audio) {
    // Mesa writes newly compiled shaders to its disk cache from a thread of its own, which can
    // still be at work when the process ends; LeakSanitizer's check at exit then crashes
    // trying to stop it. Tests have no use for the cache.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    eng::sdl::PlatformOptions options;
    options.headless = true;
    options.window = size;
    options.audio = audio;
    // Only Software is forced. OpenGL leaves the choice to the platform, so a caller that needs it
    // has to check which renderer it got.
    options.forceSoftwareRenderer = kind == RendererKind::Software;
    return eng::sdl::createPlatform(options);
}

eng::Color4B pixelAt(eng::Renderer& renderer, int x, int y) {
    std::vector<uint8_t> rgba;
    if (!renderer.readPixels(x, y, 1, 1, rgba)) {
        ADD_FAILURE() << "cannot read pixel " << x << "," << y;
        // The failure is already recorded; transparent black lets the caller go on without reading
        // an empty vector.
        return {0, 0, 0, 0};
    }
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

::testing::AssertionResult near(eng::Color4B actual, eng::Color4B expected, int tolerance) {
    // The bounds are inclusive: 60 with a tolerance of 3 accepts 57 to 63.
    auto close = [&](int a, int e) { return std::abs(a - e) <= tolerance; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b) &&
        close(actual.a, expected.a))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", "
                                         << int(actual.b) << ", " << int(actual.a) << ") is not within "
                                         << tolerance << " of (" << int(expected.r) << ", " << int(expected.g)
                                         << ", " << int(expected.b) << ", " << int(expected.a) << ")";
}

LogCapture::LogCapture() : lines_(std::make_shared<std::vector<std::string>>()) {
    // The sink shares ownership of the lines instead of holding this object, so it has a valid
    // vector for as long as it is installed.
    auto lines = lines_;
    eng::setLogSink([lines](const std::string& line) { lines->push_back(line); });
}

// Restores the default sink, not the one before, so when captures are nested the outer one stops
// collecting once the inner one ends.
LogCapture::~LogCapture() { eng::setLogSink(eng::defaultLogSink()); }

int LogCapture::countContaining(const std::string& text) const {
    int n = 0;
    // Counts lines, not occurrences: a line containing the text twice adds 1.
    for (const auto& line : *lines_) n += line.find(text) != std::string::npos;
    return n;
}

} // namespace sdltest
