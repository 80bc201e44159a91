// Random bytes as a settings file. Whatever the bytes, the reader keeps only keys that are not
// empty, and what it kept, written out and read again, is a whole file with the same keys and
// values.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/services/SettingsFile.h"
#include "tests/fuzz/FuzzCheck.h"

using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const eng::SettingsRead read = eng::readSettingsText(std::string_view(reinterpret_cast<const char*>(bytes), size));
    for (const auto& [key, value] : read.values) check(!key.empty(), "an empty key was kept");
    const std::string text = eng::settingsText(read.values);
    const eng::SettingsRead again = eng::readSettingsText(text);
    check(again.damage.empty(), "a written file reads as damaged");
    check(again.values == read.values, "a written file reads back other values");
    check(eng::settingsText(again.values) == text, "writing is not the same twice");
    return 0;
}
