#pragma once
// Protected storage on the desktop's Secret Service (libsecret): each key is
// one secret item of the schema "org.quorvel.Client", attribute "key".
//
// Every call to the service is one of libsecret's asynchronous calls. Their
// answers arrive through the GLib main context, which this store pumps once
// a frame (without blocking) while it lives: no thread of our own, and a
// keyring's unlock prompt never stalls the frame loop for the asynchronous
// calls. The plain calls keep what they know: Set and Delete update the
// store's copy at once and send the change on (a refusal is logged);
// Get answers from that copy, and only the first read of a key that this
// process has not written waits for the service's answer.

#include <map>
#include <memory>

#include "engine/core/Event.h"
#include "platform/protectedstorage/IProtectedStorage.h"

namespace Platform {

class SecretServiceStorage final : public IProtectedStorage {
public:
    SecretServiceStorage();
    ~SecretServiceStorage() override;

    // True when a Secret Service is on the session bus (running or startable
    // by the bus). Asks the bus only: nothing is stored to find out.
    static bool IsAvailable();

    std::optional<std::string> Get(const std::string& key) override;
    bool Set(const std::string& key, const std::string& value) override;
    bool Delete(const std::string& key) override;
    std::string Describe() const override { return "Secret Service"; }

    Engine::Task<std::optional<std::string>> GetAsync(std::string key) override;
    Engine::Task<bool> SetAsync(std::string key, std::string value) override;
    Engine::Task<bool> DeleteAsync(std::string key) override;

    // Runs the answers that have arrived (the per-frame pump calls it).
    static void Pump();
    // Calls that were sent and have not been answered yet.
    int PendingCalls() const;

    // The libsecret schema of the items (tests look the items up with it).
    static const void* Schema();

    // The state the service's answers update (they may outlive the store).
    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
    Engine::Subscription pump_;
    Engine::Subscription flush_;
};

}  // namespace Platform
