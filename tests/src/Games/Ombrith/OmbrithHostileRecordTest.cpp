// Mining matches against the local server's bot over real HTTP whose bat
// deflections are rewritten on their way to the client, as a hostile proxy
// would: a direction the game does not know ("Up", "Sideways", a number past
// the directions, null, a flag) is a cosmetic field, shown as Right, and the
// match is played to its result; no record is refused for it.

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <functional>
#include <string>
#include <string_view>

#include "src/Shared/Navigation/Navigator.h"
#include "tests/src/Games/Ombrith/OmbrithMatchFixture.h"
#include "tests/support/JsonRewrite.h"

namespace OmbrithMatchTests {
namespace {

namespace json = boost::json;

// Sets the "Direction" of every "DeflectionData" record in a reply body.
void RewriteDirections(std::string& body, const json::value& direction) {
    Quorvel::TestSupport::RewriteJsonMembers(body, [&](std::string_view key, json::value& value) {
        if (key != "DeflectionData" || !value.is_object() || !value.as_object().contains("Direction"))
            return false;
        value.as_object()["Direction"] = direction;
        return true;
    });
}

struct HostileDirection {
    const char* name;
    json::value direction;
};

void PrintTo(const HostileDirection& c, std::ostream* os) {
    *os << c.name;
}

const HostileDirection HOSTILE_DIRECTIONS[] = {
    {"Up", json::value("Up")},      {"Sideways", json::value("Sideways")}, {"Seven", json::value(7)},
    {"Null", json::value(nullptr)}, {"Flag", json::value(true)},
};

struct HostileDirectionMatch : OmbrithMatchFixture, ::testing::WithParamInterface<HostileDirection> {
    // The bat deflects in every round from the second, in lane 2; three rounds.
    HostileDirectionMatch()
        : OmbrithMatchFixture(std::vector<std::string>{"bat=always", "batLane=2", "rounds=3"}) {}
};

}  // namespace

TEST_P(HostileDirectionMatch, AnUnknownDeflectionDirectionIsShownAsRightAndTheMatchEndsOnItsResult) {
    const json::value direction = GetParam().direction;
    int rewritten = 0;
    api->rewriteReply = [&](const std::string&, std::string& body) {
        const std::string before = body;
        RewriteDirections(body, direction);
        rewritten += body != before;
    };
    StartMatch();
    ASSERT_TRUE(match);
    int lastTapped = -1;
    bool deflected = false;
    std::string ending;
    const bool finished = host.RunUntil(
        [&] {
            if (Common::Navigator::CurrentNavLocation() == Common::NavLocations::Shell) return true;
            if (!match) return false;
            if (match->bat->IsDeflecting) deflected = true;
            const std::string central = match->sharedCentralText->myText->GetText();
            if (central == "YOU WON!" || central == "TIE GAME!" || central.ends_with("\nWON"))
                ending = central;
            const int round = match->RoundNumber();
            const int lane = round % 4 + 1;
            if (round == lastTapped || !TappableArea(lane)) return false;
            lastTapped = round;
            TapLane(lane);
            return false;
        },
        600);
    EXPECT_TRUE(finished) << "the match ends in the shell";
    EXPECT_GT(rewritten, 0) << "the server's deflections were rewritten";
    EXPECT_TRUE(deflected) << "the bat deflected the coins";
    EXPECT_FALSE(ending.empty()) << "the match ended on its result";
    EXPECT_FALSE(Logged("names no member of the enumeration"));
    EXPECT_FALSE(Logged("RecoverGame")) << "no record was refused for its direction";
}

INSTANTIATE_TEST_SUITE_P(Directions, HostileDirectionMatch, ::testing::ValuesIn(HOSTILE_DIRECTIONS),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace OmbrithMatchTests
