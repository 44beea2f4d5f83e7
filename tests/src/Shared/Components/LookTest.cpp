// Colour themes, colour pairs and tinting, game titles, the score texts,
// the graphic effects (quad grid, multi-colour gradient, touch-only
// graphic) and the layout components with the layout-rebuild helpers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Mesh.h"
#include "engine/system/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Buttons/GraphicButton.h"
#include "src/Shared/Components/Colours/AnimationInts.h"
#include "src/Shared/Components/Colours/ColorAdjuster.h"
#include "src/Shared/Components/Colours/Colors.h"
#include "src/Shared/Components/Colours/SharedLocalization.h"
#include "src/Shared/Components/Effects/MultiColorGradient.h"
#include "src/Shared/Components/Effects/RaycastOnlyGraphic.h"
#include "src/Shared/Components/Effects/UIQuadMaker.h"
#include "src/Shared/Components/Layout/AutoCanvasScaler.h"
#include "src/Shared/Components/Layout/MaxLayoutElement.h"
#include "src/Shared/Components/Layout/RadialLayoutGroup.h"
#include "src/Shared/Components/Layout/ScaledContentSizeFitter.h"
#include "src/Shared/Components/Layout/UIExtensions.h"
#include "src/Shared/Components/Texts/InviteWidget.h"
#include "src/Shared/Components/Texts/TextScoreExtensions.h"
#include "src/Shared/Utils/TransformExtensions.h"
#include "tests/src/Shared/Components/WidgetsTestSupport.h"

using namespace Quorvel::Common::Components;
using Engine::Color32;
using Quorvel::Common::ColorScheme;
using Quorvel::Common::Themes::ColorPair;
using Quorvel::Common::Themes::Colors;
using Quorvel::Games::Common::GameTypes;
using Quorvel::Games::Common::SharedLocalization;
using WidgetsTests::WidgetsTest;

namespace {
// Makes an object with a rectangle under the parent and hands back that rectangle. Tests go
// through its GetGameObject() to add the component they study, so the size is already set when the
// component arrives.
Engine::RectTransform* Box(Engine::GameObject* parent, const char* name, Engine::Vector2 size) {
    auto* go = Engine::GameObject::Create<Engine::RectTransform>(name, parent);
    auto* rt = go->GetTransformAs<Engine::RectTransform>();
    rt->SetSizeDelta(size);
    return rt;
}
}  // namespace

TEST(ThemesTest, GameThemesTitlesAndPairs) {
    const ColorPair black{{0, 0, 0, 255}, {0, 0, 0, 255}};
    // "omBritGame" differs from the known "OmbritGame" only in the case of two letters, so the
    // lookup must match case exactly. The empty id and the unknown ones must give the black pair
    // as well.
    for (const char* id : {"TemplateGame", "", "omBritGame", "Nope"})
        EXPECT_EQ(Colors::FromGameId(id), black) << id;
    EXPECT_EQ(Colors::FromGameId(GameTypes::OmbritGame), Colors::FromGameId("OmbritGame"));
    EXPECT_EQ(Colors::FromGameId(GameTypes::OmbritGame).First, (Color32{0, 255, 213, 255}));
    // A number outside the enum can still reach the lookup through a cast, and it has to end in
    // the same black pair as an unknown id.
    EXPECT_EQ(Colors::FromGameId(static_cast<GameTypes>(99)), black);
    // The two pairs differ only in the alpha of the second colour, 255 against 254, so a
    // comparison that skipped alpha or looked at the first colour alone would call them equal.
    const ColorPair a{{1, 2, 3, 255}, {4, 5, 6, 255}}, b{{1, 2, 3, 255}, {4, 5, 6, 254}};
    EXPECT_TRUE(a != b);
    EXPECT_FALSE(a != a);
    EXPECT_EQ(SharedLocalization::GetLocalizedGameTitle(GameTypes::MagnetGame), "Feldcrank");
    // A game without a title gives an empty string. The cast value on the next line must do the
    // same.
    EXPECT_EQ(SharedLocalization::GetLocalizedGameTitle(GameTypes::Unknown), "");
    EXPECT_EQ(SharedLocalization::GetLocalizedGameTitle(static_cast<GameTypes>(6)), "");
    EXPECT_NE(Quorvel::Common::AnimationInts::ACTIVATE, Quorvel::Common::AnimationInts::DEACTIVATE);
}

TEST_F(WidgetsTest, TheAdjusterFadesFromTheColourReachedSoFar) {
    auto* go = Engine::GameObject::Create<Engine::RectTransform>("Tinted", canvas);
    auto* adjuster = go->AddComponent<ColorAdjuster>();
    // With no graphics to tint there is nothing to wait for: the fade is complete within two
    // frames although it was asked to last a second.
    auto empty = adjuster->FadeColor(Engine::Color::Red(), 1);
    Frames(2);
    EXPECT_TRUE(empty.IsCompleted());

    auto* g = Box(canvas, "G", {10, 10})->GetGameObject().AddComponent<Engine::Image>();
    g->SetColor(Engine::Color::Black());
    // The null slot comes first on purpose. The fade takes its start colour from the first slot,
    // and the steps must pass over the null and still reach the image behind it.
    adjuster->colorAdjustedGraphics = {nullptr, g};
    auto tween = adjuster->FadeColor(Engine::Color::Black(), 1);  // an empty first slot starts from white
    // Steps the fade by hand, without waiting for the tween. Halfway from white to black is 0.5;
    // had the fade started from the image's own black, red would read 0 here.
    adjuster->FadeStep(0.5f);
    EXPECT_NEAR(g->GetColor().r, 0.5f, 1e-5f);
    adjuster->FadeStep(1.0f);
    EXPECT_EQ(g->GetColor(), Engine::Color::Black());
    // Setting a colour does not cancel the fade in progress, so this white is only temporary.
    // Running 1.2 s goes past the fade's one second, and the image must end black.
    adjuster->SetColor(Engine::Color::White());
    host.RunFor(1.2);  // the running fade lands on its target
    EXPECT_TRUE(tween.IsCompleted());
    EXPECT_EQ(g->GetColor(), Engine::Color::Black());
}

TEST_F(WidgetsTest, ScoreTextsAndTheirColours) {
    auto* text = Box(canvas, "Score", {200, 50})->GetGameObject().AddComponent<Engine::Text>();
    // Adds only a dollar sign and keeps any minus it is given, so the expected texts reveal which
    // number the score helpers pass in.
    const TextFormatterDelegate formatter = [](std::int64_t v, bool) {
        std::string text("$");
        text += std::to_string(v);
        return text;
    };
    ColorScheme scheme;
    scheme.NegativeColor = {200, 0, 0, 255};
    scheme.NeutralColor = {10, 10, 10, 255};
    // A plain score below zero counts as no value: the placeholder is shown and the formatter's
    // "$-5" must not appear.
    TextScoreExtensions::SetTextFromTokens(*text, -5, &formatter, &scheme, "--", false);
    EXPECT_EQ(text->GetText(), "--");
    TextScoreExtensions::SetTextFromTokens(*text, 250, &formatter, &scheme, "--", false);
    EXPECT_EQ(text->GetText(), "$250");
    EXPECT_EQ(Color32::From(text->GetColor()), scheme.NeutralColor);
    // For a change, the arrow carries the sign and the formatter gets the magnitude: -250 becomes
    // a down arrow followed by "$250", in the scheme's negative colour.
    TextScoreExtensions::SetTextFromTokensDelta(*text, -250, &formatter, &scheme, "--", false);
    EXPECT_EQ(text->GetText(), "<sprite tint=1 name=\"down-arrow\"/>$250");
    EXPECT_EQ(Color32::From(text->GetColor()), scheme.NegativeColor);
    // The smallest 64-bit value has no positive counterpart, so simply negating it to get the
    // magnitude would overflow. The test asks only that the arrow still appears, and that a null
    // scheme is accepted.
    TextScoreExtensions::SetTextFromTokensDelta(*text, INT64_MIN, &formatter, nullptr, "--", false);
    EXPECT_EQ(text->GetText().find("down-arrow") != std::string::npos, true);
    text->SetColor(Engine::Color::FromRgba32(0, 100, 0, 255));
    // A change of zero gets no arrow. Without a scheme the text keeps its own red, green and blue,
    // and its alpha drops from 255 to 128.
    TextScoreExtensions::SetTextFromTokensDelta(*text, 0, &formatter, nullptr, "--", false);
    EXPECT_EQ(text->GetText(), "$0");
    EXPECT_EQ(Color32::From(text->GetColor()), (Color32{0, 100, 0, 128}));
    // With a null formatter the points are written as plain digits, here 1200 with no grouping,
    // after the gem sprite and a space.
    TextScoreExtensions::SetTextFromLoyaltyPoints(*text, 1200, nullptr, nullptr, "--", false);
    EXPECT_EQ(text->GetText(), "<sprite tint=1 name=\"gem\"/> 1200");
}

TEST_F(WidgetsTest, TheQuadGridAndTheGradient) {
    auto* rt = Box(canvas, "Grid", {100, 60});
    auto* grid = rt->GetGameObject().AddComponent<UIQuadMaker>();
    const auto& mesh = grid->GetMesh();
    // Sixteen vertices with eight triangles make four quads of four vertices each. Neighbouring
    // quads share no corners; a shared two by two grid would need only nine vertices.
    ASSERT_EQ(mesh.VertexCount(), 16);
    EXPECT_EQ(mesh.TriangleCount(), 8);
    // The rectangle of 100 by 60 is centred on its origin, so the grid begins at -50, -30 and its
    // top edge lies at 30.
    EXPECT_EQ(mesh.Vertices()[0].position, (Engine::Vector2{-50, -30}));
    EXPECT_EQ(mesh.Vertices()[15].position, (Engine::Vector2{0, 30}));
    // The third vertex of the first quad already has the far corner of the texture, so each quad's
    // mapping is not a slice of one picture spread over the grid.
    EXPECT_EQ(mesh.Vertices()[2].uv, (Engine::Vector2{1, 1}));
    // The column count is a plain field, so the mesh must be marked dirty before the change can
    // show. Zero columns have to give an empty mesh.
    grid->NumberOfCols = 0;
    grid->SetVerticesDirty();
    EXPECT_EQ(grid->GetMesh().VertexCount(), 0);

    // Two stops on a plain image: the last at the bottom, the first at the top.
    auto* image = Box(canvas, "Image", {100, 100})->GetGameObject().AddComponent<Engine::Image>();
    auto* gradient = image->GetGameObject().AddComponent<MultiColorGradient>();
    const Engine::Color c0 = Engine::Color::Red(), c1 = Engine::Color::Blue();
    // The stops are also a plain field: each change below is followed by Refresh before the vertex
    // colours are read again.
    gradient->GradientColors = {c0, c1};
    gradient->Refresh();
    const auto& v = image->GetMesh().Vertices();  // bottom-left, top-left, top-right, bottom-right
    EXPECT_EQ(v[0].color, Color32::From(c1));
    EXPECT_EQ(v[1].color, Color32::From(c0));
    EXPECT_EQ(v[2].color, Color32::From(c0));
    EXPECT_EQ(v[3].color, Color32::From(c1));
    gradient->IgnoreRatio = false;  // a square: the same
    gradient->Refresh();
    EXPECT_EQ(image->GetMesh().Vertices()[0].color, Color32::From(c1));

    // Four stops on four vertices: one vertex a segment, the last untouched.
    gradient->GradientColors = {c0, c1, Engine::Color::Green(), Engine::Color::Black()};
    // White is the image's own colour, so a vertex the gradient skips can be told from a coloured
    // one. Four stops make three segments, and four vertices divided by three give one each, which
    // leaves the vertex at index 3 over.
    image->SetColor(Engine::Color::White());
    gradient->Refresh();
    EXPECT_EQ(image->GetMesh().Vertices()[3].color, (Color32{255, 255, 255, 255}));
    // One stop makes no segment at all. The gradient must then leave the vertices in the image's
    // white and not divide by zero segments.
    gradient->GradientColors = {c0};
    gradient->Refresh();
    EXPECT_EQ(image->GetMesh().Vertices()[0].color, (Color32{255, 255, 255, 255}));

    // Three stops on a grid of two bands: each band takes one segment.
    auto* bands = Box(canvas, "Bands", {100, 100})->GetGameObject().AddComponent<UIQuadMaker>();
    bands->NumberOfRows = 1;
    bands->NumberOfCols = 2;
    auto* g3 = bands->GetGameObject().AddComponent<MultiColorGradient>();
    // Three stops make two segments for eight vertices, four each, so a segment covers exactly one
    // band. Green is the shared stop and appears on both sides of the seam.
    g3->GradientColors = {c0, Engine::Color::Green(), c1};
    g3->Refresh();
    const auto& b = bands->GetMesh().Vertices();
    EXPECT_EQ(b[0].color, Color32::From(c1));                      // lower band, bottom
    EXPECT_EQ(b[2].color, Color32::From(Engine::Color::Green()));  // lower band, top
    EXPECT_EQ(b[4].color, Color32::From(Engine::Color::Green()));  // upper band, bottom
    EXPECT_EQ(b[6].color, Color32::From(c0));                      // upper band, top

    // Has no vertices, so it draws nothing, yet it stays a raycast target and can catch touches.
    auto* touch = Box(canvas, "Touch", {100, 100})->GetGameObject().AddComponent<RaycastOnlyGraphic>();
    EXPECT_EQ(touch->GetMesh().VertexCount(), 0);
    EXPECT_TRUE(touch->RaycastTarget());
}

TEST_F(WidgetsTest, RadialPlacesChildrenOnTheCircle) {
    // One ring: how many children, how they are spread, the end angle, and the angle in degrees
    // expected for each child in order.
    struct Case {
        int children;
        RadialLayoutGroup::ChildAlignment alignment;
        float end;
        std::vector<float> angles;
    };
    // Angles start at 90 and run clockwise. Start divides the arc by the number of children, 360 /
    // 4 = 90, so the last does not land on the first. Justified divides by the gaps, 180 / (3 - 1)
    // = 90, so the last child sits at the end of the arc. A single child has no gap, and must stay
    // at 90 without a division by zero.
    const Case cases[] = {
        {4, RadialLayoutGroup::ChildAlignment::Start, 360, {90, 0, -90, -180}},
        {3, RadialLayoutGroup::ChildAlignment::Justified, 180, {90, 0, -90}},
        {1, RadialLayoutGroup::ChildAlignment::Justified, 180, {90}},
    };
    for (const auto& c : cases) {
        auto* root = Box(canvas, "Ring", {200, 200});
        for (int i = 0; i < c.children; ++i) Box(&root->GetGameObject(), "Child", {10, 10});
        auto* ring = root->GetGameObject().AddComponent<RadialLayoutGroup>();
        ring->Alignment = c.alignment;
        // No frame runs before the positions are read, so the children must be in place by then.
        // The alignment is assigned first so that this layout uses it.
        ring->SetEndAngle(c.end);
        EXPECT_TRUE(std::isfinite(ring->Padding));
        for (int i = 0; i < c.children; ++i) {
            auto* child = static_cast<Engine::RectTransform*>(root->GetChild(i));
            // Converts degrees to radians. The children are expected on a circle of radius 50
            // around the ring's centre.
            const float a = c.angles[i] * 0.017453292f;
            EXPECT_NEAR(child->AnchoredPosition().x, std::cos(a) * 50, 1e-3f) << i;
            EXPECT_NEAR(child->AnchoredPosition().y, std::sin(a) * 50, 1e-3f) << i;
        }
    }
}

TEST_F(WidgetsTest, LayoutHelpersFollowTheChangedFlag) {
    auto* rect = Box(canvas, "Panel", {100, 100});
    Engine::Transform* plain = &Engine::GameObject::Create("Plain")->GetTransform();
    // Clears the mark left by creating and sizing the panel, so that the first call sees an
    // unchanged rectangle and the later ones only the resize.
    rect->SetHasChanged(false);
    EXPECT_FALSE(Quorvel::Common::Utils::TransformExtensions::RebuildLayoutIfChanged(*rect));
    rect->SetSizeDelta({120, 100});
    EXPECT_TRUE(rect->HasChanged());
    // A rebuild also clears the flag, which is why asking again without a new change reports
    // false.
    EXPECT_TRUE(Quorvel::Common::Utils::TransformExtensions::RebuildLayoutIfChanged(*rect));
    EXPECT_FALSE(rect->HasChanged());
    EXPECT_FALSE(Quorvel::Common::Utils::TransformExtensions::RebuildLayoutIfChanged(*rect));
    plain->SetLocalPosition({1, 2, 0});
    EXPECT_FALSE(Quorvel::Common::Utils::TransformExtensions::RebuildLayoutIfChanged(*plain));
    EXPECT_TRUE(plain->HasChanged()) << "a plain transform is left alone";

    // A parent's resize marks the child's rectangle too.
    auto* child = Box(&rect->GetGameObject(), "Child", {0, 0});
    // Anchors at opposite corners of the parent tie the child's rectangle to the parent's size, so
    // a resize of the panel changes the child without touching the child's own values.
    child->SetAnchors({0, 0}, {1, 1});
    // Reads the rectangle before the flag is cleared, so the new anchors are taken into account
    // first and cannot be what marks the child later.
    child->GetRect();
    child->SetHasChanged(false);
    rect->SetSizeDelta({200, 100});
    // Brings the child up to date with its parent; the flag is checked after this.
    child->SyncChain();
    EXPECT_TRUE(child->HasChanged());
}

TEST_F(WidgetsTest, MaxElementCapsTheContentsPreferredHeight) {
    auto* rt = Box(canvas, "Text", {200, 50});
    auto* element = rt->GetGameObject().AddComponent<Engine::LayoutElement>();
    // Plays the part of the content: the cap has to find this 300 on a neighbouring component of
    // the same object.
    element->SetPreferredHeight(300);
    element->SetLayoutPriority(0);
    auto* max = rt->GetGameObject().AddComponent<MaxLayoutElement>();
    max->UseMaxHeight = true;
    // The cap is an upper limit and not a size: 300 stays 300 under a cap of 400 and becomes 200
    // under a cap of 200. With the cap off, the element's own preferred height counts.
    max->MaxHeight = 400;
    EXPECT_EQ(max->PreferredHeight(), 300);
    max->MaxHeight = 200;
    EXPECT_EQ(max->PreferredHeight(), 200);
    max->UseMaxHeight = false;
    max->SetPreferredHeight(42);
    EXPECT_EQ(max->PreferredHeight(), 42);
}

TEST_F(WidgetsTest, ScalerRatiosAndScaledFitter) {
    // A screen size and the width-or-height match the scaler should end up with.
    struct Case {
        int w, h;
        float match;
    };
    // The tall phone has a ratio of about 0.46 and matches width, 0. The tablet sizes, 0.75 and
    // 1.33, match height, 1. A height of zero must give 0 and not a ratio divided by zero.
    for (const Case c : {Case{1080, 2340, 0}, Case{1536, 2048, 1}, Case{2048, 1536, 1}, Case{1080, 0, 0}}) {
        Engine::Screen::SetSize(c.w, c.h);
        auto* go = Engine::GameObject::Create<Engine::RectTransform>("Canvas2");
        auto* scaler = go->AddComponent<Engine::CanvasScaler>();
        // Starts halfway, so both 0 and 1 show that the added component really wrote the value.
        // The screen size and the scaler have to exist before it is added, as the result is read
        // with no frame in between.
        scaler->SetMatchWidthOrHeight(0.5f);
        go->AddComponent<AutoCanvasScaler>();
        EXPECT_EQ(scaler->MatchWidthOrHeight(), c.match) << c.w << "x" << c.h;
        Engine::GameObject::DestroyImmediate(go);
    }
    // 1080 / 2340 is 0.4615..., so the ratio is rounded to two decimals.
    EXPECT_FLOAT_EQ(AutoCanvasScaler::ScreenRatio(1080, 2340), 0.46f);

    auto* holder = Box(canvas, "Holder", {100, 10});
    auto* scaled = Box(&holder->GetGameObject(), "Scaled", {100, 80});
    auto* fitter = holder->GetGameObject().AddComponent<ScaledContentSizeFitter>();
    fitter->child = scaled;
    Frames(1);
    EXPECT_NEAR(holder->SizeDelta().y, 80, 1e-3f);
    // The fitted height is the child's height times its scale, 80 * 0.5 = 40.
    scaled->SetLocalScale({1, 0.5f, 1});
    Frames(1);
    EXPECT_NEAR(holder->SizeDelta().y, 40, 1e-3f);
    scaled->SetSizeDelta({100, 200});  // a size change alone is not followed
    Frames(1);
    EXPECT_NEAR(holder->SizeDelta().y, 40, 1e-3f);
}

TEST_F(WidgetsTest, CentrePositionOfAScrollArea) {
    auto* area = Box(canvas, "Scroll", {400, 100});
    auto* content = Box(&area->GetGameObject(), "Content", {400, 100});
    auto* scroll = area->GetGameObject().AddComponent<Engine::ScrollRect>();
    scroll->SetContent(content);
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);
    auto* item = Box(&content->GetGameObject(), "Item", {50, 50});
    // Content as long as the viewport: nothing to scroll, no division by
    // zero, for a target off centre or already centred.
    for (float x : {100.0f, 0.0f}) {
        item->SetAnchoredPosition({x, 0});
        // Viewport and content are both 400 wide, which leaves a scrollable length of zero. The
        // answer must then be the current scroll position, held between 0 and 1, wherever the item
        // is.
        const float p = UIExtensions::CalculateCenterPosition(*scroll, *item);
        EXPECT_TRUE(std::isfinite(p)) << x;
        EXPECT_EQ(p, std::clamp(scroll->HorizontalNormalizedPosition(), 0.0f, 1.0f)) << x;
    }
    // A null source gives empty bounds.
    EXPECT_EQ(UIExtensions::TransformBoundsTo(nullptr, *area).Size(), (Engine::Vector2{0, 0}));
}

TEST_F(WidgetsTest, TheInviteBannerFadesInAndPassesTapsOn) {
    auto* invite = InviteWidget::Create(canvas, "Invite", {600, 120});
    int clicks = 0;
    auto sub = invite->OnClick().Add([&] { ++clicks; });
    // Half a second is enough for the fade-in to reach full alpha.
    host.RunFor(0.5);
    EXPECT_EQ(invite->topText->GetText(), "Invite a friend!");
    EXPECT_EQ(invite->bottomText->GetText(), "Get up to $20!");
    EXPECT_NEAR(invite->canvasGroup->Alpha(), 1.0f, 1e-4f);
    // The tap lands on the inner button, and the widget's own click event must pass it on exactly
    // once.
    Click(*invite->bannerButton);
    EXPECT_EQ(clicks, 1);
}
