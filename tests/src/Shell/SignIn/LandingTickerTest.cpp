#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/TestHost.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollRect.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/Implementations/ResourcesAssetService.h"
#include "src/Shared/Services/TimeService.h"
#include "src/Shared/Views/Cells/WinningsFeedDataCell.h"
#include "src/Shared/Views/Lists/ScrollRectLooper.h"
#include "src/Shell/Scenes/SceneLayout.h"
#include "src/Shell/SignIn/LandingTicker.h"
#include "src/Shell/SignIn/SignInControllers.h"
#include "tests/support/AllocationCounter.h"

using namespace Quorvel;
using namespace Quorvel::Shell::SignIn;
using Common::Services::ServiceLocator;
using Common::Views::ScrollRectLooper;
using Common::Views::WinningsFeedDataCell;

namespace {

// A landing page on a headless screen, its ticker filled from the winners of
// a designer text.
struct LandingTickerFixture : ::testing::Test {
    Engine::TestHost host;
    Engine::GameObject* canvas = nullptr;

    LandingTickerFixture() {
        Engine::Renderer::Init({.headless = true, .width = 540, .height = 960});
        Engine::EventSystem::Reset();
        ServiceLocator::Clear();
        ServiceLocator::Bind<Common::Services::CurrencyService>(
            std::make_shared<Common::Services::CurrencyService>());
        ServiceLocator::Bind<Common::Services::ITimeService>(
            std::make_shared<Common::Services::TimeService>());
        ServiceLocator::Bind<Common::Services::IAssetService>(
            std::make_shared<Common::Services::ResourcesAssetService>());
        LandingTicker::RegisterCellTemplate();
    }
    ~LandingTickerFixture() override {
        if (canvas && canvas->IsAlive()) Engine::GameObject::DestroyImmediate(canvas);
        Engine::Templates::Unregister(LandingTicker::CELL_TEMPLATE);
        ServiceLocator::Clear();
        Engine::EventSystem::Reset();
    }

    static std::string Users(int n) {
        static const char* names[] = {"mira_t", "<b>rowan</b>", "juniper", "tobias_w", "ada.l"};
        std::string users;
        for (int i = 0; i < n; ++i) {
            users += std::string(i ? "," : "") + R"({"username":")" + names[i % 5] +
                     R"(","winnings":12500,"offsetSeconds":-120,"actionTextFormat":"{0} won {1}"})";
        }
        return R"({"timestampFormat":"{0} AGO","users":[)" + users + "]}";
    }

    LandingContext* Page(int winners, float speed, float tickerWidth = 1) {
        canvas = Shell::Scenes::SceneLayout::Canvas("Landing", Engine::Color::FromRgba32(24, 28, 48));
        auto* landing = canvas->AddComponent<LandingContext>();
        landing->ticker = LandingTicker::Create(canvas, 0.38f, 0.44f);
        landing->ticker->GetGameObject().GetTransformAs<Engine::RectTransform>()->SetAnchors(
            {0, 0.38f}, {tickerWidth, 0.44f});
        landing->userCellTemplate = LandingTicker::CELL_TEMPLATE;
        landing->tickerSpeed = speed;
        landing->startupData = LandingPageData::FromJson(Users(winners), Engine::DateTime::UtcNow());
        return landing;
    }

    static Engine::ScrollRect& Scroll(LandingContext& page) { return *page.ticker->ScrollRect; }
    static Engine::GameObject& Content(LandingContext& page) {
        return Scroll(page).Content()->GetGameObject();
    }
    // The cells' left and right edges in the ticker's own space, by cell.
    static std::map<const Engine::GameObject*, std::pair<float, float>> Edges(LandingContext& page) {
        std::map<const Engine::GameObject*, std::pair<float, float>> edges;
        auto& view = Scroll(page).ViewRect();
        for (auto& child : Content(page).Children()) {
            Engine::Vector3 corners[4];
            child->GetTransformAs<Engine::RectTransform>()->GetWorldCorners(corners);
            edges[child.get()] = {view.WorldToLocal(corners[0].XY()).x, view.WorldToLocal(corners[2].XY()).x};
        }
        return edges;
    }
};

// Each winner gets a cell with the page's texts; the strip then moves left
// by the ticker speed in normalised positions a second of the virtual
// clock, and over several loops every cell wraps round from the left end to
// the right one while the cells keep covering the strip. The number of
// cells stays the same and a warm loop allocates no more than the first.
TEST_F(LandingTickerFixture, TheTickerRunsItsWinnersLeftAndWrapsThemRound) {
    auto* page = Page(5, 0.5f);
    host.RunFrames(3);
    auto& content = Content(*page);
    ASSERT_EQ(content.ChildCount(), 5);
    ASSERT_EQ(page->ticker->NumItems(), 5);
    auto currency = ServiceLocator::Get<Common::Services::CurrencyService>();
    const std::string amount = " won " + currency->ToFormattedUsd(12500);
    std::multiset<std::string> names;
    for (auto& child : content.Children()) {
        auto* cell = child->GetComponent<WinningsFeedDataCell>();
        ASSERT_NE(cell, nullptr);
        names.insert(cell->NameField->GetText());
        EXPECT_EQ(cell->TimestampText->GetText(), "2m AGO");
        EXPECT_FALSE(cell->Interactive);
    }
    EXPECT_EQ(names, (std::multiset<std::string>{"mira_t" + amount,
                                                 Engine::RichText::Escape("<b>rowan</b>") + amount,
                                                 "juniper" + amount, "tobias_w" + amount, "ada.l" + amount}));

    const float before = Scroll(*page).HorizontalNormalizedPosition();
    host.RunFrames(60);
    EXPECT_NEAR(Scroll(*page).HorizontalNormalizedPosition() - before, 0.5f, 0.01f) << "one second";

    const float halfView = Scroll(*page).ViewRect().GetRect().width / 2;
    std::map<const Engine::GameObject*, int> wraps;
    auto previous = Edges(*page);
    const float loop = page->ticker->Offset() * 5;
    ASSERT_GT(loop, 2 * halfView);
    // The strip runs about 1,400 units a second; 240 frames are over a loop.
    auto run = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            host.RunFrames(1);
            const auto edges = Edges(*page);
            ASSERT_EQ(edges.size(), 5u);
            float left = 1e9f, right = -1e9f;
            for (const auto& [cell, e] : edges) {
                if (e.first - previous[cell].first > loop / 2) ++wraps[cell];
                left = std::min(left, e.first);
                right = std::max(right, e.second);
            }
            ASSERT_LE(left, -halfView) << "the strip's left end is covered, frame " << f;
            ASSERT_GE(right, halfView) << "the strip's right end is covered, frame " << f;
            previous = edges;
        }
    };
    run(240);
    AllocationCounter::Start();
    run(240);
    const long warm = AllocationCounter::Stop();
    for (const auto& [cell, n] : wraps) EXPECT_GE(n, 2) << cell->Name();
    EXPECT_EQ(wraps.size(), 5u);
    EXPECT_EQ(content.ChildCount(), 5);
    AllocationCounter::Start();
    run(240);
    const long later = AllocationCounter::Stop();
    EXPECT_LE(later, warm) << "a later loop allocates no more than a warm one";
    std::cout << "allocations in 240 frames: " << warm << " then " << later << "\n";
}

// A strip left running for hours: at about 280 units a frame it wraps a
// hundred times over, yet its content stays within a loop of where it began
// (so its coordinates keep their precision) and every cell still moves by
// the speed times the frame time each frame, wraps included (a wrapping
// cell lands exactly one loop further on).
TEST_F(LandingTickerFixture, ALongRunKeepsTheStripNearItsStartAndItsPaceSteady) {
    const float speed = 5;
    auto* page = Page(5, speed);
    host.RunFrames(3);
    auto& scroll = Scroll(*page);
    const float hidden = scroll.ContentBounds().width - scroll.ViewBounds().width;
    const float loop = page->ticker->Offset() * 5;
    ASSERT_GT(hidden, 0);
    const float start = scroll.Content()->AnchoredPosition().x;
    auto previous = Edges(*page);
    float worst = 0;
    for (int f = 0; f < 1400; ++f) {
        host.RunFrames(1);
        const float step = -static_cast<float>(Engine::Time::DeltaTime()) * speed * hidden;
        const auto edges = Edges(*page);
        ASSERT_EQ(edges.size(), 5u);
        for (const auto& [cell, e] : edges) {
            float moved = e.first - previous[cell].first;
            if (moved > loop / 2) moved -= loop;
            worst = std::max(worst, std::fabs(moved - step));
            ASSERT_NEAR(moved, step, 0.01f) << "frame " << f << ", " << cell->Name();
            ASSERT_LE(std::fabs(cell->GetTransformAs<Engine::RectTransform>()->AnchoredPosition().x),
                      2 * loop)
                << "frame " << f;
        }
        ASSERT_LE(std::fabs(scroll.Content()->AnchoredPosition().x - start), loop - step) << "frame " << f;
        previous = edges;
    }
    std::cout << "largest pace error: " << worst << " units\n";
}

// Too few winners to loop: the strip stays where its layout put it, even
// when its one cell is wider than the strip.
TEST_F(LandingTickerFixture, ATickerOfFewerThanTwoWinnersStaysStill) {
    for (int winners : {0, 1}) {
        SCOPED_TRACE(winners);
        auto* page = Page(winners, 0.5f, 0.2f);
        host.RunFrames(3);
        const Engine::Vector2 at = Scroll(*page).Content()->AnchoredPosition();
        host.RunFrames(60);
        EXPECT_EQ(Scroll(*page).Content()->AnchoredPosition(), at);
        EXPECT_EQ(Content(*page).ChildCount(), winners);
        Engine::GameObject::DestroyImmediate(canvas);
        canvas = nullptr;
    }
}

// The shipped landing page with its ticker, rendered for a look by eye
// (QUORVEL_LANDING_PNG, else the temporary folder).
TEST_F(LandingTickerFixture, TheLandingPageRendersWithItsTicker) {
    Common::Navigator::Reset();
    Common::Navigator::Init();
    SignInScenes::Register();
    ASSERT_TRUE(host.Run(Common::Navigator::LoadSceneAsync(Common::NavLocations::LandingPage)));
    Common::Navigator::TransitionScene();
    host.RunFrames(90);
    auto* page = Engine::GameObject::FindObjectOfType<LandingContext>();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->ticker, nullptr);
    EXPECT_EQ(page->ticker->NumItems(), static_cast<int>(page->startupData->Users.size()));
    EXPECT_GT(Scroll(*page).HorizontalNormalizedPosition(), 0.05f) << "it moves";
    Engine::Canvas::ForceUpdateCanvases();
    const char* env = std::getenv("QUORVEL_LANDING_PNG");
    const std::string path =
        env ? env : (std::filesystem::temp_directory_path() / "quorvel_landing.png").string();
    ASSERT_TRUE(Engine::Screenshot::Save(path));
    std::cout << "landing frame: " << path << "\n";
    Common::Navigator::Reset();
}

}  // namespace
