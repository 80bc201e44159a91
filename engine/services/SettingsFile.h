#pragma once
// The settings file's text reads:
//     frandelwickery-settings 1
//     <key> <value>          one line per key, keys percent-escaped
//     end
// The closing line tells a complete file from one cut short.
#include <map>
#include <string>
#include <string_view>

namespace eng {

struct SettingsRead {
    std::map<std::string, int> values; // every key line that parses; a later line wins
    // What kept the text from being a whole settings file: the first fault, e.g.
    // "line 3: 'hello there' is no key and value"; empty when it is whole.
    std::string damage;
};

// Reads what it can: a bad line, a missing header or end line, text after the end line cost
// only themselves. Lines may end in CR LF.
SettingsRead readSettingsText(std::string_view text);

// The text of a whole file holding `values`.
std::string settingsText(const std::map<std::string, int>& values);

} // namespace eng
