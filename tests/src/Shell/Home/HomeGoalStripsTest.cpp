// The home screen's goal strips in the app, headless on the virtual clock
// against the local server over real HTTP: the daily box claim with the
// season box's flight and fill, and the last training-season claim that
// unlocks power play.

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/io/Preferences.h"
#include "platform/attribution/DeepLinkAttributionSdk.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/Requests/GetUserProgressTrackers.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shell/Goals/GoalCard.h"
#include "src/Shell/Goals/GoalCategoryContainer.h"
#include "src/Shell/Goals/RewardScreen.h"
#include "src/Shell/Goals/SeasonBoxProgressAnimator.h"
#include "src/Shell/Goals/SeasonGoalCategoryContainer.h"
#include "tests/src/Shell/Home/HomeFixture.h"

using namespace HomeTests;
using Common::Services::ServiceLocator;

namespace {

class HomeGoalStrips : public HomeRun {
protected:
    std::filesystem::path eventsFile;

    HomeScreen* Start(const ServerData* data = nullptr) {
        StartClient({}, data);
        eventsFile = std::filesystem::path(host.DataDir()) / "attribution.jsonl";
        ServiceLocator::RemoveBinding<Platform::IAttributionSdk>();
        ServiceLocator::Bind<Platform::IAttributionSdk>(std::static_pointer_cast<Platform::IAttributionSdk>(
            std::make_shared<Platform::DeepLinkAttributionSdk>(eventsFile)));
        auto* home = AwaitHome();
        if (home)
            EXPECT_TRUE(
                host.RunUntil([&] { return !home->IsUpdatingGoals() && home->DailyGoalContainer(); }, 10));
        return home;
    }
    static Shell::Goals::RewardScreen* Reveal() {
        auto dialogs = ServiceLocator::Get<Common::Views::DialogManager>();
        return dialogs ? dynamic_cast<Shell::Goals::RewardScreen*>(dialogs->Top()) : nullptr;
    }
    // Taps the card of goal `id` and closes the reward it reveals.
    void Claim(HomeScreen& home, int id) {
        auto card = home.GoalCards().find(id);
        ASSERT_NE(card, home.GoalCards().end());
        ASSERT_TRUE(card->second);
        ClickOn(card->second->GetGameObject());
        ASSERT_TRUE(host.RunUntil([] { return Reveal() != nullptr; }, 5));
        // A box opens at the first tap and goes at the next.
        for (int taps = 0; taps < 4 && Reveal(); ++taps) {
            host.RunFor(1.5);
            if (Reveal() && Reveal()->claimButton) ClickOn(Reveal()->claimButton->GetGameObject());
        }
        ASSERT_TRUE(host.RunUntil([] { return Reveal() == nullptr; }, 5));
    }
    std::string EventsWritten() const {
        std::stringstream text;
        text << std::ifstream(eventsFile).rdbuf();
        return text.str();
    }
};

TEST_F(HomeGoalStrips, ADailyBoxClaimFillsTheSeasonBoxThenTheStripsGoBack) {
    auto* home = Start();
    ASSERT_TRUE(home);
    Engine::Ref<HomeScreen> screen(home);
    ASSERT_TRUE(screen->SeasonGoalContainer());
    EXPECT_FALSE(screen->SeasonGoalContainer()->GetGameObject().ActiveSelf()) << "built hidden";
    // The season strip: "Training Season" (11, 12, 13); the daily strip the "Training" boxes.
    ASSERT_EQ(screen->SeasonGoalContainer()->GoalCards.size(), 3u);
    ASSERT_EQ(screen->DailyGoalContainer()->GoalCards.size(), 2u);
    Shot("home-strips");
    const std::int64_t before = Common::StateData::LastUser().Account;
    Claim(*screen, 21);
    ASSERT_TRUE(
        host.RunUntil([&] { return screen->SeasonGoalContainer()->GetGameObject().ActiveSelf(); }, 5));
    Shot("home-season-box");
    ASSERT_TRUE(host.RunUntil([&] { return screen->InputDisabledCallers().empty(); }, 15));
    auto* animator = screen->SeasonGoalContainer()->BoxProgressAnimator;
    ASSERT_TRUE(animator);
    EXPECT_GT(animator->LastFillTo(), animator->LastFillFrom()) << "the box filled one step of card 12";
    EXPECT_FALSE(screen->SeasonGoalContainer()->GetGameObject().ActiveSelf())
        << "12 is not complete: it hides";
    EXPECT_EQ(Common::StateData::LastUser().Account, before + 25);
    // The daily strip shows its first unclaimed box now: 22 (21 is claimed).
    ASSERT_EQ(screen->GoalCards().count(21), 1u);
    ASSERT_EQ(screen->GoalCards().count(22), 1u);
    EXPECT_EQ(screen->GoalCards().at(21)->UserGoal().ActiveState, Net::NWUserGoal::GoalState::Claimed);
    EXPECT_FALSE(screen->GoalCards().at(21)->GetGameObject().ActiveSelf());
    EXPECT_TRUE(screen->GoalCards().at(22)->GetGameObject().ActiveSelf());
    Shot("home-after-claim");
    // Every card answers to its own goal's id.
    for (const auto& [id, card] : screen->GoalCards()) EXPECT_EQ(card->UserGoal().Id, id);
}

TEST_F(HomeGoalStrips, ARefreshWithFewerGoalsReKeysTheCardsAndRemovesTheSurplus) {
    auto* home = Start();
    ASSERT_TRUE(home);
    Engine::Ref<HomeScreen> screen(home);
    ASSERT_EQ(screen->DailyGoalContainer()->GoalCards.size(), 2u);
    ASSERT_EQ(screen->SeasonGoalContainer()->GoalCards.size(), 3u);
    Engine::Ref<Shell::Goals::GoalCard> dailySecond(screen->DailyGoalContainer()->GoalCards[1]);
    Engine::Ref<Shell::Goals::GoalCard> seasonThird(screen->SeasonGoalContainer()->GoalCards[2]);
    // The server's goals without the first box (21) and the last season goal (13).
    auto api = ServiceLocator::Get<Net::INetworkApi>();
    auto answer = host.Run(api->ExecuteRequest(std::make_shared<Net::Requests::GetUserProgressTrackers>()));
    Quorvel::List<Net::NWUserGoal> fewer;
    for (const auto& g : answer.Goals)
        if (g.Id != 21 && g.Id != 13) fewer.Add(g);
    answer.Goals = fewer;
    screen->PerformRefresh(answer);
    host.RunFrames(2);
    // The first daily card now shows box 22 and answers to it; the second went.
    ASSERT_EQ(screen->DailyGoalContainer()->GoalCards.size(), 1u);
    EXPECT_EQ(screen->DailyGoalContainer()->GoalCards[0]->UserGoal().Id, 22);
    EXPECT_FALSE(dailySecond) << "the surplus daily card was destroyed";
    ASSERT_EQ(screen->SeasonGoalContainer()->GoalCards.size(), 2u);
    EXPECT_FALSE(seasonThird) << "the surplus season card was destroyed";
    std::vector<int> keys;
    for (const auto& [id, card] : screen->GoalCards()) {
        keys.push_back(id);
        ASSERT_TRUE(card) << id;
        EXPECT_EQ(card->UserGoal().Id, id);
    }
    EXPECT_EQ(keys, (std::vector<int>{11, 12, 22}));
}

// The first daily box (21) runs out five minutes after the server starts.
void ExpireTheFirstDailyBoxInFiveMinutes(ServerData& data) {
    data.Edit("goals.json", [](boost::json::value& v) {
        for (auto& g : v.as_object()["goals"].as_array())
            if (g.as_object()["id"].as_int64() == 21) g.as_object()["expiresInMinutes"] = 5;
    });
}

// Puts the client's clock back as it was when the test ends.
struct ClockBack {
    ~ClockBack() { Engine::DateTime::SetNowOverride(std::nullopt); }
};

// When the daily strip's goal runs out, the strips are read again: the daily
// strip stays, and the season strip, which only a claim's season animation
// shows, stays hidden instead of coming up over the featured event.
TEST_F(HomeGoalStrips, AGoalsExpiryRefreshKeepsTheSeasonStripHidden) {
    ServerData data;
    ExpireTheFirstDailyBoxInFiveMinutes(data);
    ClockBack clockBack;
    auto* home = Start(&data);
    ASSERT_TRUE(home);
    Engine::Ref<HomeScreen> screen(home);
    ASSERT_TRUE(screen->SeasonGoalContainer() && screen->DailyGoalContainer());
    ASSERT_FALSE(screen->SeasonGoalContainer()->GetGameObject().ActiveSelf()) << "built hidden";
    const std::string read = "GET /v1/users/progress_trackers";
    const int reads = ServerSaw(read);
    // Six minutes on, the box's timer (on the frame clock) finds it expired.
    Engine::DateTime::SetNowOverride(Engine::DateTime::UtcNow() + Engine::TimeSpan::FromMinutes(6));
    ASSERT_TRUE(host.RunUntil([&] { return ServerSaw(read) > reads; }, 10)) << "no read after the expiry";
    Engine::DateTime::SetNowOverride(std::nullopt);
    ASSERT_TRUE(host.RunUntil([&] { return screen && !screen->IsUpdatingGoals(); }, 10));
    host.RunFor(1);
    ASSERT_TRUE(screen && screen->SeasonGoalContainer() && screen->DailyGoalContainer());
    EXPECT_FALSE(screen->SeasonGoalContainer()->GetGameObject().ActiveSelf())
        << "the season strip shown over the featured event";
    EXPECT_TRUE(screen->DailyGoalContainer()->GetGameObject().ActiveSelf());
    EXPECT_EQ(screen->SeasonGoalContainer()->GoalCards.size(), 3u);
    Shot("home-after-goal-expiry");
}

// A client clock that runs ahead of the server's: the server keeps serving
// the daily box as live while the client holds it as expired. The strip's
// countdown ends once at the box's expiry and the goals are read again; each
// read that brings the box back waits out a pause before the next, instead
// of reading again at once.
TEST_F(HomeGoalStrips, AServerThatKeepsServingAnExpiredGoalIsReadOncePerPause) {
    ServerData data;
    ExpireTheFirstDailyBoxInFiveMinutes(data);
    ClockBack clockBack;
    auto* home = Start(&data);
    ASSERT_TRUE(home);
    Engine::Ref<HomeScreen> screen(home);
    ASSERT_TRUE(screen->DailyGoalContainer());
    const std::string read = "GET /v1/users/progress_trackers";
    const int reads = ServerSaw(read);
    Engine::DateTime::SetNowOverride(Engine::DateTime::UtcNow() + Engine::TimeSpan::FromMinutes(6));
    ASSERT_TRUE(host.RunUntil([&] { return ServerSaw(read) > reads; }, 10)) << "no read at the expiry";
    const int atExpiry = ServerSaw(read);
    const double pause = Shell::Goals::GoalCategoryContainer::EXPIRED_GOAL_REREAD_PAUSE_SECONDS;
    host.RunFor(pause * 2.5);
    const int later = ServerSawAtLeast(read, atExpiry + 1) - atExpiry;
    EXPECT_GE(later, 1) << "the expired box is asked about again after a pause";
    EXPECT_LE(later, 3) << "the goals were read back to back";
    ASSERT_TRUE(screen && screen->DailyGoalContainer());
    EXPECT_TRUE(screen->DailyGoalContainer()->GetGameObject().ActiveSelf());
}

TEST_F(HomeGoalStrips, TheLastTrainingSeasonClaimUnlocksPowerPlay) {
    ServerData data;
    data.Edit("goals.json", [](boost::json::value& v) {
        for (auto& g : v.as_object()["goals"].as_array()) {
            auto& goal = g.as_object();
            const auto id = goal["id"].as_int64();
            if (id == 11 || id == 12) goal["state"] = "Claimed";
            if (id == 12) goal["progress"] = 12;
            if (id == 13) {
                goal["state"] = "Active";
                goal["progress"] = 19;
            }
        }
    });
    auto* home = Start(&data);
    ASSERT_TRUE(home);
    Engine::Ref<HomeScreen> screen(home);
    Engine::Ref<Shell::Goals::GoalCategoryContainer> oldDaily(screen->DailyGoalContainer());
    // The box makes the last season goal complete: both strips stay.
    Claim(*screen, 21);
    ASSERT_TRUE(host.RunUntil([&] { return screen->InputDisabledCallers().empty(); }, 15));
    ASSERT_TRUE(screen->SeasonGoalContainer()->GetGameObject().ActiveSelf());
    ASSERT_EQ(screen->GoalCards().count(13), 1u);
    EXPECT_EQ(screen->GoalCards().at(13)->UserGoal().ActiveState, Net::NWUserGoal::GoalState::Complete);
    Claim(*screen, 13);
    ASSERT_TRUE(host.RunUntil([] { return TopName() == "PowerPlayUnlockedScreen"; }, 10)) << TopName();
    EXPECT_EQ(Engine::Preferences::GetInt("power-play-popup-viewed"), 1);
    const std::string events = EventsWritten();
    EXPECT_NE(events.find("\"sng_level_achieved\""), std::string::npos) << events;
    EXPECT_NE(events.find("\"sng_attr_level\":\"5\""), std::string::npos) << events;
    // The old strips are gone; new ones were built from the claim's answer.
    host.RunFor(0.5);
    EXPECT_FALSE(oldDaily) << "the old daily strip was destroyed";
    ASSERT_TRUE(screen->DailyGoalContainer());
    // Closing the power-play screen ends the claim.
    Screens()->DismissActiveScreen();
    ASSERT_TRUE(host.RunUntil([&] { return screen->InputDisabledCallers().empty(); }, 10));
    EXPECT_EQ(Logged("Error while claiming goal"), 0);
}

}  // namespace
