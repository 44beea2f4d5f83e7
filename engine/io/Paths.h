#pragma once
// Engine::Paths: where the engine keeps its files.
//
//   DataDir()    the app's data folder: $QUORVEL_DATA_DIR, else
//                $XDG_DATA_HOME/quorvel, else ~/.local/share/quorvel. Made
//                (0700, the owner's only) the first time a call names it;
//                one that others could read is made the owner's only then.
//   AssetsDir()  the read-only assets: $QUORVEL_ASSETS, else the first of
//                <exe dir>/assets, <exe dir>/../assets, <exe dir>/../../assets
//                that exists.
//
// The environment is read on every call: tests (TestHost) change the data
// folder between runs, and every user of these paths follows.

#include <filesystem>
#include <string_view>

namespace Engine {

class Paths {
public:
    static std::filesystem::path DataDir();
    static std::filesystem::path AssetsDir();
    // The folder of the running executable (from /proc/self/exe); empty when
    // it cannot be read.
    static std::filesystem::path ExecutableDir();

    // True when `relative` names something inside a folder: not empty, not
    // absolute, no backslash, no NUL and no "." or ".." segment. Keys and
    // file names from callers go through it before they touch the disk.
    static bool IsSafeRelative(std::string_view relative);
};

}  // namespace Engine
