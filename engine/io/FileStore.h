#pragma once
// Engine::FileStore: whole files in the persistent data folder (DataDir()).
//
// Names are relative to the folder ("appdata.json", "cache/list.json"); a
// name that is empty, absolute, holds a backslash or a "." or ".." segment is
// refused with std::invalid_argument, so no caller can reach outside it.
// Writes are atomic (see AtomicFile). The I/O runs inside the task when it is
// awaited, on the main loop; the files are small.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Task.h"

namespace Engine {

class FileStoreException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FileStore {
public:
    // The file's text, or nothing when it does not exist.
    static Task<std::optional<std::string>> ReadAllTextAsync(std::string relativeName);
    // Replaces (or creates) the file; throws FileStoreException when it
    // cannot be written, leaving the old file as it was.
    static Task<void> WriteAllTextAsync(std::string relativeName, std::string text);
    static bool Exists(std::string_view relativeName);
    // Removes the file; false when there was none.
    static bool Delete(std::string_view relativeName);
    static std::string PersistentDataPath();
    // The full path of a name, after the check above.
    static std::filesystem::path PathOf(std::string_view relativeName);
};

}  // namespace Engine
