/*
 * Downloads a text document over the network and puts it into a label, one download at a time.
 * SetState spawns SetAsset, which first cancels the running download, then shares a new Download
 * record with a timer task, CancelWhenLate. Both tasks hold the record by shared_ptr, so it
 * outlives the screen if need be, and its flags tell SetAsset on resuming why a request ended. The
 * member download points at the latest record only while that one is running.
 */
#include "src/Shared/Views/Screens/ServerAssetScreen.h"

#include <exception>

#include "engine/core/Cancellation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "src/Shared/Components/Navigation/NavigationBar.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/ServiceLocator.h"

namespace Quorvel::Common::Views {

// One download: its request, and whether it was cancelled for taking too
// long (a failure to report) rather than for the screen going or a newer
// state (nothing to report).
struct ServerAssetScreen::Download {
    // Cancelled by the timer when late, or by CancelDownload when the result is no longer wanted.
    std::shared_ptr<Networking::Requests::GetTextRequest> request;
    // Ends the timer's wait early once the request has finished or been superseded.
    Engine::CancellationTokenSource watchdog;
    // Set by CancelWhenLate alone; it selects the log text, so a timeout is not reported as a
    // plain failure.
    bool timedOut = false;
    // Set by CancelDownload alone; SetAsset then ends without touching the label or the log.
    bool superseded = false;
};

// SetAsset reads the address from State, so the base class must store the new state before the
// task is spawned.
void ServerAssetScreen::SetState(Config newState) {
    ScreenView<Config>::SetState(std::move(newState));
    SetTitleText(State.Title);
    Engine::Spawn(SetAsset());
}

// Does nothing when no download is running, so it can be called repeatedly. The flag is set before
// the request is cancelled, so SetAsset finds it whenever the cancellation makes it resume.
void ServerAssetScreen::CancelDownload() {
    if (!download) return;
    download->superseded = true;
    download->watchdog.Cancel();
    download->request->CancelRequest();
    download.reset();
}

// Static, and given all it needs as arguments: it touches the shared record and never the screen,
// which may be gone when the delay ends.
Engine::Task<void> ServerAssetScreen::CancelWhenLate(std::shared_ptr<Download> download, double seconds) {
    try {
        co_await Engine::DelaySeconds(seconds, download->watchdog.Token());
    } catch (const Engine::OperationCanceledException&) {
        // The watchdog was cancelled, so the request is finished or superseded and must not be
        // marked as timed out.
        co_return;
    }
    download->timedOut = true;
    download->request->CancelRequest();
}

Engine::Task<void> ServerAssetScreen::SetAsset() {
    // A reply to an earlier state must not fill the label under this title.
    CancelDownload();
    auto api = Services::ServiceLocator::Get<Networking::INetworkApi>();
    if (!api) {
        // The earlier download has already been cancelled here, so the label keeps its old text
        // under the new title.
        logger.Warn("Could not load the document {0}: no network service", State.Url);
        co_return;
    }
    auto current = std::make_shared<Download>();
    current->request = std::make_shared<Networking::Requests::GetTextRequest>(State.Url);
    download = current;
    // A limit of zero or less starts no timer, and the request may then run for as long as the
    // network service lets it.
    if (DownloadTimeLimitSeconds > 0) Engine::Spawn(CancelWhenLate(current, DownloadTimeLimitSeconds));

    // The screen can be destroyed during the wait below; this reference turns null then, and is
    // tested before any member is used.
    Engine::Ref<ServerAssetScreen> self(this);
    const std::string url = State.Url;
    std::optional<std::string> text;
    // The exception is kept rather than handled in the catch block, so success and failure both
    // pass through the timer stop and the superseded check.
    std::exception_ptr failure;
    try {
        text = co_await api->ExecuteRequest(current->request, "SetAsset", __FILE__, __LINE__);
    } catch (...) {
        failure = std::current_exception();
    }
    current->watchdog.Cancel();
    // The screen went, or a newer state took over: nothing to show or report.
    if (!self || current->superseded) co_return;
    // Not superseded means that download still points at this record, so the reset cannot drop a
    // newer one.
    download.reset();
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            if (current->timedOut) {
                logger.Warn("Could not load the document {0}: no reply within {1} s", url,
                            DownloadTimeLimitSeconds);
            } else {
                logger.Warn("Could not load the document {0}: ", url, e);
            }
        } catch (...) {
            logger.Warn("Could not load the document {0}: an unknown failure", url);
        }
        co_return;
    }
    if (!TextField) co_return;
    // The document is the server's text, not markup of ours.
    TextField->SetText(Engine::RichText::Escape(text.value_or(std::string())));
    // The label's new height changes the column's; rebuilding the parent now gives the scroll area
    // its right size without waiting for a later layout pass.
    if (auto* parent = TextField->GetGameObject().Parent()) {
        if (auto* rect = parent->GetTransformAs<Engine::RectTransform>())
            Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    }
}

// Marks the running download as superseded before the base teardown, so its cancellation logs no
// warning.
void ServerAssetScreen::OnTeardown() {
    CancelDownload();
    ScreenView<Config>::OnTeardown();
}

void ServerAssetScreen::RegisterTemplate() {
    Engine::Templates::Register(TEMPLATE_KEY, [](Engine::GameObject* parent) {
        using Engine::GameObject;
        using Engine::RectTransform;
        auto* root = GameObject::Create<RectTransform>(TEMPLATE_KEY, parent);
        root->GetTransformAs<RectTransform>()->Stretch();
        root->AddComponent<Engine::Image>()->SetColor(Engine::Color::FromRgba32(20, 22, 38));

        // A scrolling column under the top edge; the label grows with its text.
        auto* viewport = GameObject::Create<RectTransform>("Viewport", root);
        auto& viewRect = *viewport->GetTransformAs<RectTransform>();
        viewRect.Stretch();
        viewRect.SetOffsetMin({60, 60});
        // The top 200 units stay free: 160 for the title strip and a gap of 40.
        viewRect.SetOffsetMax({-60, -200});
        viewport->AddComponent<Engine::RectMask>();
        auto* content = GameObject::Create<RectTransform>("Content", viewport);
        auto& contentRect = *content->GetTransformAs<RectTransform>();
        // Anchors and pivot at the top edge make the column grow downwards as the text gets
        // longer.
        contentRect.SetAnchors({0, 1}, {1, 1});
        contentRect.SetPivot({0.5f, 1});
        contentRect.SetSizeDelta({0, 0});
        auto* column = content->AddComponent<Engine::VerticalLayoutGroup>();
        column->SetChildControlWidth(true);
        column->SetChildControlHeight(true);
        column->SetChildForceExpandWidth(true);
        column->SetChildForceExpandHeight(false);
        // The fitter takes the column's height from the label's preferred height, which gives the
        // ScrollRect its scrolling range.
        content->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(Engine::FitMode::PreferredSize);
        auto* scroll = viewport->AddComponent<Engine::ScrollRect>();
        scroll->SetContent(&contentRect);
        scroll->SetHorizontal(false);

        auto* label = GameObject::Create<RectTransform>("Text", content);
        auto* text = label->AddComponent<Engine::Text>();
        text->SetFontSize(40);
        text->SetColor(Engine::Color::FromRgba32(220, 224, 238));
        text->SetAlignment(Engine::TextAnchor::UpperLeft);
        text->SetRaycastTarget(false);

        // The title strip across the top edge, above the text column.
        auto* canvas = parent ? parent->GetComponentInParent<Engine::Canvas>() : nullptr;
        auto* bar = Components::NavigationBar::Create(root, canvas, {1080, 160});
        auto& barRect = *bar->GetGameObject().GetTransformAs<RectTransform>();
        barRect.SetAnchors({0, 1}, {1, 1});
        barRect.SetPivot({0.5f, 1});
        barRect.SetAnchoredPosition({0, 0});
        // With anchors at both sides, a width delta of 0 means the full width of the root.
        barRect.SetSizeDelta({0, 160});
        // A document screen offers no action, only the way back.
        if (bar->actionRoot) bar->actionRoot->SetActive(false);

        auto* screen = root->AddComponent<ServerAssetScreen>();
        screen->SetNavigationBar(bar);
        screen->TransitionEffect = ViewTransition::FromRight;
        screen->TransitionDuration = 0.3f;
        screen->AllowBackButtonDismissal = true;
        screen->TextField = text;
        return root;
    });
}

}  // namespace Quorvel::Common::Views
