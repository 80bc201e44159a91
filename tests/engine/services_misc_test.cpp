// The smaller services as the game meets them: pictures that cannot be loaded, host methods
// that are missing, the log and the assertion report, seeded random numbers, saved pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <zlib.h>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/NullPlatform.h"
#include "engine/runtime/Director.h"
#include "engine/services/FileSystem.h"
#include "engine/services/JavaCall.h"
#include "engine/services/Random.h"
#include "engine/services/Settings.h"
#include "engine/services/TextureCache.h"
#include "engine/testing/FileSizeLimit.h"
#include "engine/testing/Headless.h"

namespace {

using namespace eng;

// A failed load is not remembered: each call for the missing name returns null and warns again, so
// two calls give two lines.
TEST(Pictures, AMissingPictureWarnsOnEveryAttemptAndAFakeOneHasItsSize)
{
    eng::testing::Headless h;
    TextureCache& cache = Director::getInstance().getTextureCache();
    EXPECT_EQ(cache.addImage("no_such_picture.png"), nullptr);
    EXPECT_EQ(cache.addImage("no_such_picture.png"), nullptr);
    EXPECT_EQ(h.countLogged("warning: cannot load picture no_such_picture.png"), 2);

    // The cast is unchecked and holds only while the headless run's platform is a NullPlatform.
    // The size is set before addImage because no cloth.png is written here, so 120 x 80 can come
    // only from this call.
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
    // A nonzero handle means the load worked. Both sizes start at 0, so the 3 and 2 below must
    // have been filled in by the load.
    EXPECT_NE(writer.loadTexture(file, w, hgt), 0u);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(hgt, 2);
    EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));

    // Its pixels come back out of the compressed data: a filter byte then RGBA, row by row.
    std::ifstream in(file, std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A PNG chunk is four length bytes, four type bytes, then the data. From the type's position,
    // the length therefore starts 4 bytes before and the data 4 bytes after.
    const size_t idat = png.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    const auto* p = reinterpret_cast<const unsigned char*>(png.data() + idat - 4);
    // The length is big-endian: bytes 0, 0, 1, 2 give 258. Each byte is widened before its shift,
    // since a byte of 128 or more shifted by 24 would not fit an int.
    const uLong length = (uLong(p[0]) << 24) | (uLong(p[1]) << 16) | (uLong(p[2]) << 8) | p[3];
    // Two rows of one filter byte and three 4-byte pixels: 2 * 13 = 26 bytes.
    std::vector<unsigned char> raw(2 * (1 + 3 * 4));
    // Goes in as the buffer's capacity and comes out as the bytes written. Longer data would fail
    // the uncompress and shorter data the comparison after it, so the picture must unpack to
    // exactly 26 bytes.
    uLongf rawSize = raw.size();
    ASSERT_EQ(uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(png.data() + idat + 4), length), Z_OK);
    EXPECT_EQ(rawSize, raw.size());
    // Filter type 0 leaves a row's bytes as they are, so the next byte is the first pixel's red
    // value itself, the 7 written above.
    EXPECT_EQ(raw[0], 0);
    EXPECT_EQ(raw[1], 7);
}

TEST(HostTable, AMissingMethodIsLoggedAndNotCalled)
{
    eng::testing::Headless h;
    HostTableJavaCall& host = h.host();
    int calls = 0;
    // The handler returns a float even for a method whose signature is void; callVoid has no use
    // for it. It holds calls by reference, so calls must outlive every call through the host.
    host.add("org/frandelwickery/game/HostActivity", "showVideo", "()V", [&](int64_t) {
        ++calls;
        return 0.0f;
    });
    JavaMethod m;
    ASSERT_TRUE(host.lookUp("org/frandelwickery/game/HostActivity", "showVideo", "()V", m));
    host.callVoid(m);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(host.count("showVideo"), 1);

    // The signature is part of the key: the name is registered, but with ()V, so asking for (J)V
    // finds nothing.
    EXPECT_FALSE(host.lookUp("org/frandelwickery/game/HostActivity", "showVideo", "(J)V", m));
    EXPECT_TRUE(h.logged("java call: method org/frandelwickery/game/HostActivity.showVideo(J)V not found"));
}

// The squeeze factor is asked for every frame: the record of calls must not grow with play time.
TEST(HostTable, ItsRecordOfCallsStaysBoundedAndItsCountsWhole)
{
    eng::testing::Headless h;
    HostTableJavaCall& host = h.host();
    host.add("org/frandelwickery/game/HostActivity", "getScaleLevel", "()F", [](int64_t) { return 1.0f; });
    host.add("org/frandelwickery/game/HostActivity", "showVideo", "()V", [](int64_t) { return 0.0f; });
    JavaMethod scale, video;
    ASSERT_TRUE(host.lookUp("org/frandelwickery/game/HostActivity", "getScaleLevel", "()F", scale));
    ASSERT_TRUE(host.lookUp("org/frandelwickery/game/HostActivity", "showVideo", "()V", video));
    // 60 frames a second for 60 seconds and 60 minutes: 216000 calls.
    const int hour = 60 * 60 * 60;
    for (int frame = 0; frame < hour; ++frame) host.callFloat(scale);
    host.callVoid(video);
    // The two bounds let the record grow to twice kKeptCalls before old entries go, but never drop
    // below kKeptCalls once that many calls were made.
    EXPECT_LE(host.calls().size(), 2 * HostTableJavaCall::kKeptCalls);
    EXPECT_GE(host.calls().size(), HostTableJavaCall::kKeptCalls);
    EXPECT_EQ(host.calls().back().method, "showVideo") << "the latest call is kept";
    // Totals have to be kept apart from the record, which no longer holds the dropped calls.
    // clear() resets both.
    EXPECT_EQ(host.count("getScaleLevel"), hour);
    EXPECT_EQ(host.count("showVideo"), 1);
    host.clear();
    EXPECT_TRUE(host.calls().empty());
    EXPECT_EQ(host.count("getScaleLevel"), 0);
}

TEST(Log, LinesWarningsAndTheAssertionReport)
{
    eng::testing::Headless h;
    log("continues call= %f", 1.0);
    logWarning("low on %s", "powder");
    assertReport("dialogue list is empty", "Subtitles.cpp", "start", 42);
    // An assertion report is one log line and lets the program go on. The count is asserted
    // because the indexing below needs all three lines.
    ASSERT_EQ(h.logLines().size(), 3u);
    EXPECT_EQ(h.logLines()[0], "continues call= 1.000000");
    EXPECT_EQ(h.logLines()[1], "warning: low on powder");
    // Only the parts are looked for, so the report's wording and order may change.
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
        // c is advanced in every round, even after a difference was found, because |= does not
        // short-circuit.
        differs |= x != c.next();
        seen.insert(x % 7);
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(seen.size(), 7u); // every praise voice can come up
}

TEST(Files, AssetsAreFoundInTheAssetFolderOnly)
{
    eng::testing::Headless h;
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // read below.
    std::ofstream(h.writableDir() + "sky.plist") << "<plist/>";
    // The writable folder is given without a closing slash and does not exist yet: the constructor
    // creates both levels and adds the slash.
    FileSystem files(h.writableDir(), h.writableDir() + "deeper/still");
    EXPECT_TRUE(std::filesystem::is_directory(h.writableDir() + "deeper/still"));
    EXPECT_EQ(files.getWritablePath().back(), '/');
    EXPECT_EQ(files.fullPathForAsset("sky.plist"), h.writableDir() + "sky.plist");
    EXPECT_EQ(files.fullPathForAsset("rain.plist"), "");
    bool ok = false;
    EXPECT_EQ(files.readAssetText("sky.plist", &ok), "<plist/>");
    EXPECT_TRUE(ok);
}

// A kill in the middle of a save leaves its temporary file; the next start takes it away, and
// only what the game's own saves leave: the data folder may be the player's own.
TEST(Files, TheStartRemovesWhatASaveCutShortLeft)
{
    eng::testing::Headless h;
    const std::string dir = h.writableDir() + "data/";
    // Also creates data/ itself, which the files below need. The folder's name ends like a
    // picture's temporary, yet it must stay because it is not a file.
    std::filesystem::create_directories(dir + "folder.png.tmp");
    for (const char* name : {"Image_Save.png.tmp", "settings.txt.tmp", "Image_Save.png", "settings.txt", ".png.tmp",
                             "notes.txt.tmp", "draft.tmp"})
        std::ofstream(dir + name) << "x";
    // Constructing the FileSystem does the picture cleanup, checked before Settings exists. The
    // settings temporary is checked only after both constructors have run.
    FileSystem files(h.writableDir(), dir);
    EXPECT_FALSE(std::filesystem::exists(dir + "Image_Save.png.tmp"));
    Settings settings(dir + "settings.txt");
    EXPECT_FALSE(std::filesystem::exists(dir + "settings.txt.tmp"));
    // The ending alone does not condemn a file: .png.tmp has no name before its ending, and
    // notes.txt.tmp and draft.tmp belong to neither a picture nor this settings file.
    for (const char* kept : {"Image_Save.png", "settings.txt", ".png.tmp", "notes.txt.tmp", "draft.tmp", "folder.png.tmp"})
        EXPECT_TRUE(std::filesystem::exists(dir + kept)) << kept;
}

// A disk that fills up while a file is replaced: at 0 bytes free, and part-way through.
TEST(Files, AFullDiskLeavesTheOldFileAndNoTemporary)
{
    eng::testing::Headless h;
    const std::string path = h.writableDir() + "Image_Save.png";
    const std::string old = "the old photo";
    std::ofstream(path, std::ios::binary) << old;
    // 64 KiB is more than either limit, so the write fails at its first byte with 0 free and after
    // 20 KiB with the other.
    const std::string bytes(64 * 1024, 'n');
    for (size_t free : {size_t(0), size_t(20 * 1024)}) {
        std::string error;
        {
            // The inner block lifts the limit again before the results are checked.
            eng::testing::FileSizeLimit disk(free);
            EXPECT_FALSE(replaceFileAtomically(path, bytes, error)) << free;
        }
        EXPECT_NE(error.find("cannot write " + path + ".tmp-frandelwickery-"), std::string::npos) << error;
        // This is the system's text for a file over its size limit, which is how the full disk is
        // imitated here.
        EXPECT_NE(error.find(": File too large"), std::string::npos) << error;
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), old) << free;
        for (const auto& entry : std::filesystem::directory_iterator(h.writableDir()))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path() << " at " << free;
    }

    // The null renderer's photo says so in one warning.
    NullRenderer writer;
    {
        // Ten bytes hold little more than the 8-byte PNG signature, so no picture fits, however
        // well its pixels compress.
        eng::testing::FileSizeLimit disk(10);
        EXPECT_FALSE(writer.writePng(path, 64, 64, std::vector<uint8_t>(64 * 64 * 4, 7)));
    }
    // The log covers the whole test, so this also shows that replaceFileAtomically logs no warning
    // itself: it reports through its error string, and the renderer turns that into a warning.
    EXPECT_EQ(h.countLogged("warning: "), 1);
    EXPECT_EQ(h.countLogged("warning: cannot write " + path + ".tmp"), 1);
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), old);
}

} // namespace
