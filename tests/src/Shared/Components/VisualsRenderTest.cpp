// What the player sees of the widgets, read from the drawn pixels: progress
// fills without a sprite of their own, avatars without a click, the prize
// wheel's start button while it spins and when disabled, and the sprites of
// the texts and the navigation bar. Each frame is also written to a PNG in
// the temporary folder for a look by eye.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Avatars/ProfilePictureAvatar.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Components/Buttons/ImageButton.h"
#include "src/Shared/Components/Items/GameUnlockProgressIndicator.h"
#include "src/Shared/Components/Items/ItemView.h"
#include "src/Shared/Components/Navigation/NavigationBar.h"
#include "src/Shared/Components/Texts/TextScoreExtensions.h"
#include "src/Shared/Components/Texts/TextSprites.h"
#include "src/Shared/Components/Wheels/PrizeWheelView.h"
#include "src/Shared/Utils/CurrencyUtils.h"
#include "tests/src/Shared/Components/RenderTestSupport.h"

using namespace Quorvel::Common::Components;
using ComponentsTests::RenderTest;

namespace {

const Engine::Color BACKGROUND = Engine::Color::FromRgba32(30, 40, 60);

// The relative luminance of a colour (sRGB), and the contrast of two.
double Luminance(Engine::Color32 c) {
    auto channel = [](std::uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
double Contrast(Engine::Color32 a, Engine::Color32 b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct VisualsTest : RenderTest {
    VisualsTest() {
        auto* back = Engine::GameObject::Create<Engine::RectTransform>("Background", canvas);
        back->GetTransformAs<Engine::RectTransform>()->Stretch();
        back->AddComponent<Engine::Image>()->SetColor(BACKGROUND);
    }
    ~VisualsTest() override { Engine::Text::SetDefaultSprites(nullptr); }
    static Engine::RectTransform& Rect(Engine::Component& c) {
        return *c.GetGameObject().GetTransformAs<Engine::RectTransform>();
    }
    static void Place(Engine::Component& c, Engine::Vector2 at) { Rect(c).SetAnchoredPosition(at); }
    static bool Near(Engine::Color32 pixel, Engine::Color32 want, int slack = 3) {
        return std::abs(pixel.r - want.r) <= slack && std::abs(pixel.g - want.g) <= slack &&
               std::abs(pixel.b - want.b) <= slack;
    }
    // Pixels inside `rt` (x and y as halves from its centre) close to `want`.
    static int Matching(const Engine::RectTransform& rt, Engine::Color32 want, float fx0, float fx1,
                        float fy0, float fy1, int slack = 24) {
        const auto r = rt.WorldRect();
        int count = 0;
        for (int y = static_cast<int>(r.y + r.height / 2 * (1 + fy0));
             y < static_cast<int>(r.y + r.height / 2 * (1 + fy1)); ++y)
            for (int x = static_cast<int>(r.x + r.width / 2 * (1 + fx0));
                 x < static_cast<int>(r.x + r.width / 2 * (1 + fx1)); ++x)
                if (Near(Engine::Renderer::ReadPixel(x, 960 - y), want, slack)) ++count;
        return count;
    }
};

}  // namespace

TEST_F(VisualsTest, FillsWithoutASpriteDrawOnlyTheirAmount) {
    const auto background = Engine::Color32::From(BACKGROUND);

    // The XP ring at 0.3 from the bottom, clockwise: the left side is filled,
    // the top and the right show the background around the picture.
    auto* avatar = ProfilePictureAvatar::Create(canvas, "Avatar", 200);
    Place(*avatar, {-150, 250});
    Frames(1);
    (void)avatar->SetXP(0.3f, true);
    Frames(2);
    ASSERT_NEAR(avatar->xpRing->FillAmount(), 0.3f, 1e-5f);
    const auto ringColour = Engine::Color32::From(avatar->xpRing->GetColor());

    // The parts bar of a fractional item at 250: two whole items, 50/100.
    ItemView::RegisterTemplate();
    auto* prototype = ItemView::Build(nullptr);
    prototype->GetGameObject().SetActive(false);
    auto* item = ItemView::CreateFor(*prototype, canvas, "Gem", 250, nullptr, true, false);
    Place(*item, {0, -250});
    ASSERT_FLOAT_EQ(item->FillAmount(), 0.5f);
    const auto fillColour = Engine::Color32::From(item->progressFill->GetColor());

    // The unlock ring of a game that is not next: dimmed, its ring empty.
    Quorvel::Common::Networking::NWUser user{};
    user.ResetState();
    user.NextUnlockGame = "MagnetGame";
    Quorvel::Common::StateData::SetLastUser(user);
    auto* unlock = GameUnlockProgressIndicator::Build(canvas, 200);
    Place(*unlock, {150, 250});
    unlock->Init("OmbritGame", 0.6f);
    ASSERT_FLOAT_EQ(unlock->progressRing->FillAmount(), 0);
    // Beside it, for the eye, the next game's ring at 0.6.
    auto* next = GameUnlockProgressIndicator::Build(canvas, 200);
    Place(*next, {150, 0});
    next->Init("MagnetGame", 0.6f);
    Frames(2);
    Save("quorvel_fills.png");

    const auto& ring = Rect(*avatar->xpRing);
    EXPECT_TRUE(Near(PixelAt(ring, -0.9f, 0), ringColour)) << "the left side is inside the 30 %";
    EXPECT_TRUE(Near(PixelAt(ring, -0.62f, -0.62f), ringColour)) << "on the round ring, lower left";
    EXPECT_TRUE(Near(PixelAt(ring, 0.9f, 0), background)) << "the right side is outside it";
    EXPECT_TRUE(Near(PixelAt(ring, 0, 0.9f), background)) << "so is the top";

    const auto& bar = Rect(*item->progressFill);
    EXPECT_TRUE(Near(PixelAt(bar, -0.7f, 0), fillColour)) << "the first half is filled";
    EXPECT_FALSE(Near(PixelAt(bar, 0.7f, 0), fillColour, 40)) << "the second half is not";
    item->SetProgress(0);
    Frames(1);
    Engine::Canvas::ForceUpdateCanvases();
    const auto emptyBar = PixelAt(bar, 0.7f, 0);
    item->SetProgress(50);
    Frames(1);
    Engine::Canvas::ForceUpdateCanvases();
    EXPECT_TRUE(Near(PixelAt(bar, 0.7f, 0), emptyBar, 0)) << "the unfilled half looks as an empty bar";

    const auto& unlockRing = Rect(*unlock->progressRing);
    for (auto [fx, fy] : {std::pair{-0.9f, 0.0f}, std::pair{0.9f, 0.0f}, std::pair{0.0f, 0.9f}}) {
        SCOPED_TRACE(fx + fy);
        EXPECT_TRUE(Near(PixelAt(unlockRing, fx, fy), background)) << "an empty ring shows the background";
    }
    Engine::GameObject::DestroyImmediate(&prototype->GetGameObject());
    Engine::Templates::Unregister(ItemView::TEMPLATE_KEY);
}

TEST_F(VisualsTest, AnAvatarWithoutAClickShowsItsPictureAtFullOpacity) {
    const Engine::Color32 white{255, 255, 255, 255}, tint{120, 96, 200, 255};
    // Both show a white picture of their own (not the initials of a player without one).
    const auto picture = std::make_shared<Engine::Sprite>(Engine::Texture::Create(64, 64, white));
    auto* plain = ProfilePictureAvatar::Create(canvas, "Plain", 200);
    Place(*plain, {-150, 0});
    plain->SetSprite(picture);
    auto* tinted = ProfilePictureAvatar::Create(canvas, "Tinted", 200);
    Place(*tinted, {150, 0});
    tinted->SetSprite(picture);
    tinted->SetAvatarColor(tint.ToColor());
    Frames(2);
    Save("quorvel_avatars.png");
    ASSERT_FALSE(plain->HasOnClick());
    EXPECT_FALSE(plain->pictureButton->Interactive());
    EXPECT_TRUE(Near(PixelAt(Rect(*plain->pictureImage), 0, 0.4f), white)) << "not the ghosted disabled set";
    EXPECT_TRUE(Near(PixelAt(Rect(*tinted->pictureImage), 0, 0.4f), tint)) << "the tint survives the start";

    // A click added and taken away again leaves the same look.
    tinted->AddOnClick([] {});
    tinted->RemoveOnClick();
    Frames(1);
    Engine::Canvas::ForceUpdateCanvases();
    EXPECT_TRUE(Near(PixelAt(Rect(*tinted->pictureImage), 0, 0.4f), tint));
    EXPECT_TRUE(Near(Engine::Color32::From(tinted->AvatarColor()), tint, 1));
}

TEST_F(VisualsTest, TheWheelsStartButtonIsLegibleWhileSpinningAndWhenDisabled) {
    Quorvel::Common::Networking::NWUser user{};
    user.ResetState();
    Quorvel::Common::StateData::SetLastUser(user);
    auto* view = PrizeWheelView::Create(canvas, api, 800);
    auto& wheel = view->Wheel();
    wheel.GetItem = [] { return ComponentsTests::SpinItem(); };
    wheel.PickIndex = [](int) { return 0; };
    api->answer = [](const ComponentsTests::SentRequest&) {
        return std::string(R"({"data":{"account":50,"awardedTokens":50}})");
    };
    wheel.SetSlices({5, 10, 5, 20, 5, 50, 5, 100});
    Frames(2);
    const auto spinning = Engine::Color32::From(view->spinningStartButtonColor);
    auto& button = view->StartButton();
    const auto& buttonRect = Rect(button);

    wheel.Spin();
    Seconds(wheel.spinTime / 2);
    ASSERT_FALSE(button.Interactive());
    ASSERT_FALSE(button.Label().empty());
    Engine::Canvas::ForceUpdateCanvases();
    Save("quorvel_wheel_spinning.png");
    EXPECT_TRUE(Near(PixelAt(buttonRect, 0.85f, 0.85f), spinning)) << "the spinning colour, not the grey";
    // The label's glyphs: the brightest pixel of its middle band, against
    // the button behind it.
    const auto glyph = Brightest(buttonRect, -0.3f, 0.3f);
    EXPECT_GT(glyph.r, 240);
    EXPECT_GT(glyph.g, 240);
    const double spinContrast = Contrast(glyph, spinning);
    std::cout << "label contrast while spinning: " << spinContrast << "\n";
    EXPECT_GT(spinContrast, 2.8);

    Seconds(wheel.spinTime);  // lands and completes
    view->Disable();
    Frames(2);
    Engine::Canvas::ForceUpdateCanvases();
    Save("quorvel_wheel_disabled.png");
    EXPECT_FALSE(button.Interactive());
    EXPECT_TRUE(Near(PixelAt(buttonRect, 0.85f, 0.85f), spinning)) << "above the overlay, at full colour";
    // The start text is emptied; the label stays opaque white, so whatever
    // it shows keeps the contrast above.
    const auto label = Engine::Color32::From(button.label->GetColor());
    EXPECT_EQ(label.a, 255);
    EXPECT_GT(Contrast(label, spinning), 2.8);
}

TEST_F(VisualsTest, TextsAndTheNavigationBarDrawTheirSprites) {
    auto atlas = TextSprites::Atlas();
    ASSERT_NE(atlas, nullptr);
    for (const char* name : {"token", "banana", "up-arrow", "down-arrow", "gem", "back-arrow", "settings"})
        EXPECT_NE(atlas->Get(name), nullptr) << name;
    Engine::Text::SetDefaultSprites(atlas);

    auto text = [&](const char* name, float y) {
        auto* go = Engine::GameObject::Create<Engine::RectTransform>(name, canvas);
        auto* rt = go->GetTransformAs<Engine::RectTransform>();
        rt->SetSizeDelta({500, 80});
        rt->SetAnchoredPosition({0, y});
        auto* t = go->AddComponent<Engine::Text>();
        t->SetFontSize(60);
        t->SetAlignment(Engine::TextAnchor::MiddleLeft);
        return t;
    };
    Quorvel::Common::ColorScheme scheme;
    const Quorvel::Common::Services::TextFormatterDelegate dollars = [](std::int64_t v, bool) {
        return "$" + std::to_string(v / 100) + "." + std::to_string(v % 100 / 10) + std::to_string(v % 10);
    };
    auto* score = text("Score", 300);
    TextScoreExtensions::SetTextFromTokensDelta(*score, 250, &dollars, &scheme, "--", false);
    auto* stake = text("Stake", 150);
    stake->SetText(Quorvel::Common::Utils::CurrencyUtils::ToFormattedPrimary(500));
    auto* bar = NavigationBar::Create(canvas, nullptr, {540, 130});
    Place(*bar, {0, -200});
    Frames(2);
    Engine::Canvas::ForceUpdateCanvases();
    Save("quorvel_text_sprites.png");

    // Each line starts with its sprite: a solid arrow in the scheme's
    // positive colour, a gold token. Counted in the sprite's own square.
    auto spritePixels = [](Engine::Text& t, Engine::Color32 want, int slack) {
        const Engine::TextItem* sprite = nullptr;
        for (const auto& item : t.Layout().items)
            if (item.sprite && !sprite) sprite = &item;
        if (!sprite) return std::pair{0, 1};
        const auto r = Rect(t).WorldRect();
        const float fx1 = -1 + 2 * sprite->size.x / r.width;
        return std::pair{Matching(Rect(t), want, -1, fx1, -1, 1, slack),
                         static_cast<int>(sprite->size.x * sprite->size.y)};
    };
    {
        auto [arrow, area] = spritePixels(*score, scheme.PositiveColor, 24);
        std::cout << "arrow pixels: " << arrow << " of " << area << "\n";
        EXPECT_GT(arrow, area / 4) << "an up arrow before the amount";
    }
    {
        auto [gold, area] = spritePixels(*stake, {250, 195, 40, 255}, 30);
        std::cout << "token pixels: " << gold << " of " << area << "\n";
        EXPECT_GT(gold, area / 6) << "the token icon before the stake";
    }
    // The bar's back button shows a white arrow on the bar's colour, not a
    // bare square.
    const auto& back = Rect(*bar->leading);
    EXPECT_NE(bar->leading->Target->GetSprite(), nullptr);
    const int white = Matching(back, {255, 255, 255, 255}, -1, 1, -1, 1, 10);
    const int all = static_cast<int>(back.WorldRect().width * back.WorldRect().height);
    std::cout << "back arrow: " << white << " of " << all << " pixels\n";
    EXPECT_GT(white, all / 10);
    EXPECT_LT(white, all / 2) << "an arrow, not a filled square";
    EXPECT_TRUE(Near(PixelAt(back, 0.8f, 0.8f), {20, 24, 48, 255})) << "the bar's colour around the arrow";
}
