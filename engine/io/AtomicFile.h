#pragma once
// Engine::AtomicFile: whole-file reads and crash-safe whole-file writes.
//
// Write() puts the new content in a temporary file in the same folder,
// flushes it to the disk (fsync), renames it over the target and flushes the
// folder, so a crash or a kill at any moment leaves either the old file or
// the new one, never a mix of both or a truncated file. A killed writer may
// leave its temporary file ("<name>.tmp.<pid>") behind; the next write of the
// same process replaces it, and readers never look at it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class AtomicFile {
public:
    // The whole file, or nothing when it does not exist or cannot be read.
    static std::optional<std::string> Read(const std::filesystem::path& path);
    // Replaces the file's content; creates missing parent folders. Returns
    // false and sets `error` (when given) on failure; the old file then
    // stays as it was. `mode` is the new file's permission bits (before the
    // umask for the default; exactly as given otherwise).
    static bool Write(const std::filesystem::path& path, std::string_view content,
                      std::string* error = nullptr, unsigned mode = 0666);
};

}  // namespace Engine
