/*
 * Turns the settings map into text and back, one escaped key and one integer per line between a
 * header and an end line. Escaping leaves a single space in a written line, and the reader splits
 * there before it undoes the escapes. Reading goes on past faults: it gathers the lines that parse
 * and hands back the first fault beside them, so the caller decides what damage means. Writer and
 * reader share the constants below.
 */
#include "engine/services/SettingsFile.h"

#include <charconv>
#include <cstdint>

#include "engine/core/Log.h"

namespace eng {

namespace {
constexpr std::string_view kHeader = "frandelwickery-settings 1";
constexpr std::string_view kHeaderName = "frandelwickery-settings ";
constexpr std::string_view kEnd = "end";

std::string escapeKey(const std::string& key)
{
    std::string out;
    // Unsigned, so that bytes from 0x80 up (UTF-8 text) pass through. As a signed char they would
    // be negative, count as below the space and index hex out of range. "a b%" becomes "a%20b%25".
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

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool unescapeKey(std::string_view in, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out += in[i];
            continue;
        }
        // Both digits must be there: "a%2" is refused, while in "a%20" the last digit is at i + 2
        // = 3, inside the size of 4.
        if (i + 2 >= in.size()) return false;
        const int high = hexDigit(in[i + 1]), low = hexDigit(in[i + 2]);
        if (high < 0 || low < 0) return false;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return !out.empty();
}

// 'text' in single quotes. Appended piece by piece: GCC 12 warns wrongly (-Wrestrict) about the
// copy that "'" + text makes.
std::string inQuotes(std::string_view text)
{
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '\'').append(text).append(1, '\'');
    return quoted;
}

bool parseValue(std::string_view text, int& value)
{
    if (text.empty()) return false;
    int32_t v = 0;
    // from_chars reports a number beyond 32 bits, such as 2147483648, as an error; the check of
    // `end` refuses trailing text, as in "12x".
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    value = v;
    return true;
}

} // namespace

SettingsRead readSettingsText(std::string_view text)
{
    SettingsRead read;
    auto damage = [&read](size_t number, const std::string& what) {
        if (read.damage.empty()) read.damage = "line " + std::to_string(number) + ": " + what;
    };
    size_t number = 0;
    bool ended = false;
    while (!text.empty()) {
        const size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (number == 1 && line == kHeader) continue;
        if (number == 1) {
            damage(1, inQuotes(shortForMessage(line)) + " is not the header " + inQuotes(kHeader));
            // Another version's header is no key; any other first line may be one.
            if (line.starts_with(kHeaderName)) continue;
        }
        // A key named "end" does not clash with this, since its line also carries a value: "end
        // 5".
        if (line == kEnd) {
            if (ended) damage(number, "a second end line");
            ended = true;
            continue;
        }
        // Only noted as damage: the line is still parsed below and may set a value.
        if (ended) damage(number, inQuotes(shortForMessage(line)) + " after the end line");
        const size_t space = line.find(' ');
        std::string key;
        int value = 0;
        if (space == std::string_view::npos || line.find(' ', space + 1) != std::string_view::npos ||
            !unescapeKey(line.substr(0, space), key) || !parseValue(line.substr(space + 1), value)) {
            damage(number, inQuotes(shortForMessage(line)) + " is no key and value");
        } else {
            read.values[key] = value;
        }
    }
    if (number == 0) damage(1, "the file is empty");
    // Names the line where the end was due. For an empty text the fault above came first and is
    // the one kept.
    if (!ended) damage(number + 1, "no end line");
    return read;
}

std::string settingsText(const std::map<std::string, int>& values)
{
    std::string text = std::string(kHeader) + "\n";
    for (const auto& [key, value] : values) text += escapeKey(key) + " " + std::to_string(value) + "\n";
    text += std::string(kEnd) + "\n";
    return text;
}

} // namespace eng
