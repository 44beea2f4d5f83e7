#include "platform/protectedstorage/OwnerOnlyFileStorage.h"

#include <sys/stat.h>

#include <boost/json.hpp>
#include <filesystem>

#include "engine/io/AtomicFile.h"

namespace Platform {
namespace {

// The stored items; nothing when the file exists but cannot be read.
std::optional<boost::json::object> Load(const std::string& path) {
    auto text = Engine::AtomicFile::Read(path);
    if (!text) return boost::json::object{};  // nothing stored yet
    boost::system::error_code ec;
    auto v = boost::json::parse(*text, ec);
    if (ec || !v.is_object()) return std::nullopt;
    return std::move(v.as_object());
}

bool Store(const std::string& path, const boost::json::object& items) {
    std::filesystem::path p(path);
    std::error_code ec;
    std::filesystem::create_directories(p.parent_path(), ec);
    ::chmod(p.parent_path().c_str(), 0700);
    return Engine::AtomicFile::Write(p, boost::json::serialize(items), nullptr, 0600);
}

}  // namespace

OwnerOnlyFileStorage::OwnerOnlyFileStorage(std::string path) : path_(std::move(path)) {}

std::optional<std::string> OwnerOnlyFileStorage::Get(const std::string& key) {
    auto items = Load(path_);
    if (!items) return std::nullopt;
    auto* v = items->if_contains(key);
    if (!v || !v->is_string()) return std::nullopt;
    return std::string(v->as_string());
}

bool OwnerOnlyFileStorage::Set(const std::string& key, const std::string& value) {
    auto items = Load(path_).value_or(boost::json::object{});  // an unreadable store is replaced
    items[key] = value;
    return Store(path_, items);
}

bool OwnerOnlyFileStorage::Delete(const std::string& key) {
    auto items = Load(path_);
    if (!items) return false;
    items->erase(key);
    return Store(path_, *items);
}

}  // namespace Platform
