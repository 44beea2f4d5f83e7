/*
 * Fetches run against a shared State that outlives the holder, so a picture arriving late can
 * still be checked and its reference given back. Release raises the generation, and a fetch may
 * keep its picture only if its own number is still current.
 */
#include "src/Shared/Views/Bars/RemotePictureHolder.h"

#include "engine/core/Task.h"
#include "src/Shared/ServiceLocator.h"

namespace Quorvel::Common::Views::Bars {

Engine::Task<std::shared_ptr<Engine::Sprite>> RemotePictureHolder::Arrive(std::shared_ptr<State> state,
                                                                          std::string url,
                                                                          std::uint64_t generation) {
    // Keeps the service that made the fetch, since a newer Fetch may replace state->assets during
    // the wait.
    auto assets = state->assets;
    Services::RemoteAsset picture = co_await assets->GetRemoteSprite(url);
    if (!picture.Sprite) co_return nullptr;  // no sprite, no reference
    if (!state->alive || state->generation != generation) {
        // Overtaken, or the owner is gone: this reference is nobody's.
        assets->UnloadAsset(url);
        co_return nullptr;
    }
    state->held = url;
    co_return picture.Sprite;
}

Engine::Task<std::shared_ptr<Engine::Sprite>> RemotePictureHolder::Fetch(std::string url) {
    // Fetch is no coroutine, so this happens at the call, not at the first await. It also comes
    // before `assets` is replaced, so the held picture goes back to the service it came from.
    Release();
    state->alive = true;
    state->assets = Services::ServiceLocator::Get<Services::IAssetService>();
    if (!state->assets || url.empty())
        return []() -> Engine::Task<std::shared_ptr<Engine::Sprite>> { co_return nullptr; }();
    // Two requests on a new holder get generations 1 and 2; if the first arrives last, 1 differs
    // from 2 and it is unloaded.
    return Arrive(state, std::move(url), state->generation);
}

void RemotePictureHolder::Request(const std::string& url, Apply apply) {
    auto fetch = Fetch(url);
    Engine::Spawn(
        [](Engine::Task<std::shared_ptr<Engine::Sprite>> arriving, Apply then) -> Engine::Task<void> {
            // The task and callback are parameters, not captures, because the lambda object is
            // gone before the coroutine resumes.
            auto sprite = co_await std::move(arriving);
            if (sprite && then) then(std::move(sprite));
        }(std::move(fetch), std::move(apply)));
}

void RemotePictureHolder::Release() {
    ++state->generation;
    state->alive = false;
    if (state->held && state->assets) state->assets->UnloadAsset(*state->held);
    state->held.reset();
}

}  // namespace Quorvel::Common::Views::Bars
