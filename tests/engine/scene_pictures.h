/*
 * Creates a uniquely named folder under the system's temporary directory, fills it on request with
 * one-colour PNG or text files, and deletes it when the object goes. A picture is built in memory:
 * raw rows are wrapped in a zlib stream of stored blocks, packed into checksummed chunks and
 * written out in one go. No compression or image library is needed. Whoever loads from the folder
 * must finish before the object is destroyed.
 */
#pragma once
// A temporary folder of small real pictures (valid, uncompressed PNG files) and text files,
// for tests and benchmarks that load assets by file name.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace scene_test {

// A temporary asset folder with pictures of chosen sizes (valid, uncompressed PNG files).
class PictureFolder {
public:
    PictureFolder() {
        static int serial = 0;
        // The process id keeps parallel test programs apart, and the serial keeps apart several
        // folders within one program.
        dir_ = std::filesystem::temp_directory_path() /
               ("scene_pictures_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        std::filesystem::create_directories(dir_);
    }
    // A copy would name the same directory, and the first of the two to go would delete it under
    // the other.
    PictureFolder(const PictureFolder&) = delete;
    PictureFolder& operator=(const PictureFolder&) = delete;
    ~PictureFolder() {
        // The overload with an error code does not report a failed removal by throwing, which
        // would end the program from a destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Ends in a slash so that a file name can be appended directly.
    std::string dir() const { return dir_.string() + "/"; }

    void png(const std::string& name, int w, int h) {
        std::vector<uint8_t> raw;
        for (int y = 0; y < h; ++y) {
            raw.push_back(0); // no filter
            for (int x = 0; x < w; ++x) raw.insert(raw.end(), {200, 100, 50, 255});
        }
        std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        std::vector<uint8_t> ihdr;
        be32(ihdr, uint32_t(w));
        be32(ihdr, uint32_t(h));
        ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA
        chunk(file, "IHDR", ihdr);
        chunk(file, "IDAT", zlibStored(raw));
        chunk(file, "IEND", {});
        std::ofstream(dir_ / name, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                            static_cast<std::streamsize>(file.size()));
    }

    void text(const std::string& name, const std::string& content) { std::ofstream(dir_ / name) << content; }

private:
    // Most significant byte first, as PNG wants it: 40 becomes 0, 0, 0, 40.
    static void be32(std::vector<uint8_t>& v, uint32_t x) {
        for (int s = 24; s >= 0; s -= 8) v.push_back(uint8_t(x >> s));
    }
    static uint32_t crc(const std::vector<uint8_t>& data) {
        uint32_t c = 0xffffffffu;
        for (uint8_t b : data) {
            c ^= b;
            // The mask is all ones when the low bit is set and zero otherwise, so the polynomial
            // is applied without a branch.
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
        }
        return c ^ 0xffffffffu;
    }
    static void chunk(std::vector<uint8_t>& file, const char* type, const std::vector<uint8_t>& data) {
        // The length counts the data alone, while the checksum covers the four type letters as
        // well.
        be32(file, uint32_t(data.size()));
        std::vector<uint8_t> typed(type, type + 4);
        typed.insert(typed.end(), data.begin(), data.end());
        file.insert(file.end(), typed.begin(), typed.end());
        be32(file, crc(typed));
    }
    static std::vector<uint8_t> zlibStored(const std::vector<uint8_t>& raw) {
        std::vector<uint8_t> out = {0x78, 0x01};
        size_t pos = 0;
        // Runs at least once, so even empty input gets its final block.
        do {
            // A stored block holds at most 65535 bytes. 70000 bytes become a block of 65535 with
            // flag 0 and one of 4465 with flag 1.
            const size_t n = std::min<size_t>(65535, raw.size() - pos);
            out.push_back(pos + n == raw.size() ? 1 : 0);
            out.push_back(uint8_t(n));
            out.push_back(uint8_t(n >> 8));
            out.push_back(uint8_t(~n));
            out.push_back(uint8_t(~n >> 8));
            out.insert(out.end(), raw.begin() + long(pos), raw.begin() + long(pos + n));
            pos += n;
        } while (pos < raw.size());
        // Adler-32 of the uncompressed bytes, which closes a zlib stream.
        uint32_t a = 1, b = 0;
        for (uint8_t x : raw) {
            a = (a + x) % 65521;
            b = (b + a) % 65521;
        }
        be32(out, (b << 16) | a);
        return out;
    }
    std::filesystem::path dir_;
};

} // namespace scene_test
