/*
 * Shows one prize, either at once or from behind a closed box that has to be opened first. The one
 * continue button serves both steps: it opens the box while that is up and dismisses the screen
 * otherwise. What appears depends on the prize type: an amount, a picture with text, or an item
 * tile with parts flying into it. Opening the box runs the box animation and the reveal at the
 * same time, and openingBox tells the reveal whether to leave turning input back on to the
 * animation. The coroutines keep a Ref to the screen, since it can be destroyed while they wait.
 */
#include "src/Shell/Goals/RewardScreen.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Components/Items/ItemView.h"
#include "src/Shared/ExceptionExtensions.h"
#include "src/Shared/Sequencing/FutureExtensions.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Services/IItemService.h"
#include "src/Shared/Services/IPrizeService.h"
#include "src/Shared/Services/IScopedExecutionService.h"
#include "src/Shared/Utils/Format.h"
#include "src/Shell/Goals/GoalsLayout.h"

namespace Quorvel::Shell::Goals {

using namespace Common;
using namespace Common::Sequencing;
using namespace Common::Sequencing::Extensions::Async;
using Networking::PrizeType;

namespace {

// Without a scope service the task is still awaited, just outside a scope, so the reveal works
// either way.
Engine::Task<void> InScreenScope(Engine::Task<void> task) {
    auto scopes = Services::ServiceLocator::Get<Services::IScopedExecutionService>();
    if (!scopes) {
        co_await std::move(task);
        co_return;
    }
    co_await scopes->RunInScope(std::move(task), Services::TaskScope::Screen);
}

Engine::Task<void> AwaitFuture(FutureRef<> future) {
    auto scopes = Services::ServiceLocator::Get<Services::IScopedExecutionService>();
    if (scopes) {
        co_await scopes->RunInScope(std::move(future), Services::TaskScope::Screen);
    } else {
        co_await Async(std::move(future));
    }
}

}  // namespace

bool RewardScreen::BoxShowing() const { return boxView && boxView->ActiveSelf(); }

void RewardScreen::OnStart() {
    View::OnStart();
    if (claimButton) claimClick = claimButton->OnClick().Add([this] { ContinueClicked(); });
    // Escaped so that characters in the header that look like rich text tags are shown as text and
    // not read as markup.
    if (headerText) headerText->SetText(Engine::RichText::Escape(State.Header));
    if (boxView) boxView->SetActive(false);
    if (standardView) standardView->SetActive(false);
    if (itemContainer) itemContainer->SetActive(false);
    // A boxed prize waits here for the button. If the screen has no box view the prize is revealed
    // at once, since there would be nothing to open.
    if (State.Prize.IsFromBox && boxView) {
        if (State.BoxIcon && boxIcon) boxIcon->SetSprite(State.BoxIcon);
        boxView->SetActive(true);
    } else {
        Engine::Spawn(InScreenScope(RevealGuarded()), GetGameObject());
    }
}

void RewardScreen::OnDestroy() {
    // The click handler captures this, so it is dropped before the base class tears the view down.
    claimClick.Reset();
    View::OnDestroy();
}

void RewardScreen::ContinueClicked() {
    if (!BoxShowing()) {
        Dismiss();
        return;
    }
    // The box stays active until its animation ends, so BoxShowing() is still true meanwhile and a
    // second tap would start another opening.
    SetInputEnabled(false);
    // Set before either task is spawned, because a quick reveal can reach its end first and must
    // already see that the animation owns the input.
    openingBox = true;
    Engine::Spawn(InScreenScope(AnimateReveal()), GetGameObject());
    Engine::Spawn(InScreenScope(RevealGuarded()), GetGameObject());
}

// Wraps the reveal so that a failure is reported and input still comes back, leaving a screen that
// can be closed. Cancellation is passed on, as it is no error. Other exceptions are stored first,
// because C++ does not allow co_await inside a catch handler.
Engine::Task<void> RewardScreen::RevealGuarded() {
    Engine::Ref<RewardScreen> self(this);
    std::exception_ptr failure;
    try {
        co_await RevealStandardView();
    } catch (const Engine::OperationCanceledException&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        co_await Utils::ExceptionExtensions::StandardExceptionHandling(failure, "Error during reward sequence", logger,
                                                                       false, true, Utils::Logger::Level::Error);
    // The box opening turns input back on itself when it ends.
    if (self && !self->openingBox) self->SetInputEnabled(true);
}

// Picks one of three looks. Tokens and similar prizes show a line of text, other prizes that are
// not items show a picture, and items go on to the tile animation below. The first two finish
// without waiting; the item path waits several times and checks its Refs before going on.
Engine::Task<void> RewardScreen::RevealStandardView() {
    Engine::Ref<RewardScreen> self(this);
    auto prizes = Services::ServiceLocator::Get<Services::IPrizeService>();
    const auto& prize = State.Prize;
    const PrizeType type = prizes ? prizes->GetPrizeTypeFor(prize) : PrizeType::None;
    // An Item does not come in here even with DisplayIcon set, while another type with DisplayIcon
    // does. With no prize service the type is None, so DisplayIcon alone decides.
    if (type == PrizeType::Tokens || type == PrizeType::Secondary || (type != PrizeType::Item && prize.DisplayIcon)) {
        if (descriptionText) descriptionText->GetGameObject().SetActive(false);
        if (prizeIcon) prizeIcon->GetGameObject().SetActive(false);
        if (tokenText) {
            tokenText->SetText(prizes ? prizes->GetInlineSpriteStringFor(prize).value_or("") : std::string());
            tokenText->GetGameObject().SetActive(true);
        }
        if (usdText) {
            if (type == PrizeType::Tokens) {
                auto currency = Services::ServiceLocator::Get<Services::CurrencyService>();
                usdText->SetText(Utils::Format(WORTH_FORMAT, currency ? currency->ToFormattedUsd(prize.Amount, usdFormat)
                                                                      : std::to_string(prize.Amount)));
                usdText->GetGameObject().SetActive(true);
            } else {
                usdText->GetGameObject().SetActive(false);
            }
        }
        if (standardView) standardView->SetActive(true);
        co_return;
    }
    if (type != PrizeType::Item) {
        if (tokenText) tokenText->GetGameObject().SetActive(false);
        if (usdText) usdText->GetGameObject().SetActive(false);
        if (prizeIcon) prizeIcon->GetGameObject().SetActive(true);
        if (descriptionText) {
            // OverrideText decides whether the description is shown; the words themselves come
            // from the prize service.
            const bool hasText = prize.OverrideText && !prize.OverrideText->empty();
            descriptionText->GetGameObject().SetActive(hasText);
            if (hasText && prizes) descriptionText->SetText(prizes->GetInlineSpriteStringFor(prize).value_or(""));
        }
        if (prizeIcon && prizes) prizeIcon->SetSprite(prizes->GetSpriteFor(prize, true));
        if (standardView) standardView->SetActive(true);
        co_return;
    }

    // The item animation takes time, so input is off until it ends. The throws below rely on
    // RevealGuarded to report them.
    SetInputEnabled(false);
    auto items = Services::ServiceLocator::Get<Services::IItemService>();
    auto item = items ? items->GetItem(prize.Name.value_or("")) : nullptr;
    if (!item) throw std::runtime_error("No item " + prize.Name.value_or("") + " to reveal");
    if (!itemTemplate || !itemViewContainer) throw std::runtime_error("The reward dialog has no item tile");
    itemTile = Components::ItemView::CreateFor(*itemTemplate, itemViewContainer, *item,
                                               prizes ? prizes->GetSpriteFor(prize, true) : nullptr, false);
    Engine::Ref<Components::ItemView> tile(itemTile);
    if (itemPrizeAmount) itemPrizeAmount->SetText(std::to_string(prize.Amount));
    if (itemPartsIcon && prizes) itemPartsIcon->SetSprite(prizes->GetSpriteForItemParts());
    if (itemContainer) itemContainer->SetActive(true);
    const std::int64_t amount = std::max<std::int64_t>(prize.Amount, 0);
    const std::int64_t p = itemTile->Progress();
    // Added with the 64-bit range checked: the largest award stays the largest.
    std::int64_t total = 0;
    if (__builtin_add_overflow(p, amount, &total)) total = std::numeric_limits<std::int64_t>::max();
    // Progress counts in hundredths of an item. A tile at 40 with an award of 270 gives total 310:
    // 310 / 100 = 3 items gained and 310 % 100 = 10 left over. It is worked out before the parts
    // fly, because that animation changes the tile's progress: it fills the bar to 100, then the 3
    // items are shown, then the bar is set to 10.
    const std::int64_t final = total % 100;
    {
        auto scopes = Services::ServiceLocator::Get<Services::IScopedExecutionService>();
        co_await Engine::Delay(initialItemDelayTimeMs, scopes ? scopes->ScopeToken(Services::TaskScope::Screen)
                                                              : Engine::CancellationToken::None());
    }
    if (!self || !tile) co_return;
    if (!item->IsFractional()) {
        // A whole item: the amount is whole items, and no parts fly.
        if (amount > 0) co_await tile->AnimateItemGained(amount);
        co_return;
    }
    co_await InScreenScope(AnimatePartsIcon(tile.Get()));
    if (!self || !tile) co_return;
    if (total > 99) co_await tile->AnimateItemGained(total / 100);
    if (!self || !tile) co_return;
    tile->SetProgress(final);
}

// Plays the box and the prize on one timeline: the box scales and fades out from the start, while
// the prize waits prizeDelayDuration and then scales and fades in. The await ends with the longest
// of these.
Engine::Task<void> RewardScreen::AnimateReveal() {
    Engine::Ref<RewardScreen> self(this);
    if (!standardView || !boxView) co_return;
    auto* prizeGroup = standardView->GetComponent<Engine::CanvasGroup>();
    auto* boxGroup = boxView->GetComponent<Engine::CanvasGroup>();
    if (prizeGroup) prizeGroup->SetAlpha(0);
    // The prize starts at scale 0, so it stays unseen when the reveal switches the view on during
    // the delay.
    standardView->GetTransform().SetLocalScale({0, 0, 0});
    std::vector<FutureRef<>> all;
    auto grow = Tasks::Scale(boxView->GetTransform(), boxScaleEnd, boxScaleDuration);
    grow->SetEase(boxScaleEaseType);
    all.push_back(grow);
    if (boxGroup) all.push_back(Tasks::Fade(*boxGroup, 0, boxFadeDuration));
    auto prizeGrow = Tasks::Scale(standardView->GetTransform(), prizeScaleEnd, prizeScaleDuration);
    prizeGrow->SetEase(prizeScaleEaseType);
    std::vector<FutureRef<>> prizeParts{prizeGrow};
    if (prizeGroup) prizeParts.push_back(Tasks::Fade(*prizeGroup, 1, prizeFadeDuration));
    all.push_back(Tasks::Chain({Tasks::Wait(prizeDelayDuration), Tasks::All(prizeParts)}));
    co_await AwaitFuture(Tasks::All(all));
    if (!self) co_return;
    // Hiding the box makes BoxShowing() false, so the next tap dismisses the screen. A reveal that
    // is still running finds openingBox false later and turns input on at its own end.
    boxView->SetActive(false);
    openingBox = false;
    SetInputEnabled(true);
}

// Sends up to maxFlyers part icons from the prize icon to the tile, then counts the tile's
// progress up. The amount is clamped before the cast to int, so a huge award cannot overflow it.
// If the icon, the container or the target is missing, the flight is skipped and the count still
// runs.
Engine::Task<void> RewardScreen::AnimatePartsIcon(Components::ItemView* itemView) {
    Engine::Ref<RewardScreen> self(this);
    Engine::Ref<Components::ItemView> tile(itemView);
    const auto amount = State.Prize.Amount;
    const int n = static_cast<int>(std::clamp<std::int64_t>(amount, 0, maxFlyers));
    lastFlyers = n;
    std::vector<Engine::RectTransform*> flyers;
    std::vector<FutureRef<>> fanOuts;
    Engine::Vector3 target{};
    if (itemPartsIcon && itemContainer && tile && tile->PartsFlyerTarget) {
        const Engine::Vector3 from = itemPartsIcon->GetGameObject().GetTransform().Position();
        target = tile->PartsFlyerTarget->Position();
        for (int k = 0; k < n; ++k) {
            // Made with size 0 so that the resize below lets the icon grow while it moves outward.
            auto* rect = Layout::Child(itemContainer, "PartsFlyer", {0, 0}, {0, 0});
            auto* image = rect->GetGameObject().AddComponent<Engine::Image>();
            image->SetSprite(itemPartsIcon->GetSprite());
            image->SetColor(itemPartsIcon->GetColor());
            image->SetRaycastTarget(false);
            rect->SetPosition(from);
            const float radians = FlyerAngle(k, n) * 3.14159265f / 180.0f;
            const float radius = 0.5f * fanDistance * fanRadiusUnits;
            // The point lies on a circle around the prize icon: an angle of 0 puts it `radius` to
            // the right, 90 puts it straight up.
            const Engine::Vector3 out{from.x + std::cos(radians) * radius, from.y + std::sin(radians) * radius, from.z};
            auto grow = Tasks::Resize(*rect, flyerSize, fanOutScaleDuration);
            grow->SetEase(Utils::EaseType::BounceEaseOut);
            auto move = Tasks::MoveTo(*rect, out, fanOutMoveDuration);
            move->SetEase(fanOutMoveEaseType);
            fanOuts.push_back(Tasks::All({grow, move}));
            flyers.push_back(rect);
        }
    }
    // Fan out, pause, then fly to the tile (each flight made when its turn comes).
    if (!fanOuts.empty()) {
        co_await AwaitFuture(Tasks::All(fanOuts));
        if (!self) co_return;
        co_await AwaitFuture(Tasks::Wait(flyAnimationDelay));
        if (!self) co_return;
        std::vector<FutureRef<>> flights;
        for (auto* rect : flyers) {
            auto fly = Tasks::MoveTo(*rect, target, partsFlyingDuration);
            fly->SetEase(partsFlyingEaseType);
            flights.push_back(fly);
        }
        co_await AwaitFuture(Tasks::All(flights));
    }
    if (!self) co_return;
    // Hidden on arrival so they do not cover the tile while it counts; they are destroyed after
    // the count.
    for (auto* f : flyers) f->GetGameObject().SetActive(false);
    if (tile) {
        const std::int64_t start = tile->Progress();
        // Clamped first: the sum cannot leave the 64-bit range.
        const std::int64_t end =
            std::clamp<std::int64_t>(start + std::clamp<std::int64_t>(amount, 0, 100), 0, 100);
        auto count = Tasks::Tween<Engine::Ref<Components::ItemView>>(
            tile, animateProgressDuration, [start, end](Engine::Ref<Components::ItemView>& view, float t) {
                // The cast drops the fraction: from 40 to 55 at t = 0.5 this gives 40 + 7 = 47.
                // The exact end is set after the tween, so rounding cannot leave the bar one
                // short.
                if (view) view->SetProgress(start + static_cast<std::int64_t>((end - start) * t));
            });
        co_await AwaitFuture(count);
        if (tile) tile->SetProgress(end);
    }
    for (auto* f : flyers) Engine::GameObject::Destroy(&f->GetGameObject());
}

void RewardScreen::RegisterTemplate() {
    Engine::Templates::Register(TEMPLATE_KEY, [](Engine::GameObject* parent) {
        using namespace Layout;
        auto* root = Engine::GameObject::Create<Engine::RectTransform>(TEMPLATE_KEY, parent);
        root->GetTransformAs<Engine::RectTransform>()->Stretch();
        root->AddComponent<Engine::Image>()->SetColor(Engine::Color::FromRgba32(8, 10, 24, 215));
        auto* screen = root->AddComponent<RewardScreen>();
        screen->TransitionEffect = Views::ViewTransition::Fade;
        screen->TransitionDuration = 0.3f;
        auto* panel = Panel(root, "Panel", {0, 60}, {860, 1000}, Engine::Color::FromRgba32(34, 38, 72));
        auto* p = &panel->GetGameObject();
        screen->headerText = Label(p, "Header", {0, 420}, {800, 90}, 60);

        auto* standard = Fill(p, "Prize");
        // AnimateReveal looks this group up to fade the prize, and the box has one for the same
        // reason; without them the views would scale but not fade.
        standard->GetGameObject().AddComponent<Engine::CanvasGroup>();
        screen->standardView = &standard->GetGameObject();
        screen->tokenText = Label(screen->standardView, "Amount", {0, 80}, {800, 140}, 110);
        screen->usdText = Label(screen->standardView, "Worth", {0, -40}, {800, 70}, 46,
                                Engine::Color::FromRgba32(120, 255, 170));
        screen->prizeIcon = Panel(screen->standardView, "Icon", {0, 100}, {260, 260}, Engine::Color::FromRgba32(255, 255, 255));
        screen->descriptionText = Label(screen->standardView, "Description", {0, -100}, {800, 70}, 40);

        auto* items = Fill(p, "Item");
        screen->itemContainer = &items->GetGameObject();
        screen->itemViewContainer = &Child(screen->itemContainer, "Tile", {0, -60}, {400, 300})->GetGameObject();
        screen->itemPartsIcon = Panel(screen->itemContainer, "PartsIcon", {-60, 200}, {60, 60},
                                      Engine::Color::FromRgba32(255, 214, 90));
        screen->itemPrizeAmount = Label(screen->itemContainer, "PartsAmount", {40, 200}, {160, 70}, 56);
        // Looked up when the screen is built. If no template is found here, the item path stops
        // with an error and not a null access.
        if (auto assets = Services::ServiceLocator::Get<Services::IAssetService>())
            screen->itemTemplate = assets->GetTemplate<Components::ItemView>(Components::ItemView::TEMPLATE_KEY);

        auto* box = Child(p, "Box", {0, 60}, {300, 300});
        box->GetGameObject().AddComponent<Engine::CanvasGroup>();
        screen->boxView = &box->GetGameObject();
        screen->boxIcon = Panel(screen->boxView, "BoxIcon", {0, 0}, {260, 220}, Engine::Color::FromRgba32(255, 190, 60));
        Panel(screen->boxView, "Lid", {0, 90}, {290, 70}, Engine::Color::FromRgba32(230, 120, 40));
        Label(screen->boxView, "Tap", {0, -190}, {600, 60}, 36)->SetText("TAP TO OPEN");

        // The button belongs to the panel, not to the box or the prize view, so it stays usable
        // when either of them is hidden.
        auto* button = Components::GradientButton::Create(p, "Continue");
        auto* rect = button->GetGameObject().GetTransformAs<Engine::RectTransform>();
        rect->SetSizeDelta({520, 130});
        rect->SetAnchoredPosition({0, -400});
        button->SetLabel("CONTINUE");
        screen->claimButton = button;
        return root;
    });
}

}  // namespace Quorvel::Shell::Goals
