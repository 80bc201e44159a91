// Random bytes as a PNG file's start. The header reader reads within the bytes, ends, and
// says a size only of a file whose chunks run whole to the closing one.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/platform/PngHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(bytes), size), std::ios::binary);
    int width = -1, height = -1;
    if (eng::pngSize(in, width, height) && (width <= 0 || height <= 0 || width > 65536 || height > 65536)) {
        std::fprintf(stderr, "png_header_fuzz: %dx%d from %zu bytes\n", width, height, size);
        std::abort();
    }
    return 0;
}
