/*
 * Builds alerts, card carousels and error dialogs on the view stack. The label overloads turn
 * their strings into ButtonData and end in the core ShowAlert, which sets up the dialog and
 * decides on its close button. The async forms show the dialog first and return a task that waits
 * on one of its completion sources. Errors take the same road after their texts are chosen and
 * escaped, whether they come from a direct call or through the presenter that OnCreated registers.
 */
#include "src/Shared/Views/Dialogs/DialogManager.h"

#include "engine/ui/RichText.h"
#include "src/Shared/ErrorDialogTexts.h"
#include "src/Shared/ExceptionExtensions.h"
#include "src/Shared/Utils/Extensions.h"
#include "src/Shared/Utils/TextBounds.h"

namespace Quorvel::Common::Views {

namespace {
// The standard exception handling's way to the dialog stack: the manager
// created last, for as long as it lives.
Engine::Ref<DialogManager> installed;

// Looks up the current manager at each call instead of holding one. A presenter kept after the
// manager is destroyed therefore shows nothing and returns a completed task.
class InstalledDialogManager final : public Utils::IErrorDialogPresenter {
public:
    Engine::Task<void> ShowError(std::exception_ptr exception, std::optional<std::string> context) override {
        if (auto* manager = installed.Get())
            return manager->ShowError(std::move(exception), std::move(context));
        return Engine::CompletedTask();
    }
};
}  // namespace

void DialogManager::OnCreated() {
    ViewManager<View>::OnCreated();
    // A manager created later replaces this one as the target of standard error handling.
    installed = this;
    Utils::ExceptionExtensions::SetDialogManagerSource([]() -> std::shared_ptr<Utils::IErrorDialogPresenter> {
        // Callers get null while no manager lives. Otherwise they get a small forwarding object,
        // so their shared_ptr never owns the manager.
        if (!installed) return nullptr;
        return std::make_shared<InstalledDialogManager>();
    });
}

Carousel* DialogManager::ShowCards(const CarouselData& carouselData, Callback onDismissed) {
    auto* carousel =
        Show<Carousel>(CarouselDialogTemplate.Get(), std::nullopt, std::nullopt, std::move(onDismissed));
    if (!carousel) return nullptr;
    // Only a carousel without a card template gets the fallback, and it has to be in place before
    // Init is called.
    if (!carousel->cardTemplate) carousel->cardTemplate = SimpleDialogTemplate;
    carousel->Init(carouselData);
    return carousel;
}

SimpleDialog* DialogManager::ShowAlert(const std::string& title, const std::string& body, bool useXClose,
                                       Engine::GameObject* child, bool strictlyUseXClose,
                                       bool useSecondaryForFirstButton,
                                       const std::vector<ButtonData>& buttons) {
    auto* dialog = Show<SimpleDialog>(SimpleDialogTemplate.Get());
    std::vector<ButtonData> list = buttons;
    // Added before the close button is decided, so an empty list counts as one button.
    if (list.empty()) list.push_back(ButtonData::WithLabel(OK_LABEL));
    dialog->Init(title, body, useSecondaryForFirstButton, list);
    if (child) dialog->SetChild(child);
    // With useXClose, two buttons bring a close button, while one button or the default "OK" does
    // not. strictlyUseXClose brings it whatever the count.
    dialog->SetUseCloseButton(strictlyUseXClose || (useXClose && list.size() > 1));
    return dialog;
}

// Follows the same steps as the core ShowAlert, differing only in the extra text; a change to the
// default button or the close rule belongs in both.
SimpleDialog* DialogManager::ShowAlertWithExtra(const std::string& title, const std::string& body,
                                                const std::string& extra, bool useXClose,
                                                Engine::GameObject* child, bool strictlyUseXClose,
                                                bool useSecondaryForFirstButton,
                                                const std::vector<ButtonData>& buttons) {
    auto* dialog = Show<SimpleDialog>(SimpleDialogTemplate.Get());
    std::vector<ButtonData> list = buttons;
    if (list.empty()) list.push_back(ButtonData::WithLabel(OK_LABEL));
    dialog->InitWithExtra(title, body, extra, useSecondaryForFirstButton, list);
    if (child) dialog->SetChild(child);
    dialog->SetUseCloseButton(strictlyUseXClose || (useXClose && list.size() > 1));
    return dialog;
}

SimpleDialog* DialogManager::ShowAlert(const std::string& title, const std::string& body,
                                       Engine::GameObject* child, const std::vector<std::string>& labels) {
    std::vector<ButtonData> buttons;
    buttons.reserve(labels.size());
    for (const auto& label : labels) buttons.push_back(ButtonData::WithLabel(label));
    // useXClose is true here, so the label count decides: "Yes" and "No" get a close button, an
    // empty list gets "OK" alone.
    return ShowAlert(title, body, true, child, false, false, buttons);
}

// The completion source is taken by value, so the coroutine keeps its own handle and uses neither
// the manager nor the dialog pointer while it waits.
Engine::Task<int> DialogManager::AwaitSelection(Engine::TaskCompletionSource<int> selection) {
    co_return co_await selection;
}

Engine::Task<void> DialogManager::AwaitLifetime(Engine::TaskCompletionSource<bool> lifetime) {
    co_await lifetime;
}

Engine::Task<int> DialogManager::ShowAlertAsync(const std::string& title, const std::string& body,
                                                Engine::GameObject* child,
                                                const std::vector<std::string>& labels) {
    // Shown now; the task only waits for the choice.
    return AwaitSelection(ShowAlert(title, body, child, labels)->SelectionTask());
}

Engine::Task<void> DialogManager::ShowErrorTexts(const std::string& title, const std::string& body) {
    // The texts are bounded first and escaped second, so the bounding never works on escape
    // markup. Escaping is needed because ShowAlert reads them as rich text.
    auto* dialog = ShowAlert(Engine::RichText::Escape(Utils::TextBounds::DialogTitle(title)),
                             Engine::RichText::Escape(Utils::TextBounds::DialogBody(body)), nullptr,
                             std::vector<std::string>{});
    // Waits for the dialog's lifetime and not for a selection, since callers need only know that
    // it has closed.
    return AwaitLifetime(dialog->LifetimeTask());
}

Engine::Task<void> DialogManager::ShowError(std::exception_ptr exception,
                                            std::optional<std::string> context) {
    // A cancelled operation is no error to show.
    if (Utils::Extensions::IsCancellation(exception)) return Engine::CompletedTask();
    // An empty context is treated as none before the texts are chosen.
    if (context && context->empty()) context.reset();
    auto text = Utils::ErrorDialogTexts::ChooseForDialog(exception, context);
    return ShowErrorTexts(text.title, text.body);
}

// The exception is read in full before this returns, and the returned task holds no reference to
// it, so it need only live for the call.
Engine::Task<void> DialogManager::ShowError(const std::exception& exception,
                                            std::optional<std::string> context) {
    if (Utils::Extensions::IsCancellation(exception)) return Engine::CompletedTask();
    if (context && context->empty()) context.reset();
    auto text = Utils::ErrorDialogTexts::ChooseForDialog(exception, context);
    return ShowErrorTexts(text.title, text.body);
}

}  // namespace Quorvel::Common::Views
