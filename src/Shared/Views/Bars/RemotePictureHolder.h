#pragma once
// RemotePictureHolder: one remote picture shown by a component, with the
// asset service's counted reference behind it.
//
// Every reference a fetch brings is given back exactly once: the held one
// when a newer picture is asked for (or on Release), and one that arrives
// for a request that has been overtaken (or after the owner is gone) at
// once. A late picture never replaces the one of a newer request.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Task.h"
#include "engine/render/Sprite.h"
#include "src/Shared/Services/IAssetService.h"

namespace Quorvel::Common::Views::Bars {

class RemotePictureHolder {
public:
    using Apply = std::function<void(std::shared_ptr<Engine::Sprite>)>;

    RemotePictureHolder() = default;
    RemotePictureHolder(const RemotePictureHolder&) = delete;
    RemotePictureHolder& operator=(const RemotePictureHolder&) = delete;
    ~RemotePictureHolder() { Release(); }

    // Gives back the held picture and fetches `url`; `apply` gets the
    // sprite when it arrives and this request is still the newest.
    void Request(const std::string& url, Apply apply);
    // Gives back the held picture and fetches `url`: the sprite, held, once
    // it arrives; none when it has none or a newer request overtook it.
    Engine::Task<std::shared_ptr<Engine::Sprite>> Fetch(std::string url);
    // Gives back the held picture (if any) and drops any pending request.
    void Release();

    const std::optional<std::string>& HeldUrl() const { return state->held; }

private:
    struct State {
        std::shared_ptr<Services::IAssetService> assets;
        std::optional<std::string> held;
        std::uint64_t generation = 0;
        bool alive = true;
    };
    static Engine::Task<std::shared_ptr<Engine::Sprite>> Arrive(std::shared_ptr<State> state, std::string url,
                                                                std::uint64_t generation);
    std::shared_ptr<State> state = std::make_shared<State>();
};

}  // namespace Quorvel::Common::Views::Bars
