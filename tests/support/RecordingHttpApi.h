#pragma once
// A request pipeline for tests that sends each call once to the local server
// over HTTP, with the seeded player's token, and records every request it
// sent as "METHOD /path?query" (below the API prefix). A failed reply fails
// the call with the pipeline's NetworkException, without a repeat, so the
// records count exactly the requests a test caused.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/WebRequest.h"
#include "src/Shared/Networking/NetworkApi.h"
#include "src/Shared/Networking/NetworkException.h"
#include "support/LocalServerProcess.h"

namespace Quorvel::TestSupport {

class RecordingHttpApi final : public Common::Networking::NetworkApi {
public:
    explicit RecordingHttpApi(const LocalServerProcess& server)
        : NetworkApi(nullptr),
          base(server.Host() + LocalServerProcess::ApiVersion()),
          token(LocalServerProcess::SeedToken()) {}

    std::vector<std::string> sent;

    // How many recorded requests contain `what`.
    int Count(std::string_view what) const {
        int n = 0;
        for (const auto& s : sent) n += s.find(what) != std::string::npos;
        return n;
    }

protected:
    Engine::Task<void> HandleIneligibleUserAsync() override { co_return; }

    Engine::Task<void> PerformRequest(std::shared_ptr<Common::Networking::IPipelineCall> call) override {
        using namespace Common::Networking;
        auto& request = call->Request();
        auto www = request.CreateWebRequest(base);
        sent.push_back(www->Method() + " " + www->Url().substr(base.size()));
        request.SetAdditionalRequestData(*www);
        www->SetRequestHeader("Authorization", "Bearer " + token);
        www->SetMaxRedirects(0);
        www->SetTimeoutSeconds(10);
        Engine::WebResponse reply = co_await www->SendAsync(request.CancelToken());
        if (reply.IsSuccess()) {
            co_await call->CompleteWithReply(reply);
            co_return;
        }
        auto failed = HandleError(request, *www, reply);
        throw NetworkException(failed.first, request, Common::ApplicationError::None, false);
    }

private:
    std::string base, token;
};

}  // namespace Quorvel::TestSupport
