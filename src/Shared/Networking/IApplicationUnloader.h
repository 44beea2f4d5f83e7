#pragma once
// IApplicationUnloader: the way out of the running app state that the request
// pipeline takes after a fatal failure (client or server out of date, login
// required, user suspended). The navigator implements it; start-up hands it
// to NetworkApi::SetApplicationUnloader.
//
// UnloadApplication(error, wasErrorDriven, e) settles the target (sign-in for
// LoginRequired after its alert, else the error page), unloads and yields
// whether the target scene was activated.

#include <exception>

#include "engine/core/Task.h"
#include "src/Shared/ApplicationError.h"

namespace Quorvel::Common::Networking {

class IApplicationUnloader {
public:
    virtual ~IApplicationUnloader() = default;
    virtual Engine::Task<bool> UnloadApplication(Common::ApplicationError error, bool wasErrorDriven,
                                                 std::exception_ptr e) = 0;
};

}  // namespace Quorvel::Common::Networking
