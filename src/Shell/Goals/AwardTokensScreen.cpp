/*
 * Runs a prize wheel screen for either Basic or Mega spins, from the first layout to the timed
 * close after a win. OnStart reads the spin type once from State, hands the wheel its callbacks
 * and slices, and locks it when a Mega player's rank is too low. A spin then passes through
 * OnSpinStartAnimation and OnSpinEndAnimation, which shows the amount and dismisses the screen
 * after a delay. Having no spins left leads to a dialog over the screen, while an exception from
 * the wheel dismisses the screen first and explains itself afterwards. The wheel holds callbacks
 * into the screen, so OnTeardown has to detach them before the base class tears down.
 * RegisterTemplate builds the objects whose pointers the other methods test before use.
 */
#include "src/Shell/Goals/AwardTokensScreen.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/system/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGradient.h"
#include "src/Shared/Components/Navigation/NavigationBar.h"
#include "src/Shared/Components/Wheels/PrizeWheelView.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/NetworkException.h"
#include "src/Shared/Networking/NetworkLocalization.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/Services/BottomBarService.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/IItemService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Utils/Format.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shell/Goals/GoalsLayout.h"

namespace Quorvel::Shell::Goals {

using namespace Common;
using Services::ServiceLocator;

namespace {

// Falls back to the bare number when no CurrencyService is registered, so 1500 reads "1500"
// instead of failing.
std::string Money(std::int64_t value) {
    auto currency = ServiceLocator::Get<Services::CurrencyService>();
    return currency ? currency->ToFormattedDefault(value) : std::to_string(value);
}

// Copies the configured list into a plain vector, which both the maximum search and SetSlices in
// OnStart take. Any type other than Mega gets the Basic list.
std::vector<std::int64_t> Awards(Services::AwardTokensType type) {
    const auto& list = type == Services::AwardTokensType::Mega ? StateData::AppData.MegaSpinAwards
                                                            : StateData::AppData.BasicSpinAwards;
    std::vector<std::int64_t> values;
    for (std::size_t i = 0; i < list.Count(); ++i) values.push_back(list[i]);
    return values;
}

// A dialog picture: a coloured badge with a line of text (the first text of
// the picture is the one a caller may rewrite).
Engine::GameObject* Picture(const char* key, Engine::Color color, const char* text) {
    auto* root = Engine::GameObject::Create<Engine::RectTransform>(key);
    auto* rect = root->GetTransformAs<Engine::RectTransform>();
    rect->SetSizeDelta({260, 200});
    auto* badge = Layout::Panel(root, "Badge", {0, 0}, {200, 200}, color);
    Layout::Label(&badge->GetGameObject(), "Text", {0, 0}, {200, 200}, 90)->SetText(text);
    return root;
}

}  // namespace

void AwardTokensScreen::OnStart() {
    ScreenView<Type>::OnStart();
    // A local copy lets the GetItem callback below capture the type by value instead of reading it
    // from a screen that may be gone.
    const Type type = State;
    if (rankField) rankField->SetText(std::to_string(StateData::AppData.MegaSpinMinimumRank));
    if (helpButton)
        if (auto* button = helpButton->GetComponent<Engine::Button>())
            helpClick = button->OnClick().Add([] {
                // The link is looked up at the moment of the tap, not when the screen opens; with
                // no link configured the tap does nothing.
                if (StateData::AppData.WheelSpinLink) Engine::Application::OpenURL(*StateData::AppData.WheelSpinLink);
            });
    auto items = ServiceLocator::Get<Services::IItemService>();
    if (spinner) {
        auto& wheel = spinner->Wheel();
        // The wheel can call back after the screen is gone, so these two callbacks test this
        // reference before they touch the screen.
        Engine::Ref<AwardTokensScreen> self(this);
        wheel.OnException = [self](std::exception_ptr e) {
            if (self) {
                self->OnException(e);
            } else {
                // With no screen left to dismiss, the player is still told about the failure. This
                // works because ShowFailure needs no instance.
                Engine::Spawn(ShowFailure(e));
            }
        };
        wheel.GetItem = [self, type, items]() -> std::shared_ptr<Networking::InventoryItem> {
            auto item = items ? items->GetItem(ItemName(type)) : nullptr;
            // A missing item and one with a quantity of 0 or less both open the out-of-spins
            // dialog. The item is returned unchanged either way, so the wheel receives null or an
            // empty item in those cases.
            if ((!item || item->WholeQuantity() <= 0) && self) self->ShowOutOfSpinsScreen(type);
            return item;
        };
        wheel.TopPrizeFormatter = [] { return Components::AwardTokensSpinner::TopPrizeStyle{36, {255, 152, 0, 224}}; };
        wheel.TextFormatter = [](const std::int64_t& value) { return Money(value); };
        // These handlers capture the bare pointer, unlike the two callbacks above, so they rely on
        // OnTeardown resetting both subscriptions.
        spinStart = wheel.OnSpinStart.Add([this] { OnSpinStartAnimation(); });
        spinEnd = wheel.OnSpinComplete.Add([this] { OnSpinEndAnimation(); });
    }
    if (background) {
        if (type == Type::Mega) {
            background->SetColors(Engine::Color::FromRgba32(120, 30, 90), Engine::Color::FromRgba32(40, 10, 50));
        } else {
            background->SetColors(Engine::Color::FromRgba32(30, 70, 140), Engine::Color::FromRgba32(12, 20, 60));
        }
    }
    const auto awards = Awards(type);
    // The caption advertises the largest award: a list of 5, 100 and 20 gives 100. An empty list
    // gives 0, since max_element would return the end iterator, which must not be dereferenced.
    const std::int64_t top = awards.empty() ? 0 : *std::max_element(awards.begin(), awards.end());
    if (caption) caption->SetText(Utils::Format(type == Type::Mega ? MEGA_CAPTION : BASIC_CAPTION, Money(top)));
    auto item = items ? items->GetItem(ItemName(type)) : nullptr;
    // The badge shows only for a quantity above 0. The label is left alone when there is no item,
    // which cannot be seen because the badge is hidden then.
    if (boostersLeftBadge) boostersLeftBadge->SetActive(item && item->WholeQuantity() > 0);
    if (boostersLeftLabel && item) boostersLeftLabel->SetText(std::to_string(item->WholeQuantity()) + " LEFT");
    if (spinner) spinner->Wheel().SetSlices(awards);
    if (rankBanner) rankBanner->SetActive(false);
    // The minimum itself is enough: with a minimum of 10, rank 9 gets the banner and a disabled
    // wheel, while rank 10 can spin. Basic spins have no rank condition here.
    if (type == Type::Mega && StateData::LastUser().Rank < StateData::AppData.MegaSpinMinimumRank) {
        if (rankBanner) rankBanner->SetActive(true);
        if (spinner) spinner->Disable();
    }
    // The overlay has to start hidden, because HandleBackButton takes an active overlay to mean
    // that a spin has finished and the screen is already closing.
    if (resultOverlay) resultOverlay->SetActive(false);
    if (spinParticles) spinParticles->SetActive(false);
}

void AwardTokensScreen::OnTeardown() {
    // Clears callbacks that hold references to the screen or its services, so the wheel cannot
    // call into it during the rest of the teardown.
    if (spinner) {
        auto& wheel = spinner->Wheel();
        wheel.OnException = nullptr;
        wheel.GetItem = nullptr;
        wheel.TopPrizeFormatter = nullptr;
    }
    spinStart.Reset();
    spinEnd.Reset();
    helpClick.Reset();
    ScreenView<Type>::OnTeardown();
}

bool AwardTokensScreen::HandleBackButton() {
    // Returning true here uses up the back press without reaching the base class, so the player
    // cannot leave in mid-spin and miss the result.
    if (spinner && spinner->Wheel().Busy()) return true;
    if (resultOverlay && resultOverlay->ActiveSelf()) return true;  // closing after the end delay
    return ScreenView<Type>::HandleBackButton();
}

void AwardTokensScreen::OnSpinStartAnimation() {
    // Neither animation handler turns input back on, because a spin ends with the screen being
    // dismissed, through CloseAfterDelay or OnException.
    SetInputEnabled(false);
    if (background) {
        auto colors = State == Type::Mega
                          ? Sequencing::TweenMethods::ColorPair{Engine::Color::FromRgba32(220, 60, 150),
                                                                Engine::Color::FromRgba32(90, 20, 110)}
                          : Sequencing::TweenMethods::ColorPair{Engine::Color::FromRgba32(60, 140, 230),
                                                                Engine::Color::FromRgba32(20, 50, 120)};
        // The handler does not wait for the colour change, so the particles below start together
        // with it.
        Sequencing::Tasks::GradientTo(*background, colors, backgroundGradientDuration);
    }
    if (spinParticles) spinParticles->SetActive(true);
    if (State == Type::Mega && boostersLeftBadge) boostersLeftBadge->SetActive(false);
}

void AwardTokensScreen::OnSpinEndAnimation() {
    if (spinParticles) spinParticles->SetActive(false);
    // The landed value is optional. Without one the text is blank, but the overlay still appears
    // and the close is still scheduled, so the screen does not stay open with its input off.
    const auto landed = spinner ? spinner->Wheel().ValueToLandOn : std::nullopt;
    if (resultOverlayText) resultOverlayText->SetText(landed ? Money(*landed) : std::string());
    if (resultOverlay) resultOverlay->SetActive(true);
    // The task is given this GameObject as its owner because it calls Dismiss on the screen.
    // ShowFailure and RunOutOfSpins are spawned without an owner, since their dialogs may outlast
    // the screen.
    Engine::Spawn(CloseAfterDelay(State == Type::Mega ? megaEndSpinDelay : basicEndSpinDelay), GetGameObject());
}

Engine::Task<void> AwardTokensScreen::CloseAfterDelay(float seconds) {
    co_await Engine::DelaySeconds(seconds);
    Dismiss();
}

// Uses no instance state, so dialog buttons can call it after the screen has gone. Without a
// bottom bar service it does nothing.
void AwardTokensScreen::GoToGoals() {
    if (auto bar = ServiceLocator::Get<Services::BottomBarService>()) bar->ShowScreen("ArcadeScreen");
}

void AwardTokensScreen::ShowOutOfSpinsScreen(Type type) { Engine::Spawn(RunOutOfSpins(type)); }

Engine::Task<void> AwardTokensScreen::RunOutOfSpins(Type type) {
    auto dialogs = ServiceLocator::Get<Views::DialogManager>();
    // Leaving before the picture is instantiated means there is nothing to clean up on this path.
    if (!dialogs) co_return;
    Engine::Ref<AwardTokensScreen> self(this);
    auto* child = Engine::Templates::Instantiate(OUT_OF_SPINS_TEMPLATE, nullptr);
    const bool mega = type == Type::Mega;
    Views::ButtonData goals;
    goals.Label = GO_TO_GOALS;
    goals.Callback = [self] {
        // The screen's group is dismissed before the bottom bar switches. If the screen has
        // already gone, only the switch happens.
        if (self) self->DismissGroup();
        GoToGoals();
    };
    // No callback is set, so this choice adds no action of its own and leaves the wheel screen
    // open.
    Views::ButtonData notNow;
    notNow.Label = "NOT NOW";
    auto* dialog = dialogs->ShowAlert(mega ? "Out of Mega Spins" : "Out of Basic Spins",
                                      mega ? "Continue completing goals to earn more Mega Spins!"
                                           : "Continue completing goals to earn more Basic Spins!",
                                      false, child, std::vector<Views::ButtonData>{goals, notNow});
    if (dialog) {
        // Waits until the dialog ends, so the picture it displays is not destroyed while still on
        // view. If no dialog came back, the wait is skipped and the picture is destroyed at once.
        auto lifetime = dialog->LifetimeTask();
        co_await lifetime;
    }
    if (child && child->IsAlive()) Engine::GameObject::Destroy(child);
}

void AwardTokensScreen::OnException(std::exception_ptr exception) {
    // The screen is dismissed before the dialog is spawned, so the message does not depend on the
    // screen that failed.
    Dismiss();
    Engine::Spawn(ShowFailure(exception));
}

Engine::Task<void> AwardTokensScreen::ShowFailure(std::exception_ptr exception) {
    static const Utils::Logger log = Utils::Logger::GetLogger<AwardTokensScreen>();
    auto dialogs = ServiceLocator::Get<Views::DialogManager>();
    const Networking::NetworkException* network = nullptr;
    // Rethrowing is the way to learn the type held in an exception_ptr. Anything that is not a
    // NetworkException leaves the pointer null and takes the generic message below.
    try {
        std::rethrow_exception(exception);
    } catch (const Networking::NetworkException& e) {
        network = &e;
    } catch (...) {
    }
    Views::ButtonData goals;
    goals.Label = GO_TO_GOALS;
    goals.Callback = [] { GoToGoals(); };
    Views::ButtonData close;
    close.Label = "CLOSE";
    if (!network) {
        // Logging comes before the test for a dialog manager, here and in the network branch, so a
        // failure is recorded even when no dialog can be shown.
        Layout::LogException(log, Utils::Logger::Level::Error, "Token Awarded exception: ", exception);
        if (dialogs)
            dialogs->ShowAlert("Hmm...", "Looks like something went wrong. Please try again later.", true, nullptr,
                               std::vector<Views::ButtonData>{goals, close});
        co_return;
    }
    Layout::LogException(log, Utils::Logger::Level::Error, "Error in AwardTokenScreen: ", exception);
    const auto code = network->ErrCode();
    const auto [title, body] = Networking::NetworkLocalization::LocalizedErrCode(code);
    if (!dialogs) co_return;
    // Hitting this cap offers the goals screen as a way on, whereas the other network errors have
    // only an OK button.
    if (code == Networking::ErrCode::GlobalPennyCapExceeded) {
        dialogs->ShowAlert(title, body, true, Engine::Templates::Instantiate(PENNY_CAP_TEMPLATE, nullptr),
                           std::vector<Views::ButtonData>{goals, close});
    } else if (code == Networking::ErrCode::RankTooLow) {
        auto* hero = Engine::Templates::Instantiate(RANK_UP_TEMPLATE, nullptr);
        // The first text found in the picture is overwritten with the required rank, so a minimum
        // of 10 shows "10". If the template yields nothing, the alert is still shown, without a
        // picture.
        if (hero)
            if (auto* text = hero->GetComponentInChildren<Engine::Text>())
                text->SetText(std::to_string(StateData::AppData.MegaSpinMinimumRank));
        Views::ButtonData ok;
        ok.Label = Views::DialogManager::OK_LABEL;
        dialogs->ShowAlert(title, body, false, hero, std::vector<Views::ButtonData>{ok});
    } else {
        Views::ButtonData ok;
        ok.Label = Views::DialogManager::OK_LABEL;
        dialogs->ShowAlert(title, body, false, nullptr, std::vector<Views::ButtonData>{ok});
    }
}

void AwardTokensScreen::RegisterTemplate() {
    Engine::Templates::Register(OUT_OF_SPINS_TEMPLATE, [](Engine::GameObject* parent) {
        auto* go = Picture(OUT_OF_SPINS_TEMPLATE, Engine::Color::FromRgba32(40, 170, 230), "0");
        // The dialogs above instantiate these pictures with a null parent and pass them to
        // ShowAlert, so a missing parent is a normal case.
        if (parent) go->SetParent(parent);
        return go;
    });
    Engine::Templates::Register(PENNY_CAP_TEMPLATE, [](Engine::GameObject* parent) {
        auto* go = Picture(PENNY_CAP_TEMPLATE, Engine::Color::FromRgba32(240, 160, 40), "MAX");
        if (parent) go->SetParent(parent);
        return go;
    });
    Engine::Templates::Register(TEMPLATE_KEY, [](Engine::GameObject* parent) {
        using namespace Layout;
        auto* root = Engine::GameObject::Create<Engine::RectTransform>(TEMPLATE_KEY, parent);
        root->GetTransformAs<Engine::RectTransform>()->Stretch();
        root->AddComponent<Engine::Image>();
        auto* screen = root->AddComponent<AwardTokensScreen>();
        screen->background = root->AddComponent<Engine::UIGradient>();
        screen->background->SetAngle(90);
        screen->TransitionEffect = Views::ViewTransition::FromBottom;
        screen->TransitionDuration = 0.3f;
        screen->AllowBackButtonDismissal = true;
        screen->caption = Label(root, "Caption", {0, 700}, {940, 200}, 44);
        auto* wheelRoot = Child(root, "Wheel", {0, 40}, {900, 900});
        // This lambda runs on each instantiation, not at registration, so the network service is
        // looked up when a screen is built and should be registered by then.
        screen->spinner = Components::PrizeWheelView::Create(
            &wheelRoot->GetGameObject(), ServiceLocator::Get<Networking::INetworkApi>(), 860);
        auto* badge = Panel(root, "SpinsLeft", {330, 520}, {220, 80}, Engine::Color::FromRgba32(230, 60, 120));
        screen->boostersLeftBadge = &badge->GetGameObject();
        screen->boostersLeftLabel = Label(screen->boostersLeftBadge, "Label", {0, 0}, {220, 80}, 38);
        auto* help = Panel(root, "Help", {-420, 520}, {90, 90}, Engine::Color::FromRgba32(255, 255, 255, 60));
        // The panel has to accept raycasts for the Button added next to receive taps. OnStart
        // finds that Button through helpButton, so both must sit on the same object.
        help->SetRaycastTarget(true);
        help->GetGameObject().AddComponent<Engine::Button>();
        Label(&help->GetGameObject(), "Q", {0, 0}, {90, 90}, 50)->SetText("?");
        screen->helpButton = &help->GetGameObject();
        auto* banner = Panel(root, "RankBanner", {0, -560}, {940, 150}, Engine::Color::FromRgba32(0, 0, 0, 170));
        screen->rankBanner = &banner->GetGameObject();
        Label(screen->rankBanner, "Text", {-60, 0}, {700, 150}, 40)->SetText("UNLOCKS AT PLAYER RANK");
        // Left without text here; OnStart writes the configured minimum rank into it.
        screen->rankField = Label(screen->rankBanner, "Rank", {360, 0}, {160, 150}, 70);
        screen->spinParticles = &Child(root, "Particles", {0, 0}, {10, 10})->GetGameObject();
        auto* overlay = Panel(root, "Result", {0, 40}, {700, 260}, Engine::Color::FromRgba32(0, 0, 0, 200));
        screen->resultOverlay = &overlay->GetGameObject();
        screen->resultOverlayText = Label(screen->resultOverlay, "Amount", {0, 0}, {700, 260}, 120,
                                          Engine::Color::FromRgba32(255, 214, 90));
        screen->SetNavigationBar(BackBar(root, parent));
        return root;
    });
}

}  // namespace Quorvel::Shell::Goals
