/*
 * Builds a prize wheel out of scene objects in one factory call, then keeps it in step with its
 * spinner mostly by polling. Create hangs the parts under one root, and LateUpdate runs Refresh,
 * which adds slices when the spinner has more than are drawn and copies its rotation, start text
 * and interactivity. Two things are pushed instead: the spin-start event recolours the button and
 * starts a flash, and the spin-end hook gives the spinner a task for the landing flash. The
 * per-slice vectors run in parallel, so index i must mean the same slice in each of them.
 */
#include "src/Shared/Components/Wheels/PrizeWheelView.h"

#include <cmath>

#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Components/Shapes/ShapeGraphic.h"
#include "src/Shared/Sequencing/FutureExtensions.h"
#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Common::Components {

using Sequencing::Tasks;
using Sequencing::Extensions::Async::Async;

namespace {

Engine::RectTransform* Centred(Engine::GameObject* parent, const std::string& name, Engine::Vector2 size) {
    auto* go = Engine::GameObject::Create<Engine::RectTransform>(name, parent);
    auto* rt = go->GetTransformAs<Engine::RectTransform>();
    rt->SetSizeDelta(size);
    return rt;
}

// The point `radius` from the centre, `degrees` clockwise from the top.
Engine::Vector2 OnCircle(float degrees, float radius) {
    // Sine goes to x and cosine to y, which makes 0 degrees point straight up: 90 degrees at
    // radius 100 gives about (100, 0).
    const float r = degrees * Engine::Mathf::Deg2Rad;
    return {radius * std::sin(r), radius * std::cos(r)};
}

Engine::Color ToColor(SliceColor c) {
    return Engine::Color::FromRgba32(c.r, c.g, c.b, c.a);
}

}  // namespace

PrizeWheelView* PrizeWheelView::Create(Engine::GameObject* parent,
                                       std::shared_ptr<Networking::INetworkApi> networkApi, float diameter) {
    auto* root = Centred(parent, "Prize Wheel", {diameter, diameter});
    auto* go = &root->GetGameObject();
    auto* rim = go->AddComponent<ShapeGraphic>();
    rim->SetColor(Engine::Color::FromRgba32(40, 30, 70));
    rim->SetRaycastTarget(false);

    // The disc is smaller than the root so that the rim shows around it: a diameter of 500 gives a
    // disc of 470 and 15 units of rim on each side.
    const float inner = diameter * 0.94f;
    auto* spinning = Centred(go, "Spinning", {inner, inner});
    // The dividers are a child of the turning disc and so turn with it; the flash, overlay,
    // pointer and button hang on the root and stay still.
    auto* dividers = Centred(&spinning->GetGameObject(), "Dividers", {inner, inner});

    // Later siblings draw over earlier ones, so the order of creation puts the flash above the
    // disc, the shade above the flash, and the pointer and button on top.
    auto* flash = Centred(go, "Spin Flash", {inner, inner})->GetGameObject().AddComponent<ShapeGraphic>();
    flash->SetColor(Engine::Color(1, 1, 1, 0));
    flash->SetRaycastTarget(false);

    auto* overlay = Centred(go, "Disabled Overlay", {diameter, diameter});
    auto* shade = overlay->GetGameObject().AddComponent<ShapeGraphic>();
    shade->SetColor(Engine::Color(0, 0, 0, 0.55f));
    overlay->GetGameObject().SetActive(false);

    auto* ticker = Centred(go, "Top Ticker", {diameter * 0.12f, diameter * 0.1f});
    ticker->SetAnchoredPosition({0, diameter / 2 - diameter * 0.03f});
    auto* pointer = ticker->GetGameObject().AddComponent<ShapeGraphic>();
    pointer->SetKind(ShapeGraphic::Kind::Triangle);
    pointer->SetColor(Engine::Color::FromRgba32(235, 50, 50));
    pointer->SetRaycastTarget(false);

    auto* button = GradientButton::Create(go, "Start Button");
    auto* buttonRect = button->GetGameObject().GetTransformAs<Engine::RectTransform>();
    buttonRect->SetSizeDelta({diameter * 0.3f, diameter * 0.3f});
    // Off during a spin and when disabled, the button keeps its (spinning)
    // colours and a legible label rather than the ghosted disabled set.
    button->DisabledColorsOnNoninteractive = false;

    auto* self = go->AddComponent<PrizeWheelView>();
    self->wheel_ = std::make_unique<AwardTokensSpinner>(std::move(networkApi));
    // Slice geometry is measured from the disc's radius, not the rim's.
    self->radius_ = inner / 2;
    self->startButton_ = button;
    self->spinningRect_ = spinning;
    self->dividerRoot_ = &dividers->GetGameObject();
    self->spinFlash_ = flash;
    self->disabledOverlay_ = &overlay->GetGameObject();
    self->topTicker_ = &ticker->GetGameObject();
    // The handlers capture a raw pointer to the view, so their subscriptions are kept in members
    // for OnDestroy to end.
    self->click_ = button->OnClick().Add([self] { self->wheel_->Spin(); });
    self->spinStart_ = self->wheel_->OnSpinStart.Add([self] {
        self->SetStartButtonToSpinningColor();
        self->FlashOnSpinStart();
    });
    // The view owns the wheel, so it outlives every call of the wheel's hook.
    self->wheel_->FlashScaleOnSpinEnd = [self] { return self->FlashScaleOnSpinEnd(); };
    // This must come before the first Refresh, because a dot is given its sprite once, when its
    // slice is built. An unresolved path leaves the sprite null.
    if (auto path = Engine::Resources::Resolve(DOT_SPRITE))
        self->dotSprite_ = Engine::Sprite::Load(path->string());
    self->Refresh();
    return self;
}

// No method of this class turns the overlay off or brings the dividers and pointer back. The
// closing Refresh passes the wheel's changed state to the button without waiting for the next
// frame.
void PrizeWheelView::Disable() {
    wheel_->Disable();
    disabledOverlay_->SetActive(true);
    dividerRoot_->SetActive(false);
    topTicker_->SetActive(false);
    SetStartButtonToSpinningColor();
    Refresh();
}

void PrizeWheelView::LateUpdate() {
    Refresh();
}

// Cuts the three links through which a click or a spin could still start a call into this view.
void PrizeWheelView::OnDestroy() {
    click_.Reset();
    spinStart_.Reset();
    wheel_->FlashScaleOnSpinEnd = nullptr;
}

void PrizeWheelView::Refresh() {
    // Slice texts, colours and dots are read only in a rebuild, so a change to them shows when the
    // slice count next differs from the drawn one.
    if (DrawnSlices() != static_cast<int>(wheel_->Slices().size())) RebuildSlices();
    spinningRect_->SetLocalRotation(wheel_->Rotation());
    if (startButton_->Interactive() != wheel_->Interactive())
        startButton_->SetInteractive(wheel_->Interactive());
    if (startButton_->Label() != wheel_->StartText()) startButton_->SetLabel(wheel_->StartText());
}

void PrizeWheelView::RebuildSlices() {
    auto& slices = wheel_->Slices();
    const int n = static_cast<int>(slices.size());
    // With no slices the guard avoids a division by zero, and neither loop below runs. Eight
    // slices give a step of 45 degrees.
    const float step = n > 0 ? 360.0f / static_cast<float>(n) : 0;
    auto* pie = &spinningRect_->GetGameObject();
    // Slices already drawn are kept and only the missing ones are made: with 6 drawn and 8 wanted,
    // this builds 6 and 7.
    for (int i = DrawnSlices(); i < n; ++i) {
        auto* sectorRect = Centred(pie, "Slice " + std::to_string(i), {radius_ * 2, radius_ * 2});
        sectorRect->SetAsFirstSibling();  // under the dividers
        auto* sector = sectorRect->GetGameObject().AddComponent<ShapeGraphic>();
        sector->SetRaycastTarget(false);
        sectors_.push_back(sector);

        // The label and dot are children of the sector's rect, which is centred on the disc, so
        // the positions set below are offsets from the wheel's centre.
        auto* labelRect = Centred(&sectorRect->GetGameObject(), "Label", {radius_ * 0.8f, radius_ * 0.3f});
        auto* label = labelRect->GetGameObject().AddComponent<Engine::Text>();
        label->SetAlignment(Engine::TextAnchor::MiddleCenter);
        label->SetRaycastTarget(false);
        labels_.push_back(label);

        // The lower bound keeps dots visible on small wheels: it applies when the radius is under
        // about 133. The divider's minimum width of 2 applies under 100.
        const float dotSize = std::max(8.0f, radius_ * 0.06f);
        auto* dotRect = Centred(&sectorRect->GetGameObject(), "Dot", {dotSize, dotSize});
        auto* dot = dotRect->GetGameObject().AddComponent<Engine::Image>();
        dot->SetSprite(dotSprite_);
        dot->SetRaycastTarget(false);
        dots_.push_back(dot);

        auto* dividerRect = Centred(dividerRoot_, "Divider", {std::max(2.0f, radius_ * 0.02f), radius_});
        dividerRect->GetGameObject().AddComponent<Engine::Image>()->SetColor(
            Engine::Color::FromRgba32(245, 240, 255));
        dividers_.push_back(&dividerRect->GetGameObject());
    }
    // Every slice's arc changes with the count: slice i is centred i * step
    // clockwise from the top, and the dividers sit half a step from it.
    for (int i = 0; i < n; ++i) {
        const float centre = step * static_cast<float>(i);
        // With eight slices, slice 0 gets a start of -22.5 and a sweep of 45, which puts its
        // middle at the top when the disc is unturned.
        sectors_[i]->SetSector(centre - step / 2, step);
        // The palette repeats, so two colours alternate around the wheel. The empty case is split
        // off because a modulo by zero is undefined.
        sectors_[i]->SetColor(slicePalette.empty()
                                  ? Engine::Color::White()
                                  : slicePalette[static_cast<std::size_t>(i) % slicePalette.size()]);
        auto* labelRect = labels_[i]->GetGameObject().GetTransformAs<Engine::RectTransform>();
        // With four slices, slice 1 has its centre at 90 degrees: its label lands at (0.66 *
        // radius, 0) and its dot further out on the same ray.
        labelRect->SetAnchoredPosition(OnCircle(centre, radius_ * 0.66f));
        // A positive rotation turns counter-clockwise: the label's top faces
        // outwards.
        labelRect->SetLocalRotation(-centre);
        dots_[i]->GetGameObject().GetTransformAs<Engine::RectTransform>()->SetAnchoredPosition(
            OnCircle(centre, radius_ * 0.9f));
        const auto& slice = slices[static_cast<std::size_t>(i)];
        dots_[i]->GetGameObject().SetActive(slice.DotIsEnabled());
        labels_[i]->SetText(slice.Text());
        labels_[i]->SetColor(ToColor(slice.FontColor()));
        labels_[i]->SetFontSize(slice.AutoSize() ? slice.MaxFontSize() : slice.FontSize());

        auto* dividerRect = dividers_[i]->GetTransformAs<Engine::RectTransform>();
        const float edge = centre + step / 2;
        // A divider is one radius long, so placing its middle at half the radius makes it run from
        // the centre to the disc's edge. With eight slices the last one sits at 337.5 degrees,
        // between slices 7 and 0.
        dividerRect->SetAnchoredPosition(OnCircle(edge, radius_ / 2));
        dividerRect->SetLocalRotation(-edge);
    }
}

void PrizeWheelView::SetStartButtonToSpinningColor() {
    // The button's own colour sets: both gradient colours and a white label.
    const auto spinning = Engine::Color32::From(spinningStartButtonColor);
    startButton_->SetColors({spinning, spinning, {255, 255, 255, 255}});
    startButton_->ApplyColors(startButton_->DefaultColors);
}

void PrizeWheelView::FlashOnSpinStart() {
    // The second fade may come due after the view is gone, so the callback captures this reference
    // and a copied duration instead of the view, and does nothing if the graphic no longer exists.
    Engine::Ref<Engine::Graphic> flash(spinFlash_);
    const float down = startSpinFlashDownDuration;
    (void)Tasks::Fade(*spinFlash_, 1, startSpinFlashUpDuration)->Then([flash, down] {
        if (auto* f = flash.Get()) (void)Tasks::Fade(*f, 0, down);
    });
}

Engine::Task<void> PrizeWheelView::FlashScaleOnSpinEnd() {
    Engine::Ref<Engine::Graphic> flash(spinFlash_);
    // Copied before the first suspension, because the view may be destroyed while the coroutine
    // waits; after that point only locals are used.
    const float duration = endSpinFlashDuration, scale = endSpinFlashScale;
    co_await Async(Tasks::Fade(*spinFlash_, 1, endSpinFlashOnsetDuration));
    auto* f = flash.Get();
    // Finishing normally here lets whoever awaits the task carry on even though the flash has
    // gone.
    if (!f) co_return;
    std::vector<Sequencing::FutureRef<>> fall;
    // The fade and the growth start together and share one duration, so with the default values
    // the whole landing flash takes 0.05 + 0.5 = 0.55 seconds.
    fall.push_back(Tasks::Fade(*f, 0, duration));
    fall.push_back(Tasks::Scale(f->GetTransform(), {scale, scale, 1}, duration));
    co_await Async(Tasks::All(std::move(fall)));
}

}  // namespace Quorvel::Common::Components
