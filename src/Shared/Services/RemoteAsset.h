#pragma once
// The result of a remote-picture request: the URL that was asked for (also
// when the request failed) and the picture, none when the URL was empty or
// the fetch failed.

#include <memory>
#include <string>

#include "engine/render/Sprite.h"

namespace Quorvel::Common::Services {

struct RemoteAsset {
    std::string Url;
    std::shared_ptr<Engine::Sprite> Sprite;

    // Neither URL nor picture.
    static const RemoteAsset& Empty() {
        static const RemoteAsset empty{};
        return empty;
    }
};

}  // namespace Quorvel::Common::Services
