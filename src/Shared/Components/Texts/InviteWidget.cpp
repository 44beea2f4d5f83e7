/*
 * Builds a two-line banner in code and wires its tap to an event. Create lays out the background,
 * the button and both texts, then hands their pointers to the component. Start uses those pointers
 * to fade the banner in, fill in the wording and forward button clicks to onClick.
 */
#include "src/Shared/Components/Texts/InviteWidget.h"

#include "engine/ui/Image.h"
#include "src/Shared/Components/Buttons/ButtonParts.h"
#include "src/Shared/Components/Buttons/GraphicButton.h"
#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Common::Components {

InviteWidget* InviteWidget::Create(Engine::GameObject* parent, const std::string& name,
                                   Engine::Vector2 size) {
    auto* go = ButtonParts::Box(parent, name, size);
    auto* group = go->AddComponent<Engine::CanvasGroup>();
    // Fully transparent from the outset, so the banner does not flash up before Start fades it to
    // 1.
    group->SetAlpha(0);
    auto* image = go->AddComponent<Engine::Image>();
    auto* button = go->AddComponent<GraphicButton>();
    button->Target = image;
    button->DefaultColors = {{40, 60, 160, 255}};
    // Each text box is half the banner high and centred a quarter above or below the middle: a
    // height of 100 gives offsets 25 and -25 and font sizes 30 and 22.
    auto line = [&](const char* lineName, float y, float fontSize) {
        auto* o = ButtonParts::Box(go, lineName, {size.x, size.y / 2});
        o->GetTransformAs<Engine::RectTransform>()->SetAnchoredPosition({0, y});
        auto* t = o->AddComponent<Engine::Text>();
        t->SetAlignment(Engine::TextAnchor::MiddleCenter);
        t->SetFontSize(fontSize);
        // The texts lie over the image the button targets, so they must not catch the taps
        // themselves.
        t->SetRaycastTarget(false);
        return t;
    };
    auto* self = go->AddComponent<InviteWidget>();
    self->bannerButton = button;
    self->canvasGroup = group;
    self->topText = line("Top", size.y / 4, size.y * 0.3f);
    self->bottomText = line("Bottom", -size.y / 4, size.y * 0.22f);
    return self;
}

void InviteWidget::Start() {
    if (canvasGroup) Sequencing::Tasks::Fade(*canvasGroup, 1, fadeInTime);
    if (topText) topText->SetText("Invite a friend!");
    if (bottomText) bottomText->SetText("Get up to $20!");
    if (bannerButton) banner = bannerButton->OnClick().Add([this] { onClick.Invoke(); });
}

}  // namespace Quorvel::Common::Components
