// The ranked row, the tournament row and the tournament-feed row, filled
// directly.

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/core/TestHost.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RichText.h"
#include "src/Shared/Components/Leaderboards/AdhocEventFeedDataCell.h"
#include "src/Shared/Components/Leaderboards/LeaderboardTemplates.h"
#include "src/Shared/Components/Leaderboards/TournamentRankedDataCell.h"
#include "src/Shared/Networking/Records/NWLeaderboard.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/Implementations/PrizeService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Services/TemplateAsset.h"
#include "src/Shared/Services/TimeService.h"
#include "src/Shared/Utils/CurrencyUtils.h"
#include "tests/src/Shared/Views/FakeAssets.h"
#include "tests/support/AllocationCounter.h"

namespace LeaderboardTests {
namespace {

using namespace Quorvel::Common;
using namespace Quorvel::Common::Components;
using Networking::NWLeaderboardUser;
using Networking::UserSpecialEventStatus;
using Services::ServiceLocator;

// Counts the loads of each asset besides the references.
class CountingAssets : public ViewsTest::FakeAssets {
public:
    // Grows with every request and never shrinks, unlike the reference counts of the base class.
    // That lets a test tell an icon that was kept from one that was released and loaded again.
    std::map<std::string, int> loads;

protected:
    std::shared_ptr<void> GetAssetErased(const std::string& key, const std::string& path,
                                         std::type_index type) override {
        ++loads[path + key];
        return FakeAssets::GetAssetErased(key, path, type);
    }
};

// The fixture fills cells without a server: it binds the services, registers the leaderboard
// templates and puts a canvas in place. Cells made by Make belong to that canvas. Log lines are
// collected from the first statement of the constructor, so Logged also sees what the setup wrote.
struct LeaderboardCellsTest : ::testing::Test {
    Engine::TestHost host;
    std::vector<std::string> lines;
    // Declared after lines, so it is destroyed before the vector that its callback appends to.
    Engine::LogListenerHandle listener;
    std::shared_ptr<CountingAssets> assets = std::make_shared<CountingAssets>();
    Engine::GameObject* canvas = nullptr;

    LeaderboardCellsTest() {
        Engine::Log::SetEchoToStderr(false);
        listener =
            Engine::Log::AddListener([this](const Engine::LogEntry& e) { lines.emplace_back(e.text); });
        Engine::Renderer::Init({.headless = true, .width = 540, .height = 960});
        // The locator is shared by the whole process, so bindings left by an earlier test are
        // dropped before this test's own go in.
        ServiceLocator::Clear();
        ServiceLocator::Bind<Services::IAssetService>(assets);
        ServiceLocator::Bind<Services::CurrencyService>(std::make_shared<Services::CurrencyService>());
        ServiceLocator::Bind<Services::IPrizeService>(std::make_shared<Services::PrizeService>());
        ServiceLocator::Bind<Services::ITimeService>(std::make_shared<Services::TimeService>());
        StateData::Init();
        LeaderboardTemplates::Register();
        canvas = Engine::GameObject::Create<Engine::RectTransform>("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        canvas->AddComponent<Engine::CanvasScaler>();
    }
    // The order matters: the cells go first and a frame runs while the services are still bound,
    // so that cleanup in the cells can still reach the asset service. Only then are the
    // process-wide locator, state and templates emptied for the next test.
    ~LeaderboardCellsTest() override {
        Engine::GameObject::DestroyImmediate(canvas);
        host.RunFrames(1);
        ServiceLocator::Clear();
        StateData::Init();
        Engine::Templates::Clear();
        Engine::Log::SetEchoToStderr(true);
    }
    template <typename T>
    T* Make(const char* key) {
        // The key must be one of the templates registered in the constructor, and T a component on
        // its root object.
        return Services::TemplateAsset::Instantiate(key, canvas)->GetComponent<T>();
    }
    bool Logged(const std::string& needle) const {
        for (const auto& l : lines)
            if (l.find(needle) != std::string::npos) return true;
        return false;
    }
};

// The round travels in Score, counted from zero, and a prizeIndex of -1 means no prize.
NWLeaderboardUser Row(const std::string& name, int round, UserSpecialEventStatus status, int prizeIndex) {
    NWLeaderboardUser u{};
    u.ResetState();
    u.Username = name;
    u.Score = round;
    u.UserStatus = status;
    u.PrizeIndex = prizeIndex;
    return u;
}

// The rows of a board as the server's reply gives them.
std::vector<NWLeaderboardUser> BoardRows(const char* top) {
    Networking::NWLeaderboard board{};
    board.ResetState();
    // The reply is a named local because FromJson is given a pointer to it, so it must live
    // through that call.
    const auto reply = boost::json::parse(std::string(R"({"type":"adHocScore","top":)") + top + "}");
    board.FromJson(&reply);
    std::vector<NWLeaderboardUser> rows;
    // Rows are copied out, so they stay usable after the board is gone.
    for (std::size_t i = 0; i < board.Top.Count(); ++i) rows.push_back(board.Top[i]);
    return rows;
}

// One cell is filled with every case in turn, so each fill must also undo the one before: the
// winner's prize must vanish for the active player, and the eliminated colours must return to the
// default ones for the next row. The rank field shows the round as Score + 1, so the winner's 4
// reads "ROUND 5".
TEST_F(LeaderboardCellsTest, ATournamentRowShowsTheRoundTheStandingAndThePrize) {
    Networking::NWSpecialEvent event{};
    event.ResetState();
    Networking::NWPrize grand{};
    grand.ResetState();
    grand.Amount = 2500;
    // The event lists this single prize, so index 0 is valid, while index 5 in the cases must hide
    // the prize and write the log line checked at the end.
    event.Prizes.Add(grand);
    struct Case {
        const char* name;
        NWLeaderboardUser user;
        std::string value;
        bool prizeShown;
        bool eliminatedColours;
    };
    std::vector<Case> cases{
        {"the winner", Row("ada", 4, UserSpecialEventStatus::Won, 0), "Champion", true, false},
        {"an active player", Row("bo", 2, UserSpecialEventStatus::Active, -1), "Waiting", false, false},
        {"a runner-up", Row("cy", 3, UserSpecialEventStatus::RunnerUp, -1), "RunnerUp", false, false},
        {"an eliminated player", Row("dee", 1, UserSpecialEventStatus::Eliminated, -1), "Eliminated", false,
         true},
        {"a prize the event does not list", Row("eli", 2, UserSpecialEventStatus::Won, 5), "Champion", false,
         false},
        {"a name with tags", Row("<b>fay</b>", 0, UserSpecialEventStatus::ClaimedWon, -1), "ClaimedWon",
         false, false},
    };
    // Rows of a reply after the winner's: without "data" they stand for nothing
    // and show no prize (the grand prize once showed beside every one).
    const auto read =
        BoardRows(R"([{"username":"ada","score":4,"rank":1,"data":{"prizeIndex":0,"status":"won"}},
                                    {"username":"gus","score":1,"rank":2},
                                    {"username":"hal","score":0,"rank":3,"data":null}])");
    // The rows are indexed just below, so a wrong count has to stop the test here.
    ASSERT_EQ(read.size(), 3u);
    cases.push_back({"the winner, read", read[0], "Champion", true, false});
    cases.push_back({"a read row without its standing", read[1], "Unknown", false, false});
    cases.push_back({"a read row with a null standing", read[2], "Unknown", false, false});
    auto* cell = Make<TournamentRankedDataCell>(LeaderboardTemplates::TOURNAMENT_CELL);
    // A row carries only an index into the event's prizes, so the cell needs the event before it
    // is populated.
    cell->SetEventData(event);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rank passed is -1 because this row shows its round where other rows show a rank.
        host.Run(cell->Populate(c.user, -1, {}, {}, true, nullptr, false));
        EXPECT_EQ(cell->NameField->GetText(), Engine::RichText::Escape(c.user.Username.value()));
        EXPECT_EQ(cell->RankField->GetText(), "ROUND " + std::to_string(c.user.Score + 1));
        EXPECT_EQ(cell->ValueField->GetText(), c.value);
        EXPECT_EQ(cell->prizeDisplayObjects[0]->ActiveSelf(), c.prizeShown);
        // Entries 1, 2 and 3 of either colour set belong to the name, the rank and the value.
        const auto& colours = c.eliminatedColours ? cell->eliminatedColors : cell->defaultColors;
        EXPECT_EQ(cell->NameField->GetColor(), colours[1].ToColor());
        EXPECT_EQ(cell->RankField->GetColor(), colours[2].ToColor());
        EXPECT_EQ(cell->ValueField->GetColor(), colours[3].ToColor());
    }
    EXPECT_TRUE(Logged("Prize 5 of a tournament row is not among the event's 1 prizes"));
}

NWLeaderboardUser Player(const std::string& name, std::int64_t score, const std::string& picture = {}) {
    NWLeaderboardUser u{};
    u.ResetState();
    u.Username = name;
    u.Score = score;
    u.PictureURL = picture;
    return u;
}

// A list row recycled for another player is filled at once, with no task,
// when its picture needs no load; otherwise it is left to Populate.
TEST_F(LeaderboardCellsTest, ARecycledRowIsFilledAtOnceOnlyWhenItsPictureNeedsNoLoad) {
    struct Case {
        const char* name;
        std::string shownPicture;  // the picture the row shows (or loads) already
        std::string newPicture;
        bool filledAtOnce;
    };
    const Case cases[] = {
        {"no picture before or now", "", "", true},
        {"the picture it shows", "https://pics/ada.png", "https://pics/ada.png", true},
        {"another picture", "https://pics/ada.png", "https://pics/bo.png", false},
        {"a picture where there was none", "", "https://pics/bo.png", false},
        {"no picture where there was one", "https://pics/ada.png", "", false},
    };
    auto* cell = Make<RankedDataCell>(LeaderboardTemplates::RANKED_CELL);
    // A reference to the record kept in the DataCell base, so it follows every later fill and
    // shows whether a refused PopulateNow left the old player in place.
    auto& record = static_cast<Views::DataCell<NWLeaderboardUser>*>(cell)->User;
    std::string tapped;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same known row: "before", rank 9, score 100, not interactive.
        // Nothing a previous case filled in can then pass for this case's result.
        host.Run(cell->Populate(
            Player("before", 100), 9, &TextScoreExtensions::SetTextFromTokens,
            [&](const NWLeaderboardUser&) { tapped = "before"; }, false, nullptr, true));
        cell->PictureURLAndStatus->SetUrl(c.shownPicture);
        const std::string valueBefore = cell->ValueField->GetText();
        // Taken just before the call, so that any task PopulateNow spawned would show as a
        // difference, whether it accepts the row or refuses it.
        const auto spawned = Engine::PendingSpawnCount();
        // A named delegate, because the test looks at it afterwards: an accepted row takes it and
        // leaves it empty, while a refused row must leave it whole for the later Populate.
        RankedDataCell::OnClickDelegate click = [&](const NWLeaderboardUser&) { tapped = "after"; };
        const bool now =
            cell->PopulateNow(Player("after", 250, c.newPicture), 12, &TextScoreExtensions::SetTextFromTokens,
                              click, true, nullptr, true);
        EXPECT_EQ(now, c.filledAtOnce);
        EXPECT_EQ(Engine::PendingSpawnCount(), spawned);
        // Holds in both outcomes: an accepted row has the same picture already, and a refused one
        // must not have touched it.
        EXPECT_EQ(cell->PictureURLAndStatus->Url, c.shownPicture);
        // Cleared first, so that the word found below comes from the handler the row holds now.
        tapped.clear();
        if (cell->OnClick) cell->OnClick(record);
        if (c.filledAtOnce) {
            EXPECT_EQ(cell->NameField->GetText(), "after");
            EXPECT_EQ(cell->RankField->GetText(), "12");
            EXPECT_NE(cell->ValueField->GetText(), valueBefore);
            EXPECT_EQ(record.Username, "after");
            EXPECT_TRUE(cell->Interactive);
            EXPECT_EQ(tapped, "after");
            EXPECT_FALSE(click) << "the row took the click";
        } else {
            EXPECT_EQ(cell->NameField->GetText(), "before") << "nothing changed";
            EXPECT_EQ(cell->RankField->GetText(), "9");
            EXPECT_EQ(cell->ValueField->GetText(), valueBefore);
            EXPECT_EQ(record.Username, "before");
            EXPECT_FALSE(cell->Interactive);
            EXPECT_EQ(tapped, "before");
            EXPECT_TRUE(click) << "the click is still the caller's, for Populate";
        }
        // The picture is removed so that the next case's setup does not start with this one's.
        cell->PictureURLAndStatus->SetUrl({});
    }
    RankedDataCell::OnClickDelegate none;
    // Even a player without a picture is refused here, so the refusal comes from the kind of row
    // and not from a load.
    auto* tournament = Make<TournamentRankedDataCell>(LeaderboardTemplates::TOURNAMENT_CELL);
    EXPECT_FALSE(tournament->PopulateNow(Player("cy", 1), 1, {}, none, true, nullptr, false))
        << "a tournament row is filled through Populate";
}

// A row filled at once shows the name cut to a player name's length and
// escaped, the rank, and the score through the row's renderer ("--" for an
// unranked row, in the positive colour).
TEST_F(LeaderboardCellsTest, ARowFilledAtOnceShowsItsNameRankAndScore) {
    // The accented letter is one code point but two bytes in UTF-8, so the long names tell a limit
    // in code points from one in bytes.
    const std::string e = "\u00e9", ellipsis = "\u2026", token = Utils::CurrencyUtils::TOKEN_SPRITE;
    std::string e23;
    for (int i = 0; i < 23; ++i) e23 += e;
    struct Case {
        const char* name;
        std::optional<std::string> username;
        int rank;
        std::int64_t score;
        std::string shownName, shownRank, shownValue;
    };
    // A name may have 24 code points. One of 25 keeps its first 23 and gains an ellipsis, which
    // makes 24 again. The cut comes before the escaping: 22 letters and "<b>x" are cut after the
    // "<", and that lone "<" is then escaped. Scores are in hundredths, so 1234 reads $12.34. A
    // negative score shows "--" too, but keeps the neutral colour because its rank is at least 1.
    const Case cases[] = {
        {"a short name", "ada", 4, 1234, "ada", "4", token + "$12.34"},
        {"a name with tags", "<b>bo</b>", 5, 0, Engine::RichText::Escape("<b>bo</b>"), "5", token + "$0.00"},
        {"24 code points", e23 + e, 6, 987654321, e23 + e, "6", token + "$9,876,543.21"},
        {"25 code points, cut", e23 + e + "x", 7, 5, e23 + ellipsis, "7", token + "$0.05"},
        {"a cut name with a tag", std::string(22, 'z') + "<b>x", 8, 5,
         Engine::RichText::Escape(std::string(22, 'z') + "<") + ellipsis, "8", token + "$0.05"},
        {"no name", std::nullopt, 9, 5, "", "9", token + "$0.05"},
        {"unranked", "dee", 0, 5, "dee", "--", "--"},
        {"a negative score", "eli", 3, -4, "eli", "3", "--"},
    };
    auto* cell = Make<RankedDataCell>(LeaderboardTemplates::RANKED_CELL);
    RankedDataCell::OnClickDelegate none;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NWLeaderboardUser user = Player("", c.score);
        // Set apart from Player, which takes a plain string and so cannot express a missing name.
        user.Username = c.username;
        // Neither the cell nor the player has a picture, so the row has to accept; the checks
        // below mean nothing if it does not.
        ASSERT_TRUE(cell->PopulateNow(user, c.rank, &TextScoreExtensions::SetTextFromTokens, none, true,
                                      nullptr, true));
        EXPECT_EQ(cell->NameField->GetText(), c.shownName);
        EXPECT_EQ(cell->RankField->GetText(), c.shownRank);
        EXPECT_EQ(cell->ValueField->GetText(), c.shownValue);
        EXPECT_EQ(cell->ValueField->GetColor(),
                  (c.rank < 1 ? cell->Theme.PositiveColor : cell->Theme.NeutralColor).ToColor());
    }
}

// A list fills its rows each time they scroll into view: once its strings
// have grown, a row filled with another player allocates nothing.
TEST_F(LeaderboardCellsTest, ARecycledRowFilledWithAnotherPlayerAllocatesNothing) {
    // The two players need different work, and their pictures equal the one on the row, because a
    // differing picture would make PopulateNow refuse and the count would then prove nothing.
    auto* cell = Make<RankedDataCell>(LeaderboardTemplates::RANKED_CELL);
    // One name cut to a player name's length, one escaped; both with the
    // picture the row shows.
    const std::string picture = "https://pictures.example/players/0123456789abcdef.png";
    cell->PictureURLAndStatus->SetUrl(picture);
    const NWLeaderboardUser players[] = {Player("a rather long player name, cut", 123456789, picture),
                                         Player("<i>another</i> player", 987654321, picture)};
    // A fresh delegate is made for every fill, since an accepted row takes the one it is given.
    auto fill = [&](const NWLeaderboardUser& player, int rank) {
        RankedDataCell::OnClickDelegate click = [](const NWLeaderboardUser&) {};
        return cell->PopulateNow(player, rank, &TextScoreExtensions::SetTextFromTokens, click, true, nullptr,
                                 true);
    };
    // The warm-up alternates both players, so each string has grown to the longer of its two
    // values before counting starts. The frame after each round lets work put off by the fills
    // happen outside the counted stretch.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(fill(players[0], 1000));
        ASSERT_TRUE(fill(players[1], 1001));
        host.RunFrames(1);
    }
    // Only the two fills stand between Start and Stop; test macros there could add allocations of
    // their own. The name check after the count confirms that the last fill really took place.
    AllocationCounter::Start();
    fill(players[0], 1000);
    fill(players[1], 1001);
    const long made = AllocationCounter::Stop();
    EXPECT_EQ(made, 0);
    EXPECT_EQ(cell->NameField->GetText(), Engine::RichText::Escape("<i>another</i> player"));
}

Networking::NWAdhocEventFeedItem Elimination(const std::string& winner, const std::string& loser,
                                             Quorvel::Games::Common::GameTypes game, const char* gameId) {
    Networking::NWAdhocEventFeedItem item{};
    item.ResetState();
    item.Username = winner;
    item.EliminatedUsername = loser;
    item.EliminatedRank = 7;
    item.Round = 1;
    item.GameType = game;
    // GameId is left as ResetState made it when the pointer is null, which also avoids building a
    // string from null. The feed row takes that as no game to watch.
    if (gameId) item.GameId = gameId;
    return item;
}

// One cell goes through three fills: a first game, the same game again, then another game. The
// load count must stay at 1 through the second fill, and the reference must move from the old icon
// to the new one in the third.
TEST_F(LeaderboardCellsTest, AFeedRowRecycledForAnotherGameLoadsItsIconOnce) {
    using Quorvel::Games::Common::GameTypes;
    auto* cell = Make<AdhocEventFeedDataCell>(LeaderboardTemplates::ADHOC_FEED_CELL);
    host.Run(
        cell->Populate(Elimination("ada", "<i>bo</i>", GameTypes::MagnetGame, "g1"), {}, true, nullptr, {}));
    EXPECT_EQ(assets->loads["Icons/MagnetGame"], 1);
    // Comparing the position with 0 checks only the start of the text, as more follows the opening
    // colour tag. The round is shown as it is stored, without the 1 a tournament row adds.
    EXPECT_EQ(cell->NameField->GetText().find("ada eliminated " + Engine::RichText::Escape("<i>bo</i>") +
                                              " in ROUND 1  <color=#FFFFFFFF>"),
              0u)
        << cell->NameField->GetText();
    EXPECT_TRUE(cell->WatchGameButton->GetGameObject().ActiveSelf());
    // The record keeps the raw name; only the label text is escaped.
    EXPECT_EQ(cell->eliminatedUser.GetUsername(), std::optional<std::string>("<i>bo</i>"));

    host.Run(cell->Populate(Elimination("cy", "dee", GameTypes::MagnetGame, nullptr), {}, true, nullptr, {}));
    EXPECT_EQ(assets->loads["Icons/MagnetGame"], 1) << "the same game loads nothing";
    EXPECT_FALSE(cell->WatchGameButton->GetGameObject().ActiveSelf()) << "no game to watch";

    host.Run(cell->Populate(Elimination("eli", "fay", GameTypes::AsteroidGame, "g2"), {}, true, nullptr, {}));
    EXPECT_EQ(assets->loads["Icons/AsteroidGame"], 1);
    EXPECT_EQ(assets->ReferenceCount("MagnetGame", "Icons/"), 0) << "the old icon is released";
    EXPECT_EQ(assets->ReferenceCount("AsteroidGame", "Icons/"), 1);

    // DestroyImmediate acts at once, so the reference can be checked without running a frame.
    Engine::GameObject::DestroyImmediate(&cell->GetGameObject());
    EXPECT_EQ(assets->ReferenceCount("AsteroidGame", "Icons/"), 0) << "and the shown one with the row";
}

}  // namespace
}  // namespace LeaderboardTests
