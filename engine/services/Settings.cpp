#include "engine/services/Settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/services/Log.h"

namespace eng {

// The file:
//     frandelwickery-settings 1
//     <key> <value>          one line per key, keys percent-escaped
//     end
// The closing line tells a complete file from one cut short.
namespace {
constexpr const char* kHeader = "frandelwickery-settings 1";
constexpr const char* kEnd = "end";

std::string escapeKey(const std::string& key)
{
    std::string out;
    for (unsigned char c : key) {
        if (c <= ' ' || c == '%' || c == 0x7f) {
            static const char* hex = "0123456789ABCDEF";
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool unescapeKey(const std::string& in, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out += in[i];
            continue;
        }
        if (i + 2 >= in.size()) return false;
        char hex[3] = {in[i + 1], in[i + 2], 0};
        char* end = nullptr;
        const long v = std::strtol(hex, &end, 16);
        if (end != hex + 2) return false;
        out += static_cast<char>(v);
        i += 2;
    }
    return !out.empty();
}

bool parseValue(const std::string& text, int& value)
{
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

// False when the text is not a complete settings file.
bool parse(const std::string& text, std::map<std::string, int>& values)
{
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) return false;
    bool ended = false;
    while (std::getline(in, line)) {
        if (ended) return false; // anything after the end line
        if (line == kEnd) {
            ended = true;
            continue;
        }
        const size_t space = line.find(' ');
        if (space == std::string::npos || line.find(' ', space + 1) != std::string::npos) return false;
        std::string key;
        int value = 0;
        if (!unescapeKey(line.substr(0, space), key) || !parseValue(line.substr(space + 1), value)) return false;
        values[key] = value;
    }
    return ended;
}

bool writeAll(int fd, const std::string& data)
{
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}
} // namespace

Settings::Settings(std::string path) : path_(std::move(path))
{
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        if (::access(path_.c_str(), F_OK) == 0) logWarning("settings: cannot read %s; starting empty", path_.c_str());
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        logWarning("settings: cannot read %s; starting empty", path_.c_str());
        return;
    }
    std::map<std::string, int> values;
    if (!parse(text.str(), values)) {
        logWarning("settings: %s is damaged; starting empty", path_.c_str());
        return;
    }
    values_ = std::move(values);
}

int Settings::getIntegerForKey(const std::string& key, int defaultValue) const
{
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void Settings::setIntegerForKey(const std::string& key, int value)
{
    if (key.empty()) return;
    values_[key] = value;
}

bool Settings::flush()
{
    if (path_.empty()) return true; // an in-memory store has nothing to write
    std::string text = std::string(kHeader) + "\n";
    for (const auto& [key, value] : values_) text += escapeKey(key) + " " + std::to_string(value) + "\n";
    text += std::string(kEnd) + "\n";

    // A crash at any moment leaves either the old file or the complete new one: the new
    // contents go to a side file, reach the disk, and only then take the old one's name.
    const std::string tmp = path_ + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        logWarning("settings: cannot write %s: %s", tmp.c_str(), std::strerror(errno));
        return false;
    }
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    const int savedErrno = errno;
    ::close(fd);
    if (!written) {
        logWarning("settings: cannot write %s: %s", tmp.c_str(), std::strerror(savedErrno));
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path_.c_str()) != 0) {
        logWarning("settings: cannot replace %s: %s", path_.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself is durable once the folder is synced.
    const int dir = ::open(folderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace eng
