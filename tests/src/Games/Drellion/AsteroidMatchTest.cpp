// A whole asteroid-game match in the game scene against the local server's
// bot, over real HTTP, played by synthetic taps on the boost buttons:
// loading, every round's boost, the reveal with its payout in flight, the
// winner and the way out; and the same match with a reconnection in round 1
// and in a later round, each rebuilding the board from the record. With
// QUORVEL_TEST_PNG_DIR set it saves the screen at load, mid-round, reveal
// and end.

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "src/Games/Template/Game/TemplateMatchStarter.h"
#include "tests/src/Games/Drellion/AsteroidMatchFixture.h"

namespace AsteroidMatchTests {

// Plays whole matches with synthetic taps and judges them by the scene, the log and the number of
// requests sent. StartMatch waits for the manager to appear; PlayMatch then polls it, taps once in
// each new round until the shell is back, and returns a tally for the tests to compare with the
// request counts. A test steers the loop through two hooks, one choosing the boost and one running
// before the tap. The reconnection test pauses the application in that second hook and checks the
// rebuilt board against the record.
Engine::Ref<AsteroidGameManager> AsteroidMatchFixture::StartMatch() {
    EXPECT_TRUE(host.Run(Games::TemplateGame::TemplateMatchStarter::Start(
                             Common::Networking::UserPlaySessionType::live, "AsteroidGame"),
                         10));
    Engine::Ref<AsteroidGameManager> match;
    host.RunUntil(
        [&] {
            match = Engine::GameObject::FindObjectOfType<AsteroidGameManager>();
            return static_cast<bool>(match);
        },
        5);
    return match;
}

AsteroidMatchFixture::Played AsteroidMatchFixture::PlayMatch(const std::function<void(Engine::Vector2)>& tap,
                                                             const std::string& shots) {
    Played played;
    Engine::Ref<AsteroidGameManager> match = StartMatch();
    EXPECT_TRUE(match) << "the asteroid game's manager is in the scene";
    // EXPECT_TRUE only notes the failure, and an ASSERT cannot be used in a function that returns
    // a value. This return gives back an empty tally instead of going on with a null manager.
    if (!match) return played;
    host.RunFor(0.3);
    Shot(shots + "load");
    int lastTappedRound = -1;
    // Frames of the first sighting, with -1 for not seen yet. The tests for a negative value below
    // keep a later sighting from moving them.
    std::int64_t revealAt = -1, endAt = -1;
    const bool finished = host.RunUntil(
        [&] {
            // The shell is tested before the manager because leaving the match can empty the Ref.
            // With the order reversed, the loop would wait out its limit after a normal exit.
            if (Common::Navigator::CurrentNavLocation() == Common::NavLocations::Shell) return true;
            if (!match) return false;
            const std::int64_t frame = Engine::Time::FrameCount();
            const std::string result = match->centerTextOne->myText->GetText();
            // The count comes first so that front() is not called on an empty list.
            const bool flying = match->tokenSpawner->UsedCount() > 0 &&
                                match->tokenSpawner->UsedTokens().front()->ActiveInHierarchy();
            if (flying) played.tokensFlew = true;
            // Centre text that contains "SIDE" does not count as a round's result, so seeing only
            // that leaves revealed false.
            if (!result.empty() && result.find("SIDE") == std::string::npos) played.revealed = true;
            if (revealAt < 0 && flying && !result.empty()) {
                revealAt = frame;
            }
            // Equality takes the picture once: a reveal first seen on frame 200 is saved on frame
            // 215 and on no later poll.
            if (revealAt >= 0 && frame == revealAt + 15) Shot(shots + "reveal");
            const std::string banner = match->sharedCentralText->myText->GetText();
            if (endAt < 0 && (banner == "YOU WON!" || banner == "TIE GAME!" || banner.ends_with("\nWON"))) {
                endAt = frame;
                played.endText = banner;
            }
            if (endAt >= 0 && frame == endAt + 20) Shot(shots + "end");
            const int round = match->RoundNumber();
            // CanInteract can still be true on later polls of the same round, so the round number
            // is what limits each round to one tap.
            if (match->CanInteract && round != lastTappedRound) {
                if (beforeTap) {
                    beforeTap(round, *match);
                    // The hook may run the host itself, after which the manager can be gone or not
                    // ready. Leaving before lastTappedRound is set keeps the round open, so a
                    // later poll calls the hook again for the same round, and the hook must let it
                    // pass.
                    if (!match || !match->CanInteract) return false;  // reconnecting: tap once it is back
                }
                lastTappedRound = round;
                // This is the latest round number, not a count. Tapping only rounds 1 and 3 would
                // give 2 taps but 3 rounds, which the whole-match test would notice.
                played.rounds = round;
                if (round == 2) {
                    host.RunFor(1);  // the timer has run a while
                    Shot(shots + "midround");
                }
                std::vector<int> enabled;
                for (auto& b : match->playerPanel->buttons)
                    if (b && b->IsButtonEnabled()) enabled.push_back(b->ButtonValue());
                // Vector equality also compares order, so the panel's buttons and AvailableBoosts
                // must list the boosts in the same sequence.
                EXPECT_EQ(enabled, match->AvailableBoosts()) << "the buttons the record makes active, in round " << round;
                // With no button enabled the round passes untapped. Both back() and a pick that
                // divides by the list's size need at least one entry.
                if (enabled.empty()) return false;
                const int boost = pick ? pick(round, enabled) : enabled.back();
                auto* button = match->playerPanel->GetButton(boost);
                const Engine::Vector3 at = button->GetGameObject().GetTransform().Position();
                // Anything lying over the button would take the tap in its place, so the topmost
                // object at that point must be the button itself.
                auto* top = Engine::EventSystem::RaycastTop({at.x, at.y});
                EXPECT_EQ(top, &button->GetGameObject())
                    << "a tap at the button's centre touches " << (top ? top->Name() : "nothing");
                tap({at.x, at.y});
                ++played.taps;
                played.boostsTapped.insert(boost);
            }
            return false;
        },
        600);
    EXPECT_TRUE(finished) << "the match ends and the player is back in the shell";
    // Reaching the shell is not enough, because a match that gives up on recovery ends there too.
    // The log tells the two apart.
    EXPECT_FALSE(Logged("Unable to load game"));
    EXPECT_FALSE(Logged("Exception in game"));
    EXPECT_FALSE(Logged("holds no asteroid")) << "every resolution reaches an asteroid";
    EXPECT_FALSE(Logged("asteroid pool is empty"));
    EXPECT_FALSE(Logged("for a pool of"));
    return played;
}

namespace {

// The asteroids of rows 0 to 4 are the record's entries after the scroll.
void ExpectFieldFromRecord(AsteroidGameManager& match) {
    const auto& round = match.CurrentGameData.Data.CurrentRoundData;
    ASSERT_TRUE(round && round->GameState);
    const auto& next = round->GameState->NextAsteroids;
    // Round 1 is read from entry 0 whatever the scroll says. In a later round with a scroll of 6,
    // row 2 must match entry 8.
    const int first = round->RoundNumber == 1 ? 0 : match.ScrollDistance();
    for (int row = 0; row < 5; ++row) {
        auto* a = match.asteroidManager->GetAsteroidAtRow(row);
        ASSERT_NE(a, nullptr) << "row " << row;
        // Guards the index below. A negative scroll also stops here, since the cast turns it into
        // a huge unsigned number.
        ASSERT_LT(static_cast<std::size_t>(first + row), next.Count());
        const auto& entry = next[static_cast<std::size_t>(first + row)];
        EXPECT_EQ(a->GetAsteroidData().Value, entry->Value) << "row " << row;
        EXPECT_EQ(a->GetAsteroidData().IsPlayers, entry->IsYours) << "row " << row;
        EXPECT_TRUE(a->IsShown()) << "row " << row;
        EXPECT_NEAR(a->GetGameObject().GetTransform().Position().y, match.asteroidManager->RowHeight(row), 0.5f);
    }
    EXPECT_NEAR(match.playerShip->GetGameObject().GetTransform().Position().y,
                match.asteroidManager->BottomRow()->Position().y, 0.5f)
        << "the ship is home";
}

}  // namespace

// The boost index is the round modulo the number enabled: with five enabled, round 2 takes index 2
// and round 6 takes index 1. PlayMatch does not call pick with an empty list, so the divisor is
// not zero.
TEST_F(AsteroidMatchFixture, AWholeLiveMatchIsPlayedByTappingTheBoostButtonsToTheEnd) {
    // Every boost the fuel allows, in turn.
    pick = [](int round, const std::vector<int>& enabled) { return enabled[static_cast<std::size_t>(round) % enabled.size()]; };
    const Played played = PlayMatch([](Engine::Vector2 at) { Engine::EventSystem::Click(at); }, "");
    EXPECT_GE(played.rounds, 1);
    EXPECT_EQ(played.taps, played.rounds) << "one boost per round";
    EXPECT_EQ(Count("/answer"), played.taps) << "each answer sent once";
    EXPECT_EQ(Count("/event"), 2 + played.taps) << "finishedLoading, one timer start per round, the result acknowledged";
    EXPECT_TRUE(played.revealed) << "a round's result was shown";
    EXPECT_TRUE(played.tokensFlew) << "a payout's tokens flew";
    EXPECT_FALSE(played.endText.empty()) << "the winner is announced";
    EXPECT_FALSE(Logged("RecoverGame")) << "the match never needed recovering";
}

TEST_F(AsteroidMatchFixture, AReconnectionInRoundOneAndInALaterRoundRebuildsTheBoardFromTheRecord) {
    std::set<int> reconnected;
    beforeTap = [&](int round, AsteroidGameManager& match) {
        if ((round != 1 && round != 3) || reconnected.count(round)) return;
        reconnected.insert(round);
        // Round 1's recovery has already logged this line when round 3 pauses, so finding it
        // proves nothing. The wait below needs the count to rise above this one.
        const auto recoveries = std::count_if(lines.begin(), lines.end(),
                                              [](const std::string& l) { return l.find("Recovery End") != std::string::npos; });
        Engine::SceneManager::SendApplicationPause(true);
        host.RunFor(0.5);
        Engine::SceneManager::SendApplicationPause(false);
        // The Ref can be tested for a manager destroyed during the wait, which the plain reference
        // cannot.
        Engine::Ref<AsteroidGameManager> ref(&match);
        ASSERT_TRUE(host.RunUntil(
            [&] {
                return ref && ref->CanInteract &&
                       std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
                           return l.find("Recovery End") != std::string::npos;
                       }) > recoveries;
            },
            30))
            << "round " << round << " comes back";
        SCOPED_TRACE("after the reconnection in round " + std::to_string(round));
        EXPECT_EQ(ref->RoundNumber(), round);
        ExpectFieldFromRecord(*ref);
        EXPECT_TRUE(ref->centerBoosts->HasBeenInitialized());
        std::vector<int> enabled;
        for (auto& b : ref->playerPanel->buttons)
            if (b->IsButtonEnabled()) enabled.push_back(b->ButtonValue());
        EXPECT_EQ(enabled, ref->AvailableBoosts());
        EXPECT_EQ(ref->playerPanel->amountOfPlayerFuel, ref->CurrentFuel(true));
        EXPECT_EQ(ref->playerPanel->amountOfOpponentFuel, ref->CurrentFuel(false));
        if (round == 3) Shot("reconnected-round3");
    };
    const Played played = PlayMatch([](Engine::Vector2 at) { Engine::EventSystem::Click(at); }, "reconnect-");
    // The match has to last at least three rounds for this to hold; a shorter one fails here.
    EXPECT_EQ(reconnected, (std::set<int>{1, 3}));
    EXPECT_EQ(Count("/answer"), played.taps) << "no answer sent twice";
    EXPECT_FALSE(played.endText.empty()) << "the match still ends with its winner";
}

}  // namespace AsteroidMatchTests

namespace AsteroidMatchTests {

// The server drops the match's first record reads (the polls after the
// first answer): the match waits them out with its retries, never posts the
// answer again, and is played to its end.
struct DroppedReadsFixture : AsteroidMatchFixture {
    // Static because its result is an argument to the base constructor and is needed before this
    // object exists.
    static Quorvel::TestSupport::LocalServerOptions Options() {
        Quorvel::TestSupport::LocalServerOptions o;
        o.fail = {"/games/match-1=0,4"};
        return o;
    }
    DroppedReadsFixture() : AsteroidMatchFixture(Options()) {}
};

TEST_F(DroppedReadsFixture, AMatchWhoseRecordReadsAreDroppedRetriesThemAndEnds) {
    const Played played = PlayMatch([](Engine::Vector2 at) { Engine::EventSystem::Click(at); }, "dropped-");
    // Four dropped reads and at least one that succeeds make five requests or more.
    EXPECT_GT(Count("GET /games/match-1"), 4) << "the four dropped reads were sent again";
    EXPECT_FALSE(played.endText.empty()) << "the winner is announced";
    EXPECT_EQ(Count("/answer"), played.taps) << "no answer sent twice";
}

}  // namespace AsteroidMatchTests
