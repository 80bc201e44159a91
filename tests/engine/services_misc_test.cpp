// The smaller services as the game meets them: pictures that cannot be loaded, host methods
// that are missing, the log and the assertion report, seeded random numbers, saved pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <zlib.h>

#include "engine/platform/NullPlatform.h"
#include "engine/runtime/Director.h"
#include "engine/services/FileSystem.h"
#include "engine/services/JavaCall.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/services/TextureCache.h"
#include "engine/testing/Headless.h"

namespace {

using namespace eng;

TEST(Pictures, AMissingPictureWarnsOnEveryAttemptAndAFakeOneHasItsSize)
{
    eng::testing::Headless h;
    TextureCache& cache = Director::getInstance().getTextureCache();
    EXPECT_EQ(cache.addImage("no_such_picture.png"), nullptr);
    EXPECT_EQ(cache.addImage("no_such_picture.png"), nullptr);
    EXPECT_EQ(h.countLogged("warning: cannot load picture no_such_picture.png"), 2);

    static_cast<NullPlatform*>(Director::getInstance().getPlatform())->nullRenderer().setFakeSize("cloth.png", 120, 80);
    Texture* t = cache.addImage("cloth.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 120);
    EXPECT_EQ(t->height(), 80);
    EXPECT_EQ(cache.addImage("cloth.png"), t); // decoded once, shared
}

TEST(Pictures, ThePngHeaderGivesTheSizeOfARealFile)
{
    eng::testing::Headless h;
    // A PNG written by the null renderer itself: 3 x 2.
    NullRenderer writer;
    const std::string file = h.writableDir() + "tiny.png";
    ASSERT_TRUE(writer.writePng(file, 3, 2, std::vector<uint8_t>(3 * 2 * 4, 7)));
    int w = 0, hgt = 0;
    EXPECT_NE(writer.loadTexture(file, w, hgt), 0u);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(hgt, 2);
    EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));

    // Its pixels come back out of the compressed data: a filter byte then RGBA, row by row.
    std::ifstream in(file, std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t idat = png.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    const auto* p = reinterpret_cast<const unsigned char*>(png.data() + idat - 4);
    const uLong length = (uLong(p[0]) << 24) | (uLong(p[1]) << 16) | (uLong(p[2]) << 8) | p[3];
    std::vector<unsigned char> raw(2 * (1 + 3 * 4));
    uLongf rawSize = raw.size();
    ASSERT_EQ(uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(png.data() + idat + 4), length), Z_OK);
    EXPECT_EQ(rawSize, raw.size());
    EXPECT_EQ(raw[0], 0);
    EXPECT_EQ(raw[1], 7);
}

TEST(HostTable, AMissingMethodIsLoggedAndNotCalled)
{
    eng::testing::Headless h;
    HostTableJavaCall& host = h.host();
    int calls = 0;
    host.add("org/frandelwickery/game/HostActivity", "showVideo", "()V", [&](int64_t) {
        ++calls;
        return 0.0f;
    });
    JavaMethod m;
    ASSERT_TRUE(host.lookUp("org/frandelwickery/game/HostActivity", "showVideo", "()V", m));
    host.callVoid(m);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(host.count("showVideo"), 1);

    EXPECT_FALSE(host.lookUp("org/frandelwickery/game/HostActivity", "showVideo", "(J)V", m));
    EXPECT_TRUE(h.logged("java call: method org/frandelwickery/game/HostActivity.showVideo(J)V not found"));
}

TEST(Log, LinesWarningsAndTheAssertionReport)
{
    eng::testing::Headless h;
    log("continues call= %f", 1.0);
    logWarning("low on %s", "powder");
    assertReport("dialogue list is empty", "Subtitles.cpp", "start", 42);
    ASSERT_EQ(h.logLines().size(), 3u);
    EXPECT_EQ(h.logLines()[0], "continues call= 1.000000");
    EXPECT_EQ(h.logLines()[1], "warning: low on powder");
    for (const char* part : {"dialogue list is empty", "Subtitles.cpp", "start", "42"}) {
        EXPECT_NE(h.logLines()[2].find(part), std::string::npos) << part;
    }
}

TEST(Random, TheSameSeedGivesTheSameNumbers)
{
    RandomSource a(7), b(7), c(8);
    std::set<uint32_t> seen;
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const uint32_t x = a.next();
        EXPECT_EQ(x, b.next());
        differs |= x != c.next();
        seen.insert(x % 7);
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(seen.size(), 7u); // every praise voice can come up
}

TEST(Files, AssetsAreFoundInTheAssetFolderOnly)
{
    eng::testing::Headless h;
    std::ofstream(h.writableDir() + "sky.plist") << "<plist/>";
    FileSystem files(h.writableDir(), h.writableDir() + "deeper/still");
    EXPECT_TRUE(std::filesystem::is_directory(h.writableDir() + "deeper/still"));
    EXPECT_EQ(files.getWritablePath().back(), '/');
    EXPECT_EQ(files.fullPathForAsset("sky.plist"), h.writableDir() + "sky.plist");
    EXPECT_EQ(files.fullPathForAsset("rain.plist"), "");
    bool ok = false;
    EXPECT_EQ(files.readAssetText("sky.plist", &ok), "<plist/>");
    EXPECT_TRUE(ok);
}

} // namespace
