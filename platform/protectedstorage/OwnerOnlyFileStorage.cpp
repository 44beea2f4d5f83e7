/*
 * Keeps credentials as string members of one JSON object in a file. Nothing is cached: Get reads
 * the file each time, and Set and Delete read it, change the object and write it back whole. Load
 * tells a missing file (an empty object) from an unusable one (no value), and Set and Delete treat
 * the second case differently.
 */
#include "platform/protectedstorage/OwnerOnlyFileStorage.h"

#include <sys/stat.h>

#include <boost/json.hpp>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"

namespace Platform {
namespace {

// The stored items; nothing when the file exists but cannot be read, which
// is logged once per store (the next write replaces the file).
std::optional<boost::json::object> Load(const std::string& path, bool& warned) {
    std::error_code fec;
    // Only a clear "does not exist" counts as empty. When the check itself fails, the read below
    // decides.
    if (!std::filesystem::exists(path, fec) && !fec) return boost::json::object{};  // nothing stored yet
    auto text = Engine::AtomicFile::Read(path);
    std::string problem;
    boost::json::value v;
    if (!text) {
        problem = "it cannot be read";
    } else {
        boost::system::error_code ec;
        v = boost::json::parse(*text, ec);
        if (ec) {
            problem = ec.message();
        } else if (!v.is_object()) {
            problem = "not a JSON object";
        }
    }
    if (!problem.empty()) {
        if (!warned) {
            Engine::Log::WarningF(
                "The credential file {} is unusable ({}); it reads as empty and is replaced "
                "at the next change",
                path, problem);
            warned = true;
        }
        return std::nullopt;
    }
    return std::move(v.as_object());
}

bool Store(const std::string& path, const boost::json::object& items) {
    std::filesystem::path p(path);
    std::error_code ec;
    // New folders get their mode from the umask, so the mode is set afterwards, also on a folder
    // that was already there.
    std::filesystem::create_directories(p.parent_path(), ec);
    ::chmod(p.parent_path().c_str(), 0700);
    return Engine::AtomicFile::Write(p, boost::json::serialize(items), nullptr, 0600);
}

}  // namespace

OwnerOnlyFileStorage::OwnerOnlyFileStorage(std::string path) : path_(std::move(path)) {}

std::optional<std::string> OwnerOnlyFileStorage::Get(const std::string& key) {
    auto items = Load(path_, warned_);
    if (!items) return std::nullopt;
    auto* v = items->if_contains(key);
    // A member that is not a string reads as absent.
    if (!v || !v->is_string()) return std::nullopt;
    return std::string(v->as_string());
}

bool OwnerOnlyFileStorage::Set(const std::string& key, const std::string& value) {
    auto items = Load(path_, warned_).value_or(boost::json::object{});  // an unreadable store is replaced
    items[key] = value;
    return Store(path_, items);
}

bool OwnerOnlyFileStorage::Delete(const std::string& key) {
    auto items = Load(path_, warned_);
    // Unlike Set, Delete leaves an unusable file as it is and reports failure. An absent key is no
    // failure: the file is rewritten and the result is that of the write.
    if (!items) return false;
    items->erase(key);
    return Store(path_, *items);
}

}  // namespace Platform
