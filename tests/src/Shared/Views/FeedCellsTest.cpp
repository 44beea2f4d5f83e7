/*
 * Feeds records into list rows and checks the texts, pictures, taps and asset references that
 * follow. The fixture binds an asset service whose remote pictures stay pending until a test calls
 * Arrive, and registers a row template built in code, so each test decides when a load ends. A
 * test instantiates the template, gives the row a record, delivers the picture if the record has a
 * URL, runs a frame and then reads the row's fields. The later tests open a screen from three
 * kinds of cell and render a scrolling list of rows to a PNG.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UIGradient.h"
#include "src/Shared/Components/Avatars/ProfilePictureAvatar.h"
#include "src/Shared/Components/Buttons/ImageButton.h"
#include "src/Shared/Components/Colours/Colors.h"
#include "src/Shared/Components/Texts/TextScoreExtensions.h"
#include "src/Shared/Networking/Records/NWLeaderboardUser.h"
#include "src/Shared/Networking/Records/NWRecentMatchStat.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/TimeService.h"
#include "src/Shared/Utils/Format.h"
#include "src/Shared/Views/Cells/PvpScreenRoute.h"
#include "src/Shared/Views/Cells/WinningsFeedDataCell.h"
#include "src/Shared/Views/Lists/StrategicDataProvider.h"
#include "tests/src/Shared/Views/FakeAssets.h"
#include "tests/src/Shared/Views/ListsFixture.h"

namespace ViewsTest {
namespace {

using GameTypes = Quorvel::Games::Common::GameTypes;
using Networking::NWWinningsFeedItem;

// A feed row as a list feeds it: the amount in tokens, taps counted.
class FeedRow : public WinningsFeedDataCell, public IDataReceiver<NWWinningsFeedItem> {
public:
    // Kept apart from replays, so that a test can tell whether a tap reached the row or its watch
    // button.
    int clicks = 0;
    std::vector<std::string> replays;
    void SetData(const NWWinningsFeedItem& data) override {
        // Both callbacks capture this, so they can be raised only while the row lives. The null
        // sprite names no default picture here; a row without a picture is expected to show the
        // DefaultAvatarSprite that BuildRow gives the avatar.
        Populate(
            data, &Components::TextScoreExtensions::SetTextFromTokens,
            [this](const NWWinningsFeedItem&) { ++clicks; }, true, nullptr,
            [this](const NWWinningsFeedItem& item) { replays.push_back(item.Username.value_or("")); });
    }
};

// The smallest replayable row of a recent game (whose player is the opponent).
class RecentRow : public ReplayableGameDataCell<Networking::NWRecentMatchStat> {
public:
    // Drops the value setter and the replay callback, since the recent-game case needs only the
    // player's data.
    void Populate(Networking::NWRecentMatchStat user, Components::ValueSetDelegate, OnClickDelegate onClick,
                  bool interactive, std::shared_ptr<Engine::Sprite> defaultAvatar, OnClickDelegate) override {
        // Spawn starts the base cell's task without waiting for it, so this returns even while a
        // picture is still pending.
        Engine::Spawn(DataCell::Populate(std::move(user), std::move(onClick), interactive,
                                         std::move(defaultAvatar), {}));
    }
};

// A type of its own lets the dynamic_cast in the head-to-head test tell this screen from another
// one.
class HeadToHeadScreen : public PvpScreenRoute::Screen {};

class FeedCellsTest : public ListsFixture {
protected:
    // The very object that is bound as the asset service, so tests can deliver pictures through it
    // and read its counts.
    std::shared_ptr<FakeAssets> fake = std::make_shared<FakeAssets>();
    // Tokens formats with this same bound instance, so expected amounts need no spelled-out
    // format.
    std::shared_ptr<Services::CurrencyService> currency = std::make_shared<Services::CurrencyService>();
    // Item counts record ages back from this clock, which is also the one bound for the cells.
    std::shared_ptr<Services::TimeService> clock = std::make_shared<Services::TimeService>();
    // Tests compare sprites by pointer, so the size and content of this texture do not matter.
    std::shared_ptr<Engine::Sprite> defaultPicture =
        std::make_shared<Engine::Sprite>(Engine::Texture::Create(4, 4), "default");

    FeedCellsTest() {
        // The existing binding goes first, so that the fake takes its place for whatever resolves
        // the service afterwards.
        Services::ServiceLocator::RemoveBinding<Services::IAssetService>();
        Services::ServiceLocator::Bind<Services::IAssetService>(fake);
        Services::ServiceLocator::Bind<Services::CurrencyService>(currency);
        Services::ServiceLocator::Bind<Services::ITimeService>(clock);
        // The builder captures this because BuildRow reads defaultPicture, so the template can be
        // instantiated only while the fixture lives.
        Engine::Templates::Register("FeedRow",
                                    [this](Engine::GameObject* parent) { return BuildRow(parent); });
    }

    // Both anchors sit at the middle of the parent's left edge, so `at` is measured from there and
    // `size` is the real size. The icon at {30, 0} in a backing 60 wide therefore has its pivot at
    // the backing's middle.
    static Engine::GameObject* Child(Engine::GameObject* parent, const std::string& name, Engine::Vector2 at,
                                     Engine::Vector2 size) {
        auto* go = Engine::GameObject::Create<Engine::RectTransform>(name, parent);
        auto& r = *go->GetTransformAs<Engine::RectTransform>();
        r.SetAnchors({0, 0.5f}, {0, 0.5f});
        r.SetAnchoredPosition(at);
        r.SetSizeDelta(size);
        return go;
    }
    static Engine::Text* TextAt(Engine::GameObject* parent, const std::string& name, Engine::Vector2 at,
                                Engine::Vector2 size, float fontSize) {
        auto* text = Child(parent, name, at, size)->AddComponent<Engine::Text>();
        text->SetFontSize(fontSize);
        text->SetAlignment(Engine::TextAnchor::MiddleLeft);
        // A tap over the text passes through to the row behind it, which owns the click.
        text->SetRaycastTarget(false);
        // Needed because the name line carries alpha and colour tags around the age.
        text->SetRichTextEnabled(true);
        return text;
    }

    Engine::GameObject* BuildRow(Engine::GameObject* parent) {
        auto* go = Engine::GameObject::Create<Engine::RectTransform>("FeedRow", parent);
        go->GetTransformAs<Engine::RectTransform>()->SetSizeDelta({600, 150});
        // This image gives the row itself a surface to tap, while the texts and the icon are taken
        // out of raycasts.
        go->AddComponent<Engine::Image>()->SetColor(Engine::Color::FromRgba32(36, 40, 70));
        auto* avatar = Components::ProfilePictureAvatar::Create(go, "Avatar", 110);
        auto* pr = avatar->GetGameObject().GetTransformAs<Engine::RectTransform>();
        pr->SetAnchors({0, 0.5f}, {0, 0.5f});
        pr->SetAnchoredPosition({80, 0});
        avatar->SetAvatarColor(Engine::Color::FromRgba32(240, 180, 60));
        // The picture expected whenever a record has no URL or its load brings no sprite.
        avatar->DefaultAvatarSprite = defaultPicture;
        auto* backing = Child(go, "IconBacking", {180, 20}, {60, 60});
        backing->AddComponent<Engine::Image>()->SetRaycastTarget(false);
        auto* gradient = backing->AddComponent<Engine::UIGradient>();
        // At this angle the colours run vertically, Color1 at the bottom and Color2 at the top,
        // which is how the recycling test reads them.
        gradient->SetAngle(90);
        auto* icon = Child(backing, "Icon", {30, 0}, {40, 40})->AddComponent<Engine::Image>();
        icon->SetRaycastTarget(false);
        auto* button = Components::ImageButton::Create(go, "Watch", {90, 90});
        auto& wr = *button->GetGameObject().GetTransformAs<Engine::RectTransform>();
        wr.SetAnchors({0, 0.5f}, {0, 0.5f});
        wr.SetAnchoredPosition({545, 0});

        // The cell reaches its parts only through these fields, so they are set before the row is
        // handed out and populated.
        auto* cell = go->AddComponent<FeedRow>();
        cell->Avatar = avatar;
        cell->NameField = TextAt(go, "Name", {375, 30}, {330, 60}, 22);
        cell->TimestampText = TextAt(go, "Time", {375, -35}, {330, 40}, 22);
        cell->ValueField = TextAt(go, "Value", {260, -45}, {120, 40}, 22);
        cell->GameIconBacking = gradient;
        cell->GameIcon = icon;
        cell->WatchGameButton = button;
        return go;
    }

    // Goes through the registered template, as a list would, and parents the row to the canvas so
    // that it can be tapped.
    FeedRow* MakeRow() {
        return Services::TemplateAsset::Instantiate("FeedRow", canvasObject)->GetComponent<FeedRow>();
    }

    // The rank is always 4, and the head-to-head test relies on that number for the feed's winner.
    NWWinningsFeedItem Item(const std::string& name, const std::string& url, GameTypes game,
                            const std::string& gameId, std::int64_t winnings, int minutesAgo) const {
        NWWinningsFeedItem item;
        item.Username = name;
        item.PictureURL = url;
        item.Rank = 4;
        item.GameType = game;
        item.GameId = gameId;
        item.Winnings = winnings;
        // Minutes become ticks before they are subtracted, so 5 gives a row reading "5m" and 120
        // gives one reading "2h".
        item.Timestamp =
            clock->UTCNow() - Engine::TimeSpan::FromTicks(minutesAgo * Engine::TimeSpan::TicksPerMinute);
        return item;
    }
    std::string Tokens(std::int64_t value) const {
        return (*currency->TextFormatterDelegateFactory())(value, false);
    }
    // Joins folder and key just as the fake does when it counts a reference, so the result can
    // index refs directly.
    static std::string Icon(GameTypes game) {
        return std::string(ReplayableGameDataCell<NWWinningsFeedItem>::ICONS_FOLDER) +
               ReplayableGameDataCell<NWWinningsFeedItem>::IconKey(game);
    }
};

// One row recycled through a table of records: each shows its winner (the
// name escaped), game, age, amount ("--" for a negative one), picture (the
// default when it has none), icon and watch button, and holds one icon and
// at most one picture reference; nothing is held once the row goes.
TEST_F(FeedCellsTest, AWinningsRowShowsEachRecordItIsGiven) {
    // Holds the record beside what the row should show for it; shownName is the name after
    // escaping.
    struct Case {
        NWWinningsFeedItem item;
        std::string shownName;
        std::string game;
        std::string age;
        std::string value;
        bool watchable;
        bool picture;  // the record's own picture, else the default
    };
    // The order matters because one row takes all four records: a picture, then none, then
    // another, then a load that fails, so each step must undo the one before. The watch button
    // follows the game id and not the game type: "g-4" of an Unknown game is watchable, the empty
    // id is not. Winnings of 0 are still formatted as tokens; only -1 turns into "--".
    const Case cases[] = {
        {Item("Kim", "http://pics/k", GameTypes::MagnetGame, "g-1", 1250, 5), "Kim", "Feldcrank", "5m",
         Tokens(1250), true, true},
        {Item("<b>Eve</b>", "", GameTypes::AsteroidGame, "", -1, 120), Engine::RichText::Escape("<b>Eve</b>"),
         "Drellion", "2h", "--", false, false},
        {Item("Lee", "http://pics/l", GameTypes::MagnetGame, "g-3", 0, 1), "Lee", "Feldcrank", "1m",
         Tokens(0), true, true},
        {Item("Ola", "http://pics/missing", GameTypes::Unknown, "g-4", 90, 30), "Ola", "", "30m", Tokens(90),
         true, false},
    };
    auto* row = MakeRow();
    // The URL whose reference the row should be holding from the previous round, or empty when it
    // holds none.
    std::string heldPicture;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shownName);
        row->SetData(c.item);
        const std::string url = c.item.PictureURL.value_or("");
        // SetData has to come first, since Arrive reports a failure when nothing is pending. An
        // empty URL completes at once without a pending entry, so there is nothing to deliver. For
        // the missing picture Arrive hands over a null sprite and counts no reference.
        if (!url.empty()) fake->Arrive(url, c.picture);
        Frames(1);
        EXPECT_EQ(row->NameField->GetText(),
                  c.shownName + "<alpha=#D9> won a game of " + c.game + "! <color=#D161EBD9>" + c.age);
        EXPECT_EQ(row->ValueField->GetText(), c.value);
        EXPECT_EQ(row->WatchGameButton->GetGameObject().ActiveSelf(), c.watchable);
        EXPECT_EQ(row->Avatar->Sprite(), c.picture ? fake->sprites[url] : defaultPicture);
        EXPECT_EQ(row->Game, c.item.GameType);
        const auto colors = Themes::Colors::FromGameId(c.item.GameType);
        EXPECT_EQ(row->GameIconBacking->Color2(), colors.First.ToColor()) << "top";
        EXPECT_EQ(row->GameIconBacking->Color1(), colors.Second.ToColor()) << "bottom";
        // Just the current game's icon may be held. After the first record Magnet counts 1 and
        // Asteroid 0, after the second it is the reverse, and after the Unknown one every count is
        // 0.
        for (GameTypes game : {GameTypes::MagnetGame, GameTypes::AsteroidGame, GameTypes::Unknown})
            EXPECT_EQ(fake->refs[Icon(game)], game == c.item.GameType && game != GameTypes::Unknown ? 1 : 0)
                << Icon(game);
        if (!heldPicture.empty() && heldPicture != url) {
            EXPECT_EQ(fake->refs[heldPicture], 0) << "released";
        }
        if (c.picture) {
            EXPECT_EQ(fake->refs[url], 1);
        }
        heldPicture = c.picture ? url : std::string();
    }
    // Destroyed immediately, so that the row's references are given back before the counts are
    // read.
    Engine::GameObject::DestroyImmediate(&row->GetGameObject());
    // Released keys stay in the map at zero, so this visits every key used so far, and a count
    // below zero, meaning one release too many, fails too.
    for (const auto& [key, count] : fake->refs) EXPECT_EQ(count, 0) << key;
}

// The watch button raises the row's replay callback once with the record
// shown, however often the row is populated; a record without a game to
// replay hides the button and keeps the callback it had.
TEST_F(FeedCellsTest, TheWatchButtonRaisesOneReplayOfTheRowsRecord) {
    auto* row = MakeRow();
    std::vector<std::string> first, second;
    // The callback captures the caller's vector by reference and stays in the row after this
    // returns, so both vectors have to outlive the taps.
    auto populate = [&](const std::string& name, const std::string& gameId, std::vector<std::string>& into) {
        row->Populate(Item(name, "", GameTypes::MagnetGame, gameId, 10, 1),
                      &Components::TextScoreExtensions::SetTextFromTokens, nullptr, true, nullptr,
                      [&into](const NWWinningsFeedItem& item) { into.push_back(*item.Username); });
    };
    populate("Kim", "g-1", first);
    // Repeats the same populate on purpose: a listener added each time would turn one tap into
    // {"Kim", "Kim"}.
    populate("Kim", "g-1", first);
    Frames(1);
    Tap(row->WatchGameButton->GetGameObject());
    EXPECT_EQ(first, std::vector<std::string>{"Kim"});
    populate("Eve", "", second);
    EXPECT_FALSE(row->WatchGameButton->GetGameObject().ActiveInHierarchy());
    // A hidden button cannot be tapped, so the handler is called directly to see which callback
    // the row kept.
    row->OnReplayClicked();
    EXPECT_EQ(first, (std::vector<std::string>{"Kim", "Eve"})) << "the callback kept, with the record shown";
    EXPECT_TRUE(second.empty());
}

// Taps on the row itself reach its callback once its picture has loaded,
// and a tap on the watch button is not one of them.
TEST_F(FeedCellsTest, ATapOnTheRowIsNotAReplay) {
    auto* row = MakeRow();
    row->SetData(Item("Kim", "http://pics/k", GameTypes::MagnetGame, "g-1", 10, 1));
    // The name field's parent is the row object itself, so this taps the row and not the text.
    Tap(*row->NameField->GetGameObject().Parent());
    EXPECT_EQ(row->clicks, 0) << "not before the picture has loaded";
    fake->Arrive("http://pics/k");
    Frames(1);
    Tap(*row->NameField->GetGameObject().Parent());
    Tap(row->WatchGameButton->GetGameObject());
    // Three taps were made but one counts: the first came before the picture and the last went to
    // the watch button.
    EXPECT_EQ(row->clicks, 1);
    EXPECT_EQ(row->replays, std::vector<std::string>{"Kim"});
}

// The page-specific populate hands the caller the fields and the time-ago
// text and leaves the game icon and the watch button alone.
TEST_F(FeedCellsTest, ACustomPopulateLetsTheCallerWriteTheTexts) {
    // A derived record with an extra field shows that the callback receives the caller's own type,
    // not just the base.
    struct Sample : NWWinningsFeedItem {
        std::string Line;
    };
    auto* row = MakeRow();
    // Gives the row an icon and a visible watch button first. The sample has another game and no
    // game id, so an ordinary populate would change both.
    row->SetData(Item("Kim", "", GameTypes::AsteroidGame, "g-1", 10, 1));
    Sample sample;
    // Assigns only the base part, since Item returns the base type.
    static_cast<NWWinningsFeedItem&>(sample) = Item("Ann", "http://pics/a", GameTypes::MagnetGame, "", 5, 3);
    sample.Line = "Ann's line";
    std::string agePassed;
    // The age is checked right after this call and before the picture arrives, so the callback has
    // to run within Populate and not wait for the load.
    row->Populate(
        sample,
        [&](const Sample& s, Engine::Text* name, Engine::Text* value, Engine::Text* time,
            const std::string& ago) {
            name->SetText(s.Line);
            EXPECT_EQ(value, row->ValueField.Get());
            time->SetText(ago);
            agePassed = ago;
        },
        nullptr, false, nullptr);
    EXPECT_EQ(agePassed, "3m");
    EXPECT_EQ(row->NameField->GetText(), "Ann's line");
    EXPECT_EQ(row->Game, GameTypes::AsteroidGame) << "the icon is left as it was";
    EXPECT_TRUE(row->WatchGameButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(row->User.Username, std::optional<std::string>("Ann"));
    fake->Arrive("http://pics/a");
    Frames(1);
    EXPECT_EQ(row->Avatar->Sprite(), fake->sprites["http://pics/a"]);
}

// The head-to-head screen opens by its key with the row's player as its
// state: the leaderboard player, the feed's winner, a recent game's opponent.
TEST_F(FeedCellsTest, OpenPvpScreenShowsTheHeadToHeadScreenWithTheRowsPlayer) {
    Engine::Templates::Register(PvpScreenRoute::SCREEN_KEY, [](Engine::GameObject* parent) {
        auto* root = Engine::GameObject::Create<Engine::RectTransform>(PvpScreenRoute::SCREEN_KEY, parent);
        root->GetTransformAs<Engine::RectTransform>()->Stretch();
        root->AddComponent<Engine::Image>();
        root->AddComponent<HeadToHeadScreen>()->TransitionDuration = 0.1f;
        return root;
    });
    // An aliasing pointer with an empty owner: the locator can reach the screen manager but never
    // deletes it.
    Services::ServiceLocator::Bind<ScreenManager>(
        std::shared_ptr<ScreenManager>(std::shared_ptr<void>(), screens));
    struct Case {
        std::function<void(Engine::GameObject*)> openOn;
        std::string name, url;
        int rank;
    };
    // These cells have none of BuildRow's parts wired in, so the screen's state can come only from
    // the record. The second case expects rank 4 because Item sets it.
    const Case cases[] = {
        {[](Engine::GameObject* go) {
             auto* cell = go->AddComponent<DataCell<Networking::NWLeaderboardUser>>();
             Networking::NWLeaderboardUser u{};
             u.Username = "Ann";
             u.PictureURL = "http://pics/a";
             u.Rank = 7;
             Engine::Spawn(cell->Populate(u, nullptr, false, nullptr, nullptr));
             cell->OpenPvpScreen();
         },
         "Ann", "http://pics/a", 7},
        {[this](Engine::GameObject* go) {
             auto* cell = go->AddComponent<FeedRow>();
             cell->SetData(Item("Kim", "", GameTypes::MagnetGame, "g-1", 10, 1));
             cell->OpenPvpScreen();
         },
         "Kim", "", 4},
        {[](Engine::GameObject* go) {
             auto* cell = go->AddComponent<RecentRow>();
             Networking::NWRecentMatchStat game{};
             game.OpponentUsername = "Bo";
             game.OpponentPictureURL = "http://pics/b";
             game.OpponentRank = 12;
             cell->Populate(game, nullptr, nullptr, false, nullptr, nullptr);
             cell->OpenPvpScreen();
         },
         "Bo", "http://pics/b", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* go = Engine::GameObject::Create<Engine::RectTransform>("Row", canvasObject);
        // The cell opens the screen before any pending picture is delivered. The loop then drains
        // what is left; each Arrive removes the entry it delivers. The URL passed in belongs to
        // that entry, which Arrive keeps alive through a local pointer after erasing it.
        c.openOn(go);
        while (!fake->pending.empty()) fake->Arrive(fake->pending.front()->url);
        Frames(10);
        auto* screen = dynamic_cast<HeadToHeadScreen*>(screens->ActiveScreen());
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->State);
        EXPECT_EQ(screen->State->GetUsername(), std::optional<std::string>(c.name));
        // A missing URL and an empty one count as the same here.
        EXPECT_EQ(screen->State->GetPictureURL().value_or(""), c.url);
        EXPECT_EQ(screen->State->GetRank(), c.rank);
        screen->Dismiss();
        // Longer than the 0.1 second transition, so the screen is gone before the count is read
        // and the next case opens its own.
        Seconds(0.5);
        EXPECT_EQ(screens->Count(), 0);
        Engine::GameObject::DestroyImmediate(go);
    }
}

// A list of feed rows, rendered for a look by eye (QUORVEL_FEED_PNG, else
// the temporary folder).
TEST_F(FeedCellsTest, AListOfFeedRowsRenders) {
    const GameTypes games[] = {GameTypes::MagnetGame, GameTypes::AsteroidGame, GameTypes::ShootingGalleryGame,
                               GameTypes::OmbritGame};
    // Every third name carries tags, odd rows have a game id, and amounts start at -1 so that row
    // 0 shows "--". Row 3 is a tagged name with a game id, 3749 tokens and an age of 21 minutes.
    // No record has a URL, so no picture has to be delivered.
    std::vector<NWWinningsFeedItem> items;
    for (int i = 0; i < 30; ++i)
        items.push_back(
            Item(i % 3 == 0 ? "<i>tagged</i> " + std::to_string(i) : "player_" + std::to_string(i), "",
                 games[i % 4], i % 2 ? "g" : "", i * 1250 - 1, i * 7));
    auto* list = MakeList(true, 1400);
    auto cellTemplate = Services::TemplateAsset::Load("FeedRow");
    list->ItemTemplate = cellTemplate->Component<VirtualItem>();
    list->Spacing = 10;
    // The lambda returns a copy of items each time it is asked, and refers to the local vector,
    // which lives until the test ends.
    list->SetDataProvider(
        std::make_shared<StrategicDataProvider<NWWinningsFeedItem, FeedRow>>([&] { return items; }, nullptr));
    // The provider takes in the records before the rebuild, so that the list has rows to lay out.
    static_cast<IStrategicDataProvider*>(list->DataProvider().get())->Refresh();
    list->FullRebuild();
    Frames(2);
    // Two rows' worth of travel, 150 high plus 10 of spacing each, after which item 3 should still
    // be active.
    ScrollTo(*list, 320);
    Frames(1);
    Engine::Canvas::ForceUpdateCanvases();
    const char* env = std::getenv("QUORVEL_FEED_PNG");
    const std::string path =
        env ? env : (std::filesystem::temp_directory_path() / "quorvel_feed.png").string();
    ASSERT_TRUE(Engine::Renderer::SavePng(path));
    std::cout << "feed frame: " << path << "\n";
    // The cast holds because the list's cells are instantiated from the FeedRow template. The
    // result is null if item 3 has no active cell.
    auto* row = static_cast<FeedRow*>(list->ActiveItem(3));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->User.Username, items[3].Username);
    // Searches instead of comparing, because the game and the age follow the name in the same
    // text.
    EXPECT_NE(row->NameField->GetText().find(Engine::RichText::Escape("<i>tagged</i> 3")), std::string::npos);
}

}  // namespace
}  // namespace ViewsTest
