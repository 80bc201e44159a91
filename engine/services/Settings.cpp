#include "engine/services/Settings.h"

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/RegularFile.h"
#include "engine/services/SettingsFile.h"

namespace eng {

Settings::Settings(std::string path) : path_(std::move(path))
{
    std::string text, why;
    bool cut = false;
    if (!readRegularFile(path_, kLargestFile, text, cut, why)) {
        if (::access(path_.c_str(), F_OK) == 0) logWarning("settings: cannot read %s (%s); starting empty", path_.c_str(), why.c_str());
        return;
    }
    // Of a file cut at the limit, the last line read may be only the start of a line: "volume
    // 100" cut to "volume 1" would read as a wrong value. Only whole lines are read.
    SettingsRead read = readSettingsText(cut ? std::string_view(text).substr(0, text.rfind('\n') + 1) : text);
    values_ = std::move(read.values);
    if (cut) read.damage = "larger than " + std::to_string(kLargestFile) + " bytes; its start was read";
    if (read.damage.empty()) return;
    // Kept aside before the next flush replaces it, for whoever wants to look at it.
    damagedText_ = std::move(text);
    damaged_ = true;
    logWarning("settings: %s is damaged (%s); kept %zu keys, the file goes to %s%s", path_.c_str(),
               read.damage.c_str(), values_.size(), path_.c_str(), kDamagedSuffix);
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
    setHere_.insert(key);
}

std::string Settings::textThatFits()
{
    std::string text = settingsText(values_);
    if (text.size() <= kLargestFile) return text;
    // More keys than a file the store reads whole: the keys set in this run first, then as
    // many of the others as fit, so that the next start reads every key written.
    std::map<std::string, int> kept;
    for (const std::string& key : setHere_) kept[key] = values_.at(key);
    size_t size = settingsText(kept).size();
    for (const auto& [key, value] : values_) {
        if (kept.count(key)) continue;
        const size_t line = settingsText({{key, value}}).size() - settingsText({}).size();
        if (size + line > kLargestFile) continue;
        kept[key] = value;
        size += line;
    }
    logWarning("settings: %zu keys do not fit in %zu bytes; %zu of them are kept", values_.size(), kLargestFile,
               kept.size());
    values_ = std::move(kept);
    return settingsText(values_);
}

bool Settings::flush()
{
    if (path_.empty()) return true; // an in-memory store has nothing to write
    std::string error;
    // The settings first: the copy of a damaged file is kept only where it does not stand in
    // their way (a full disk, a folder at its name).
    if (!replaceFileAtomically(path_, textThatFits(), error)) {
        logWarning("settings: %s", error.c_str());
        return false;
    }
    if (damaged_) {
        // One copy: a later damaged file replaces an earlier one. Tried once: a copy that
        // cannot be kept is one warning, not one at every flush.
        if (!replaceFileAtomically(path_ + kDamagedSuffix, damagedText_, error))
            logWarning("settings: cannot keep the damaged file: %s", error.c_str());
        damaged_ = false;
        damagedText_.clear();
        damagedText_.shrink_to_fit();
    }
    return true;
}

} // namespace eng
