#include "platform/protectedstorage/SecretServiceStorage.h"

#include <libsecret/secret.h>

namespace Platform {
namespace {

const SecretSchema* Schema() {
    static const SecretSchema schema = {
        "org.quorvel.Client",
        SECRET_SCHEMA_NONE,
        {{"key", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr};
    return &schema;
}

void Forget(GError*& error) {
    if (error) g_error_free(error);
    error = nullptr;
}

}  // namespace

bool SecretServiceStorage::IsAvailable() {
    // No session bus: libsecret would try to start one, which is slow and
    // pointless for a desktop without a keyring.
    if (!g_getenv("DBUS_SESSION_BUS_ADDRESS")) return false;
    SecretServiceStorage probe;
    const std::string key = "__quorvel_probe__";
    if (!probe.Set(key, "probe")) return false;
    auto back = probe.Get(key);
    probe.Delete(key);
    return back && *back == "probe";
}

std::optional<std::string> SecretServiceStorage::Get(const std::string& key) {
    GError* error = nullptr;
    gchar* value = secret_password_lookup_sync(Schema(), nullptr, &error, "key", key.c_str(), nullptr);
    if (error || !value) {
        Forget(error);
        if (value) secret_password_free(value);
        return std::nullopt;
    }
    std::string out(value);
    secret_password_free(value);
    return out;
}

bool SecretServiceStorage::Set(const std::string& key, const std::string& value) {
    GError* error = nullptr;
    std::string label = "Quorvel " + key;
    gboolean ok = secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                             value.c_str(), nullptr, &error, "key", key.c_str(), nullptr);
    bool failed = error != nullptr || !ok;
    Forget(error);
    return !failed;
}

bool SecretServiceStorage::Delete(const std::string& key) {
    GError* error = nullptr;
    secret_password_clear_sync(Schema(), nullptr, &error, "key", key.c_str(), nullptr);
    bool failed = error != nullptr;
    Forget(error);
    return !failed;
}

}  // namespace Platform
