#pragma once
// AtomicFile replaces a file so that nothing is ever lost: a crash, a kill or a full disk at any
// moment leaves either the old file or the whole new one.
#include <string>
#include <string_view>

namespace eng {

// What a replacement's new file is called before it takes the file's name: the file's name,
// this, and six letters that no other file in the folder has, e.g.
// "settings.txt.tmp-frandelwickery-Q3x9Za".
constexpr std::string_view kTemporaryMark = ".tmp-frandelwickery-";
// The start of the name of the file a test whether the folder can be written makes (with six
// letters of mkstemp after it), where the file system makes no file without a name.
constexpr std::string_view kWriteTestPrefix = ".write-test-";

// Writes `bytes` to a new file beside `path` with a name of its own (made with O_CREAT |
// O_EXCL | O_NOFOLLOW, so a folder, a link or a pipe planted at any name is never followed and
// never in the way), checking every write, the sync and the close; only then renames it over
// `path` and syncs the folder, so that the rename lasts too. A link at `path` itself is
// replaced, never followed. On failure `path` is untouched, the new file is gone and `error`
// says what failed ("cannot write <file>.tmp-...: No space left on device").
bool replaceFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

// Removes what replacements and write tests cut short by a kill left in `folder`: regular
// files whose names bear kTemporaryMark or kWriteTestPrefix and that are older than this
// process, and the temporary names the game's earlier versions used for its own files
// ("Image_Save.png.tmp", "settings.txt.tmp", "settings.txt.damaged.tmp"). Nothing else there is touched, the folder may be the player's
// own or shared with other programs. Only to be called by the copy that owns the folder.
void removeLeftoverTemporaries(const std::string& folder);

} // namespace eng
