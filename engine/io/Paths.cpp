/*
 * Works out the data, assets and executable folders and checks relative names before they are
 * joined to a folder. Environment variables win over the built-in locations, and an empty variable
 * counts as unset. DataDir also creates its folder and narrows its permissions.
 */
#include "engine/io/Paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace Engine {
namespace {

const char* Env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

std::filesystem::path HomeDir() {
    if (const char* h = Env("HOME")) return h;
    // Without HOME the password database is asked for the user's home; the temporary folder is the
    // last resort.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return std::filesystem::temp_directory_path();
}

}  // namespace

std::filesystem::path Paths::DataDir() {
    std::filesystem::path dir;
    if (const char* d = Env("QUORVEL_DATA_DIR")) {
        dir = d;
    } else if (const char* x = Env("XDG_DATA_HOME")) {
        dir = std::filesystem::path(x) / "quorvel";
    } else {
        dir = HomeDir() / ".local" / "share" / "quorvel";
    }
    // Made once per folder, not on every call: readers ask for it often.
    // It holds the player's private data: the owner's only, and made so
    // when an earlier version left it readable by others.
    static thread_local std::filesystem::path made;
    if (dir != made) {
        std::error_code ec;
        // mkdir makes a single level, so the parents must exist first; they get default
        // permissions, only the last folder gets 0700.
        if (dir.has_parent_path()) std::filesystem::create_directories(dir.parent_path(), ec);
        ::mkdir(dir.c_str(), 0700);
        struct stat st {};
        // mkdir fails when the folder is already there, so stat decides. Only an existing
        // directory is remembered in made; otherwise the next call tries again. For the user's own
        // folder at 0755, 0755 & 077 is 055, not zero, so it is set to 0700.
        if (::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            made = dir;
            // (A shared folder, sticky as /tmp is, is never changed.)
            if ((st.st_mode & 077) != 0 && (st.st_mode & S_ISVTX) == 0 && st.st_uid == ::geteuid())
                ::chmod(dir.c_str(), 0700);
        }
    }
    return dir;
}

std::filesystem::path Paths::ExecutableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path();
}

std::filesystem::path Paths::AssetsDir() {
    if (const char* a = Env("QUORVEL_ASSETS")) return a;
    auto exeDir = ExecutableDir();
    if (exeDir.empty()) return "assets";
    const std::filesystem::path candidates[] = {exeDir / "assets", exeDir / ".." / "assets",
                                                exeDir / ".." / ".." / "assets"};
    for (const auto& c : candidates) {
        std::error_code ec;
        if (std::filesystem::is_directory(c, ec)) return c.lexically_normal();
    }
    // No candidate exists: the first is returned all the same, so callers must expect a folder
    // that may be missing.
    return candidates[0];
}

bool Paths::IsSafeRelative(std::string_view relative) {
    if (relative.empty() || relative.front() == '/') return false;
    if (relative.find('\\') != std::string_view::npos || relative.find('\0') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    // The <= lets the empty segment after a trailing slash be seen: for "a/" start becomes 2,
    // equal to the size, and the name is refused. "a/b" ends with start 4, past size 3, and
    // passes.
    while (start <= relative.size()) {
        auto end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        auto segment = relative.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace Engine
