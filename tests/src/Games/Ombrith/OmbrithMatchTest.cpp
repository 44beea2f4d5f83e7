// Mining-game matches in the game scene against the local server's bot, over
// real HTTP, played by synthetic taps on the lanes' areas: a whole match in
// both roles, and the first round's reveal for a table of the server's lane
// outcomes (forced with the server's game options). With
// QUORVEL_TEST_PNG_DIR set the whole match saves attack, defence, bat and
// end screens.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "src/Games/Shared/States/StateRecoverGame.h"
#include "src/Shared/Navigation/Navigator.h"
#include "tests/src/Games/Ombrith/OmbrithMatchFixture.h"

using namespace OmbrithMatchTests;
using Games::Ombrith::Direction;
using Games::Ombrith::Prize;

namespace {

// True when the animator's current state on layer 0 carries this name. A bat without a controller
// or an animator answers false, so the reveal can poll this every time without checking for them
// first.
bool InState(const Games::Ombrith::Bat& bat, const char* state) {
    auto* animator = bat.myAnimCtrl ? bat.myAnimCtrl->myAnimator.Get() : nullptr;
    return animator && animator->GetCurrentAnimatorStateInfo(0).IsName(state);
}

// Collects the used tokens in the pile's own order, by reference and not by position. The order
// matters to both users: the whole match compares two lists element by element, and the drop test
// expects token k to land k spaces above the first.
std::vector<Engine::Ref<Engine::Graphic>> TokensOf(const Prize& pile) {
    std::vector<Engine::Ref<Engine::Graphic>> tokens;
    for (int i = 0; i < pile.UsedCount(); ++i) tokens.emplace_back(pile.UsedToken(i));
    return tokens;
}

}  // namespace

// A whole match with the server's own draws: the roles alternate, the
// player taps a lane each round, every pile shows its lane's value, the
// piles that were not dropped keep their tokens, and the match ends in the
// shell.
TEST_F(OmbrithMatchFixture, AWholeMatchIsPlayedInBothRolesByTappingTheLanes) {
    StartMatch();
    ASSERT_TRUE(match);
    host.RunFor(0.3);
    Shot("ombrith-load");
    std::set<bool> rolesPlayed;
    std::set<std::string> banners;
    int taps = 0, lastTapped = -1, batFrames = 0;
    bool shotAttack = false, shotDefence = false, shotBat = false, shotEnd = false;
    // The frame on which a result text was first seen, -1 until then. Only the first sighting sets
    // it, because the text is found again on later polls.
    std::int64_t endAt = -1;
    // Each round's piles at the tap, to compare with the next round's.
    std::map<int, std::vector<std::vector<Engine::Ref<Engine::Graphic>>>> pilesAtTap;
    std::map<int, int> droppedLane;
    const bool finished = host.RunUntil(
        [&] {
            // The shell is looked for before the match, since the match may already be gone by the
            // time the player is back there. A missing match alone only means to keep waiting.
            if (Common::Navigator::CurrentNavLocation() == Common::NavLocations::Shell) return true;
            if (!match) return false;
            // The banner changes between taps, so it is gathered on each poll and judged after the
            // run; the set drops the repeats.
            banners.insert(Banner());
            const std::string central = match->sharedCentralText->myText->GetText();
            if (endAt < 0 && (central == "YOU WON!" || central == "TIE GAME!" || central.ends_with("\nWON")))
                endAt = Engine::Time::FrameCount();
            // The picture is taken exactly 20 frames after the result appears. No expectation
            // depends on it: a poll that missed this frame would only cost the picture.
            if (!shotEnd && endAt >= 0 && Engine::Time::FrameCount() == endAt + 20) {
                Shot("ombrith-end");
                shotEnd = true;
            }
            // batFrames grows only while the bat both deflects and floats, so the picture shows it
            // hovering over its lane and not on its way in.
            if (match->bat->IsDeflecting && match->bat->isFloating && ++batFrames == 20 && !shotBat) {
                Shot("ombrith-bat");
                shotBat = true;
            }
            const int round = match->RoundNumber();
            // One tap per round: until the round number changes nothing more is tapped, which is
            // what lets the count of answers be compared with the taps afterwards.
            if (round == lastTapped) return false;
            // Steps through all four lanes in four consecutive rounds: round 1 taps lane 4, round
            // 2 lane 3, round 3 lane 2, round 4 lane 1.
            const int lane = (round * 3) % 4 + 1;
            if (!TappableArea(lane)) return false;
            lastTapped = round;
            // The role, the values and the piles are all read before TapLane, because the tap
            // starts the reveal that moves the tokens.
            const bool attacking = match->PlayerAttacks(false);
            // Every pile shows its lane's value: at most five tokens, the true number on its label.
            const auto* state = match->RoundState(false);
            // An EXPECT and not an ASSERT: a fatal assertion returns without a value, which a
            // lambda returning bool cannot do. The loop below therefore tests the state again
            // before using it.
            EXPECT_TRUE(state && state->Lanes.Count() == 4u);
            std::vector<std::vector<Engine::Ref<Engine::Graphic>>> piles;
            // Piles are numbered from 1 while the record's lanes are indexed from 0, hence the k -
            // 1.
            for (int k = 1; state && k <= static_cast<int>(state->Lanes.Count()); ++k) {
                const Prize& pile = *match->prizeManager->Pile(k);
                const auto value = state->Lanes[static_cast<std::size_t>(k - 1)];
                // A lane worth 3 shows three tokens and the label 3; a lane worth 8 shows five
                // tokens and the label 8.
                EXPECT_EQ(pile.UsedCount(), std::min<std::int64_t>(value, 5))
                    << "round " << round << " lane " << k;
                EXPECT_EQ(pile.prizeText->GetText(), std::to_string(value))
                    << "round " << round << " lane " << k;
                piles.push_back(TokensOf(pile));
            }
            pilesAtTap[round] = piles;
            // A pile that was not dropped last round kept its tokens: only empty positions fill.
            if (pilesAtTap.count(round - 1) && droppedLane.count(round - 1)) {
                // The lane the player dropped is passed over because its tokens fell. After an
                // attack on lane 4 in round 1, lanes 1 to 3 must hold the same token objects in
                // the same order in round 2.
                for (int k = 1; k <= static_cast<int>(piles.size()); ++k) {
                    if (k == droppedLane[round - 1]) continue;
                    EXPECT_EQ(pilesAtTap[round - 1][static_cast<std::size_t>(k - 1)],
                              piles[static_cast<std::size_t>(k - 1)])
                        << "round " << round << " lane " << k << " keeps its tokens";
                }
            }
            if (attacking && !shotAttack) {
                Shot("ombrith-attack");
                shotAttack = true;
            }
            if (!attacking && !shotDefence) {
                Shot("ombrith-defence");
                shotDefence = true;
            }
            // A set of bools, so its size reaches 2 only once the player has tapped both as
            // attacker and as defender.
            rolesPlayed.insert(attacking);
            TapLane(lane);
            ++taps;
            // The attacker's lane is the one that drops.
            droppedLane[round] = attacking ? lane : -1;
            return false;
        },
        600);
    ASSERT_TRUE(finished) << "the match ends and the player is back in the shell";
    EXPECT_EQ(rolesPlayed.size(), 2u) << "the player mined and stole";
    EXPECT_GE(taps, 2);
    EXPECT_EQ(Count("/answer"), taps) << "one answer per tap, never sent twice";
    // No option forces the first attacker in this test, so either opening banner is accepted.
    EXPECT_TRUE(banners.count(OmbrithManager::START_ATTACK_TEXT) ||
                banners.count(OmbrithManager::START_DEFENSE_TEXT));
    EXPECT_TRUE(banners.count(OmbrithManager::NEXT_ATTACK_TEXT)) << "the next turn to mine is announced";
    EXPECT_TRUE(banners.count(OmbrithManager::NEXT_DEFENSE_TEXT)) << "the next turn to steal is announced";
    EXPECT_GE(endAt, 0) << "the winner is announced";
    EXPECT_FALSE(Logged("Unable to load game"));
    EXPECT_FALSE(Logged("RecoverGame")) << "the match never needed recovering";
    EXPECT_FALSE(Logged("Exception in game"));
}

// ---- the first round's reveal for a table of outcomes ------------------------

namespace {

// One row of the reveal table: the options that force the server's round, the lane the player
// taps, and what must then be seen. Lanes count from 1. The options go to the server as text, so
// playerAttacks and botLane have to repeat what they say.
struct DropCase {
    const char* name;
    std::vector<std::string> options;  // the server's game options
    bool playerAttacks;
    int playerLane;
    // Must equal the botLane option. It names the dropped pile when the bot attacks, and the spot
    // the hidden defender finally jumps to when the player does.
    int botLane;
    // What the reveal must show; winningLane 0 means nothing falls.
    int winningLane;
    // Whether the bat is struck, which is not the same as a bat being there: with the bat over
    // lane 3 and the drop in lane 1 this is false.
    bool deflected;
    // Chooses the landing point that is measured: the cart of winningLane, or the interaction
    // position in that lane. It is not read when winningLane is 0.
    bool landsInCart;
    // The banner that also marks the moment of landing: the tokens are measured on the first poll
    // that shows it.
    const char* resolution;
    // The banner of the next turn; empty on the round that ends the game.
    const char* nextBanner;
};

// GoogleTest prints parameters with this operator, so a failure names the case instead of dumping
// its bytes.
std::ostream& operator<<(std::ostream& out, const DropCase& c) {
    return out << c.name;
}

// A deflection moves the drop by one lane: from lane 2, Right gives 3 and Left gives 1; from lane
// 3, Left gives 2. Without a bat over the dropped lane, winningLane is the attacker's own lane.
// The roles alternate, so a round the player attacks announces a defence next and the other way
// round. The rows whose dropped lane is absent, zero or null expect nothing to fall, yet still a
// resolution and a next turn.
const DropCase kDropCases[] = {
    {"NoBatAttackerWins",
     {"firstAttacker=player", "bat=never", "botLane=3"},
     true,
     1,
     3,
     1,
     false,
     true,
     OmbrithManager::WIN_TEXT,
     OmbrithManager::NEXT_DEFENSE_TEXT},
    {"NoBatDefenderCatches",
     {"firstAttacker=bot", "bat=never", "botLane=2"},
     false,
     2,
     2,
     2,
     false,
     false,
     OmbrithManager::WIN_TEXT,
     OmbrithManager::NEXT_ATTACK_TEXT},
    {"NoBatDefenderMisses",
     {"firstAttacker=bot", "bat=never", "botLane=4"},
     false,
     1,
     4,
     4,
     false,
     true,
     OmbrithManager::LOSS_TEXT,
     OmbrithManager::NEXT_ATTACK_TEXT},
    {"BatOverAnotherLaneDropsStraight",
     {"firstAttacker=player", "bat=always", "batLane=3", "botLane=4"},
     true,
     1,
     4,
     1,
     false,
     true,
     OmbrithManager::WIN_TEXT,
     OmbrithManager::NEXT_DEFENSE_TEXT},
    {"BatDeflectsToTheNextLane",
     {"firstAttacker=player", "bat=always", "batLane=2", "batDirection=Right", "botLane=4"},
     true,
     2,
     4,
     3,
     true,
     true,
     OmbrithManager::WIN_TEXT,
     OmbrithManager::NEXT_DEFENSE_TEXT},
    {"TieAsAttacker",
     {"firstAttacker=player", "bat=always", "batLane=2", "batDirection=Right", "botLane=2"},
     true,
     2,
     2,
     3,
     true,
     false,
     OmbrithManager::TIE_TEXT,
     OmbrithManager::NEXT_DEFENSE_TEXT},
    {"TieAsDefender",
     {"firstAttacker=bot", "bat=always", "batLane=2", "batDirection=Left", "botLane=2"},
     false,
     2,
     2,
     1,
     true,
     true,
     OmbrithManager::TIE_TEXT,
     OmbrithManager::NEXT_ATTACK_TEXT},
    {"TheRoundThatEndsTheGame",
     {"firstAttacker=player", "bat=always", "batLane=3", "batDirection=Left", "botLane=4", "rounds=1"},
     true,
     3,
     4,
     2,
     true,
     true,
     OmbrithManager::WIN_TEXT,
     ""},
    {"DroppedLaneAbsent",
     {"firstAttacker=player", "bat=never", "botLane=3", "droppedLane=absent"},
     true,
     1,
     3,
     0,
     false,
     true,
     OmbrithManager::WIN_TEXT,
     OmbrithManager::NEXT_DEFENSE_TEXT},
    {"DroppedLaneZero",
     {"firstAttacker=player", "bat=never", "botLane=3", "droppedLane=zero"},
     true,
     1,
     3,
     0,
     false,
     true,
     OmbrithManager::WIN_TEXT,
     OmbrithManager::NEXT_DEFENSE_TEXT},
    {"DroppedLaneNull",
     {"firstAttacker=player", "bat=never", "botLane=3", "droppedLane=null"},
     true,
     1,
     3,
     0,
     false,
     true,
     OmbrithManager::WIN_TEXT,
     OmbrithManager::NEXT_DEFENSE_TEXT},
};

// GoogleTest sets the parameter before it constructs the fixture, so the row's options can already
// be passed to the base, which takes them as the server's options.
struct OmbrithDropTest : OmbrithMatchFixture, ::testing::WithParamInterface<DropCase> {
    OmbrithDropTest() : OmbrithMatchFixture(GetParam().options) {}
};

}  // namespace

TEST_P(OmbrithDropTest, TheRevealDropsTheCoinsAsTheServerDecided) {
    const DropCase& c = GetParam();
    StartMatch();
    ASSERT_TRUE(match);
    // Waiting for the player's lane to take a tap also makes sure that a round is open before its
    // role and record are read.
    ASSERT_TRUE(WaitForTurn(c.playerLane)) << "the first round opens";
    // Shows that the firstAttacker option took effect; with the roles swapped every later
    // expectation of the row would be about the wrong side.
    ASSERT_EQ(match->PlayerAttacks(false), c.playerAttacks);
    const auto* state = match->RoundState(false);
    ASSERT_TRUE(state);
    // The record is replaced as the match goes on: keep what it said.
    const bool batRound = static_cast<bool>(state->DeflectionData);
    // Kept as a plain bool for the same reason. The test of batRound comes first, so a round
    // without deflection data never reads a direction.
    const bool tiltsRight =
        batRound && state->DeflectionData->Direction == Games::Ombrith::DeflectionDirections::Right;
    auto& bat = *match->bat;
    if (batRound) {
        ASSERT_TRUE(host.RunUntil([&] { return bat.isFloating; }, 5)) << "the bat swoops in and floats";
        ASSERT_TRUE(bat.IsDeflecting);
        const float tilt = bat.batTransform->LocalRotation();
        // The tilt is 45 degrees either way, and a tilt to the right reads as 315 and not as -45.
        EXPECT_FLOAT_EQ(tilt, tiltsRight ? 315 : 45);
        Shot(std::string("ombrith-bat-") + c.name);
    } else {
        EXPECT_FALSE(bat.GetGameObject().ActiveSelf()) << "no bat without deflection data";
    }
    // The attacker's lane is the one that drops, whoever attacks.
    const int droppedLane = c.playerAttacks ? c.playerLane : c.botLane;
    const Prize& pile = *match->prizeManager->Pile(droppedLane);
    const auto tokens = TokensOf(pile);
    std::vector<Engine::Vector3> before;
    for (auto& t : tokens) before.push_back(t->GetGameObject().GetTransform().Position());
    // An empty pile would let the loops over the landed tokens pass without comparing anything.
    ASSERT_FALSE(tokens.empty());
    const float unit = match->Unit();
    // The two places where the hidden defender is expected when the player attacks: first at lane
    // 2, then at the bot's real lane. When the bot's lane is 2 they are the same point, so the
    // second jump cannot be told apart and is not asked for.
    const float decoyX =
        match->opponentMiner->DefenseSpot(Direction::Right, *match->prizeManager->GetLanePosition(2)).x;
    const float realX =
        match->opponentMiner->DefenseSpot(Direction::Right, *match->prizeManager->GetLanePosition(c.botLane))
            .x;
    TapLane(c.playerLane);

    int hits = 0;
    bool wasHit = false, tiltLeftTheRightSide = false, turnedThrough360 = false, decoyFirst = false,
         decoyAfterReal = false;
    bool landedSeen = false, nextSeen = false, anyNextSeen = false, scoresMoved = false, batLeft = false;
    std::vector<Engine::Vector3> landed;
    std::int64_t landedAt = -1;
    const bool revealed = host.RunUntil(
        [&] {
            // With the match gone the reveal can no longer be seen; the run goes on to its time
            // limit and fails there.
            if (!match) return false;
            const bool hit = InState(bat, "PreEnact");
            // Counts entries into the hit state and not the polls spent in it: an animation seen
            // on ten polls in a row is one hit. Only the first entry is pictured.
            if (hit && !wasHit && ++hits == 1) Shot(std::string("ombrith-bat-hit-") + c.name);
            wasHit = hit;
            if (hit && bat.batTransform) {
                // From a Right tilt the bat turns upright through 360, never through 180.
                const float z = std::fmod(bat.batTransform->LocalRotation() + 720.0f, 360.0f);
                // The tilts of 45 and 315 get a degree of margin. An angle between 46 and 314
                // means the bat went the long way round, through 180.
                if (z > 46 && z < 314) tiltLeftTheRightSide = true;
                // Leaves out both the starting tilt of 315 and the upright end, so only an angle
                // passed on the way, such as 340, sets the flag.
                if (z > 316 && z < 359.5f) turnedThrough360 = true;
            }
            if (c.playerAttacks && !match->CanInteract) {
                const float x = match->opponentMiner->Transform().Position().x;
                // Half a unit around the spot counts as being there. The next line needs
                // decoyFirst, so the real lane counts only after the lane 2 spot was visited,
                // which proves the order and not just the two places.
                if (std::fabs(x - decoyX) < 0.5f && !decoyAfterReal) decoyFirst = true;
                if (std::fabs(x - realX) < 0.5f && decoyFirst && c.botLane != 2) decoyAfterReal = true;
            }
            if (landedSeen && Engine::Time::FrameCount() == landedAt + 25)
                Shot(std::string("ombrith-reveal-") + c.name);
            // Taken once, on the first poll with the banner. The tokens are walked in the same
            // order as for the positions before the tap, so landed[k] and before[k] are the same
            // token.
            if (!landedSeen && Banner() == c.resolution) {
                landedSeen = true;
                landedAt = Engine::Time::FrameCount();
                for (auto& t : tokens) landed.push_back(t->GetGameObject().GetTransform().Position());
            }
            // Counts only after the landing. It is also true in a round that never had a bat, so
            // it is asked for only where there was one.
            if (landedSeen && !bat.IsDeflecting && !bat.GetGameObject().ActiveSelf()) batLeft = true;
            // The row that ends the game has an empty nextBanner, and Banner() can be empty too;
            // without the first test the two would match and pass for an announcement.
            if (*c.nextBanner && Banner() == c.nextBanner) nextSeen = true;
            // Watches for both announcements, so that the round that ends the game can be shown to
            // make neither.
            if (Banner() == OmbrithManager::NEXT_ATTACK_TEXT || Banner() == OmbrithManager::NEXT_DEFENSE_TEXT)
                anyNextSeen = true;
            if (match->gameHud->playerHud->currentScore != 0 ||
                match->gameHud->opponentHud->currentScore != 0)
                scoresMoved = true;
            // The stop conditions come last so that the final poll still records what it saw. The
            // round that ends the game never opens round 2, so there the result text ends the run
            // instead.
            if (!*c.nextBanner) return match->sharedCentralText->myText->GetText() == "YOU WON!";
            return match->RoundNumber() == 2 && match->CanInteract;
        },
        60);
    ASSERT_TRUE(revealed) << "the round is revealed and the next one opens (or the game ends)";
    // Fatal because landed is filled only when the banner was seen, and the loops below index into
    // it.
    ASSERT_TRUE(landedSeen) << "the reveal shows \"" << c.resolution << "\"";
    EXPECT_EQ(hits, c.deflected ? 1 : 0) << "one hit animation per deflected drop, none for a straight one";
    EXPECT_FALSE(tiltLeftTheRightSide);
    if (c.deflected && tiltsRight)
        EXPECT_TRUE(turnedThrough360) << "from 315 the bat turns upright through 360";
    if (c.playerAttacks) EXPECT_TRUE(decoyFirst) << "the hidden defender first hops to lane 2";
    if (c.playerAttacks && c.botLane != 2) EXPECT_TRUE(decoyAfterReal) << "and then jumps to its real lane";
    if (c.winningLane == 0) {
        for (std::size_t k = 0; k < tokens.size(); ++k) {
            EXPECT_FLOAT_EQ(landed[k].x, before[k].x) << "nothing falls";
            EXPECT_FLOAT_EQ(landed[k].y, before[k].y) << "nothing falls";
        }
    } else {
        // Where the first token rests; token k is expected k spaces higher, so the third one, k =
        // 2, stands two spaces above the point. The offsets from the cart or the interaction
        // position scale with the match's unit.
        std::optional<Engine::Vector3> point;
        if (c.landsInCart) {
            point = match->mineCarts->GetCartPosition(c.winningLane);
            point->y += 0.2f * unit;
        } else {
            point = match->interactionManager->GetInteractionPosition(c.winningLane, false);
            point->y -= 0.22f * unit;
        }
        const float space = match->prizeManager->sharedData->YSpaceBewteenPrizes;
        for (std::size_t k = 0; k < landed.size(); ++k) {
            EXPECT_NEAR(landed[k].x, point->x, 0.5f) << "token " << k;
            EXPECT_NEAR(landed[k].y, point->y + space * static_cast<float>(k), 0.5f) << "token " << k;
        }
    }
    if (*c.nextBanner) {
        EXPECT_TRUE(nextSeen) << "the next turn is announced";
        if (batRound) EXPECT_TRUE(batLeft) << "the bat swoops off after the reveal";
    } else {
        // A deflecting bat still in place, no banner for a next turn and carts already inactive
        // together tell a finished game from an ordinary round.
        EXPECT_FALSE(batLeft) << "on the round that ends the game the bat stays";
        EXPECT_TRUE(bat.IsDeflecting);
        EXPECT_FALSE(anyNextSeen) << "no next turn";
        for (const auto& cart : match->mineCarts->carts)
            EXPECT_FALSE(cart.Cart->ActiveSelf()) << "the carts still leave";
    }
    // The resolution is a char pointer; wrapping it in a string compares the text and not the
    // addresses.
    if (std::string(c.resolution) == OmbrithManager::TIE_TEXT) {
        EXPECT_FALSE(scoresMoved) << "a tie scores nothing";
    } else {
        EXPECT_TRUE(scoresMoved) << "the winner's panel counts the prize";
    }
    EXPECT_FALSE(Logged("Exception in game"));
    EXPECT_FALSE(Logged("RecoverGame"));
}

INSTANTIATE_TEST_SUITE_P(Outcomes, OmbrithDropTest, ::testing::ValuesIn(kDropCases),
                         [](const ::testing::TestParamInfo<DropCase>& info) {
                             // GoogleTest builds the test's name from this, so each name in the
                             // table must be unique and free of spaces and punctuation.
                             return std::string(info.param.name);
                         });

// ---- the server failing ------------------------------------------------------

namespace {

struct OmbrithFailingServerTest : OmbrithMatchFixture {
    // Static because it runs before the base is constructed, to supply the argument of the base's
    // constructor.
    static TestSupport::LocalServerOptions Options() {
        auto o = WithGameOptions({"firstAttacker=player"});
        // The finished-loading post fails into recovery; the first answer's
        // post fails after the server may have taken it.
        o.fail = {"/games/match-1/event=500,6", "/games/match-1/answer=500,1"};
        return o;
    }
    OmbrithFailingServerTest() : OmbrithMatchFixture(Options()) {
        // The limit is set through a static call and not on an object of this fixture, so the
        // destructor hands it nullopt again to keep the zero from reaching later tests.
        Games::Common::StateRecoverGame::SetMaxJitterForTests(0);
    }
    ~OmbrithFailingServerTest() override {
        Games::Common::StateRecoverGame::SetMaxJitterForTests(std::nullopt);
    }
};

}  // namespace

// The board comes back from a recovery (the reconnect snaps the miners,
// carts, piles and bat to the round) and a failed answer is neither lost
// nor sent twice: the match is played to its end by taps.
TEST_F(OmbrithFailingServerTest, AMatchRecoversFromTheServerFailingAndIsPlayedToItsEnd) {
    StartMatch();
    ASSERT_TRUE(match);
    int taps = 0, lastTapped = -1;
    // Compared with taps at the end. A recovery that led back to an answered round would get past
    // lastTapped: taps in rounds 1, 2 and 1 again make three taps but only two rounds.
    std::set<int> answeredRounds;
    std::string winStatus;
    const bool ended = host.RunUntil(
        [&] {
            if (Common::Navigator::CurrentNavLocation() == Common::NavLocations::Shell) return true;
            if (!match) return false;
            // Copied on each poll that has a status, because the match is gone once the player is
            // back in the shell. It stays empty if no status ever came, and the last check then
            // fails.
            if (const auto& status = match->CurrentGameData.Data.GameStatus.WinStatus) winStatus = *status;
            const int round = match->RoundNumber();
            // Round 1 taps lane 2, round 2 lane 3, round 3 lane 4 and round 4 lane 1.
            const int lane = round % 4 + 1;
            if (round == lastTapped || !TappableArea(lane)) return false;
            lastTapped = round;
            // Every pile shows its lane's value after the reconnect too.
            if (const auto* state = match->RoundState(false)) {
                for (int k = 1; k <= static_cast<int>(state->Lanes.Count()); ++k)
                    EXPECT_EQ(match->prizeManager->Pile(k)->prizeText->GetText(),
                              std::to_string(state->Lanes[static_cast<std::size_t>(k - 1)]))
                        << "round " << round << " lane " << k;
            }
            TapLane(lane);
            ++taps;
            answeredRounds.insert(round);
            return false;
        },
        400);
    ASSERT_TRUE(ended) << "the match ends and the player is back in the shell";
    // Without this the test would also pass if the injected failures never led to a recovery.
    EXPECT_TRUE(Logged("Recovery Attempt: 1")) << "the load failed into recovery";
    EXPECT_TRUE(Logged("Recovery End")) << "and the match came back from it";
    EXPECT_EQ(static_cast<int>(answeredRounds.size()), taps) << "one tap a round";
    EXPECT_FALSE(Logged("answered already")) << "no answer was posted twice";
    // The match has to be decided by its score, won or tied; any other status fails and is printed
    // with the message.
    EXPECT_TRUE(winStatus.ends_with("OnScore") || winStatus == "ScoreTie")
        << winStatus << ": no answer was lost";
    EXPECT_FALSE(Logged("Exception in game"));
}
