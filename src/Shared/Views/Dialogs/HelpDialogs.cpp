// The ready-made dialogs of DialogManager: rank-up, the help of rewards and
// items, and the prize claim code.

#include <fmt/format.h>

#include "engine/system/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "src/Shared/Networking/Records/NWSpecialEvent.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Services/IItemService.h"
#include "src/Shared/Services/ITimeService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"

namespace Quorvel::Common::Views {

namespace {

using Services::ServiceLocator;

constexpr const char* GOT_IT = "Got it!";
constexpr const char* SPIN_LABEL = "USE A SPIN!";

// Throws instead of returning null, so callers use the result unchecked. Inside a coroutine the
// exception ends up in its task.
std::shared_ptr<Services::IAssetService> Assets() {
    auto assets = ServiceLocator::Get<Services::IAssetService>();
    if (!assets) throw std::runtime_error("No asset service to make the dialog's picture");
    return assets;
}

// Without a callback the button only closes the dialog with its index as the selection.
ButtonData Button(std::string label, std::function<void()> callback = {}) {
    auto data = ButtonData::WithLabel(std::move(label));
    data.Callback = std::move(callback);
    return data;
}

}  // namespace

// Shared path of the help dialogs: makes the picture, shows the alert around it and waits for the
// selection. The strings and buttons are taken by value because the routine outlives the call that
// spawned it, and references to the caller's strings would dangle after the first suspension.
Engine::Task<void> DialogManager::RunHelp(Engine::Ref<DialogManager> self, std::string templateKey,
                                          bool release, std::string title, std::string body, bool useXClose,
                                          std::vector<ButtonData> buttons) {
    if (!self) co_return;
    auto assets = Assets();
    // Made without a parent; ShowAlert receives the object as the dialog's child.
    auto* child = &assets->MakeInstance<Engine::RectTransform>(templateKey, nullptr)->GetGameObject();
    auto selection = self->ShowAlert(title, body, useXClose, child, buttons)->SelectionTask();
    co_await selection;
    // Unloaded only after the selection, as the picture is on display until then. After the wait
    // only locals are used, so the manager may be gone by now. Callers that pass false leave the
    // template loaded.
    if (release) assets->UnloadTemplate(templateKey);
}

// The flavor text is copied into the routine's parameters, so the caller's string need not live
// until the dialog closes. The returned task completes after the dialog is answered and the
// template is unloaded.
Engine::Task<void> DialogManager::ShowRankUp(int rank, const std::string& flavorText, int bonusCash) {
    // A routine of its own, so that a failure to show faults the task.
    return [](Engine::Ref<DialogManager> self, int rank, std::string flavorText,
              int bonusCash) -> Engine::Task<void> {
        if (!self) co_return;
        auto assets = Assets();
        auto* child =
            &assets->MakeInstance<Engine::RectTransform>(RANK_UP_TEMPLATE, nullptr)->GetGameObject();
        // Replaces the template's placeholder caption: for rank 7 the badge reads "7" instead of
        // "1". The true argument extends the search to inactive children.
        if (auto* rankText = child->GetComponentInChildren<Engine::Text>(true))
            rankText->SetText(std::to_string(rank));
        // Escaped because the body is rich text: a tag inside the flavor text is shown as typed
        // instead of being applied.
        const std::string flavor = Engine::RichText::Escape(flavorText);
        std::string body;
        // A zero bonus leaves out the cash sentence: rank 4 with the flavor "Nice!" gives "You're
        // now at Player Rank 4. Nice!".
        if (bonusCash != 0) {
            auto currency = ServiceLocator::Get<Services::CurrencyService>();
            // With no registered currency service, a default-constructed one does the formatting,
            // so the dialog can still name the amount.
            const std::string cash = currency ? currency->ToFormattedDefault(bonusCash)
                                              : Services::CurrencyService().ToFormattedDefault(bonusCash);
            body = fmt::format("You earned an extra {0} for getting to Player Rank {1}. {2}", cash, rank,
                               flavor);
        } else {
            body = fmt::format("You're now at Player Rank {0}. {1}", rank, flavor);
        }
        const std::vector<std::string> labels{"GREAT!"};
        co_await self->ShowAlertAsync("PLAYER RANK UP!", body, child, labels);
        assets->UnloadTemplate(RANK_UP_TEMPLATE);
    }(this, rank, flavorText, bonusCash);
}

void DialogManager::ShowRankHelp() {
    Engine::Spawn(
        RunHelp(this, RANK_HELP_TEMPLATE, true, "Up Your Player Rank!",
                "As you play (and win!) games, your Player Rank will increase, giving you access to "
                "more games, higher betting levels, bonus cash, and more fun things in the future.",
                false, {Button(GOT_IT)}));
}

// The picture's template stays loaded after this dialog, since release is false.
void DialogManager::ShowSecondaryCurrencyHelp(Action goToArcade) {
    // The link is read when the button is pressed, not when the dialog opens, so a link that
    // arrives in between is used. With a missing or empty link the press opens nothing.
    auto learnMore = [] {
        if (const auto& link = StateData::AppData.SecondaryInfoLink; link && !link->empty())
            Engine::Application::OpenURL(*link);
    };
    Engine::Spawn(
        RunHelp(this, SECONDARY_CURRENCY_TEMPLATE, false, "Go Bananas!",
                "Earn more bananas by playing every day and completing goals. Use them to get special "
                "tournament access, game advantages, and all kinds of other fun VIP things in the "
                "works!",
                true, {Button("Go to Goals", std::move(goToArcade)), Button("Learn More", learnMore)}));
}

// The way to the goals is offered only if the caller supplied an action for it; otherwise "Ok" is
// the single button.
void DialogManager::ShowMysteryBoxInfo(Action goToArcade) {
    std::vector<ButtonData> buttons{Button("Ok")};
    if (goToArcade) buttons.push_back(Button("Go to Goals", std::move(goToArcade)));
    Engine::Spawn(
        RunHelp(this, MYSTERY_BOX_TEMPLATE, false, "Mystery Box Prizes",
                "Win a game to open the next Mystery Box and claim the free prize inside (up to 3 a "
                "day). Each box you open moves you one step along the Season Track towards even bigger "
                "rewards!",
                true, std::move(buttons)));
}

// Decides whether the spin can be used now. The button starts out disabled and is enabled on just
// two paths: the item is held with no next-use time, or that time has been reached. The caller
// adds the callback.
ButtonData DialogManager::SpinButton(const std::string& itemName) {
    // Looked up on first need and kept in the member; a lookup that found nothing is repeated on
    // the next call.
    if (!ItemService) ItemService = ServiceLocator::Get<Services::IItemService>();
    if (!TimeService) TimeService = ServiceLocator::Get<Services::ITimeService>();
    auto button = ButtonData::WithLabel(SPIN_LABEL);
    button.IsDisabled = true;
    auto item = ItemService ? ItemService->GetItem(itemName) : nullptr;
    // No item service, an unknown item and a quantity of zero all end here, with the plain label
    // and a disabled button.
    if (!item || item->WholeQuantity() == 0) return button;
    const auto& held = item->UserItem();
    const auto* consumable = held ? held->Consumable.get() : nullptr;
    // No recorded next use means that no cooldown is running.
    if (!consumable || !consumable->NextUseTs) {
        button.IsDisabled = false;
        return button;
    }
    const Engine::DateTime next = *consumable->NextUseTs;
    // Both sides must be on the same clock: local time against the service's Now, or UTC against
    // UTC without the service. The comparison is strict, so a next use equal to the current time
    // already counts as ready.
    const bool later = TimeService ? TimeService->ConvertToLocalTime(next) > TimeService->Now()
                                   : next > Engine::DateTime::UtcNow();
    if (!later) {
        button.IsDisabled = false;
        return button;
    }
    // The text is made once, from the time left at this moment, and becomes part of the label.
    // Without a time service it is empty and the button stays disabled all the same.
    const std::string countdown =
        TimeService ? TimeService->FormatTimerFor(next, Services::TimeFormat::Standard, false)
                    : std::string();
    button.Label = fmt::format("USE A SPIN! {0}", countdown);
    return button;
}

// The button state is worked out before the routine is spawned, so it reflects the item as it was
// when help was requested. The callback is attached even to a disabled button. The template is
// unloaded after the selection.
void DialogManager::ShowSpinHelp(const std::string& itemName, const std::string& templateKey,
                                 const std::string& title, const std::string& body, Action callback) {
    auto spin = SpinButton(itemName);
    spin.Callback = std::move(callback);
    Engine::Spawn(RunHelp(this, templateKey, true, title, body, false, {std::move(spin), Button(GOT_IT)}));
}

void DialogManager::ShowBasicSpinHelp(Action callback) {
    ShowSpinHelp(
        "BasicSpin", BASIC_SPINS_TEMPLATE, "Basic Spins",
        "Use a Basic Spin for a free shot at up to $0.50! Earn them by completing goals. If you have "
        "Spins available, you can use one every 8hrs.",
        std::move(callback));
}

// The item looked up is "MegaSpin", whatever the method's name says; the string has to match the
// item service's name for it.
void DialogManager::ShowMegaJumpHelp(Action callback) {
    ShowSpinHelp(
        "MegaSpin", MEGA_SPINS_TEMPLATE, "Mega Spins",
        "Use a Mega Spin for a free shot at up to $20! Earn them by completing goals. If you have Spins "
        "available, you can use one every 24hrs.",
        std::move(callback));
}

void DialogManager::ShowGemHelp(Action callback) {
    Engine::Spawn(RunHelp(
        this, GEMS_TEMPLATE, true, "Gems",
        "Gems are awarded to players who help grow and shape our community. Earn Gems by inviting friends, "
        "playing regularly and hosting and joining tournaments!\n\nPlayers with the most Gems can earn big "
        "drops of cash and crypto, and can use them for future rewards in Quorvel and its Tournament "
        "Economy.",
        false, {Button("EARN MORE", std::move(callback)), Button(GOT_IT)}));
}

// Header and body are escaped here because they come from the caller, unlike the fixed texts of
// the other help dialogs. Callers should pass plain text, as text escaped beforehand would be
// escaped twice.
void DialogManager::ShowItemHelp(const std::string& header, const std::string& body,
                                 std::shared_ptr<Engine::Sprite> icon) {
    const std::string title = Engine::RichText::Escape(header);
    const std::string text = Engine::RichText::Escape(body);
    // Without an icon there is nothing to load or unload, so the alert is shown directly and needs
    // no asset service.
    if (!icon) {
        ShowAlert(title, text, false, nullptr, {Button(GOT_IT)});
        return;
    }
    // The routine gets a Ref instead of a raw pointer so that it can test whether the manager
    // still exists.
    Engine::Ref<DialogManager> self(this);
    Engine::Spawn([](Engine::Ref<DialogManager> self, std::string title, std::string text,
                     std::shared_ptr<Engine::Sprite> icon) -> Engine::Task<void> {
        if (!self) co_return;
        auto assets = Assets();
        auto* child =
            &assets->MakeInstance<Engine::RectTransform>(GENERIC_ICON_TEMPLATE, nullptr)->GetGameObject();
        // Set before the dialog is shown, so the icon does not appear without its sprite.
        if (auto* image = child->GetComponent<Engine::Image>()) image->SetSprite(std::move(icon));
        auto selection = self->ShowAlert(title, text, false, child, {Button(GOT_IT)})->SelectionTask();
        co_await selection;
        assets->UnloadTemplate(GENERIC_ICON_TEMPLATE);
    }(self, title, text, std::move(icon)));
}

// Only the code and the creator flag are read from the event, both before the routine starts, so
// the reference need not outlive this call. A missing code becomes an empty string.
Engine::Task<void> DialogManager::ShowClaimCodeDialog(const Networking::NWSpecialEvent& specialEvent) {
    // The code shown is the code copied, whatever happens to the event record
    // while the dialog is up.
    return [](Engine::Ref<DialogManager> self, std::string code, bool creator) -> Engine::Task<void> {
        // With no code there is nothing to show: the task completes at once and no dialog appears.
        if (code.empty() || !self) co_return;
        const std::string body =
            creator ? "If you need to verify the winner, ask them to provide the secret prize claim code"
                    : "Use this secret prize claim code if you need to verify to the host that you are the "
                      "winner.";
        // The creator gets a plain confirmation, the winner a button that copies the code. The
        // clipboard receives the raw code, while the text on screen is escaped; copying the
        // escaped form could hand over a different string.
        ButtonData button =
            creator ? Button(OK_LABEL)
                    : Button("Copy Claim Code", [code] { Engine::Application::SetClipboardText(code); });
        auto* dialog = self->ShowAlertWithExtra(
            "Prize Claim Code", body, fmt::format("Claim Code:\n{0}", Engine::RichText::Escape(code)), true,
            nullptr, true, false, {std::move(button)});
        // Waits for the end of the dialog's lifetime, not for a selection, so the returned task
        // covers the whole time it is up.
        auto lifetime = dialog->LifetimeTask();
        co_await lifetime;
    }(this, specialEvent.ClaimCode.value_or(std::string()), specialEvent.IsCreator);
}

}  // namespace Quorvel::Common::Views
