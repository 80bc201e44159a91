// Pictures decoded ahead on workers come out as they do decoded on the spot, whoever gets to
// them first; tickets let go of and decoders closed with pictures still queued leave nothing
// behind.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "SdlTestSupport.h"
#include "engine/sdl/PictureDecoder.h"

using namespace eng;
using namespace eng::sdl;

namespace {

const Color4B kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kClear{0, 0, 0, 0};

// When decodes is false the fields after it are never compared: such a case only has to give a
// null surface and a non-empty error.
struct PictureCase {
    const char* file;
    bool decodes;
    int width, height;
    bool opaque;
    // The part expected when trimming is asked for. For block.png it is the block with one pixel
    // more on each side: x 12 - 1 = 11, y 8 - 1 = 7, width 10 + 2 = 12, height 6 + 2 = 8. Opaque
    // pictures expect an empty box, and a wholly transparent one a single pixel.
    PixelBox part;
};

// rgb: colours only; solid: alpha, all of it opaque; block: a 10 x 6 block at (12, 8) on a
// transparent 40 x 30; clear: nothing to see.
const PictureCase kCases[] = {
    {"rgb.png", true, 40, 30, true, {}},
    {"solid.png", true, 20, 10, true, {}},
    {"block.png", true, 40, 30, false, {11, 7, 12, 8}},
    {"clear.png", true, 20, 20, false, {0, 0, 1, 1}},
    {"broken.png", false, 0, 0, false, {}},
    {"missing.png", false, 0, 0, false, {}},
};

class PictureDecoderTest : public ::testing::Test {
protected:
    // Runs once before the first test, so the tests share these files and must not change them.
    // missing.png is deliberately not written.
    static void SetUpTestSuite() {
        IMG_Init(IMG_INIT_PNG);
        dir_ = new sdltest::TempDir();
        // Red where both comparisons agree: (0, 0) and (30, 20) are red, (30, 0) and (0, 20) blue.
        const auto quadrants = [](int x, int y) { return (x < 20) == (y < 15) ? kRed : kBlue; };
        sdltest::writePng(dir_->file("rgb.png"), 40, 30, quadrants, false);
        sdltest::writeSolidPng(dir_->file("solid.png"), 20, 10, kBlue);
        sdltest::writePng(dir_->file("block.png"), 40, 30,
                          [](int x, int y) { return x >= 12 && x < 22 && y >= 8 && y < 14 ? kRed : kClear; });
        sdltest::writeSolidPng(dir_->file("clear.png"), 20, 20, kClear);
        std::FILE* f = std::fopen(dir_->file("broken.png").c_str(), "wb");
        std::fputs("not a picture", f);
        std::fclose(f);
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static std::string file(const char* name) { return dir_->file(name); }
    // Static because the suite-wide set-up has no test object to keep it in; file() may be called
    // only between set-up and tear-down, while this is not null.
    static sdltest::TempDir* dir_;
};
sdltest::TempDir* PictureDecoderTest::dir_ = nullptr;

::testing::AssertionResult samePixels(const DecodedPicture& a, const DecodedPicture& b) {
    if (!a.surface || !b.surface) return ::testing::AssertionFailure() << "no surface";
    // Equal sizes and formats must be settled first, since the loop below uses a's row length and
    // height for both surfaces.
    if (a.surface->format->format != b.surface->format->format || a.surface->w != b.surface->w ||
        a.surface->h != b.surface->h)
        return ::testing::AssertionFailure() << "different sizes or formats";
    // Only pixel bytes are compared, 40 * 4 = 160 for a row of rgb.png. The pitch may be larger,
    // and the padding after a row can hold anything, so each surface steps by its own.
    const size_t row = size_t(a.surface->w) * a.surface->format->BytesPerPixel;
    for (int y = 0; y < a.surface->h; ++y)
        if (std::memcmp(static_cast<const uint8_t*>(a.surface->pixels) + y * a.surface->pitch,
                        static_cast<const uint8_t*>(b.surface->pixels) + y * b.surface->pitch, row) != 0)
            return ::testing::AssertionFailure() << "row " << y << " differs";
    return ::testing::AssertionSuccess();
}

void expectAsTheCaseSays(const PictureCase& c, const DecodedPicture& p) {
    // A failed ASSERT leaves this function only and the calling test carries on, which is why
    // samePixels checks for null surfaces itself.
    ASSERT_EQ(p.surface != nullptr, c.decodes);
    if (!c.decodes) {
        EXPECT_FALSE(p.error.empty());
        return;
    }
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.height, c.height);
    EXPECT_EQ(p.opaque, c.opaque);
    EXPECT_EQ(p.part.x, c.part.x);
    EXPECT_EQ(p.part.y, c.part.y);
    EXPECT_EQ(p.part.width, c.part.width);
    EXPECT_EQ(p.part.height, c.part.height);
    EXPECT_EQ(p.surface->format->BytesPerPixel, 4); // colours only are widened for the upload
}

TEST_F(PictureDecoderTest, AheadOnAnyNumberOfWorkersAsOnTheSpot) {
    // With 0 workers nothing is decoded in the background, so each picture falls to take().
    for (int workers : {0, 1, 3}) {
        SCOPED_TRACE(workers);
        PictureDecoder decoder(workers);
        std::vector<PictureDecoder::Ticket> tickets;
        for (const PictureCase& c : kCases) tickets.push_back(decoder.decode(file(c.file), true));
        // Taken last first: those no worker has started on yet are decoded by the taker.
        for (size_t i = std::size(kCases); i-- > 0;) {
            const PictureCase& c = kCases[i];
            SCOPED_TRACE(c.file);
            const DecodedPicture ahead = PictureDecoder::take(tickets[i]);
            expectAsTheCaseSays(c, ahead);
            const DecodedPicture here = decodePicture(file(c.file), true);
            expectAsTheCaseSays(c, here);
            if (c.decodes) {
                EXPECT_TRUE(samePixels(ahead, here));
            }
        }
    }
}

TEST_F(PictureDecoderTest, WithoutTrimmingThePartIsTheWholePicture) {
    PictureDecoder decoder(1);
    // The same file as in the table, where trimming gives a 12 x 8 part.
    const DecodedPicture p = PictureDecoder::take(decoder.decode(file("block.png"), false));
    ASSERT_NE(p.surface, nullptr);
    EXPECT_TRUE(p.part.empty());
    EXPECT_FALSE(p.opaque);
}

TEST_F(PictureDecoderTest, TicketsLetGoOfAndDecodersClosedEarlyLeaveNothingBehind) {
    // Declared outside the block so that the ticket outlives the decoder.
    PictureDecoder::Ticket kept;
    {
        PictureDecoder decoder(2);
        // Each returned ticket is dropped at once, and these 40 requests go in before the kept
        // one, making it likely that it is still waiting when the decoder closes.
        for (int i = 0; i < 40; ++i) decoder.decode(file(i % 2 ? "rgb.png" : "block.png"), true);
        kept = decoder.decode(file("rgb.png"), true);
        for (int i = 0; i < 40; ++i) decoder.decode(file("solid.png"), true);
    }
    // The decoder is gone, decoded or not: the ticket still gives the picture.
    const DecodedPicture p = PictureDecoder::take(kept);
    // kCases[0] must stay the rgb.png entry, the picture kept above.
    expectAsTheCaseSays(kCases[0], p);
}

} // namespace
