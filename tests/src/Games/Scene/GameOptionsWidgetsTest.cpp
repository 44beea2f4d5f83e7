// The pieces of the match screen around its options: the option panel's
// live count of the opponent's time, the players' pictures on the HUD, and
// which buttons the options dialog offers in each kind of match.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Templates.h"
#include "src/Games/Scene/GameHud.h"
#include "src/Games/Scene/GameSceneArt.h"
#include "src/Games/Scene/HudAvatar.h"
#include "src/Games/Scene/InGameOptionsDialog.h"
#include "src/Games/Scene/InGamePopupPanel.h"
#include "src/Games/Scene/PlayerHud.h"
#include "src/Shared/Networking/Records/NWPublicUser.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Services/TimeService.h"
#include "src/Shared/Services/UITimerCountdown.h"
#include "tests/src/Games/Scene/SceneTestSupport.h"

using namespace Quorvel::Games::Common;
namespace Services = Quorvel::Common::Services;
namespace Net = Quorvel::Common::Networking;
using SceneTests::SceneTest;

namespace {

// A clock the test moves.
class SetClock : public Services::TimeService {
public:
    // The date is arbitrary. It stands still until a test moves it, so time left can be compared
    // as exact text.
    Engine::DateTime now = Engine::DateTime::FromParts(2026, 12, 26, 12, 0, 0);
    Engine::DateTime UTCNow() const override { return now; }
};

// Pictures arrive when the test delivers them; references are counted by URL.
class HeldPictures : public Services::IAssetService {
public:
    // One request that has not been answered. It keeps the caller's callback and the source its
    // task waits on, and Deliver completes both.
    struct Load {
        std::string url;
        RemoteCallback callback;
        Engine::TaskCompletionSource<bool> done;
    };
    std::vector<std::shared_ptr<Load>> loads;
    std::map<std::string, int> refs;
    std::map<std::string, std::shared_ptr<Engine::Sprite>> sprites;

    // Makes one sprite per URL and returns the same one afterwards, so tests can compare pointers
    // to see whose picture is shown.
    std::shared_ptr<Engine::Sprite> Picture(const std::string& url) {
        auto& s = sprites[url];
        if (!s) s = std::make_shared<Engine::Sprite>(Engine::Texture::Create(4, 4), url);
        return s;
    }
    // Delivers load number `index` (in the order asked).
    void Deliver(std::size_t index) {
        // An index that was never requested throws, so a test that expects a missing load stops
        // there.
        auto load = loads.at(index);
        Services::RemoteAsset asset{load->url, Picture(load->url)};
        // Counted before the callback runs, so that a release made inside the callback takes the
        // count back down instead of below zero.
        ++refs[load->url];
        load->callback(asset);
        // Completed after the callback, so code awaiting the task resumes once the picture has
        // been handed over.
        load->done.TrySetResult(true);
    }

    bool HasAsset(const std::string& key) override { return refs[key] > 0; }
    // The path goes in front of the key, as in ReferenceCount. With an empty path the key is the
    // whole URL, so both forms of unloading reach the same counter.
    void UnloadAsset(const std::string& key, const std::string& path) override { --refs[path + key]; }
    void UnloadAsset(const std::string& url) override { --refs[url]; }
    // The URL is taken by value because the coroutine still needs it after the wait, when the
    // caller's string may be gone.
    Engine::Task<Services::RemoteAsset> GetRemoteSprite(std::string url, RemoteCallback callback) override {
        auto load = std::make_shared<Load>();
        load->url = url;
        load->callback = std::move(callback);
        // Stored before the wait, so a test can deliver the load as soon as the request returns.
        loads.push_back(load);
        co_await load->done;
        // The sprite is there by now, because Deliver created it before completing the wait.
        co_return Services::RemoteAsset{url, sprites[url]};
    }
    void CancelTransientImageRequests() override {}
    void CancelTransientImageRequest(const std::string&) override {}
    int ReferenceCount(const std::string& key, const std::string& path) const override {
        auto it = refs.find(path + key);
        return it == refs.end() ? 0 : it->second;
    }

protected:
    // No test here asks for a bundled asset, so every such request gets null.
    std::shared_ptr<void> GetAssetErased(const std::string&, const std::string&, std::type_index) override {
        return nullptr;
    }
};

// A user without a picture is made by passing nullopt.
std::shared_ptr<Net::NWPublicUser> User(const std::string& name, std::optional<std::string> picture) {
    auto user = std::make_shared<Net::NWPublicUser>();
    user->Username = name;
    user->SetPictureURL(std::move(picture));
    return user;
}

// Fixture that binds a hand-moved clock and a hand-delivered picture service in place of real
// ones, then builds widgets from the game's own templates. The service locator is global, so it is
// emptied both before and after each test.
class OptionsWidgetsTest : public SceneTest {
protected:
    OptionsWidgetsTest() {
        Services::ServiceLocator::Clear();
        Services::ServiceLocator::Bind<Services::ITimeService>(clock);
        Services::ServiceLocator::Bind<Services::IAssetService>(pictures);
        GameSceneArt::Register();
    }
    ~OptionsWidgetsTest() override {
        // The widgets go first, while the services they may use on closing are still bound.
        for (auto* go : made) Engine::GameObject::DestroyImmediate(go);
        Services::ServiceLocator::Clear();
    }
    template <typename T>
    T* Make(const std::string& key) {
        made.push_back(Engine::Templates::Instantiate(key));
        // Inactive children are searched too, since a widget may start hidden. The result is null
        // when the template lacks the component, so callers check it.
        return made.back()->GetComponentInChildren<T>(true);
    }
    // The clock and the frames move on together.
    void Pass(double seconds) {
        // The clock jumps the whole span before the frames run, so the first of those frames
        // already sees the later time. Fractions below a millisecond are cut off.
        clock->now =
            clock->now + Engine::TimeSpan::FromMilliseconds(static_cast<std::int64_t>(seconds * 1000));
        Seconds(seconds);
    }

    std::shared_ptr<SetClock> clock = std::make_shared<SetClock>();
    std::shared_ptr<HeldPictures> pictures = std::make_shared<HeldPictures>();
    std::vector<Engine::GameObject*> made;
};

}  // namespace

TEST_F(OptionsWidgetsTest, TheOpponentsCountdownShowsTheTimeLeftAndStopsAtZero) {
    auto* panel = Make<InGamePopupPanel>("Games/PopupPanel");
    ASSERT_NE(panel, nullptr);
    Engine::Text& line = *panel->messageBottomText;
    // The text uses the two largest units that apply: 90 seconds is 1m 30s and 7500 seconds is 2h
    // 5m. A deadline that is now or already past gives the words for no time instead of a negative
    // number.
    struct Row {
        std::int64_t secondsLeft;
        const char* text;
    } rows[] = {
        {45, "Opponent has 45s left to move"},
        {90, "Opponent has 1m 30s left to move"},
        {2 * 3600 + 5 * 60, "Opponent has 2h 5m left to move"},
        {0, "Opponent has NO TIME left to move"},
        {-30, "Opponent has NO TIME left to move"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.secondsLeft);
        // The deadline is a point in time, not a length. The text is checked with no frame in
        // between, so the call itself must write the first value.
        panel->SetMessageBottomText("Opponent has {0} left to move",
                                    clock->now + Engine::TimeSpan::FromSeconds(r.secondsLeft));
        EXPECT_EQ(line.GetText(), r.text);
        EXPECT_TRUE(line.GetGameObject().ActiveSelf()) << "the countdown shows its line";
    }

    // A live count: it follows the clock, then ends on the last text.
    panel->SetMessageBottomText("Opponent has {0} left to move",
                                clock->now + Engine::TimeSpan::FromSeconds(3));
    Frames(2);
    Pass(1.0);
    EXPECT_EQ(line.GetText(), "Opponent has 2s left to move");
    // 3.5 seconds have now passed on a three-second deadline, so the count must have ended.
    Pass(2.5);
    EXPECT_EQ(line.GetText(), "Opponent has NO TIME left to move");
    auto* countdown = line.GetGameObject().GetComponent<Services::UITimerCountdown>();
    ASSERT_NE(countdown, nullptr);
    EXPECT_FALSE(countdown->IsCountingDown()) << "the count stops at zero";
    // A count still running would overwrite this marker while the time below passes.
    line.SetText("marker");
    Pass(3);
    EXPECT_EQ(line.GetText(), "marker") << "a stopped count writes nothing more";

    // A plain text ends a running count on its line.
    panel->SetMessageBottomText("Opponent has {0} left to move",
                                clock->now + Engine::TimeSpan::FromSeconds(60));
    panel->SetMessageBottomText("Round over");
    // Had the 60-second count gone on, the line would now read 58s instead of the plain text.
    Pass(2);
    EXPECT_EQ(line.GetText(), "Round over");
}

TEST_F(OptionsWidgetsTest, EachPanelShowsItsOwnPlayersPictureAndNoRank) {
    auto* hud = Make<GameHud>("Games/GameHud");
    ASSERT_NE(hud, nullptr);
    PlayerHud& mine = *hud->playerHud;
    PlayerHud& theirs = *hud->opponentHud;
    ASSERT_NE(mine.Avatar(), nullptr);
    ASSERT_NE(theirs.Avatar(), nullptr);
    auto ann = User("ann", "https://pictures.test/ann.png");
    auto bob = User("bob", "https://pictures.test/bob.png");

    // The player's request becomes load 0 and the opponent's load 1. They are delivered in
    // reverse, so pictures assigned by order of arrival would end up on the wrong panels.
    HudAvatar::RequestPicture(mine, ann.get());
    HudAvatar::RequestPicture(theirs, bob.get());
    ASSERT_EQ(pictures->loads.size(), 2u);
    pictures->Deliver(1);
    pictures->Deliver(0);
    EXPECT_EQ(mine.Avatar()->Sprite(), pictures->Picture("https://pictures.test/ann.png"));
    EXPECT_EQ(theirs.Avatar()->Sprite(), pictures->Picture("https://pictures.test/bob.png"));
    for (PlayerHud* panel : {&mine, &theirs}) {
        EXPECT_FALSE(panel->Avatar()->rankBadge->ActiveSelf());
        EXPECT_EQ(panel->Avatar()->rankLabel->GetText(), "") << "no rank text, never \"-1\"";
    }

    // A late picture never replaces a newer one.
    auto newer = User("ann", "https://pictures.test/ann-new.png");
    HudAvatar::RequestPicture(mine, ann.get());    // load 2
    HudAvatar::RequestPicture(mine, newer.get());  // load 3
    // The newer picture arrives first and the older one last, and the panel has to drop the older
    // one although it came later.
    pictures->Deliver(3);
    pictures->Deliver(2);
    EXPECT_EQ(mine.Avatar()->Sprite(), pictures->Picture("https://pictures.test/ann-new.png"));

    // A player without a picture shows the default one, at once.
    HudAvatar::RequestPicture(theirs, User("cy", std::nullopt).get());
    // The four are the loads already asked for above, so this request added none.
    EXPECT_EQ(pictures->loads.size(), 4u) << "nothing to fetch";
    EXPECT_EQ(theirs.Avatar()->Sprite(), theirs.Avatar()->DefaultAvatarSprite);
}

TEST_F(OptionsWidgetsTest, APictureAskedForAgainKeepsOneReferenceForTheMatchToRelease) {
    auto* hud = Make<GameHud>("Games/GameHud");
    ASSERT_NE(hud, nullptr);
    auto ann = User("ann", "https://pictures.test/ann.png");
    // Set up, then two reconnections.
    for (int i = 0; i < 3; ++i) {
        // Each delivery adds a reference, even for a URL already shown. The count goes to 1, then
        // twice to 2 and back to 1, as the panel gives the extra one back.
        HudAvatar::RequestPicture(*hud->playerHud, ann.get());
        pictures->Deliver(pictures->loads.size() - 1);
    }
    EXPECT_EQ(pictures->ReferenceCount("https://pictures.test/ann.png", ""), 1);
    EXPECT_EQ(hud->playerHud->Avatar()->Sprite(), pictures->Picture("https://pictures.test/ann.png"));
}

TEST(InGameOptionsDialogEntries, ChallengesAndReplaysOfferTheirWaysOutOthersOnlySound) {
    using Entry = InGameOptionsDialog::Entry;
    using T = Net::UserPlaySessionType;
    // Lists which entries each session type adds. An empty list leaves just the sound setting. The
    // comparison covers order too, so changing the order of the buttons means changing this table.
    const std::map<T, std::vector<Entry>> table = {
        {T::unknown, {}},
        {T::arcade, {}},
        {T::tower, {}},
        {T::challenge, {Entry::ExitGame, Entry::HowToPlay}},
        {T::live, {}},
        {T::tutorial, {}},
        {T::watchable, {Entry::ExitGame}},
    };
    for (const auto& [type, entries] : table) {
        // The session type is traced as its number.
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_EQ(InGameOptionsDialog::EntriesFor(type), entries);
    }
}
