/*
 * Stores credentials through libsecret's asynchronous calls, behind a map of what this process
 * already knows. StartLookup, StartStore and StartClear each hand libsecret a heap-allocated Call;
 * the matching callback takes it back, lowers the pending count and completes the result the
 * caller holds. Callbacks run only while GLib's main context is iterated: by Pump in the Network
 * phase, or by WaitFor and WaitForAll while they block. Nothing is locked, so the store and that
 * context belong on one thread.
 */
#include "platform/protectedstorage/SecretServiceStorage.h"

#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "platform/glib/GLibLibrary.h"
#include "platform/protectedstorage/SecretLibrary.h"

namespace Platform {

// Held jointly by the store, each open Call and the shutdown hook, so an answer that arrives after
// the store is gone still finds its state.
struct SecretServiceStorage::Shared {
    // What this process knows of each key: its value, or none for a key
    // that is absent. Writes land here before the service has answered.
    std::map<std::string, std::optional<std::string>> known;
    // Calls started but not yet answered: raised in NewCall, lowered first thing in each callback.
    // WaitForAll relies on it reaching zero.
    int pending = 0;
    bool warned = false;
};

namespace {

const SecretSchema* ItemSchema() {
    // Static because libsecret is given its address for calls that finish later. Items are told
    // apart by the single attribute "key", which the calls below pass as a name and value list
    // ended by nullptr.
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

// The context of one request, carried through libsecret as a bare pointer. The text in what is not
// copied, so it must be a literal or live as long.
template <typename T>
struct Call {
    std::shared_ptr<SecretServiceStorage::Shared> shared;
    std::string key;
    const char* what;
    Engine::TaskCompletionSource<T> done;
};

// A refusal is logged once per store, without the key's value.
template <typename S>
void Refused(S& shared, const char* what, GError* error) {
    if (!shared.warned) {
        // A store can end unsuccessfully without an error object, hence the check for null.
        Engine::Log::WarningF("The Secret Service refused to {} a credential: {}", what,
                              error ? error->message : "no reason given");
        shared.warned = true;
    }
}

void OnLookup(GObject*, GAsyncResult* result, gpointer data) {
    // Takes back ownership of the Call from NewCall, so it is freed however the callback ends.
    std::unique_ptr<Call<std::optional<std::string>>> call(
        static_cast<Call<std::optional<std::string>>*>(data));
    --call->shared->pending;
    GError* error = nullptr;
    gchar* value = Secret::secret_password_lookup_finish(result, &error);
    std::optional<std::string> out;
    if (value) {
        out = value;
        Secret::secret_password_free(value);
    }
    if (error) {
        // A failed read gives the caller no value but is not remembered, so a later Get asks the
        // service again.
        Refused(*call->shared, call->what, error);
        GLib::g_error_free(error);
    } else if (!call->shared->known.contains(call->key)) {
        // An absent key is remembered too, as an empty entry. The check before this matters when a
        // Set or Delete began during the lookup: its newer entry must not be overwritten by the
        // older answer.
        call->shared->known[call->key] = out;
    }
    call->done.SetResult(std::move(out));
}

void OnStored(GObject*, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Call<bool>> call(static_cast<Call<bool>*>(data));
    --call->shared->pending;
    GError* error = nullptr;
    gboolean ok = Secret::secret_password_store_finish(result, &error);
    if (error || !ok) Refused(*call->shared, call->what, error);
    if (error) GLib::g_error_free(error);
    call->done.SetResult(ok && !error);
}

void OnCleared(GObject*, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Call<bool>> call(static_cast<Call<bool>*>(data));
    --call->shared->pending;
    GError* error = nullptr;
    Secret::secret_password_clear_finish(result, &error);  // false also when nothing was there
    if (error) Refused(*call->shared, call->what, error);
    // Judged by the error alone, so deleting an absent key succeeds.
    bool ok = error == nullptr;
    if (error) GLib::g_error_free(error);
    call->done.SetResult(ok);
}

template <typename T>
Call<T>* NewCall(const std::shared_ptr<SecretServiceStorage::Shared>& shared, const std::string& key,
                 const char* what) {
    // Counted before the request starts, so the callback's decrement always has its match. The
    // callback deletes the returned object.
    ++shared->pending;
    return new Call<T>{shared, key, what, {}};
}

Engine::TaskCompletionSource<std::optional<std::string>> StartLookup(
    const std::shared_ptr<SecretServiceStorage::Shared>& shared, const std::string& key) {
    auto* call = NewCall<std::optional<std::string>>(shared, key, "read");
    // Copied before the request starts, because the callback deletes the Call. The copy shares its
    // state with call->done, which is how the caller sees the result.
    auto done = call->done;
    Secret::secret_password_lookup(ItemSchema(), nullptr, OnLookup, call, "key", key.c_str(), nullptr);
    return done;
}

Engine::TaskCompletionSource<bool> StartStore(const std::shared_ptr<SecretServiceStorage::Shared>& shared,
                                              const std::string& key, const std::string& value) {
    shared->known[key] = value;
    auto* call = NewCall<bool>(shared, key, "store");
    auto done = call->done;
    // The label is what keyring programs display; lookups go by the "key" attribute.
    const std::string label = "Quorvel " + key;
    Secret::secret_password_store(ItemSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(), nullptr,
                          OnStored, call, "key", key.c_str(), nullptr);
    return done;
}

Engine::TaskCompletionSource<bool> StartClear(const std::shared_ptr<SecretServiceStorage::Shared>& shared,
                                              const std::string& key) {
    // An empty entry, not an erased one: Get then answers "absent" at once instead of asking a
    // service that may not have handled the delete yet.
    shared->known[key] = std::nullopt;
    auto* call = NewCall<bool>(shared, key, "delete");
    auto done = call->done;
    Secret::secret_password_clear(ItemSchema(), nullptr, OnCleared, call, "key", key.c_str(), nullptr);
    return done;
}

// Runs the main context until the call is answered. Only for callers that
// need an answer now while no frame loop pumps (or for a first read).
template <typename T>
void WaitFor(const Engine::TaskCompletionSource<T>& done) {
    while (!done.IsCompleted()) GLib::g_main_context_iteration(nullptr, TRUE);
}

void WaitForAll(const SecretServiceStorage::Shared& shared, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (shared.pending > 0 && std::chrono::steady_clock::now() < end) {
        // The iteration does not block, since a blocking one could sleep past the limit. When
        // nothing was ready, the short sleep keeps the loop from spinning.
        if (!GLib::g_main_context_iteration(nullptr, FALSE)) GLib::g_usleep(1000);
    }
}

// Asks the bus itself about a name, in one of two forms: ListActivatableNames takes no argument
// and returns a list to search, while other methods get the name and must return a boolean. An
// error or no answer within 2000 ms counts as not found.
bool BusHasName(GDBusConnection* bus, const char* method, const char* name) {
    GError* error = nullptr;
    const bool list = std::string_view(method) == "ListActivatableNames";
    GVariant* reply = GLib::g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method,
        list ? nullptr : GLib::g_variant_new("(s)", name),
        GLib::g_variant_type_checked_(list ? "(as)" : "(b)"),
        G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, &error);
    if (error) GLib::g_error_free(error);
    if (!reply) return false;
    bool found = false;
    if (list) {
        GVariantIter* names = nullptr;
        // The "&s" format only borrows each string from the reply, so the loop may stop early
        // without freeing one, but n must not be used after the reply is released.
        const gchar* n = nullptr;
        GLib::g_variant_get(reply, "(as)", &names);
        while (!found && GLib::g_variant_iter_loop(names, "&s", &n)) found = std::string_view(n) == name;
        GLib::g_variant_iter_free(names);
    } else {
        gboolean has = FALSE;
        GLib::g_variant_get(reply, "(b)", &has);
        found = has;
    }
    GLib::g_variant_unref(reply);
    return found;
}

}  // namespace

SecretServiceStorage::SecretServiceStorage() : shared_(std::make_shared<Shared>()) {
    // Comes before the hooks are registered, so Pump never runs with unresolved functions.
    if (const std::string& failure = Secret::Load(); !failure.empty())
        throw std::runtime_error("The Secret Service cannot be used: " + failure);
    pump_ = Engine::Runtime::OnPhase(Engine::Phase::Network).Add([] { Pump(); });
    // Captures the shared state rather than this, so the hook does not depend on the store still
    // existing. With nothing pending it returns at once; otherwise it waits at most about five
    // seconds.
    flush_ = Engine::Runtime::OnShutdown().Add(
        [shared = shared_] { WaitForAll(*shared, std::chrono::seconds(5)); });
}

SecretServiceStorage::~SecretServiceStorage() {
    // Changes still on their way are sent before the store goes.
    WaitForAll(*shared_, std::chrono::seconds(5));
}

const void* SecretServiceStorage::Schema() {
    return ItemSchema();
}

bool SecretServiceStorage::IsAvailable() {
    // No session bus: libsecret would try to start one, which is slow and
    // pointless for a desktop without a keyring. Only with one is the
    // library loaded.
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) return false;
    if (const std::string& failure = Secret::Load(); !failure.empty()) {
        Engine::Log::WarningF("The Secret Service cannot be used: {}", failure);
        return false;
    }
    GError* error = nullptr;
    GDBusConnection* bus = GLib::g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (error) GLib::g_error_free(error);
    if (!bus) return false;
    constexpr const char* service = "org.freedesktop.secrets";
    // The first question finds a running service, the second one the bus can start on demand. The
    // second is asked only when the first says no, so both together take at most about four
    // seconds.
    bool available =
        BusHasName(bus, "NameHasOwner", service) || BusHasName(bus, "ListActivatableNames", service);
    GLib::g_object_unref(bus);
    return available;
}

void SecretServiceStorage::Pump() {
    // Stops as soon as nothing is ready. The cap of 256 keeps a flood of events from holding up a
    // frame; the rest waits for the next call.
    for (int i = 0; i < 256 && GLib::g_main_context_iteration(nullptr, FALSE); ++i) {
    }
}

int SecretServiceStorage::PendingCalls() const {
    return shared_->pending;
}

std::optional<std::string> SecretServiceStorage::Get(const std::string& key) {
    // A key known to be absent is found here as well and returns no value without a request.
    if (auto it = shared_->known.find(key); it != shared_->known.end()) return it->second;
    auto done = StartLookup(shared_, key);
    // Blocks until the service answers, with no time limit. Callbacks of other open requests may
    // run meanwhile.
    WaitFor(done);
    return done.Result();
}

bool SecretServiceStorage::Set(const std::string& key, const std::string& value) {
    auto done = StartStore(shared_, key, value);
    // While frames run, true means only that the request was started; a later refusal shows up in
    // the log.
    if (Engine::Runtime::IsRunning()) return true;  // answered through the frames
    WaitFor(done);
    return done.Result();
}

bool SecretServiceStorage::Delete(const std::string& key) {
    auto done = StartClear(shared_, key);
    // As in Set, the service's own answer is returned only when no frame loop is running.
    if (Engine::Runtime::IsRunning()) return true;
    WaitFor(done);
    return done.Result();
}

Engine::Task<std::optional<std::string>> SecretServiceStorage::GetAsync(std::string key) {
    if (auto it = shared_->known.find(key); it != shared_->known.end()) co_return it->second;
    // The key is a by-value parameter, so it lives in the coroutine's frame as long as the wait
    // lasts.
    co_return co_await StartLookup(shared_, key);
}

Engine::Task<bool> SecretServiceStorage::SetAsync(std::string key, std::string value) {
    // Unlike Set during frames, this gives the service's real answer, though known already holds
    // the new value while it waits.
    co_return co_await StartStore(shared_, key, value);
}

Engine::Task<bool> SecretServiceStorage::DeleteAsync(std::string key) {
    co_return co_await StartClear(shared_, key);
}

}  // namespace Platform
