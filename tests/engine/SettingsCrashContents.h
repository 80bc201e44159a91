#pragma once
// The two contents the settings crash test alternates between, and how to tell them apart.
#include <map>
#include <string>

#include "engine/services/Settings.h"

namespace crashtest {

enum class Contents { A, B };

// The same 400 keys, worth 1 in A and 2 in B: large enough that a write takes a while, and a
// file mixing the two would show.
inline std::map<std::string, int> expected(Contents c)
{
    std::map<std::string, int> values;
    for (int i = 0; i < 400; ++i) values["level_" + std::to_string(i)] = c == Contents::A ? 1 : 2;
    return values;
}

// Puts the contents `c` into the store.
inline void fill(eng::Settings& settings, Contents c)
{
    for (const auto& [key, value] : expected(c)) settings.setIntegerForKey(key, value);
}

} // namespace crashtest
