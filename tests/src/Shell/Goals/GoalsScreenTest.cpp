// The goals screen against the local server: its containers and cards, a
// claim through the reveal with the top bar's count-up and the season box,
// the last training-season claim, in-place replacement, taps and failures.

#include <thread>

#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Networking/Requests/GetUserProgressTrackers.h"
#include "src/Shared/Utils/TextBounds.h"
#include "src/Shared/Views/Bars/BarButton.h"
#include "src/Shared/Views/Bars/NotificationBadge.h"
#include "src/Shell/Goals/GameCard.h"
#include "src/Shell/Goals/GoalCardSeason.h"
#include "src/Shell/Goals/RewardScreen.h"
#include "src/Shell/Goals/SeasonBoxProgressAnimator.h"
#include "src/Shell/Goals/SeasonGoalCategoryContainer.h"
#include "tests/src/Shell/Goals/GoalsFixture.h"

namespace GoalsTest {
namespace {

using GoalState = Networking::NWUserGoal::GoalState;

// Active goals 1000, 1001, ... in one category of their own.
void AddMarathon(boost::json::array& goals, int count) {
    for (int i = 0; i < count; ++i)
        goals.push_back(boost::json::object{{"id", 1000 + i},
                                            {"category", "Marathon"},
                                            {"state", "Active"},
                                            {"progress", 0},
                                            {"targetValue", 1},
                                            {"description", "run"},
                                            {"prizes", boost::json::array{}}});
}

class GoalsScreenTest : public GoalsFixture {
protected:
    GoalCard* Card(int id) {
        auto it = Arcade()->GoalCards().find(id);
        return it == Arcade()->GoalCards().end() ? nullptr : it->second.Get();
    }
    std::vector<std::string> ContainerOrder() {
        std::vector<std::string> names;
        auto* root = Arcade()->rootLayoutGroup;
        for (int i = 0; i < root->ChildCount(); ++i) names.push_back(root->GetChild(i)->Name());
        return names;
    }
    RewardScreen* Reveal() const { return dynamic_cast<RewardScreen*>(dialogs->Top()); }
};

TEST_F(GoalsScreenTest, LaysOutEveryCategoryInOrderWithSeasonSegmentsAndHandsTheReplyToTheTrackerService) {
    StartServer();
    auto* screen = OpenGoals();
    ASSERT_TRUE(screen);
    Shot("goals");
    const auto& containers = screen->Containers();
    for (const char* name : {"Training Season", "Training", "Season", "Daily Challenges"})
        EXPECT_TRUE(containers.count(name)) << name;
    // "Training" sits inside "Training Season"; from the top: the seasons, the dailies, the games.
    EXPECT_EQ(containers.at("Training")->GetGameObject().Parent(),
              containers.at("Training Season")->childRoot);
    auto order = ContainerOrder();
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(&containers.at("Training Season")->GetGameObject(), screen->rootLayoutGroup->GetChild(0));
    EXPECT_EQ(&containers.at("Season")->GetGameObject(), screen->rootLayoutGroup->GetChild(1));
    EXPECT_EQ(&containers.at("Daily Challenges")->GetGameObject(), screen->rootLayoutGroup->GetChild(2));
    EXPECT_EQ(screen->cardContainer, screen->rootLayoutGroup->GetChild(3));

    // The reply reached the tracker service: the season's name and the goals badge (21 and 41 complete).
    EXPECT_EQ(trackers->ActiveSeasonName(), "Season of the Comet");
    EXPECT_EQ(containers.at("Season")->text->GetText(), "Season of the Comet");
    auto* badge = bars.bottomBar->GetBarButton("ArcadeScreen")->Badge();
    ASSERT_TRUE(badge);
    EXPECT_TRUE(badge->IsShown());
    EXPECT_EQ(badge->Text(), "2");

    // Cumulative targets 5, 12, 20 with the middle one active at 8: 5, 7, 8 notches, 3 of 7.
    auto* s11 = dynamic_cast<GoalCardSeason*>(Card(11));
    auto* s12 = dynamic_cast<GoalCardSeason*>(Card(12));
    auto* s13 = dynamic_cast<GoalCardSeason*>(Card(13));
    ASSERT_TRUE(s11 && s12 && s13);
    EXPECT_EQ(s11->ShownNotches(), 5);
    EXPECT_EQ(s12->ShownNotches(), 7);
    EXPECT_EQ(s13->ShownNotches(), 8);
    EXPECT_NEAR(s12->ProgressFill()->FillAmount(), 3.0f / 7.0f, 1e-4);
    EXPECT_EQ(s12->subText->GetText(), "4 MORE TO GO!");

    // A goal of no category has no card; ids below 1 have theirs; an inactive goal none.
    EXPECT_FALSE(Card(51));
    EXPECT_TRUE(Card(0));
    EXPECT_TRUE(Card(-1));
    EXPECT_FALSE(Card(44));
    // The server's description is text, not markup.
    EXPECT_EQ(Card(-1)->description->GetText(), Engine::RichText::Escape("Win <b>4</b> asteroid games"));
    // One game card per game of the player.
    EXPECT_EQ(screen->GameCards().size(), 4u);
    // The player still has an onboarding game, so no locked game shows its progress.
    EXPECT_EQ(screen->GameCards().at("OmbritGame")->lockCountText->GetText(), "LOCKED");
    EXPECT_EQ(screen->GameCards().at("AsteroidGame")->winRateValueText->GetText(), "50%");
}

// Scrolled to its end, the list's last card stands clear of the suggested
// actions' bar, which covers the bottom of the list above the bottom bar.
TEST_F(GoalsScreenTest, ScrolledToTheEndTheLastCardStandsAboveTheSuggestedActions) {
    StartServer();
    auto* screen = OpenGoals();
    ASSERT_TRUE(screen && screen->scrollView);
    auto* scroll = screen->scrollView->GetComponent<Engine::ScrollRect>();
    ASSERT_TRUE(scroll);
    scroll->SetNormalizedPosition({0, 0});
    Frames(2);
    auto* games = screen->cardContainer;
    ASSERT_GT(games->ChildCount(), 0);
    auto* last = games->GetChild(games->ChildCount() - 1)->GetTransformAs<Engine::RectTransform>();
    const auto bar =
        bars.suggestedActionBar->GetGameObject().GetTransformAs<Engine::RectTransform>()->WorldRect();
    EXPECT_GE(last->WorldRect().YMin(), bar.YMax()) << "the last card ends under the suggested actions";
}

// A reply of 100,000 goals and a goal text of 10 MB: the screen opens,
// building a few cards a frame, keeps a bounded number of them, cuts the
// long texts before they are laid out, and scrolls.
TEST_F(GoalsScreenTest, AHugeReplyOpensBuildingAFewCardsAFrameAndScrolls) {
    DataCopy data;
    data.Edit("goals.json", [](boost::json::value& v) {
        auto& goals = v.as_object()["goals"].as_array();
        goals.push_back(boost::json::object{{"id", 90},
                                            {"category", std::string(5000, 'L')},
                                            {"state", "Active"},
                                            {"progress", 0},
                                            {"targetValue", 1},
                                            {"description", std::string(10 * 1024 * 1024, 'x')},
                                            {"prizes", boost::json::array{}}});
        AddMarathon(goals, 100000);
    });
    StartServer({}, &data);
    screens->Show(std::string(ArcadeScreen::TEMPLATE_KEY));
    std::size_t cards = 0;
    std::size_t mostInAFrame = 0;
    int framesBuilding = 0;
    ASSERT_TRUE(host.RunUntil(
        [&] {
            auto* screen = Arcade();
            if (!screen) return false;
            const std::size_t now = screen->GoalCards().size();
            if (now > cards) {
                mostInAFrame = std::max(mostInAFrame, now - cards);
                ++framesBuilding;
            }
            cards = now;
            return screen->Initialized() && !screen->IsUpdatingGoals() && cards > 0;
        },
        120));
    EXPECT_LE(mostInAFrame, static_cast<std::size_t>(ArcadeScreen::CARDS_BUILT_PER_FRAME));
    EXPECT_GT(framesBuilding, 1);
    auto* screen = Arcade();
    ASSERT_TRUE(screen);
    const auto& containers = screen->Containers();
    ASSERT_TRUE(containers.count("Marathon"));
    EXPECT_EQ(containers.at("Marathon")->GoalCards.size(),
              static_cast<std::size_t>(ArcadeScreen::MAX_CARDS_PER_CATEGORY));
    EXPECT_TRUE(containers.count("Season") && containers.count("Daily Challenges"))
        << "the seeded goals still show";
    EXPECT_TRUE(LoggedText("goals of the reply are not shown"));

    // The long texts were cut before layout.
    ASSERT_TRUE(Card(90));
    const std::string shown = Card(90)->description->GetText();
    EXPECT_LE(Engine::Utf8::Length(shown), Utils::TextBounds::MESSAGE_LENGTH);
    EXPECT_EQ(shown.substr(shown.size() - 3), "\u2026");
    const auto& longCategory = Card(90)->UserGoal().Category;
    ASSERT_TRUE(longCategory);
    EXPECT_EQ(Engine::Utf8::Length(*longCategory), ArcadeScreen::CATEGORY_NAME_LENGTH);
    EXPECT_TRUE(containers.count(*longCategory));

    // The list scrolls to its end, where the game cards are.
    Seconds(0.2);
    auto* scroll = screen->scrollView->GetComponent<Engine::ScrollRect>();
    ASSERT_TRUE(scroll);
    scroll->SetNormalizedPosition({0, 0});
    Frames(2);
    EXPECT_GT(scroll->Content()->AnchoredPosition().y, 1000.0f) << "the list moved past its first cards";
    auto* games = screen->cardContainer;
    ASSERT_GT(games->ChildCount(), 0);
    const auto view = screen->scrollView->GetTransformAs<Engine::RectTransform>()->WorldRect();
    const auto last =
        games->GetChild(games->ChildCount() - 1)->GetTransformAs<Engine::RectTransform>()->WorldRect();
    EXPECT_GE(last.YMin(), view.YMin());
    EXPECT_LE(last.YMax(), view.YMax()) << "the last game card is in view";
}

// The cards are built a few a frame; the screen can go (a match's scene
// replaces the shell) while its build waits for the next frame.
TEST_F(GoalsScreenTest, TheScreenDestroyedWhileItsCardsAreBuiltEndsTheBuild) {
    DataCopy data;
    data.Edit("goals.json", [](boost::json::value& v) {
        auto& goals = v.as_object()["goals"].as_array();
        AddMarathon(goals, 40);
    });
    StartServer({}, &data);
    screens->Show(std::string(ArcadeScreen::TEMPLATE_KEY));
    ASSERT_TRUE(host.RunUntil([&] { return Arcade() && !Arcade()->GoalCards().empty(); }, 20));
    ASSERT_TRUE(Arcade()->IsUpdatingGoals()) << "the build is still going";
    Engine::GameObject::Destroy(&Arcade()->GetGameObject());
    Frames(30);
    EXPECT_EQ(Arcade(), nullptr);
}

TEST_F(GoalsScreenTest, ClaimingABoxRevealsItCountsTheTopBarUpFliesTheBoxAndReplacesTheCardInPlace) {
    StartServer();
    auto* screen = OpenGoals();
    ASSERT_TRUE(screen);
    auto* box = Card(21);
    ASSERT_TRUE(box);
    const int boxIndex = box->GetGameObject().GetSiblingIndex();
    EXPECT_EQ(bars.topBar->userAccountTokensValue->GetText(), "$5.00");

    Tap(box->GetGameObject());
    ASSERT_TRUE(host.RunUntil([&] { return Reveal() && Reveal()->BoxShowing(); }, 5));
    EXPECT_EQ(Sent("POST /users/progress_trackers/claim"), 1);
    EXPECT_TRUE(screen->IsUpdatingGoals());
    // The box opens on a tap; a tap during the opening is ignored.
    Seconds(0.5);
    Shot("reveal-box");
    Tap(Reveal()->claimButton->GetGameObject());
    Seconds(0.3);
    EXPECT_FALSE(Reveal()->InputEnabled());
    Tap(Reveal()->claimButton->GetGameObject());
    Seconds(1.5);
    ASSERT_TRUE(Reveal());
    EXPECT_FALSE(Reveal()->BoxShowing());
    EXPECT_TRUE(Reveal()->usdText->GetGameObject().ActiveSelf());
    EXPECT_EQ(Reveal()->usdText->GetText(), "WORTH $0.25!");
    Shot("reveal-prize");
    Tap(Reveal()->claimButton->GetGameObject());

    // The count-up runs from the old balance to the reply's, and the box flies into the season strip.
    std::vector<std::string> balances;
    bool boxFlew = false;
    // A training box fills the strip it sits in.
    auto* strip = dynamic_cast<SeasonGoalCategoryContainer*>(screen->Containers().at("Training Season"));
    ASSERT_TRUE(strip);
    auto* animator = strip->BoxProgressAnimator;
    for (int i = 0; i < 64 * 4; ++i) {
        Frames(1);
        balances.push_back(bars.topBar->userAccountTokensValue->GetText());
        boxFlew |= animator->boxContainer->ActiveSelf();
    }
    EXPECT_TRUE(boxFlew);
    EXPECT_EQ(balances.back(), "$5.25");
    EXPECT_NE(std::find_if(balances.begin(), balances.end(),
                           [](const std::string& b) { return b != "$5.00" && b != "$5.25"; }),
              balances.end())
        << "no value between the two balances was shown";
    // One step of the active season card's own segment (8 of 12 after 5: 3/7 to 4/7).
    EXPECT_NEAR(animator->LastFillFrom(), 3.0f / 7.0f, 1e-4);
    EXPECT_NEAR(animator->LastFillTo(), 4.0f / 7.0f, 1e-4);

    ASSERT_TRUE(host.RunUntil([&] { return !screen->IsUpdatingGoals(); }, 10));
    // The claimed box left its place to the next one, which slid in 0.25 s into the reload.
    EXPECT_FALSE(Card(21));
    ASSERT_TRUE(Card(22));
    EXPECT_EQ(Card(22)->GetGameObject().GetSiblingIndex(), boxIndex);
    ASSERT_EQ(screen->ReplacementStarts().size(), 1u);
    EXPECT_NEAR(screen->ReplacementStarts()[0], 0.25, 0.05);
    EXPECT_EQ(Card(12)->UserGoal().Progress, 9);
    EXPECT_EQ(StateData::LastUser().Account, 525);
    EXPECT_TRUE(bars.topBar->AutoUpdate);
    EXPECT_EQ(Sent("GET /users?projection=standard"), 1);
    // One complete goal with a real id is left (41).
    EXPECT_EQ(bars.bottomBar->GetBarButton("ArcadeScreen")->Badge()->Text(), "1");
}

TEST_F(GoalsScreenTest, ClaimingTheLastTrainingSeasonCardMarksPowerPlaySendsTheLevelEventAndOpensItsScreen) {
    DataCopy data;
    for (int id : {11, 12}) data.EditGoal(id, [](boost::json::object& g) { g["state"] = "Claimed"; });
    data.EditGoal(13, [](boost::json::object& g) {
        g["state"] = "Complete";
        g["progress"] = 20;
    });
    StartServer({}, &data);
    auto* screen = OpenGoals();
    ASSERT_TRUE(screen && Card(13));
    Tap(Card(13)->GetGameObject());
    ASSERT_TRUE(host.RunUntil([&] { return Reveal() != nullptr; }, 5));
    Seconds(1.5);
    Tap(Reveal()->claimButton->GetGameObject());
    ASSERT_TRUE(host.RunUntil(
        [&] { return !screen || !screen->IsUpdatingGoals() || LoggedText("PowerPlayUnlockedScreen"); }, 10));
    Seconds(1);
    EXPECT_EQ(Engine::Preferences::GetInt("power-play-popup-viewed"), 1);
    const std::string events = EventsWritten();
    EXPECT_NE(events.find("\"sng_level_achieved\""), std::string::npos) << events;
    EXPECT_NE(events.find("\"sng_attr_level\":\"5\""), std::string::npos) << events;
    // The power-play screen was asked for by its key (shown, or reported when it has no template).
    const bool shown = screens->ActiveScreen() &&
                       screens->ActiveScreen()->GetGameObject().Name() == "PowerPlayUnlockedScreen";
    EXPECT_TRUE(shown || LoggedText("PowerPlayUnlockedScreen"));
}

TEST_F(GoalsScreenTest, ThreeReplacementsSlideInAtTheirStaggerAndGoalsBelowOneAreRemovedLikeAnyOther) {
    DataCopy data;
    data.Edit("goals.json", [](boost::json::value& v) {
        auto& goals = v.as_object()["goals"].as_array();
        for (int i = 0; i < 3; ++i) {
            goals.push_back(boost::json::object{{"id", 61 + i},
                                                {"category", "Weekly"},
                                                {"state", "Complete"},
                                                {"progress", 1},
                                                {"targetValue", 1},
                                                {"description", "weekly"},
                                                {"prizes", boost::json::array{}}});
            goals.push_back(boost::json::object{{"id", 71 + i},
                                                {"category", "Weekly"},
                                                {"state", "Inactive"},
                                                {"progress", 0},
                                                {"targetValue", 1},
                                                {"description", "next"},
                                                {"prizes", boost::json::array{}}});
        }
    });
    StartServer({}, &data);
    auto* screen = OpenGoals();
    ASSERT_TRUE(screen && Card(61) && Card(62) && Card(63) && Card(0) && Card(-1));
    std::vector<int> places{Card(61)->GetGameObject().GetSiblingIndex(),
                            Card(62)->GetGameObject().GetSiblingIndex(),
                            Card(63)->GetGameObject().GetSiblingIndex()};
    // The next load: the three weekly goals claimed, their successors open, and the goals 0 and -1 gone.
    auto goals =
        host.Run(api->ExecuteRequest(std::make_shared<Networking::Requests::GetUserProgressTrackers>()))
            .Goals;
    Quorvel::List<Networking::NWUserGoal> next;
    for (auto g : goals) {
        if (g.Id == 0 || g.Id == -1) continue;
        if (g.Id >= 61 && g.Id <= 63) g.ActiveState = GoalState::Claimed;
        if (g.Id >= 71 && g.Id <= 73) g.ActiveState = GoalState::Active;
        next.Add(g);
    }
    auto* zero = &Card(0)->GetGameObject();
    Engine::Ref<Engine::GameObject> zeroRef(zero);
    host.Run(screen->LoadGoalCards(next, false), 20);
    ASSERT_EQ(screen->ReplacementStarts().size(), 3u);
    const float expected[] = {0.25f, 1.27f, 2.29f};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(screen->ReplacementStarts()[i], expected[i], 0.05) << i;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Card(71 + i));
        EXPECT_FALSE(Card(61 + i));
        EXPECT_EQ(Card(71 + i)->GetGameObject().GetSiblingIndex(), places[static_cast<std::size_t>(i)]);
    }
    Frames(2);
    EXPECT_FALSE(Card(0));
    EXPECT_FALSE(Card(-1));
    EXPECT_FALSE(zeroRef) << "the card of goal 0 was left on screen";
    // The weekly container keeps only its three new cards.
    EXPECT_EQ(screen->Containers().at("Weekly")->GoalCards.size(), 3u);
}

TEST_F(GoalsScreenTest, TapsLeadWhereTheGoalSaysAndPlayRandomWithoutAnUnlockedGameStartsNothing) {
    StartServer();
    auto* screen = OpenGoals();
    ASSERT_TRUE(screen);
    std::vector<MatchmakingRequest> asked;
    ArcadeScreen::OpenMatchmaking = [&](ScreenManager&, const MatchmakingRequest& request,
                                        std::function<void()>) { asked.push_back(request); };
    // The magnet game's play button: the matchmaking screen with an arcade match of that game.
    screen->GameCards().at("MagnetGame")->playButton->OnClick().Invoke();
    Seconds(0.2);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].ScreenKey, "MatchmakingScreen");
    EXPECT_EQ(asked[0].MatchType, Networking::UserPlaySessionType::arcade);
    EXPECT_EQ(asked[0].OverrideGameType, "MagnetGame");

    // "Play random" picks among the unlocked games only.
    screen->PickIndex = [](int count) { return count - 1; };
    screen->HandleGoalCardClicked(Card(42)->UserGoal());
    Seconds(0.2);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(asked[1].OverrideGameType == "AsteroidGame" || asked[1].OverrideGameType == "MagnetGame");

    // With no unlocked game it logs and starts nothing.
    auto user = StateData::LastUser();
    auto locked = Quorvel::Dictionary<std::string, Networking::NWUser::GameData>::Empty();
    for (const auto& [id, game] : user.AvailableGames) {
        auto copy = game;
        copy.IsUnlocked = false;
        locked.Set(id, copy);
    }
    user.AvailableGames = locked;
    StateData::SetLastUser(user);
    screen->HandleGoalCardClicked(Card(42)->UserGoal());
    Seconds(0.2);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_TRUE(LoggedText("Could start game for instanceId:42 action:Play_Random"));

    // An action without a member name is logged as it stands.
    auto odd = Card(42)->UserGoal();
    odd.Data.Action = "Fly_To_Moon";
    screen->HandleGoalCardClicked(odd);
    EXPECT_TRUE(LoggedText("Action not supported:Fly_To_Moon"));

    // An incomplete training box shows the mystery-box help.
    auto box = Card(21)->UserGoal();
    box.ActiveState = GoalState::Active;
    screen->HandleGoalCardClicked(box);
    Seconds(0.5);
    EXPECT_EQ(TopAlertTitle(), "Mystery Box Prizes");
}

TEST_F(GoalsScreenTest, AFailedRefreshShowsTheErrorAndLeavesTheScreenUsable) {
    StartServer({"--fail", "/users/progress_trackers=500,4"});
    screens->Show(std::string(ArcadeScreen::TEMPLATE_KEY));
    ASSERT_TRUE(host.RunUntil([&] { return TopAlert() != nullptr; }, 20));
    EXPECT_TRUE(LoggedText("Exception updating Goals: "));
    TapAlertButton("OK");
    Seconds(0.5);
    ASSERT_TRUE(Arcade());
    EXPECT_FALSE(Arcade()->IsUpdatingGoals());
    EXPECT_TRUE(Arcade()->InputEnabled());
}

TEST_F(GoalsScreenTest, ARefreshStillWaitingWhenTheScreenGoesEndsWithoutADialog) {
    StartServer({"--delay", "/users/progress_trackers=1500"});
    screens->Show(std::string(ArcadeScreen::TEMPLATE_KEY));
    ASSERT_TRUE(host.RunUntil([&] { return Arcade() && Arcade()->IsUpdatingGoals(); }, 5));
    Seconds(0.3);
    Arcade()->Dismiss();
    Seconds(3);
    EXPECT_EQ(TopAlert(), nullptr) << TopAlertTitle();
    EXPECT_FALSE(LoggedText("Exception updating Goals: "));
}

TEST_F(GoalsScreenTest, AFailedClaimShowsTheErrorReloadsEveryCardAndLeavesTheScreenUsable) {
    StartServer({"--fail", "/users/progress_trackers/claim=500,1"});
    auto* screen = OpenGoals();
    ASSERT_TRUE(screen && Card(41));
    const int reads = Sent("GET /users/progress_trackers");
    Tap(Card(41)->GetGameObject());
    ASSERT_TRUE(host.RunUntil([&] { return TopAlert() != nullptr; }, 10));
    EXPECT_TRUE(LoggedText("Exception claiming reward for 41: "));
    ASSERT_TRUE(host.RunUntil([&] { return Sent("GET /users/progress_trackers") > reads; }, 10))
        << "the forced refresh after the failed claim never ran";
    TapAlertButton("OK");
    ASSERT_TRUE(host.RunUntil([&] { return !screen->IsUpdatingGoals(); }, 10));
    EXPECT_TRUE(bars.topBar->AutoUpdate);
    EXPECT_TRUE(screen->InputEnabled());
    // The claim was sent once; the server never took it.
    EXPECT_EQ(Sent("POST /users/progress_trackers/claim"), 1);
    EXPECT_EQ(Card(41)->UserGoal().ActiveState, GoalState::Complete);
}

// A claim answered with every figure below zero is refused as a bad answer:
// no reveal, nothing of it counted onto the top bar, the error said. The
// server paid the claim all the same: the player is read once, and the bar
// ends on the server's balance. The claim went once.
TEST_F(GoalsScreenTest, AHostileClaimAnswerIsRefusedAndTheBarEndsOnTheServersFigures) {
    StartServer({"--garble", "/users/progress_trackers/claim=negative,1"});
    auto* screen = OpenGoals();
    ASSERT_TRUE(screen && Card(41));
    EXPECT_EQ(bars.topBar->userAccountTokensValue->GetText(), "$5.00");
    bool revealed = false, hostileShown = false;
    const auto watch = [&] {
        revealed |= Reveal() != nullptr;
        const std::string bar = bars.topBar->userAccountTokensValue->GetText();
        hostileShown |=
            bar.find('-') != std::string::npos || bar == "$0.00" || StateData::LastUser().Account < 0;
    };
    Tap(Card(41)->GetGameObject());
    ASSERT_TRUE(host.RunUntil(
        [&] {
            watch();
            return TopAlert() != nullptr;
        },
        10));
    EXPECT_TRUE(LoggedText("Refused the claim's answer"));
    TapAlertButton("OK");
    ASSERT_TRUE(host.RunUntil(
        [&] {
            watch();
            return StateData::LastUser().Account == 650 && !screen->IsUpdatingGoals();
        },
        10))
        << StateData::LastUser().Account;
    Seconds(1);
    watch();
    EXPECT_FALSE(revealed);
    EXPECT_FALSE(hostileShown);
    EXPECT_EQ(bars.topBar->userAccountTokensValue->GetText(), "$6.50");
    EXPECT_EQ(Sent("POST /users/progress_trackers/claim"), 1);
    EXPECT_TRUE(screen->InputEnabled());
}

}  // namespace
}  // namespace GoalsTest
