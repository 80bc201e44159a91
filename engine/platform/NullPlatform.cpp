/*
 * Stands in for drawing with bookkeeping: triangles are counted, and the pixels read back are
 * zeros. Pictures and targets draw their handles from one counter, so the two never share a
 * handle, and setTarget picks whose size targetSize reports. writePng does real work: it builds
 * the whole PNG in memory, chunk by chunk, and hands it to replaceFileAtomically.
 */
#include "engine/platform/NullPlatform.h"

#include <zlib.h>

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/PngHeader.h"

namespace eng {

namespace {
std::string fileNameOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Most significant byte first, as PNG stores its numbers: 1024 goes out as 00 00 04 00.
void put32(std::string& out, uint32_t v)
{
    out += char(v >> 24);
    out += char(v >> 16);
    out += char(v >> 8);
    out += char(v);
}

// The length counts the data alone, while the CRC covers type and data, so the two are joined
// first. A chunk without data still takes 12 bytes.
void chunk(std::string& out, const char* type, const std::string& data)
{
    put32(out, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    put32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}
} // namespace

void NullRenderer::setFakeSize(const std::string& fileName, int width, int height)
{
    fake_[fileNameOf(fileName)] = {width, height};
}

TextureHandle NullRenderer::loadTexture(const std::string& path, int& width, int& height)
{
    width = height = 0;
    // A registered size wins over the file itself. The lookup drops the folder, so "a/x.png" and
    // "b/x.png" share one entry.
    if (auto it = fake_.find(fileNameOf(path)); it != fake_.end()) {
        width = it->second.first;
        height = it->second.second;
    } else if (!pngSize(path, width, height) || width > kLargestPictureSide || height > kLargestPictureSide) {
        // What the drawing renderers would not decode has no size here either.
        width = height = 0;
        return 0;
    }
    if (width <= 0 || height <= 0) {
        width = height = 0;
        return 0;
    }
    return next_++;
}

TextureHandle NullRenderer::createTarget(int width, int height)
{
    if (width <= 0 || height <= 0) return 0;
    const TextureHandle h = next_++;
    targets_[h] = Size(static_cast<float>(width), static_cast<float>(height));
    return h;
}

// A handle that createTarget did not give, a loaded picture's for instance, selects the screen.
void NullRenderer::setTarget(TextureHandle target) { current_ = targets_.count(target) ? target : 0; }

Size NullRenderer::targetSize() const
{
    if (current_ != 0) {
        if (auto it = targets_.find(current_); it != targets_.end()) return it->second;
    }
    return screenSize;
}

void NullRenderer::drawTriangles(TextureHandle, const Vertex*, int, const int*, int indexCount, Blend)
{
    ++drawCalls;
    // Three indices make a triangle, so 6 indices add 2.
    trianglesDrawn += indexCount / 3;
}

bool NullRenderer::readPixels(int, int, int width, int height, std::vector<uint8_t>& rgba)
{
    if (width < 0 || height < 0) return false;
    rgba.assign(size_t(width) * size_t(height) * 4, 0);
    return true;
}

bool NullRenderer::writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba)
{
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) return false;
    // Rows with filter byte 0 (none), then zlib-compressed.
    const size_t row = size_t(width) * 4;
    std::string raw;
    // Each row has one byte more than its pixels, for the filter: a 2 x 2 picture takes (8 + 1) *
    // 2 = 18 bytes.
    raw.reserve((row + 1) * size_t(height));
    for (int y = 0; y < height; ++y) {
        raw += '\0';
        raw.append(reinterpret_cast<const char*>(rgba.data()) + size_t(y) * row, row);
    }
    // The bound is the worst case; compress2 overwrites packedSize with the length it used, and
    // the resize below cuts the string to that.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), Z_BEST_SPEED) != Z_OK) {
        return false;
    }
    packed.resize(packedSize);

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    put32(ihdr, static_cast<uint32_t>(width));
    put32(ihdr, static_cast<uint32_t>(height));
    // The explicit length keeps the zero bytes, at the first of which a plain C string would end.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, deflate, no filter set, no interlace
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", "");

    std::string error;
    if (!replaceFileAtomically(path, png, error)) {
        logWarning("%s; the picture is not saved", error.c_str());
        return false;
    }
    return true;
}

} // namespace eng
