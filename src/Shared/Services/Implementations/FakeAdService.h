#pragma once
// FakeAdService: the ad service of fake-server runs. Nothing is loaded or
// shown: loads are refused and a show succeeds at once, with no screen.

#include "src/Shared/Services/IAdService.h"

namespace Quorvel::Common::Services {

class FakeAdService final : public IAdService {
public:
    void Init(const ApplicationConfigData&, const std::string&) override {}
    Engine::Task<bool> LoadInterstitialInBackground(AdSlots) override { co_return false; }
    Engine::Task<bool> ShowAdInterstitialAsync() override {
        // The show runs as a task of its own, as a real one would.
        co_return co_await Engine::Start([]() -> Engine::Task<bool> { co_return true; }())
            .Wait(Engine::CancellationToken::None());
    }
    bool AdAlreadyInProgress() const override { return false; }
    bool IsAdLoading() const override { return false; }
    bool IsAdLoaded() const override { return false; }
    bool IsShowingAd() const override { return false; }
    AdSlots GetInterstitialAdSlotLoaded() const override { return AdSlots::None; }
};

}  // namespace Quorvel::Common::Services
