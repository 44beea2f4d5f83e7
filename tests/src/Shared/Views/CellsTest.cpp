/*
 * Drives list cells with simulated taps and picture loads that end when the test says so, and
 * checks what a cell shows, how many asset references it holds and which callbacks it reaches. The
 * base fixture puts a fake asset service in place of the bound one and registers a row template
 * that both single cells and a whole list are built from. A load stays open until Arrive is called
 * for its URL, and a frame must then pass so that the waiting cell can go on. The friend and
 * challenge tests wire their cells by hand on the same fixture and read the icon counts from the
 * same fake. Time moves through Frames and Seconds, so the waits between taps are exact.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/ui/RichText.h"
#include "src/Shared/Components/Buttons/ImageLabelButton.h"
#include "src/Shared/Networking/Records/NWLeaderboardUser.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Views/Cells/ActiveChallengeCell.h"
#include "src/Shared/Views/Cells/ActiveFriendThreadCell.h"
#include "src/Shared/Views/Cells/DataCell.h"
#include "src/Shared/Views/Cells/InactiveFriendThreadCell.h"
#include "src/Shared/Views/Lists/StrategicDataProvider.h"
#include "tests/src/Shared/Views/FakeAssets.h"
#include "tests/src/Shared/Views/ListsFixture.h"

namespace ViewsTest {
namespace {

using Networking::NWLeaderboardUser;
using Networking::NWUser;
using Networking::PLAYER_STATUS;

// The smallest concrete cell for these tests: picture loading and tap handling come from DataCell,
// and SetData is the entry through which a list or a test hands over a record.
class LeaderboardCell : public DataCell<NWLeaderboardUser>, public IDataReceiver<NWLeaderboardUser> {
public:
    // Counts the taps that got through to the Populate callback, so a tap on a cell that is not
    // yet interactive leaves it unchanged.
    int clicks = 0;
    // Populate is spawned and not awaited, so SetData returns while the picture may still be
    // loading. A second call can therefore overlap the first load, which is the recycling case
    // tested below.
    void SetData(const NWLeaderboardUser& data) override {
        Engine::Spawn(Populate(data, [this](const NWLeaderboardUser&) { ++clicks; }, true, nullptr, {}));
        // The name is set at once and does not wait for the picture. A record without a username
        // shows an empty name, and markup in a name is escaped so that it is drawn as text.
        if (NameField) NameField->SetText(Engine::RichText::Escape(data.Username.value_or("")));
    }
};

class CellsTest : public ListsFixture {
protected:
    // Shared by the fixture and the service locator: cells fetch through the locator while the
    // test reads the counts and ends the loads through this pointer.
    std::shared_ptr<FakeAssets> fake = std::make_shared<FakeAssets>();
    // Tests compare sprites by pointer, so this one object must be both what the template assigns
    // and what the checks expect.
    std::shared_ptr<Engine::Sprite> defaultPicture =
        std::make_shared<Engine::Sprite>(Engine::Texture::Create(4, 4), "default");

    // The existing asset service binding is removed before the fake is bound, and both happen
    // before a cell is made, so that the cells' fetches reach the fake.
    CellsTest() {
        Services::ServiceLocator::RemoveBinding<Services::IAssetService>();
        Services::ServiceLocator::Bind<Services::IAssetService>(fake);
        // The builder captures the fixture and reads defaultPicture each time it runs, so it must
        // not run after the fixture is gone.
        Engine::Templates::Register("LeaderboardCell", [this](Engine::GameObject* parent) {
            auto* go = Engine::GameObject::Create<Engine::RectTransform>("LeaderboardCell", parent);
            go->GetTransformAs<Engine::RectTransform>()->SetSizeDelta({1000, 140});
            go->AddComponent<Engine::Image>()->SetColor(Engine::Color::FromRgba32(36, 40, 70));
            auto* avatar = Components::ProfilePictureAvatar::Create(go, "Avatar", 110);
            auto& pr = *avatar->GetGameObject().GetTransformAs<Engine::RectTransform>();
            // Both anchors sit at the middle of the row's left edge, so the avatar's x of 80 is
            // measured from there.
            pr.SetAnchors({0, 0.5f}, {0, 0.5f});
            pr.SetAnchoredPosition({80, 0});
            avatar->SetAvatarColor(Engine::Color::FromRgba32(240, 180, 60));
            avatar->DefaultAvatarSprite = defaultPicture;
            auto* name = Engine::GameObject::Create<Engine::RectTransform>("Name", go);
            auto& nr = *name->GetTransformAs<Engine::RectTransform>();
            // Stretched over the whole row and then cut by 170 on the left to leave room for the
            // avatar: in a row 1000 wide the name gets 830.
            nr.SetAnchors({0, 0}, {1, 1});
            nr.SetOffsetMin({170, 0});
            nr.SetOffsetMax({0, 0});
            auto* text = name->AddComponent<Engine::Text>();
            text->SetFontSize(48);
            text->SetAlignment(Engine::TextAnchor::MiddleLeft);
            // The text takes no taps itself, so a tap on the name falls through to the row behind
            // it.
            text->SetRaycastTarget(false);
            auto* cell = go->AddComponent<LeaderboardCell>();
            // The fields are filled in before the builder returns, so they are ready by the first
            // SetData.
            cell->Avatar = avatar;
            cell->NameField = text;
            return go;
        });
    }

    // Goes through the registered template, as the list test does, and hangs the cell under the
    // fixture's canvas.
    LeaderboardCell* MakeCell() {
        auto* go = Services::TemplateAsset::Instantiate("LeaderboardCell", canvasObject);
        return go->GetComponent<LeaderboardCell>();
    }
    // Builds a record with just the fields these tests read. An empty URL stands for a player
    // without a picture.
    static NWLeaderboardUser Player(const std::string& name, const std::string& url, int rank = 3) {
        NWLeaderboardUser u{};
        u.Username = name;
        u.PictureURL = url;
        u.Rank = rank;
        return u;
    }
};

// Follows one cell through five records. At each step the reference count of a URL must be 1 while
// its picture is shown and 0 once the cell has left it or dropped it.
TEST_F(CellsTest, ARecycledCellShowsOnlyThePictureOfItsCurrentRecord) {
    auto* cell = MakeCell();
    cell->SetData(Player("Ann", "http://pics/a"));
    cell->SetData(Player("Bob", "http://pics/b"));  // recycled before A arrived
    EXPECT_EQ(cell->Avatar->Sprite(), defaultPicture) << "the default shows while B loads";
    // The older load ends while B is the current record. Its result has to be recognised as
    // outdated and handed back, not put on the avatar.
    fake->Arrive("http://pics/a");
    Frames(1);
    EXPECT_EQ(cell->Avatar->Sprite(), defaultPicture) << "A's picture never shows";
    EXPECT_EQ(fake->refs["http://pics/a"], 0) << "and its reference went back on arrival";
    fake->Arrive("http://pics/b");
    Frames(1);
    EXPECT_EQ(cell->Avatar->Sprite(), fake->sprites["http://pics/b"]);
    EXPECT_EQ(fake->refs["http://pics/b"], 1);

    // Moving on from a shown picture releases it once the next load ends.
    cell->SetData(Player("Cy", "http://pics/c"));
    fake->Arrive("http://pics/c");
    Frames(1);
    EXPECT_EQ(fake->refs["http://pics/b"], 0);
    EXPECT_EQ(fake->refs["http://pics/c"], 1);

    // The same URL again loads nothing.
    cell->SetData(Player("Cy", "http://pics/c"));
    // The cell already holds this URL, so the count stays at the 1 of the first load; a repeated
    // fetch would make it 2.
    EXPECT_EQ(fake->fetches["http://pics/c"], 1);

    // Destroyed during a load: the late picture is released on arrival.
    cell->SetData(Player("Di", "http://pics/d"));
    Engine::GameObject::DestroyImmediate(&cell->GetGameObject());
    fake->Arrive("http://pics/d");
    Frames(1);
    EXPECT_EQ(fake->refs["http://pics/d"], 0);
    // C was still on display when the cell was destroyed, because D had not replaced it yet.
    // Destruction has to give back the shown picture as well as the pending one.
    EXPECT_EQ(fake->refs["http://pics/c"], 0);
}

// What opens the cell for taps is the end of the load, not a picture: here the load ends without
// one and the tap still counts.
TEST_F(CellsTest, ATapReachesTheCallbackOnlyOnceThePictureHasLoaded) {
    auto* cell = MakeCell();
    cell->SetData(Player("Ann", "http://pics/a"));
    Tap(cell->GetGameObject());
    EXPECT_EQ(cell->clicks, 0) << "not interactive before the first populate ends";
    // The false argument ends the load with no sprite. The status becomes NullSprite and the
    // default picture stays.
    fake->Arrive("http://pics/a", false);
    Frames(1);
    EXPECT_EQ(cell->Avatar->Sprite(), defaultPicture);
    EXPECT_EQ(cell->PictureURLAndStatus->Status, FetchStatus::NullSprite);
    Tap(cell->GetGameObject());
    EXPECT_EQ(cell->clicks, 1);
    // The avatar's picture has no click of its own: a tap on it is the row's.
    Tap(cell->Avatar->pictureButton->GetGameObject());
    EXPECT_EQ(cell->clicks, 2);
}

// A list of player cells fed by a strategic provider, rendered for a look
// by eye (QUORVEL_CELLS_PNG, else the temporary folder). Names are escaped.
TEST_F(CellsTest, AListOfPlayerCellsRendersEscapedNames) {
    // Forty records with markup in their names and no picture URL, so no load has to end before
    // the rows can be drawn.
    std::vector<NWLeaderboardUser> players;
    for (int i = 0; i < 40; ++i)
        players.push_back(Player("Player <b>" + std::to_string(i) + "</b>", "", i + 1));
    auto* list = MakeList(true, 1400);
    auto cellTemplate = Services::TemplateAsset::Load("LeaderboardCell");
    list->ItemTemplate = cellTemplate->Component<VirtualItem>();
    list->Spacing = 10;
    // The provider gets its records from a lambda that refers to the local vector, so players has
    // to stay alive for as long as the list may refresh.
    list->SetDataProvider(std::make_shared<StrategicDataProvider<NWLeaderboardUser, LeaderboardCell>>(
        [&] { return players; }, nullptr));
    // The list returns its provider under a more general type, hence the cast. The records are
    // pulled first and the rows are rebuilt after that.
    static_cast<IStrategicDataProvider*>(list->DataProvider().get())->Refresh();
    list->FullRebuild();
    Frames(2);
    // Rows of 140 with a spacing of 10 repeat every 150, so a scroll of 300 moves the list by two
    // rows and index 2 is still among the live ones.
    ScrollTo(*list, 300);
    Frames(1);
    // Brings the layout up to date after the scroll, so the saved image shows the rows where they
    // now stand.
    Engine::Canvas::ForceUpdateCanvases();
    const char* env = std::getenv("QUORVEL_CELLS_PNG");
    const std::string path =
        env ? env : (std::filesystem::temp_directory_path() / "quorvel_cells.png").string();
    // The image is not compared with anything; the test asks just that it can be written.
    ASSERT_TRUE(Engine::Renderer::SavePng(path));
    std::cout << "cells frame: " << path << "\n";
    // The cast is unchecked and relies on the list's item template being a LeaderboardCell. A null
    // item stays null through the cast and is caught on the next line.
    auto* cell = static_cast<LeaderboardCell*>(list->ActiveItem(2));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->NameField->GetText(), Engine::RichText::Escape("Player <b>2</b>"));
    // Of the 40 records 11 have a live row, which shows that the list builds rows for the visible
    // part and not for the whole data.
    EXPECT_EQ(list->ActiveCount(), 11);
}

// Adds builders for friend thread cells and play sessions. The fake asset service of the base also
// serves the game icons, so their references are counted the same way.
class FriendCellsTest : public CellsTest {
protected:
    struct Parts {
        Engine::Ref<Components::ColorButtonBase> action, accept, decline;
    };
    // Returns the button and also points the caller's label at the button's own text, so a label
    // the cell changes is the one drawn on the button.
    static Components::ImageLabelButton* MakeButton(Engine::GameObject* parent, const std::string& name,
                                                    Engine::Vector2 at, Engine::Ref<Engine::Text>& label) {
        auto* button = Components::ImageLabelButton::Create(parent, name, {200, 100});
        button->GetGameObject().GetTransformAs<Engine::RectTransform>()->SetAnchoredPosition(at);
        label = button->TextField;
        return button;
    }
    // Wires a thread cell by hand, without a template. The buttons are 200 wide and stand 300
    // apart, which leaves a gap of 100, so a tap on one cannot land on its neighbour.
    ActiveFriendThreadCell* MakeActive() {
        auto* go = Engine::GameObject::Create<Engine::RectTransform>("Thread", canvasObject);
        go->GetTransformAs<Engine::RectTransform>()->SetSizeDelta({1000, 300});
        auto* scores = Engine::GameObject::Create<Engine::RectTransform>("Scores", go);
        auto* cell = go->AddComponent<ActiveFriendThreadCell>();
        cell->PlayerTokenText = scores->AddComponent<Engine::Text>();
        auto* other = Engine::GameObject::Create<Engine::RectTransform>("Other", go);
        cell->OpponentTokenText = other->AddComponent<Engine::Text>();
        cell->actionButton = MakeButton(go, "Action", {-300, 0}, cell->actionLabel);
        cell->acceptButton = MakeButton(go, "Accept", {0, 0}, cell->acceptLabel);
        cell->declineButton = MakeButton(go, "Decline", {300, 0}, cell->declineLabel);
        Frames(1);  // the buttons start (a click at the clock's zero is inside their guard)
        return cell;
    }
    // The fixed values come back in the checks: the id and the level value of 25 reach the
    // callbacks, and the game type gives the icon key Icons/MagnetGame.
    static NWUser::PlaySession Session(PLAYER_STATUS status, bool actionRequired = false, int round = 1) {
        NWUser::PlaySession s{};
        s.Id = "s-1";
        s.Status = status;
        s.ActionRequired = actionRequired;
        s.RoundNumber = round;
        s.GameType = "MagnetGame";
        s.MatchedLevelValue = 25;
        return s;
    }
};

// SetState runs three times before the first tap. If each call added a handler and kept the old
// ones, that tap would count 3 instead of 1.
TEST_F(FriendCellsTest, SettingTheStateAgainKeepsOneHandlerPerButton) {
    auto* cell = MakeActive();
    int turns = 0, accepts = 0;
    ActiveFriendThreadCell::Callbacks callbacks;
    callbacks.TakeTurnCallback = [&](const NWUser::PlaySession& s) {
        ++turns;
        EXPECT_EQ(s.Id, std::optional<std::string>("s-1"));
    };
    // The second argument must be the session's MatchedLevelValue, 25 here.
    callbacks.AcceptCallback = [&](const std::string&, std::int64_t value) {
        ++accepts;
        EXPECT_EQ(value, 25);
    };
    cell->SetState(Session(PLAYER_STATUS::playing, true), callbacks);
    cell->SetState(Session(PLAYER_STATUS::playing, true), callbacks);
    // A completed session reuses the take-turn callback: the button reads SEE RESULTS, yet its tap
    // raises turns.
    cell->SetState(Session(PLAYER_STATUS::completed), callbacks);
    EXPECT_EQ(cell->actionLabel->GetText(), "SEE RESULTS");
    Tap(cell->actionButton->GetGameObject());
    EXPECT_EQ(turns, 1) << "one tap, one callback";
    cell->SetState(Session(PLAYER_STATUS::received), callbacks);
    // This tap follows the one on the action button with no wait and still counts, so the guard
    // against quick taps is kept per button.
    Tap(cell->acceptButton->GetGameObject());
    EXPECT_EQ(accepts, 1);
    EXPECT_EQ(turns, 1) << "the received state left no take-turn handler behind";
    EXPECT_EQ(fake->refs["Icons/MagnetGame"], 1) << "one icon reference for the icon shown";
    Engine::GameObject::DestroyImmediate(&cell->GetGameObject());
    EXPECT_EQ(fake->refs["Icons/MagnetGame"], 0);
}

// The guard runs from the last accepted tap, and a dropped tap does not restart it. The third tap,
// at 0.9 s, is dropped; the fourth comes about 1.1 s after the first and counts, though just 0.2 s
// after the third.
TEST_F(FriendCellsTest, AnActionButtonDropsASecondTapWithinASecondOfTheVirtualClock) {
    auto* cell = MakeActive();
    int turns = 0;
    ActiveFriendThreadCell::Callbacks callbacks;
    callbacks.TakeTurnCallback = [&turns](const NWUser::PlaySession&) { ++turns; };
    cell->SetState(Session(PLAYER_STATUS::completed), callbacks);
    Tap(cell->actionButton->GetGameObject());
    Tap(cell->actionButton->GetGameObject());
    EXPECT_EQ(turns, 1) << "the second tap came at once";
    Seconds(0.9);
    Tap(cell->actionButton->GetGameObject());
    EXPECT_EQ(turns, 1) << "0.9 s after the accepted tap";
    Seconds(0.2);
    Tap(cell->actionButton->GetGameObject());
    EXPECT_EQ(turns, 2) << "more than a second after it";
}

TEST_F(FriendCellsTest, ACompletedSessionNeverShowsMinusOne) {
    struct Case {
        int mine, theirs;
        std::string mineText, theirsText;
    };
    // A score of -1 means there is none yet and reads as two dashes, on either side. The last row
    // keeps 0 apart from that: it is a real score and must be shown.
    const Case cases[] = {{-1, 420, "--", "420"}, {310, -1, "310", "--"}, {0, 12, "0", "12"}};
    for (const auto& c : cases) {
        auto* cell = MakeActive();
        auto s = Session(PLAYER_STATUS::completed);
        s.MyScore = c.mine;
        s.OpponentScore = c.theirs;
        cell->SetState(s, {});
        EXPECT_EQ(cell->PlayerTokenText->GetText(), c.mineText);
        EXPECT_EQ(cell->OpponentTokenText->GetText(), c.theirsText);
        // Each case builds its own cell in the same place, so the old one is removed before the
        // next.
        Engine::GameObject::DestroyImmediate(&cell->GetGameObject());
    }
}

// Levels are counted across the stages as one flat table. With stages of two and one entries,
// level 3 is entry 2, the first of the second stage, and gives 500. Level 0 has no entry and gives
// 0; level 4 would be entry 3 of 3 and throws.
TEST_F(FriendCellsTest, AFinishedMatchupReadsLevelLFromEntryLMinusOne) {
    Quorvel::List<Quorvel::List<Networking::LevelData>> stages;
    Networking::LevelData one{}, two{}, three{};
    one.Level = 1;
    one.Amount = 100;
    two.Level = 2;
    two.Amount = 250;
    three.Level = 3;
    three.Amount = 500;
    stages.Add(Quorvel::List<Networking::LevelData>{one, two});
    stages.Add(Quorvel::List<Networking::LevelData>{three});
    Networking::NWTowerData tower{};
    tower.ResetState();
    // The stages are assigned after the reset, so the reset cannot touch them.
    tower.TowerStages = stages;
    StateData::SetTowerData(tower);
    EXPECT_EQ(InactiveFriendThreadCell::LevelAmount(0), 0);
    EXPECT_EQ(InactiveFriendThreadCell::LevelAmount(1), 100);
    EXPECT_EQ(InactiveFriendThreadCell::LevelAmount(3), 500);
    EXPECT_THROW(InactiveFriendThreadCell::LevelAmount(4), std::out_of_range)
        << "past the table, not past its end";
    // The tower data sits in state shared by the whole process, so it is cleared for the tests
    // that follow.
    StateData::ClearAppData();
}

TEST_F(FriendCellsTest, TheChallengeCellsStateLabelsAndEscapedName) {
    struct Case {
        PLAYER_STATUS status;
        bool action;
        int round;
        CardState state;
        const char* label;
    };
    // For a playing session a required action decides first, whatever the round. Without one,
    // round 2 is the opponent's move while rounds 1 and 0 are still waiting. The other statuses
    // are listed with no action and round 0, so there the status alone picks the state.
    const Case cases[] = {
        {PLAYER_STATUS::playing, true, 3, CardState::YourMove, "TAKE TURN"},
        {PLAYER_STATUS::playing, false, 2, CardState::TheirMove, "THEIR MOVE"},
        {PLAYER_STATUS::playing, false, 1, CardState::Waiting, "WAITING..."},
        {PLAYER_STATUS::playing, false, 0, CardState::Waiting, "WAITING..."},
        {PLAYER_STATUS::received, false, 0, CardState::NewChallenge, "VIEW"},
        {PLAYER_STATUS::rejected, false, 0, CardState::Declined, "OK"},
        {PLAYER_STATUS::completed, false, 0, CardState::GameOver, "SEE RESULTS"},
        {PLAYER_STATUS::confirmed, false, 0, CardState::TheirMove, "THEIR MOVE"},
    };
    for (const auto& c : cases) {
        auto s = Session(c.status, c.action, c.round);
        EXPECT_EQ(ActiveChallengeCell::StateOf(s), c.state);
        // The label is asked for the expected state and not for the one just computed, so a wrong
        // state and a wrong label fail separately.
        EXPECT_EQ(ActiveChallengeCell::ButtonText(c.state), c.label);
    }
    auto* go = Engine::GameObject::Create<Engine::RectTransform>("Challenge", canvasObject);
    auto* name = Engine::GameObject::Create<Engine::RectTransform>("Name", go);
    auto* cell = go->AddComponent<ActiveChallengeCell>();
    // The name is the one field wired on this cell, so SetData has to manage with the others left
    // as they were constructed.
    cell->UsernameField = name->AddComponent<Engine::Text>();
    auto s = Session(PLAYER_STATUS::received);
    s.OpponentUsername = "<color=red>Eve</color>";
    cell->SetData(s);
    EXPECT_EQ(cell->UsernameField->GetText(), Engine::RichText::Escape("<color=red>Eve</color>"));
    // The key is empty even though the session carries MagnetGame as its type: the received status
    // alone hides the game.
    EXPECT_EQ(cell->IconKey(), "") << "a received challenge names no game";
    // Two records of the same game in a row must not add up to two references. The received record
    // before them had no icon key.
    cell->SetData(Session(PLAYER_STATUS::playing, true));
    cell->SetData(Session(PLAYER_STATUS::completed));
    EXPECT_EQ(fake->refs["Icons/MagnetGame"], 1) << "the same game's icon is held once";
}

}  // namespace
}  // namespace ViewsTest
