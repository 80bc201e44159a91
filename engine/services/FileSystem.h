#pragma once
// The file system knows where assets are read from and where the game may write.
#include <cstddef>
#include <string>

namespace eng {

class FileSystem {
public:
    FileSystem() = default;
    // Creates the writable folder when missing, and, when this copy of the game owns it (see
    // FolderLock), removes what the saves there, cut short by a kill, left in it (see
    // removeLeftoverTemporaries).
    FileSystem(std::string assetDir, std::string writableDir, bool ownsWritableDir = true);
    // The run folder next to the executable, where the built assets are.
    const std::string& assetDir() const { return assetDir_; }
    // Per-user folder (created when missing), ending with '/'.
    const std::string& getWritablePath() const { return writableDir_; }
    // Full path of an asset by file name ("" when it does not exist).
    std::string fullPathForAsset(const std::string& name) const;
    bool assetExists(const std::string& name) const;
    // The asset's whole text; "" and `ok` false when it is missing, no regular file, or larger
    // than kLargestAssetText.
    std::string readAssetText(const std::string& name, bool* ok = nullptr) const;
    static constexpr size_t kLargestAssetText = size_t(16) << 20;

    // The folder of the running executable.
    static std::string executableDir();
    // Where the program's own files are, ending with '/': beside the executable in a build's
    // run folder; `<prefix>/<installed>` when the executable is installed as
    // `<prefix>/bin/<program>` and that folder exists ("share/frandelwickery/assets" for the
    // assets: beside them, in a per-user installation, stands the child's "progress" folder).
    static std::string programFilesDir(const std::string& installed);
    // The installed folders, under the prefix.
    static constexpr const char* kInstalledAssets = "share/frandelwickery/assets";
    static constexpr const char* kInstalledLibraries = "lib/frandelwickery";
    // $XDG_DATA_HOME/frandelwickery or ~/.local/share/frandelwickery (the home from the user
    // database when HOME is not set); without a home, /tmp/frandelwickery-<uid>, the user's own.
    static std::string defaultWritableDir();
    // $HOME, or where the user database says the user's home is; empty when neither says.
    static std::string homeFolder();

private:
    std::string assetDir_, writableDir_;
};

} // namespace eng
