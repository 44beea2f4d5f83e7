// Asteroid-game matches against the local server's bot over real HTTP whose
// records are rewritten on their way to the client from round 2 on, as a
// hostile proxy would: a field the game cannot place (a scroll at the 32-bit
// limits, a negative scroll, a scroll past the list's end) is a malformed
// record, so the match recovers, keeps finding the same fault and leaves for
// the shell; a list longer than the field is placed as far as the field goes
// and the match is played to its end. None of them crashes (the ci build runs
// them under ASan and UBSan).

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <climits>
#include <functional>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "src/Games/Shared/States/StateRecoverGame.h"
#include "tests/src/Games/Drellion/AsteroidMatchFixture.h"

namespace AsteroidMatchTests {
namespace {

namespace json = boost::json;

// The record's "data" tree somewhere in a reply body: the one object that
// holds "CurrentRoundData", however deep the reply wraps it.
json::object* FindRoundHolder(json::value& v) {
    if (!v.is_object()) return nullptr;
    auto& o = v.as_object();
    if (o.contains("CurrentRoundData")) return &o;
    for (auto& [key, child] : o)
        if (auto* found = FindRoundHolder(child)) return found;
    return nullptr;
}

// Calls `edit` with the round's field of every record of round 2 or later in
// a reply body.
void RewriteLaterFields(std::string& body, const std::function<void(json::object& field)>& edit) {
    json::error_code ec;
    json::value doc = json::parse(body, ec);
    if (ec) return;
    json::object* data = FindRoundHolder(doc);
    if (!data) return;
    auto* round = data->if_contains("CurrentRoundData");
    if (!round || !round->is_object()) return;
    auto* number = round->as_object().if_contains("RoundNumber");
    auto* field = round->as_object().if_contains("GameState");
    if (!number || !number->is_int64() || number->as_int64() < 2 || !field || !field->is_object()) return;
    edit(field->as_object());
    body = json::serialize(doc);
}

struct HostileField {
    const char* name;
    std::function<void(json::object& field)> edit;
    bool malformed;  // the record cannot be placed: recovery, then the exit
};

const HostileField HOSTILE_FIELDS[] = {
    {"scroll at the 32-bit top", [](json::object& f) { f["DistanceTraveled"] = INT_MAX; }, true},
    {"scroll overflowing with its progression",
     [](json::object& f) {
         f["DistanceTraveled"] = INT_MAX;
         f["AutoProgression"] = 1;
     },
     true},
    {"scroll at the 32-bit bottom", [](json::object& f) { f["DistanceTraveled"] = INT_MIN; }, true},
    {"negative scroll", [](json::object& f) { f["DistanceTraveled"] = -20; }, true},
    {"negative progression", [](json::object& f) { f["AutoProgression"] = -3; }, true},
    {"scroll past the list's end",
     [](json::object& f) {
         const auto* next = f.if_contains("NextAsteroids");
         const std::int64_t count =
             next && next->is_array() ? static_cast<std::int64_t>(next->as_array().size()) : 0;
         if (count > 0) f["DistanceTraveled"] = count + 1;
     },
     true},
    {"list past the field's end",
     [](json::object& f) {
         auto* next = f.if_contains("NextAsteroids");
         if (!next || !next->is_array() || next->as_array().empty()) return;
         const json::value last = next->as_array().back();
         for (int i = 0; i < 40; ++i) next->as_array().push_back(last);
     },
     false},
};

struct HostileFieldFixture : AsteroidMatchFixture, ::testing::WithParamInterface<HostileField> {
    HostileFieldFixture() { Games::Common::StateRecoverGame::SetMaxJitterForTests(0); }
    ~HostileFieldFixture() override { Games::Common::StateRecoverGame::SetMaxJitterForTests(std::nullopt); }
};

}  // namespace

TEST_P(HostileFieldFixture, AFieldTheGameCannotPlaceEndsInRecoveryThenTheExitAndNeverCrashes) {
    {
        const HostileField& c = GetParam();
        api->rewriteReply = [&c](const std::string&, std::string& body) { RewriteLaterFields(body, c.edit); };
        Engine::Ref<AsteroidGameManager> match = StartMatch();
        ASSERT_TRUE(match);
        int tappedRound = -1;
        bool sawRound2 = false;
        const bool left = host.RunUntil(
            [&] {
                if (Common::Navigator::CurrentNavLocation() == Common::NavLocations::Shell) return true;
                if (!match || !match->CanInteract || match->RoundNumber() == tappedRound) return false;
                for (auto& b : match->playerPanel->buttons)
                    if (b && b->IsButtonEnabled() &&
                        Engine::EventSystem::RaycastTop({b->GetGameObject().GetTransform().Position().x,
                                                         b->GetGameObject().GetTransform().Position().y}) ==
                            &b->GetGameObject()) {
                        const Engine::Vector3 at = b->GetGameObject().GetTransform().Position();
                        Engine::EventSystem::Click({at.x, at.y});
                        tappedRound = match->RoundNumber();
                        sawRound2 = sawRound2 || tappedRound >= 2;
                        break;
                    }
                return false;
            },
            900);
        EXPECT_TRUE(left) << "the match ends and the player is back in the shell";
        EXPECT_FALSE(Logged("Exception in game"));
        if (c.malformed) {
            EXPECT_TRUE(Logged("Malformed game record")) << "the record is refused as it is read";
            EXPECT_TRUE(Logged("Recovery Attempt: 14")) << "the recovery tries its attempts";
            EXPECT_FALSE(Logged("Recovery Attempt: 16")) << "and then gives up";
        } else {
            EXPECT_TRUE(sawRound2) << "the rewritten rounds are played";
            EXPECT_FALSE(Logged("Malformed game record"));
            EXPECT_FALSE(Logged("RecoverGame")) << "a list longer than the field is no fault";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, HostileFieldFixture, ::testing::ValuesIn(HOSTILE_FIELDS),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace AsteroidMatchTests
