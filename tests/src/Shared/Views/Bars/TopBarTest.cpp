// The top bar: balances that follow the user record, the reward counts on
// the virtual clock, the XP ring, and the avatar picture's references.

#include "src/Shared/Networking/NWNulls.h"
#include "tests/src/Shared/Views/Bars/BarsFixture.h"

namespace BarsTest {
namespace {

class TopBarTest : public BarsFixture {
protected:
    TopBar& bar() { return *bars.topBar; }
    std::string Balance() { return bar().userAccountTokensValue->GetText(); }
    std::string Secondary() { return bar().userSecondaryAccountValue->GetText(); }
    Engine::Color BalanceColor() { return bar().userAccountTokensValue->GetColor(); }

    // Starts the task; `done` turns true when it completes.
    void Start(Engine::Task<void> task, bool& done) {
        Engine::Spawn([](Engine::Task<void> t, bool* flag) -> Engine::Task<void> {
            co_await std::move(t);
            *flag = true;
        }(std::move(task), &done));
    }
};

TEST_F(TopBarTest, ARewardCountFlashesCountsUpAndReturnsToItsColour) {
    ShowTab("HomeScreen");
    bar().AutoUpdate = false;
    bar().SetUserInfo(100, 7);
    ASSERT_EQ(Balance(), "$1.00");
    const Engine::Color normal = BalanceColor();
    bool done = false;
    Start(bar().RewardBalance(100, 250), done);

    Seconds(0.45);  // the delay
    EXPECT_EQ(Balance(), "$1.00");
    EXPECT_EQ(BalanceColor(), normal);
    Seconds(0.3);  // the flash in, 0.3 s, nearly done
    EXPECT_NE(BalanceColor(), normal);
    EXPECT_EQ(Balance(), "$1.00");
    Seconds(0.1);  // the count has begun in the reward colour
    EXPECT_EQ(BalanceColor(), bar().rewardTextColor);
    Seconds(0.25);  // eased out: most of the way already
    const std::string middle = Balance();
    EXPECT_NE(middle, "$1.00");
    EXPECT_NE(middle, "$2.50");
    Seconds(0.75);  // the count's end (1.8 s), then into the flash out
    EXPECT_EQ(Balance(), "$2.50");
    EXPECT_FALSE(done);
    Seconds(0.3);
    EXPECT_TRUE(done) << "0.5 + 0.3 + 1 + 0.25 s";
    EXPECT_EQ(BalanceColor(), normal);

    // The secondary count has no flash and ends after 1.5 s.
    bool secondaryDone = false;
    Start(bar().RewardSecondaryBalance(7, 19), secondaryDone);
    Seconds(1.2);
    EXPECT_FALSE(secondaryDone);
    EXPECT_NE(Secondary(), "7");
    Seconds(0.4);
    EXPECT_TRUE(secondaryDone);
    EXPECT_EQ(Secondary(), "19");
    EXPECT_EQ(BalanceColor(), normal);
}

TEST_F(TopBarTest, ASecondRewardDuringTheFlashEndsInTheNormalColour) {
    ShowTab("HomeScreen");
    bar().AutoUpdate = false;
    bar().SetUserInfo(100, 0);
    const Engine::Color normal = BalanceColor();
    bool first = false, second = false;
    Start(bar().RewardBalance(100, 200), first);
    Seconds(1.0);
    ASSERT_EQ(BalanceColor(), bar().rewardTextColor);
    Start(bar().RewardBalance(200, 300), second);
    Seconds(3.0);
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(Balance(), "$3.00");
    EXPECT_EQ(BalanceColor(), normal);

    // A later reward, with none running, notes the colour afresh.
    const Engine::Color blue = Engine::Color::Blue();
    bar().userAccountTokensValue->SetColor(blue);
    bool third = false;
    Start(bar().RewardBalance(300, 300), third);
    Seconds(2.2);
    EXPECT_TRUE(third);
    EXPECT_EQ(BalanceColor(), blue);
    EXPECT_EQ(Balance(), "$3.00");
}

TEST_F(TopBarTest, ACountDownNeverPassesItsEndAndLargeAmountsEndExactly) {
    ShowTab("HomeScreen");
    bar().AutoUpdate = false;
    bar().SetUserSecondaryAccount(1000);
    std::vector<long long> seen;
    bool done = false;
    Start(bar().RewardSecondaryBalance(1000, 0), done);
    for (int i = 0; i < 120 && !done; ++i) {
        Frames(1);
        seen.push_back(std::stoll(Secondary()));
    }
    ASSERT_TRUE(done);
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.rbegin(), seen.rend())) << "never rises";
    EXPECT_GE(*std::min_element(seen.begin(), seen.end()), 0);
    EXPECT_EQ(seen.back(), 0);

    // Single precision cannot hold this amount; the count still ends on it.
    EXPECT_EQ(TopBar::CountValue(0, 123456789, 1.0f), 123456789);
    EXPECT_EQ(TopBar::CountValue(100, 250, 0.5f), 175);
    EXPECT_EQ(TopBar::CountValue(0, 10, 0.99f), 9) << "truncated toward zero";
    EXPECT_EQ(TopBar::CountValue(0, -10, 0.99f), -9);

    // Counted in integers: every step lies between the two amounts and the
    // count never turns back, whatever their size.
    struct Count {
        std::int64_t from, to, half;
    };
    for (const Count c : {Count{123456789, 123456791, 123456790}, Count{0, 5000000000, 2500000000},
                          Count{5000000000, 0, 2500000000}, Count{-3, 3, 0}}) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        EXPECT_EQ(TopBar::CountValue(c.from, c.to, 0.0f), c.from);
        EXPECT_EQ(TopBar::CountValue(c.from, c.to, 0.5f), c.half);
        EXPECT_EQ(TopBar::CountValue(c.from, c.to, 1.0f), c.to);
        std::int64_t previous = c.from;
        for (int step = 0; step <= 64; ++step) {
            const std::int64_t v = TopBar::CountValue(c.from, c.to, static_cast<float>(step) / 64);
            EXPECT_GE(v, std::min(c.from, c.to));
            EXPECT_LE(v, std::max(c.from, c.to));
            EXPECT_TRUE(c.to >= c.from ? v >= previous : v <= previous) << "step " << step;
            previous = v;
        }
    }
}

TEST_F(TopBarTest, TheXpRingJumpsOrMovesAndEqualRankBoundsGiveTheLeastRing) {
    ShowTab("HomeScreen");
    auto user = User();
    user.Rank = 4;
    user.Xp = 150;
    user.CurrentRankXp = 100;
    user.NextRankXp = 200;
    bool done = false;
    Start(bar().SetXpAndRank(user, true), done);
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(bar().avatar->xpRing->FillAmount(), 0.5f);
    EXPECT_EQ(bar().avatar->rankLabel->GetText(), "4");

    user.Xp = 175;
    done = false;
    Start(bar().SetXpAndRank(user, false), done);
    Seconds(0.25);
    EXPECT_FALSE(done);
    EXPECT_GT(bar().avatar->xpRing->FillAmount(), 0.5f);
    EXPECT_LT(bar().avatar->xpRing->FillAmount(), 0.75f);
    Seconds(0.4);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(bar().avatar->xpRing->FillAmount(), 0.75f);

    // A rank whose bounds are equal (the last rank) shows the ring at its
    // least fill (the avatar keeps a sliver of ring showing).
    user.CurrentRankXp = 300;
    user.NextRankXp = 300;
    user.Xp = 300;
    Start(bar().SetXpAndRank(user, true), done);
    Frames(1);
    EXPECT_FLOAT_EQ(bar().avatar->xpRing->FillAmount(), bar().avatar->minXpFill);
}

TEST_F(TopBarTest, BalancesFollowTheUserUnlessASceneTookTheBarOver) {
    auto user = User("ann");
    user.Account = 500;
    user.SecondaryAccount = 3;
    StateData::SetLastUser(user);
    ShowTab("HomeScreen");
    EXPECT_EQ(Balance(), "$5.00");
    EXPECT_EQ(Secondary(), "3");

    user.Account = 650;
    StateData::SetLastUser(user);
    EXPECT_EQ(Balance(), "$6.50");
    // A record without the secondary balance (the guide's tutorial record).
    user.SecondaryAccount = Quorvel::Common::Networking::NWNulls::LONG;
    StateData::SetLastUser(user);
    EXPECT_EQ(Secondary(), "0") << "no secondary balance is drawn as none, not as the null";

    bar().AutoUpdate = false;
    user.Account = 900;
    StateData::SetLastUser(user);
    EXPECT_EQ(Balance(), "$6.50") << "the same user, the bar taken over";

    auto other = User("bob");
    other.Account = 20;
    other.SecondaryAccount = 1;
    StateData::SetLastUser(other);
    EXPECT_EQ(Balance(), "$0.20") << "another user always shows";
    EXPECT_EQ(Secondary(), "1");
}

TEST_F(TopBarTest, PictureReferencesAreGivenBackOnceAndALatePictureNeverShows) {
    auto user = User("ann");
    user.Profile.PictureURL = "https://pics/a.png";
    StateData::SetLastUser(user);
    ShowTab("HomeScreen");
    ASSERT_TRUE(pictures->Arrive("https://pics/a.png"));
    Frames(2);
    EXPECT_EQ(bar().avatar->Sprite(), pictures->sprites["https://pics/a.png"]);

    // B is asked for, then C; B arrives after C.
    user.Profile.PictureURL = "https://pics/b.png";
    StateData::SetLastUser(user);
    EXPECT_EQ(pictures->released["https://pics/a.png"], 1) << "the old picture is given back";
    user.Profile.PictureURL = "https://pics/c.png";
    StateData::SetLastUser(user);
    ASSERT_TRUE(pictures->Arrive("https://pics/c.png"));
    Frames(2);
    ASSERT_TRUE(pictures->Arrive("https://pics/b.png"));
    Frames(2);
    EXPECT_EQ(bar().avatar->Sprite(), pictures->sprites["https://pics/c.png"]);
    EXPECT_EQ(pictures->released["https://pics/b.png"], 1) << "the overtaken picture's reference";

    // The same URL again asks for nothing and gives nothing back.
    StateData::SetLastUser(user);
    Frames(2);
    EXPECT_TRUE(pictures->pending.empty());
    EXPECT_EQ(pictures->released["https://pics/c.png"], 0);

    // A picture without sprite holds no reference; a destroyed bar gives back
    // the one it holds, and one arriving later, exactly once.
    user.Profile.PictureURL = "https://pics/d.png";
    StateData::SetLastUser(user);
    Engine::GameObject::DestroyImmediate(&bar().GetGameObject());
    ASSERT_TRUE(pictures->Arrive("https://pics/d.png"));
    Frames(2);
    for (const auto& [url, count] : pictures->given) {
        EXPECT_EQ(pictures->released[url], count) << url;
    }
}

}  // namespace
}  // namespace BarsTest
