#include "platform/protectedstorage/OwnerOnlyFileStorage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Platform {
namespace {

boost::json::object g_cache;

bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

OwnerOnlyFileStorage::OwnerOnlyFileStorage(std::string path) : path_(std::move(path)) {}

bool OwnerOnlyFileStorage::Load() {
    g_cache.clear();
    std::ifstream in(path_, std::ios::binary);
    if (!in) return true;  // nothing stored yet
    std::stringstream ss;
    ss << in.rdbuf();
    boost::system::error_code ec;
    auto v = boost::json::parse(ss.str(), ec);
    if (ec || !v.is_object()) return false;
    g_cache = std::move(v.as_object());
    return true;
}

bool OwnerOnlyFileStorage::Store() {
    std::filesystem::path p(path_);
    std::error_code fec;
    std::filesystem::create_directories(p.parent_path(), fec);
    ::chmod(p.parent_path().c_str(), 0700);
    std::string tmp = path_ + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::fchmod(fd, 0600);
    bool ok = WriteAll(fd, boost::json::serialize(g_cache)) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(tmp.c_str(), path_.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

std::optional<std::string> OwnerOnlyFileStorage::Get(const std::string& key) {
    if (!Load()) return std::nullopt;
    auto* v = g_cache.if_contains(key);
    if (!v || !v->is_string()) return std::nullopt;
    return std::string(v->as_string());
}

bool OwnerOnlyFileStorage::Set(const std::string& key, const std::string& value) {
    if (!Load()) g_cache.clear();  // an unreadable store is replaced
    g_cache[key] = value;
    return Store();
}

bool OwnerOnlyFileStorage::Delete(const std::string& key) {
    if (!Load()) return false;
    g_cache.erase(key);
    return Store();
}

}  // namespace Platform
