/*
 * Adapts the static Navigator to the networking layer's unload interface, so code holding an
 * IApplicationUnloader reaches navigation without naming Navigator; it keeps no state and returns
 * Navigator's answer unchanged.
 */
#pragma once
// Hands the request pipeline's fatal unloads to Navigator::UnloadApplication.

#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Networking/IApplicationUnloader.h"

namespace Quorvel::Common {

class NavigatorApplicationUnloader final : public Networking::IApplicationUnloader {
public:
    Engine::Task<bool> UnloadApplication(ApplicationError error, bool wasErrorDriven,
                                         std::exception_ptr e) override {
        return Navigator::UnloadApplication(error, wasErrorDriven, std::move(e));
    }
};

}  // namespace Quorvel::Common
