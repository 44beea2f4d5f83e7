/*
 * Builds one screen that shows the shared widgets side by side in chosen states, fed with sample
 * data. RegisterScene registers a callback that binds the needed services and then calls Build,
 * which makes the canvas, background and navigation bar and runs one helper per section. The
 * helpers place widgets at fixed coordinates, with y falling down the screen. States that need a
 * started widget are applied after a short wait, through Refs that are checked first.
 */
#include "src/Shared/Components/Gallery/WidgetGallery.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Avatars/ProfilePictureAvatar.h"
#include "src/Shared/Components/Buttons/ButtonParts.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Components/Buttons/ImageLabelButton.h"
#include "src/Shared/Components/Buttons/ToggleButton.h"
#include "src/Shared/Components/Colours/Colors.h"
#include "src/Shared/Components/Effects/CutoutMaskImage.h"
#include "src/Shared/Components/Effects/MultiColorGradient.h"
#include "src/Shared/Components/Effects/UIQuadMaker.h"
#include "src/Shared/Components/Layout/RadialLayoutGroup.h"
#include "src/Shared/Components/Levels/MatchmakingLevelButtonsView.h"
#include "src/Shared/Components/Navigation/NavigationBar.h"
#include "src/Shared/Components/Selectors/PillController.h"
#include "src/Shared/Components/Selectors/TabController.h"
#include "src/Shared/Components/Steppers/NumberStepperView.h"
#include "src/Shared/Components/Steppers/ObjectWheelView.h"
#include "src/Shared/Components/Texts/InviteWidget.h"
#include "src/Shared/Components/Texts/TextScoreExtensions.h"
#include "src/Shared/Components/Timers/CountdownTimer.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/EventDispatchService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Services/TimeService.h"

namespace Quorvel::Common::Components {

namespace {

// The cast is used without a test, so the object must already have a RectTransform, as the canvas
// and the boxes made here do.
Engine::RectTransform* At(Engine::GameObject& go, float x, float y) {
    auto* rt = go.GetTransformAs<Engine::RectTransform>();
    rt->SetAnchoredPosition({x, y});
    return rt;
}

// The box is 1.4 times the font size high, 42 for the default of 30, and has a fixed width of 500
// in which the text is centred.
Engine::Text* Caption(Engine::GameObject* parent, float x, float y, const std::string& text,
                      float size = 30) {
    auto* go = ButtonParts::Box(parent, "Caption", {500, size * 1.4f});
    At(*go, x, y);
    auto* t = go->AddComponent<Engine::Text>();
    t->SetAlignment(Engine::TextAnchor::MiddleCenter);
    t->SetFontSize(size);
    t->SetColor(Engine::Color::FromRgba32(200, 205, 230));
    // A caption that takes no touches cannot block a widget it happens to overlap.
    t->SetRaycastTarget(false);
    t->SetText(text);
    return t;
}

// The label doubles as the object's name. ColorIndex is 1 and entry 1 of the set is white, which
// leaves entry 0 for the colour passed in.
ImageLabelButton* LabelledButton(Engine::GameObject* parent, float x, float y, const std::string& label,
                                 Engine::Color32 color) {
    auto* b = ImageLabelButton::Create(parent, label, {280, 100});
    At(b->GetGameObject(), x, y);
    b->ColorIndex = 1;
    b->DefaultColors = {color, {255, 255, 255, 255}};
    b->SetColors(b->DefaultColors);
    b->SetLabel(label);
    return b;
}

// The pressed, disabled and waiting looks come from calling the widgets' own methods, not from
// painting their colours by hand, so the samples follow the widgets when those change.
void Buttons(Engine::GameObject* canvas) {
    Caption(canvas, 0, 690, "Buttons: rest, pressed, disabled");
    const Engine::Color32 teal{8, 207, 180, 255};
    LabelledButton(canvas, -320, 610, "Rest", teal);
    auto* pressed = LabelledButton(canvas, 0, 610, "Pressed", teal);
    // Held down once the button has started (its start paints the rest set).
    Engine::Ref<ImageLabelButton> held = pressed;
    // The wait can outlast the button, so the callback holds a Ref and does nothing once it is
    // empty. The event is a default one made for this call, as no real pointer is involved.
    Sequencing::Tasks::Wait(0.05f)->Then([held] {
        Engine::PointerEventData e;
        if (auto* b = held.Get()) b->OnPointerDown(e);
    });
    auto* disabled = LabelledButton(canvas, 320, 610, "Disabled", teal);
    disabled->SetInteractive(false);

    auto* play = GradientButton::Create(canvas, "Play");
    // Create is given no size here, so the rect is sized in a separate step before the button is
    // placed.
    play->GetGameObject().GetTransformAs<Engine::RectTransform>()->SetSizeDelta({420, 110});
    At(play->GetGameObject(), -230, 480);
    play->SetLabel("PLAY");
    auto* wait = GradientButton::Create(canvas, "Wait");
    wait->GetGameObject().GetTransformAs<Engine::RectTransform>()->SetSizeDelta({420, 110});
    At(wait->GetGameObject(), 230, 480);
    wait->SetLabel("WAITING");
    Engine::Ref<GradientButton> waiting = wait;
    Sequencing::Tasks::Wait(0.05f)->Then([waiting] {
        if (auto* b = waiting.Get()) b->SetWaiting(true);  // once shown, so that it fades
    });

    // The first pass makes the switch that is off, at x = -100, and the second the one that is on,
    // at x = 100.
    for (int i = 0; i < 2; ++i) {
        auto* track = ButtonParts::Box(canvas, "Toggle", {140, 70});
        At(*track, -100.0f + 200 * i, 370);
        auto* background = track->AddComponent<Engine::Image>();
        auto* knobObject = ButtonParts::Box(track, "Knob", {60, 60});
        auto* knob = knobObject->GetTransformAs<Engine::RectTransform>();
        // The toggle later changes only the x of anchors and pivot, so the 0.5 given here for y is
        // what keeps the knob centred on the track's height.
        knob->SetAnchors({0, 0.5f}, {0, 0.5f});
        knob->SetPivot({0, 0.5f});
        auto* toggle = track->AddComponent<ToggleButton>();
        toggle->Target = knobObject->AddComponent<Engine::Image>();
        toggle->DefaultColors = {{255, 255, 255, 255}};
        toggle->BackgroundElement = background;
        toggle->Padding = 5;
        // Has to come after Target, BackgroundElement and Padding are set, since it reads all
        // three. It is forced because the first switch asks for false, the value Selected already
        // has, and would otherwise return before placing the knob or colouring the track.
        toggle->SetSelected(i == 1, true);
    }
}

// Both selectors are set up in the same order: the container and a Template callback that makes a
// button first, then the entries, and the selection last, when the entry it names exists.
void Tabs(Engine::GameObject* canvas) {
    Caption(canvas, 0, 280, "Tabs and pills");
    auto* row = ButtonParts::Box(canvas, "TabRow", {900, 90});
    At(*row, 0, 210);
    row->AddComponent<Engine::Image>()->SetColor(Engine::Color::FromRgba32(40, 46, 80));
    // With a height of 8 and a pivot y of 5, the line spans 32 to 40 units below the point it is
    // placed at; the row's lower edge is 45 below its centre.
    auto* lineObject = ButtonParts::Box(row, "Line", {10, 8});
    // The line follows the tab's centre; its pivot puts it under the label.
    lineObject->GetTransformAs<Engine::RectTransform>()->SetPivot({0.5f, 5});
    lineObject->AddComponent<Engine::Image>()->SetColor(Engine::Color::FromRgba32(255, 200, 0));
    auto* container = ButtonParts::Box(row, "Tabs", {900, 90});
    auto* tabs = row->AddComponent<TabController<std::string>>();
    tabs->Container = container->GetTransformAs<Engine::RectTransform>();
    tabs->selectionLine = lineObject->GetTransformAs<Engine::RectTransform>();
    tabs->Template = [](Engine::GameObject& parent) {
        // Counted before Create adds the new child, so the tabs get 0, 1 and 2 and land at x =
        // -300, 0 and 300. This relies on the parent holding nothing but tabs, and the line is
        // therefore kept outside the container.
        const int i = parent.GetTransform().ChildCount();
        auto* b = LabelButton::Create(&parent, "Tab", {260, 70});
        At(b->GetGameObject(), -300.0f + 300 * i, 0);
        return b;
    };
    tabs->Add("daily", "DAILY");
    tabs->Add("weekly", "WEEKLY");
    tabs->Add("all", "ALL TIME");
    tabs->SetActive("weekly", true);

    auto* area = ButtonParts::Box(canvas, "PillScroll", {900, 90});
    At(*area, 0, 100);
    // The strip clips what it scrolls; the five pills fit its width.
    area->AddComponent<Engine::RectMask>();
    auto* content = ButtonParts::Box(area, "Content", {900, 90});
    auto* scroll = area->AddComponent<Engine::ScrollRect>();
    scroll->SetContent(content->GetTransformAs<Engine::RectTransform>());
    scroll->SetViewport(area->GetTransformAs<Engine::RectTransform>());
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);
    scroll->SetMovementType(Engine::MovementType::Clamped);
    auto* pills = area->AddComponent<PillController<int>>();
    // The pills go into the scrolled content and not into the area, which stays still as viewport
    // and mask.
    pills->Container = content->GetTransformAs<Engine::RectTransform>();
    pills->ScrollRect = scroll;
    pills->OtherBackgroundColor = {255, 255, 255, 40};
    pills->Template = [](Engine::GameObject& parent) {
        // Uses the child count as the slot, as the tabs do. Five pills 170 wide, 180 apart, run
        // from x = -360 to 360 and so cover -445 to 445 of the strip's -450 to 450.
        const int i = parent.GetTransform().ChildCount();
        auto* b = ImageLabelButton::Create(&parent, "Pill", {170, 70});
        b->ColorIndex = 1;
        b->DisabledColorsOnNoninteractive = false;  // the selected pill keeps its look
        At(b->GetGameObject(), -360.0f + 180 * i, 0);
        return b;
    };
    // Keys count up from 0 in label order, so the 2 made active below is World.
    int key = 0;
    for (const char* label : {"Friends", "Country", "World", "Events", "Ranked"})
        pills->Add(key++, {label, {20, 24, 48, 255}});
    pills->SetActive(2, true);
}

void People(Engine::GameObject* canvas) {
    Caption(canvas, 0, -10, "Avatar, countdown and scores");
    auto* avatar = ProfilePictureAvatar::Create(canvas, "Avatar", 200);
    At(avatar->GetGameObject(), -330, -140);
    avatar->pictureImage->SetColor(Engine::Color::FromRgba32(240, 170, 120));
    avatar->xpRing->SetFillAmount(0.65f);
    avatar->SetRank(12);
    avatar->SetPlayerName("gallery player");

    auto* timerObject = ButtonParts::Box(canvas, "Countdown", {360, 70});
    At(*timerObject, 60, -90);
    auto* label = timerObject->AddComponent<Engine::Text>();
    label->SetAlignment(Engine::TextAnchor::MiddleCenter);
    label->SetFontSize(56);
    auto* timer = timerObject->AddComponent<CountdownTimer>();
    timer->textField = label;
    // The timer and its configuration share this one service, so the end time is worked out from
    // the same clock the timer is given.
    auto time = std::make_shared<Services::TimeService>();
    timer->timeService = time;
    // Started only after textField and timeService are set. The end lies 5 hours, 3 minutes and
    // 7.5 seconds ahead, so the whole seconds left stay at 7 for the first half second.
    timer->StartNewCountdown(std::make_shared<CountdownTimer::CountdownConfig>(
        time->UTCNow() + Engine::TimeSpan::FromTicks(5 * Engine::TimeSpan::TicksPerHour +
                                                     3 * Engine::TimeSpan::TicksPerMinute +
                                                     7 * Engine::TimeSpan::TicksPerSecond +
                                                     500 * Engine::TimeSpan::TicksPerMillisecond),
        time));

    // Amounts are in hundredths: 1250 becomes $12.50, and the two-digit padding turns 1205 into
    // $12.05. The delegate is passed by address, and static storage keeps that address valid after
    // this function returns.
    static const TextFormatterDelegate dollars = [](std::int64_t v, bool) {
        char text[64];
        std::snprintf(text, sizeof text, "$%lld.%02lld", static_cast<long long>(v / 100),
                      static_cast<long long>(v % 100));
        return std::string(text);
    };
    ColorScheme scheme;
    // Makes one centred text per sample, all at the same height, so only x and the name vary. It
    // captures by reference and may be used only inside this function.
    auto score = [&](float x, const char* name) {
        auto* go = ButtonParts::Box(canvas, name, {200, 60});
        At(*go, x, -190);
        auto* t = go->AddComponent<Engine::Text>();
        t->SetAlignment(Engine::TextAnchor::MiddleCenter);
        t->SetFontSize(40);
        return t;
    };
    // The samples cover a plain amount, a rise and a fall, all with the same formatter and the
    // default scheme.
    TextScoreExtensions::SetTextFromTokens(*score(-80, "Tokens"), 1250, &dollars, &scheme, "--", false);
    TextScoreExtensions::SetTextFromTokensDelta(*score(130, "Up"), 250, &dollars, &scheme, "--", false);
    TextScoreExtensions::SetTextFromTokensDelta(*score(340, "Down"), -75, &dollars, &scheme, "--", false);

    auto* invite = InviteWidget::Create(canvas, "Invite", {900, 140});
    At(invite->GetGameObject(), 0, -330);
    // Shows the invite at full opacity at once, whatever alpha it was created with.
    invite->canvasGroup->SetAlpha(1);
}

void Effects(Engine::GameObject* canvas) {
    Caption(canvas, 0, -440, "Themes, a cut-out and a ring");
    int i = 0;
    // Each string is both the object's name and the exact key of its theme, so it must match the
    // identifier letter for letter. The swatches stand at x = -390, -190, 10 and 210.
    for (const char* game : {"AsteroidGame", "OmbritGame", "MagnetGame", "ShootingGalleryGame"}) {
        auto* go = ButtonParts::Box(canvas, game, {180, 160});
        At(*go, -390.0f + 200 * i++, -560);
        auto* grid = go->AddComponent<UIQuadMaker>();
        // One cell across and two bands up give 8 vertices. Together with the three stops below,
        // that hands each band of 4 vertices its own gradient segment; another grid size would
        // need another number of stops.
        grid->NumberOfRows = 1;
        grid->NumberOfCols = 2;
        auto* gradient = go->AddComponent<MultiColorGradient>();
        const auto theme = Themes::Colors::FromGameId(game);
        const auto colors = theme.ToColors();
        // The middle stop is the even blend of the two theme colours, so the bands join into one
        // straight gradient with the first colour at the top.
        gradient->GradientColors = {colors.first, Engine::Color::Lerp(colors.first, colors.second, 0.5f),
                                    colors.second};
    }
    // A frame cut out by the mask that shows a picture.
    auto* window = ButtonParts::Box(canvas, "CutoutWindow", {90, 100});
    At(*window, 440, -560);
    window->AddComponent<Engine::RectMask>();
    ButtonParts::Box(window, "Picture", {300, 300})
        ->AddComponent<Engine::Image>()
        ->SetColor(Engine::Color::FromRgba32(8, 207, 180));
    ButtonParts::Box(window, "Frame", {140, 160})
        ->AddComponent<CutoutMaskImage>()
        ->SetColor(Engine::Color::FromRgba32(255, 150, 40));

    auto* ringObject = ButtonParts::Box(canvas, "Ring", {120, 120});
    At(*ringObject, 400, -800);
    // Green falls and blue rises by 20 per dot, from (255, 200, 60) to (255, 60, 200) at c = 7, so
    // all values stay within a byte and the order around the ring can be seen.
    for (int c = 0; c < 8; ++c) {
        auto* dot = ButtonParts::Box(ringObject, "Dot", {30, 30});
        dot->AddComponent<Engine::Image>()->SetColor(
            Engine::Color::FromRgba32(255, 200 - c * 20, 60 + c * 20));
    }
    auto* ring = ringObject->AddComponent<RadialLayoutGroup>();
    ring->Radius = 70;
    ring->SetScale({1.6f, 0.6f});
}

// Every save is refused: the gallery talks to no server.
class OfflineApi final : public Networking::INetworkApi {
public:
    // The co_return is never reached, but it makes this function a coroutine. The exception
    // therefore goes to the task's promise and is not thrown straight out of the call, and the
    // declared return type needs no value.
    Engine::Task<void> ExecuteCall(std::shared_ptr<Networking::IPipelineCall>, CallSite) override {
        throw std::runtime_error("The gallery is offline");
        co_return;
    }
};

void Steppers(Engine::GameObject* canvas) {
    Caption(canvas, -150, -680, "Stepper, drum and stakes");
    auto* stepper = NumberStepperView::Create(canvas, {130, 240});
    At(stepper->GetGameObject(), -420, -830);
    // The predicate accepts 1 and up and sets no upper limit.
    stepper->Init([](int i) { return i >= 1; }, 10, 2);

    // A drum on its own, one value below the stepper's.
    auto* drum = ObjectWheelView::Create(canvas, {130, 200});
    At(drum->GetGameObject(), -250, -820);
    // The first callback writes an element's label from its value; the second decides which values
    // exist, here 0 and up, one lower than the stepper allows.
    drum->Wheel().Initialize(
        1, [](ObjectWheel::Element& e, int value) { e.label = std::to_string(value); },
        [](int value) { return value >= 0; });

    // Stake levels (labelled by the app's currency service) for a player who
    // may pick a lowest stake of 1 to 4.
    Networking::NWTowerData tower{};
    tower.ResetState();
    auto stage = Quorvel::List<Networking::LevelData>::Empty();
    // Levels 1 to 6 carry amounts of 100 to 600 and are all available, which agrees with the
    // maximum of 6 set on both the tower and the user below.
    for (int i = 1; i <= 6; ++i) {
        Networking::LevelData level{};
        level.Level = i;
        level.Amount = 100 * i;
        level.Available = true;
        stage.Add(level);
    }
    tower.TowerStages.Add(stage);
    tower.MaxLevelAvailable = 6;
    // The tower and the user go into process-wide state before the view is created, so both are in
    // place whenever it reads them. Opening the gallery therefore changes what other readers of
    // StateData see.
    StateData::SetTowerData(tower);
    Networking::NWUser user{};
    user.ResetState();
    user.MaxLevelUnlocked = 6;
    user.MaxLevelToPlay = 6;
    user.Profile.UseDefaultMatchmakingLevel = true;
    // The default level of 4 is the upper end of what the lowest stake may be, and the 2 below it
    // is the present choice within 1 to 4.
    user.Profile.DefaultMatchmakingLevel = 4;
    user.Profile.LowestMatchmakingLevel = 2;
    StateData::SetLastUser(user);
    // Picking a level here ends in a refused save through OfflineApi, not in a network call.
    auto* levels = MatchmakingLevelButtonsView::Create(canvas, MatchmakingLevelButtonsView::Bound::Lowest,
                                                       std::make_shared<OfflineApi>(), {420, 140});
    At(levels->GetGameObject(), 30, -810);
}

}  // namespace

// Returns the root of the whole tree, so that a caller can handle the gallery as one object; the
// scene callback has no use for it and drops it.
Engine::GameObject* WidgetGallery::Build() {
    auto* canvas = Engine::GameObject::Create<Engine::RectTransform>("GalleryCanvas");
    auto* root = canvas->AddComponent<Engine::Canvas>();
    canvas->AddComponent<Engine::CanvasScaler>();
    canvas->AddComponent<Engine::GraphicRaycaster>();
    // A size of zero with anchors at opposite corners makes the background stretch with the
    // canvas. It is created first so that the widgets added later lie over it.
    auto* bg = ButtonParts::Box(canvas, "Background", {0, 0});
    bg->GetTransformAs<Engine::RectTransform>()->SetAnchors({0, 0}, {1, 1});
    bg->AddComponent<Engine::Image>()->SetColor(Engine::Color::FromRgba32(24, 28, 48));

    auto* bar = NavigationBar::Create(canvas, root, {1080, 130});
    auto* barRect = bar->GetGameObject().GetTransformAs<Engine::RectTransform>();
    // Anchor and pivot both sit at the top centre, so the bar hangs from the upper edge at any
    // canvas height.
    barRect->SetAnchors({0.5f, 1}, {0.5f, 1});
    barRect->SetPivot({0.5f, 1});
    bar->SetTitle("Widget gallery");
    bar->leading->Target->SetColor(Engine::Color::FromRgba32(255, 255, 255));
    bar->Init(false);

    Buttons(canvas);
    Tabs(canvas);
    People(canvas);
    Effects(canvas);
    Steppers(canvas);
    return canvas;
}

void WidgetGallery::RegisterScene() {
    // Only registers the callback; the widgets are made when the scene manager runs it.
    Engine::SceneManager::Register(SCENE_NAME, [](Engine::Scene&) {
        // The gallery runs without the app's start-up, so it binds the two
        // services its stake buttons need, once.
        static const bool bound = [] {
            // The local static is initialised on the first run alone, so building the scene again
            // makes new widgets but repeats no binding. The currency service is bound as a ready
            // instance, the event service by type as a singleton.
            Services::ServiceLocator::Bind<Services::CurrencyService>(
                std::make_shared<Services::CurrencyService>());
            Services::ServiceLocator::Bind<Services::IEventDispatchService, Services::EventDispatchService>(
                Services::Lifecycle::Singleton);
            return true;
        }();
        (void)bound;
        // Must follow the bindings, because Steppers creates the stake buttons that depend on
        // them.
        Build();
    });
}

}  // namespace Quorvel::Common::Components
