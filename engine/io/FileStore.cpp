/*
 * Maps names to files in the data folder and reads, writes, tests or removes them there. Each call
 * that takes a name passes it through PathOf, so a refused name throws before the disk is touched.
 * Failed reads and writes throw FileStoreException, while Exists and Delete answer false.
 */
#include "engine/io/FileStore.h"

#include <stdexcept>

#include "engine/io/AtomicFile.h"
#include "engine/io/Paths.h"

namespace Engine {

std::filesystem::path FileStore::PathOf(std::string_view relativeName) {
    if (!Paths::IsSafeRelative(relativeName)) {
        throw std::invalid_argument("FileStore: the name \"" + std::string(relativeName) +
                                    "\" does not stay inside the data folder");
    }
    return Paths::DataDir() / std::filesystem::path(std::string(relativeName));
}

Task<std::optional<std::string>> FileStore::ReadAllTextAsync(std::string relativeName) {
    auto path = PathOf(relativeName);
    std::error_code ec;
    // A missing file is an ordinary empty result; one that exists but cannot be read throws below.
    if (!std::filesystem::is_regular_file(path, ec)) co_return std::nullopt;
    auto text = AtomicFile::Read(path);
    if (!text) throw FileStoreException("FileStore: cannot read " + path.string());
    co_return text;
}

Task<void> FileStore::WriteAllTextAsync(std::string relativeName, std::string text) {
    auto path = PathOf(relativeName);
    std::string error;
    if (!AtomicFile::Write(path, text, &error)) throw FileStoreException("FileStore: " + error);
    co_return;
}

bool FileStore::Exists(std::string_view relativeName) {
    std::error_code ec;
    return std::filesystem::is_regular_file(PathOf(relativeName), ec);
}

bool FileStore::Delete(std::string_view relativeName) {
    auto path = PathOf(relativeName);
    std::error_code ec;
    // remove() would also delete an empty folder, so anything but a regular file is turned away
    // first.
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    return std::filesystem::remove(path, ec);
}

std::string FileStore::PersistentDataPath() {
    return Paths::DataDir().string();
}

}  // namespace Engine
