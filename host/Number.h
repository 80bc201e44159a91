#pragma once
// These functions read a number from a whole command-line word or script word, with nothing
// before or after it.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>

namespace desktop {

// What from_chars reads of a floating-point number, read with strtod: for a C++ library whose
// from_chars takes no floating point (the browser build's). No space, sign '+' or hexadecimal.
inline bool readDecimalNumber(std::string_view text, double& out)
{
    if (text.empty()) return false;
    const char first = text.front();
    if (first != '-' && first != '.' && (first < '0' || first > '9')) return false;
    if (text.find_first_of("xXpP") != std::string_view::npos) return false;
    const std::string word(text);
    char* stop = nullptr;
    const double value = std::strtod(word.c_str(), &stop);
    if (stop != word.c_str() + word.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

template <class T>
bool readNumber(std::string_view text, T& out)
{
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    if constexpr (std::is_floating_point_v<T>) {
#if defined(__cpp_lib_to_chars)
        auto [ptr, ec] = std::from_chars(text.data(), end, out);
        return ec == std::errc() && ptr == end && std::isfinite(out);
#else
        double value = 0;
        if (!readDecimalNumber(text, value)) return false;
        out = T(value);
        return std::isfinite(out);
#endif
    } else {
        auto [ptr, ec] = std::from_chars(text.data(), end, out);
        return ec == std::errc() && ptr == end;
    }
}

} // namespace desktop
