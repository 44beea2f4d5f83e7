#pragma once
// LocalServerApi: the request pipeline of a test or a benchmark that talks
// to the local server (LocalServerProcess) over real HTTP.

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/net/WebRequest.h"
#include "src/Shared/Networking/NetworkApi.h"
#include "src/Shared/Networking/NetworkException.h"
#include "support/LocalServerProcess.h"

namespace Quorvel::TestSupport {

// Sends each call to the local server over HTTP, with the seeded player's
// token, through the pipeline's own failure path: a failed attempt is
// classified and repeated by the request's rules (a call that must go at
// most once goes on a fresh connection and is repeated only when it was
// certainly not sent), and the last failure reaches the caller as a
// NetworkException with the reply's status and error code.
class LocalServerApi final : public Quorvel::Common::Networking::NetworkApi {
public:
    explicit LocalServerApi(const LocalServerProcess& server)
        : NetworkApi(nullptr),
          base(server.Host() + LocalServerProcess::ApiVersion()),
          token(LocalServerProcess::SeedToken()) {}
    // Every attempt that was sent, as "METHOD /path".
    std::vector<std::string> sent;
    // Where an attempt goes instead of the server (a closed port refuses it);
    // asked for each attempt with its "METHOD /path". Empty: the server.
    std::function<std::string(const std::string&)> redirectAttempt;
    // Rewrites a successful reply's body before the pipeline reads it, as a
    // proxy between the client and the server would; asked with the
    // attempt's "METHOD /path". Empty: the body as the server sent it.
    std::function<void(const std::string&, std::string&)> rewriteReply;

protected:
    Engine::Task<void> HandleIneligibleUserAsync() override { co_return; }

    Engine::Task<void> PerformRequest(
        std::shared_ptr<Quorvel::Common::Networking::IPipelineCall> call) override {
        using namespace Quorvel::Common::Networking;
        auto& request = call->Request();
        while (true) {
            auto www = request.CreateWebRequest(base);
            const std::string what = www->Method() + " " + www->Url().substr(base.size());
            if (redirectAttempt) {
                if (std::string other = redirectAttempt(what); !other.empty()) {
                    auto moved = request.CreateWebRequest(other + ApiVersion());
                    www = moved;
                }
            }
            request.SetAdditionalRequestData(*www);
            www->SetRequestHeader("Authorization", "Bearer " + token);
            www->SetMaxRedirects(0);
            if (request.GetRetrySafety() == Requests::RetrySafety::NotAfterPossibleDelivery)
                www->SetFreshConnection(true);
            www->SetTimeoutSeconds(request.TimeoutInSeconds() > 0 ? request.TimeoutInSeconds() : 5);
            sent.push_back(what);
            if (std::getenv("QUORVEL_TEST_ECHO")) std::fprintf(stderr, "sending %s\n", what.c_str());
            Engine::WebResponse reply = co_await www->SendAsync(request.CancelToken());
            if (reply.IsSuccess()) {
                if (rewriteReply) rewriteReply(what, reply.body);
                co_await call->CompleteWithReply(reply);
                co_return;
            }
            auto [error, verdict] = HandleError(request, *www, reply);
            if (verdict != Quorvel::Common::ApplicationError::None)
                throw NetworkException(error, request, Quorvel::Common::ApplicationError::None, false);
            request.OnRetry();
        }
    }

private:
    static std::string ApiVersion() { return LocalServerProcess::ApiVersion(); }
    std::string base, token;
};

}  // namespace Quorvel::TestSupport
