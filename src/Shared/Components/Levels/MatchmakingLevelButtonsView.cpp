/*
 * Builds and drives the on-screen form of a stake level control: a row with the stake between a
 * minus and a plus button, and a message line below it. Create makes the objects and the control
 * for the chosen bound, Start sets the control up, and LateUpdate copies its text, alpha and
 * button states to the screen. The button states belong to the view and are shared by the control,
 * which writes them, and the drawn buttons.
 */
#include "src/Shared/Components/Levels/MatchmakingLevelButtonsView.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Buttons/ButtonParts.h"
#include "src/Shared/Components/Buttons/ImageLabelButton.h"

namespace Quorvel::Common::Components {

namespace {

Engine::Text* Line(Engine::GameObject* parent, const std::string& name, Engine::Vector2 at,
                   Engine::Vector2 size, float fontSize) {
    auto* go = ButtonParts::Box(parent, name, size);
    go->GetTransformAs<Engine::RectTransform>()->SetAnchoredPosition(at);
    auto* text = go->AddComponent<Engine::Text>();
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetFontSize(fontSize);
    text->SetRaycastTarget(false);
    return text;
}

}  // namespace

MatchmakingLevelButtonsView* MatchmakingLevelButtonsView::Create(
    Engine::GameObject* parent, Bound bound, std::shared_ptr<Networking::INetworkApi> networkApi,
    Engine::Vector2 size) {
    auto* go = ButtonParts::Box(parent, bound == Bound::Lowest ? "Lowest Level" : "Highest Level", size);
    // The row takes the upper 70 percent and the message the rest. For a height of 100, the row is
    // 70 high at y = 15 and the message 30 high at y = -35, so they meet at -20.
    const float rowHeight = size.y * 0.7f;
    const float rowY = size.y / 2 - rowHeight / 2;
    auto* row = ButtonParts::Box(go, "Row", {size.x, rowHeight});
    row->GetTransformAs<Engine::RectTransform>()->SetAnchoredPosition({0, rowY});
    auto* face = row->AddComponent<Engine::Image>();
    face->SetColor(Engine::Color::FromRgba32(30, 34, 60));
    face->SetRaycastTarget(false);

    auto* self = go->AddComponent<MatchmakingLevelButtonsView>();
    const Engine::Color32 colour{8, 150, 200, 255};
    const Engine::Vector2 buttonSize{rowHeight, rowHeight};
    self->down_.emplace(row, "Down", "-", buttonSize, colour, self->downState_);
    self->up_.emplace(row, "Up", "+", buttonSize, colour, self->upState_);
    // Puts the square buttons flush with the row's ends. With a width of 300 and a row height of
    // 70 they sit at -115 and 115, which leaves 160 for the label.
    const float edge = size.x / 2 - rowHeight / 2;
    self->down_->Button()->GetGameObject().GetTransformAs<Engine::RectTransform>()->SetAnchoredPosition(
        {-edge, 0});
    self->up_->Button()->GetGameObject().GetTransformAs<Engine::RectTransform>()->SetAnchoredPosition(
        {edge, 0});
    self->text_ = Line(row, "Stake", {0, 0}, {size.x - 2 * rowHeight, rowHeight}, rowHeight * 0.45f);
    self->message_ =
        Line(go, "Message", {0, -size.y / 2 + size.y * 0.15f}, {size.x, size.y * 0.3f}, size.y * 0.12f);
    // The message is our own sentence, shown as written.
    self->message_->SetRichTextEnabled(false);
    self->message_->SetColor(Engine::Color::FromRgba32(255, 110, 110));

    // The control takes the up state first and the down state second; swapping them would reverse
    // the buttons.
    if (bound == Bound::Lowest)
        self->controls_ = std::make_unique<LowestMatchmakingLevelButtons>(&self->upState_, &self->downState_,
                                                                          std::move(networkApi));
    else
        self->controls_ = std::make_unique<HighestMatchmakingLevelButtons>(&self->upState_, &self->downState_,
                                                                           std::move(networkApi));
    self->saveFailed_ =
        self->controls_->OnSaveFailed.Add([self](const std::string& text) { self->message_->SetText(text); });
    return self;
}

void MatchmakingLevelButtonsView::Start() {
    controls_->OnStart();
    Sync();
}

void MatchmakingLevelButtonsView::LateUpdate() {
    Sync();
}

void MatchmakingLevelButtonsView::Sync() {
    if (!controls_) return;
    const bool saving = controls_->SaveInFlight();
    // Clears an old failure text at the moment a save is first seen, not on each frame, so a
    // failure text stays until a later save.
    if (saving && !wasSaving_) message_->SetText({});
    wasSaving_ = saving;
    if (up_) up_->Sync();
    if (down_) down_->Sync();
    // The currency service's own markup (the currency's sprite and colour).
    const std::string& shown = controls_->Text();
    // The text is set only when it differs, as this runs every frame.
    if (text_->GetText() != shown) text_->SetText(shown);
    Engine::Color c = Engine::Color::White();
    c.a = controls_->TextAlpha();
    text_->SetColor(c);
}

void MatchmakingLevelButtonsView::OnDestroy() {
    // The subscription goes first, while the event it belongs to still exists. Dropping the
    // control last also lets a save in flight end without reaching this view.
    saveFailed_.Reset();
    up_.reset();
    down_.reset();
    controls_.reset();
}

}  // namespace Quorvel::Common::Components
