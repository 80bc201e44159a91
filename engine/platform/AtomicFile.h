#pragma once
// Replacing a file so that nothing is ever lost: a crash, a kill or a full disk at any moment
// leaves either the old file or the whole new one.
#include <string>
#include <string_view>

namespace eng {

// What a replacement writes beside the file before it takes the file's name.
constexpr std::string_view kTemporarySuffix = ".tmp";

// Writes `bytes` to `path` + ".tmp", checking every write, the sync and the close; only then
// renames it over `path` and syncs the folder, so that the rename lasts too. On failure `path`
// is untouched, the temporary file is gone and `error` says what failed
// ("cannot write <file>: No space left on device").
bool replaceFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

// Removes what replacements of files of the kind `kind` (e.g. ".png"), cut short by a kill,
// left in `folder`: its files ending in `kind` + ".tmp". Nothing else there is touched, the
// folder may be the player's own.
void removeLeftoverTemporaries(const std::string& folder, std::string_view kind);

// Removes what a replacement of `path`, cut short by a kill, left beside it.
void removeLeftoverTemporary(const std::string& path);

} // namespace eng
