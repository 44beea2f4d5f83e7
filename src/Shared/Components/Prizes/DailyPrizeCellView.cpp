/*
 * Builds the objects that draw a prize cell and copies the cell's state onto them. Create makes
 * the parts, connects the tap and shows the cell before it is filled. Init lets the cell work out
 * its state first, then calls Show. There is no per-frame update, so a change made directly
 * through Cell() is not drawn until the next Init.
 */
#include "src/Shared/Components/Prizes/DailyPrizeCellView.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGradient.h"

namespace Quorvel::Common::Components {

namespace {

Engine::RectTransform* Child(Engine::GameObject* parent, const char* objectName, Engine::Vector2 position,
                             Engine::Vector2 size) {
    auto* go = Engine::GameObject::Create<Engine::RectTransform>(objectName, parent);
    auto* rt = go->GetTransformAs<Engine::RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

Engine::Text* Label(Engine::GameObject* parent, const char* objectName, Engine::Vector2 position,
                    Engine::Vector2 size, float fontSize) {
    auto* text = Child(parent, objectName, position, size)->GetGameObject().AddComponent<Engine::Text>();
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetFontSize(fontSize);
    // Labels do not catch touches, which leaves a tap on the text to the button on the root.
    text->SetRaycastTarget(false);
    return text;
}

Engine::Color ToColor(CellColor c) {
    return Engine::Color::FromRgba32(c.r, c.g, c.b, c.a);
}

}  // namespace

DailyPrizeCellView* DailyPrizeCellView::Create(Engine::GameObject* parent, Engine::Vector2 size) {
    auto* root = Child(parent, "Daily Prize Cell", {0, 0}, size);
    auto* go = &root->GetGameObject();
    go->AddComponent<Engine::Image>();
    auto* gradient = go->AddComponent<Engine::UIGradient>();
    gradient->SetAngle(90);
    auto* touch = go->AddComponent<Engine::Button>();
    auto* self = go->AddComponent<DailyPrizeCellView>();
    self->cell_ = std::make_unique<DailyPrizeCell>();
    self->background_ = gradient;
    self->touch_ = touch;
    // The three text bands are stacked without overlap. In a cell 200 high the header covers 52 to
    // 92 above the middle, the status the same distance below it, and the amount runs from -40 to
    // 40.
    self->header_ = Label(go, "Header", {0, size.y * 0.36f}, {size.x, size.y * 0.2f}, size.y * 0.13f);
    self->status_ = Label(go, "Status", {0, -size.y * 0.36f}, {size.x, size.y * 0.2f}, size.y * 0.1f);
    self->centreText_ = Label(go, "Amount", {0, 0}, {size.x, size.y * 0.4f}, size.y * 0.2f);
    // An amount is one line, made smaller until it fits the cell (however
    // many digits the server sends), never wrapped over the day and status.
    self->centreText_->FitOnOneLine(8);
    self->centreImage_ = Child(go, "Picture", {0, 0}, {size.x * 0.5f, size.x * 0.5f})
                             ->GetGameObject()
                             .AddComponent<Engine::Image>();
    self->centreImage_->SetRaycastTarget(false);
    self->particles_ = &Child(go, "Particles", {0, 0}, size)->GetGameObject();
    // The particles stay off until Show finds that the cell's status asks for them.
    self->particles_->SetActive(false);
    // The cell's button decides whether a tap counts.
    self->click_ = touch->OnClick().Add([self] { self->cell_->button.Click(); });
    // Before the first Init the cell holds its defaults, so this draws an opaque white background
    // with empty texts and neither amount nor picture.
    self->Show();
    return self;
}

void DailyPrizeCellView::Init(int day, DailyPrizeCell::Status status, bool isMegajump,
                              std::optional<std::int64_t> prizeAmount, std::function<void()> onClick) {
    // If the cell refuses its input it throws here, Show is not reached, and the view keeps what
    // it drew before.
    cell_->Init(day, status, isMegajump, prizeAmount, std::move(onClick));
    Show();
}

// Both the amount and the picture get their values each time; the cell's flags then decide which
// of the two objects is active.
void DailyPrizeCellView::Show() {
    const auto& c = *cell_;
    background_->SetColors(ToColor(c.background[0]), ToColor(c.background[1]));
    header_->SetText(c.headerText);
    header_->SetColor(ToColor(c.headerColor));
    status_->SetText(c.statusText);
    status_->SetColor(ToColor(c.statusColor));
    centreText_->SetText(c.centerText);
    centreText_->SetColor(ToColor(c.centerTextColor));
    centreText_->GetGameObject().SetActive(c.centerTextEnabled);
    centreImage_->SetColor(ToColor(c.centerImageColor));
    centreImage_->GetGameObject().SetActive(c.centerImageEnabled);
    particles_->SetActive(c.particlesShown);
    // The engine button follows the cell's button, so what looks pressable matches what the cell
    // accepts.
    touch_->SetInteractable(c.button.Interactive);
}

}  // namespace Quorvel::Common::Components
