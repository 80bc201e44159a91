/*
 * Finds a picture's size from the PNG header without decoding pixels, and accepts only bytes whose
 * chunks run unbroken up to IEND. The path and stream overloads gather the bytes and pass them to
 * the string_view overload, which does the checking. pictureFits builds on that one and adds the
 * limits on side and decoded size.
 */
#include "engine/platform/PngHeader.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "engine/platform/RegularFile.h"

namespace eng {

namespace {
uint32_t bigEndian32(const unsigned char* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
} // namespace

bool pngSize(const std::string& path, int& width, int& height)
{
    std::string bytes, why;
    bool cut = false;
    return readRegularFile(path, kLargestPictureFile, bytes, cut, why) && !cut && pngSize(std::string_view(bytes), width, height);
}

bool pngSize(std::istream& in, int& width, int& height)
{
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return pngSize(std::string_view(bytes), width, height);
}

bool pngSize(std::string_view bytes, int& width, int& height)
{
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    // 24 bytes hold the signature (8), then the first chunk's length, type, width and height (4
    // each), so the reads at 16 and 20 stay inside.
    if (size < 24 || !std::equal(signature, signature + 8, data) || bytes.substr(12, 4) != "IHDR") return false;
    const uint32_t w = bigEndian32(data + 16), h = bigEndian32(data + 20);
    if (w == 0 || h == 0 || w > 1u << 16 || h > 1u << 16) return false;
    // Chunk by chunk: length, type, data, CRC.
    uint64_t at = 8;
    for (;;) {
        if (at + 8 > size) return false;
        // The 12 are length, type and CRC; a 13-byte IHDR at 8 leads to 33. In 64 bits the largest
        // length cannot wrap, so `at` always moves forward.
        const uint64_t next = at + 12 + uint64_t(bigEndian32(data + at));
        if (next > size) return false;
        if (bytes.substr(size_t(at) + 4, 4) == "IEND") break;
        at = next;
    }
    // Written only once the chunks check out: a refused picture leaves the caller's values alone.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool pictureFits(std::string_view bytes, int& width, int& height, std::string& why)
{
    width = height = 0;
    int w = 0, h = 0;
    if (!pngSize(bytes, w, h)) {
        why = "no whole PNG file";
        return false;
    }
    if (w > kLargestPictureSide || h > kLargestPictureSide || size_t(w) * size_t(h) * 4 > kLargestDecodedPicture) {
        why = std::to_string(w) + " x " + std::to_string(h) + " pixels is larger than " +
              std::to_string(kLargestPictureSide) + " x " + std::to_string(kLargestPictureSide);
        return false;
    }
    width = w;
    height = h;
    return true;
}

} // namespace eng
