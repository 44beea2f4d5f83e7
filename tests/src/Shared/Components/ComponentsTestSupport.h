#pragma once
// Fixture of the component tests: the shared test host set-up (64 frames per
// second on the virtual clock, a captured log), the services the stored user
// record reports to, and a network double that answers each request from a
// given reply (or by sending it to a live server).

#include <gtest/gtest.h>

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/WebRequest.h"
#include "engine/net/WebResponse.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/NetworkException.h"
#include "src/Shared/Networking/Records/InventoryItem.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/EventDispatchService.h"
#include "src/Shared/Services/IPushNoteService.h"
#include "src/Shared/Services/StateData.h"
#include "support/HostedTest.h"

namespace ComponentsTests {

struct QuietPush final : Quorvel::Common::Services::IPushNoteService {
    Engine::Task<bool> HasNativePromptAppeared() override { co_return true; }
    Engine::Task<bool> IsAuthorized() override { co_return true; }
    Engine::Task<bool> IsDenied() override { co_return false; }
    void Init() override {}
    Engine::Task<bool> TryShowPushPrompt(std::string, std::string) override { co_return true; }
    Engine::Task<void> TryShowNativePrompt() override { co_return; }
    void RetrieveToken() override {}
    Engine::Task<void> UpdateNotificationSettings() override { co_return; }
    Engine::Task<void> RequestNativePrompt() override { co_return; }
};

// A prize-wheel spin item of `type` that the player holds `quantity` of.
inline std::shared_ptr<Quorvel::Common::Networking::InventoryItem> SpinItem(const char* type = "BasicSpin",
                                                                            std::int64_t quantity = 1) {
    Quorvel::Common::Networking::NWItemDefinition def{};
    def.ResetState();
    def.ItemType = type;
    auto item = std::make_shared<Quorvel::Common::Networking::InventoryItem>(def);
    auto held = std::make_shared<Quorvel::Common::Networking::NWItem>();
    held->ResetState();
    held->ItemType = type;
    held->Quantity = quantity;
    item->UpdateUserItem(held);
    return item;
}

// What one request sent, and the reply it gets: a body, or a failure.
struct SentRequest {
    std::string path;
    std::string body;
};

class ReplyingNetworkApi final : public Quorvel::Common::Networking::INetworkApi {
public:
    // Gives the reply body for a request (path, body); throws to fail it.
    std::function<std::string(const SentRequest&)> answer;
    // While true, requests wait until Release() is called.
    bool hold = false;
    std::vector<SentRequest> sent;

    void Release() {
        hold = false;
        for (auto& h : held) h.resume();
        held.clear();
    }

    Engine::Task<void> ExecuteCall(std::shared_ptr<Quorvel::Common::Networking::IPipelineCall> call,
                                   CallSite) override {
        auto www = call->Request().CreateWebRequest("");
        call->Request().SetAdditionalRequestData(*www);
        const std::string* body = www->RawBodyBytes();
        SentRequest s{www->Url(), body ? *body : std::string()};
        sent.push_back(s);
        if (hold) co_await Holder{this};
        Engine::WebResponse reply;
        reply.status = 200;
        reply.result = Engine::WebResult::Success;
        reply.body = answer(s);
        co_await call->CompleteWithReply(reply);
    }

private:
    struct Holder {
        ReplyingNetworkApi* api;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) { api->held.push_back(h); }
        void await_resume() const noexcept {}
    };
    std::vector<std::coroutine_handle<>> held;
};

class ComponentsTest : public ::TestSupport::HostedTest {
protected:
    ComponentsTest() {
        using namespace Quorvel::Common;
        Services::ServiceLocator::Clear();
        Services::ServiceLocator::Bind<Services::IEventDispatchService>(
            std::static_pointer_cast<Services::IEventDispatchService>(
                std::make_shared<Services::EventDispatchService>()));
        Services::ServiceLocator::Bind<Services::IPushNoteService>(
            std::static_pointer_cast<Services::IPushNoteService>(std::make_shared<QuietPush>()));
        StateData::Init();
    }
    ~ComponentsTest() override { Quorvel::Common::Services::ServiceLocator::Clear(); }

    std::shared_ptr<ReplyingNetworkApi> api = std::make_shared<ReplyingNetworkApi>();
};

}  // namespace ComponentsTests
