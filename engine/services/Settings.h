#pragma once
// The persistent settings store holds integers by text key.
#include <cstddef>
#include <map>
#include <set>
#include <string>

namespace eng {

class Settings {
public:
    static constexpr size_t kLargestFile = 1 << 20;
    static constexpr const char* kDamagedSuffix = ".damaged";

    // `path`: the file in the writable folder. Reads it at once; a missing file is an empty
    // store. Of a damaged one every line that parses is kept, with one warning in the log, and
    // the next flush, once the settings are written, copies it to `path` + ".damaged" (a copy
    // that cannot be written is one warning). Only a regular file of at most kLargestFile bytes
    // is read (of a larger one, the whole lines of its start).
    explicit Settings(std::string path);
    Settings() = default;

    // A key never written reads as `defaultValue` (0).
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    void setIntegerForKey(const std::string& key, int value);
    // Writes the store durably: a new file, synced, then renamed over the old one, so a crash
    // at any moment leaves the old or the new contents. False (and a warning) on failure. The
    // file is never larger than kLargestFile: of more keys, those set in this run and as many
    // others as fit are kept.
    bool flush();
    const std::string& path() const { return path_; }
    const std::map<std::string, int>& values() const { return values_; }

private:
    std::string textThatFits();

    std::string path_;
    std::set<std::string> setHere_;
    std::map<std::string, int> values_;
    bool damaged_ = false;
    std::string damagedText_;
};

} // namespace eng
