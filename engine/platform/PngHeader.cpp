/*
 * Reads a PNG's width and height from its first 24 bytes, then hops from chunk header to chunk
 * header until IEND to make sure the file is whole. A path that cannot be opened fails at the
 * first read. width and height are written only on success.
 */
#include "engine/platform/PngHeader.h"

#include <algorithm>
#include <cstdint>
#include <fstream>

namespace eng {

namespace {
uint32_t bigEndian32(const unsigned char* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
} // namespace

bool pngSize(const std::string& path, int& width, int& height)
{
    std::ifstream in(path, std::ios::binary);
    return pngSize(in, width, height);
}

bool pngSize(std::istream& in, int& width, int& height)
{
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    unsigned char head[24];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    if (!std::equal(signature, signature + 8, head) || std::string(reinterpret_cast<char*>(head + 12), 4) != "IHDR") {
        return false;
    }
    const uint32_t w = bigEndian32(head + 16), h = bigEndian32(head + 20);
    // At most 65536 a side, so the casts to int below lose nothing.
    if (w == 0 || h == 0 || w > 1u << 16 || h > 1u << 16) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // Chunk by chunk: length, type, data, CRC.
    std::streamoff at = 8;
    for (;;) {
        unsigned char chunk[8];
        in.seekg(at);
        if (!in.read(reinterpret_cast<char*>(chunk), sizeof chunk)) return false;
        // Length, type and CRC take 4 bytes each, hence 12: a 13-byte IHDR at 8 puts the next
        // chunk at 33.
        const std::streamoff next = at + 12 + std::streamoff(bigEndian32(chunk));
        if (next > size) return false;
        if (std::string(reinterpret_cast<char*>(chunk + 4), 4) == "IEND") break;
        at = next;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

} // namespace eng
