// Pictures written as PNG: alpha kept, rows top first, never half a file.
#include <gtest/gtest.h>

#include <filesystem>

#include "SdlTestSupport.h"
#include "engine/sdl/PngFile.h"
#include "engine/testing/FileSizeLimit.h"

using namespace eng;

namespace {

std::vector<uint8_t> twoRows() {
    // Row 0: opaque red, half-transparent green; row 1: transparent, opaque white.
    return {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 0, 0, 255, 255, 255, 255};
}

TEST(PngFile, KeepsAlphaAndRowOrder) {
    sdltest::TempDir dir;
    const std::string path = dir.file("photo.png");
    ASSERT_TRUE(sdl::writePngAtomically(path, 2, 2, twoRows()));
    int w = 0, h = 0;
    bool alpha = false;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(sdltest::readPng(path, w, h, rgba, &alpha));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    EXPECT_TRUE(alpha);
    EXPECT_EQ(rgba, twoRows());
}

TEST(PngFile, ReplacesAnOldFileAndLeavesNoTemporary) {
    sdltest::TempDir dir;
    const std::string path = dir.file("photo.png");
    sdltest::writeSolidPng(path, 5, 5, {0, 0, 255, 255});
    ASSERT_TRUE(sdl::writePngAtomically(path, 2, 2, twoRows()));
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(sdltest::readPng(path, w, h, rgba));
    EXPECT_EQ(w, 2);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(PngFile, FailsWithAWarningAndWritesNothing) {
    sdltest::TempDir dir;
    sdltest::LogCapture log;
    EXPECT_FALSE(sdl::writePngAtomically(dir.file("no/such/folder/p.png"), 2, 2, twoRows()));
    EXPECT_FALSE(sdl::writePngAtomically(dir.file("short.png"), 4, 4, twoRows())); // too few bytes
    EXPECT_EQ(log.warnings(), 2);
    EXPECT_FALSE(std::filesystem::exists(dir.file("short.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("short.png.tmp")));
}

// With a good photo in place, the disk fills up while the next one is written: with nothing
// free, and with room for part of the picture. The old photo stays, nothing is left beside it
// and one warning says what happened.
TEST(PngFile, AFullDiskKeepsTheOldPictureAndSaysSo) {
    sdltest::TempDir dir;
    const std::string path = dir.file("Image_Save.png");
    sdltest::writeSolidPng(path, 5, 5, {0, 0, 255, 255});
    std::vector<uint8_t> noise(64 * 64 * 4);
    uint32_t x = 12345;
    for (uint8_t& b : noise) {
        x = x * 1103515245u + 12345u;
        b = uint8_t(x >> 24);
    }
    for (size_t free : {size_t(0), size_t(4096)}) {
        sdltest::LogCapture log;
        {
            eng::testing::FileSizeLimit disk(free);
            EXPECT_FALSE(sdl::writePngAtomically(path, 64, 64, noise)) << free;
        }
        EXPECT_EQ(log.warnings(), 1) << free;
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(sdltest::readPng(path, w, h, rgba)) << free;
        EXPECT_EQ(w, 5) << "the old picture is still there";
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp")) << free;
    }
    ASSERT_TRUE(sdl::writePngAtomically(path, 64, 64, noise)) << "with room again it is saved";
}

} // namespace
