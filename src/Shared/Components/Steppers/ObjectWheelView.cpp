/*
 * Builds the drum's face, band, wheel and labels, and keeps the labels in step with the wheel.
 * Pointer input leaves only as OnStep requests, and nothing here moves the wheel itself. When the
 * owner does move it, Refresh picks up the changing elements in LateUpdate.
 */
#include "src/Shared/Components/Steppers/ObjectWheelView.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Buttons/ButtonParts.h"

namespace Quorvel::Common::Components {

namespace {

constexpr int SLOTS = 5;
// The wheel's base index, with two slots on either side; the slot positions are measured from it.
constexpr int MIDDLE = 2;

}  // namespace

ObjectWheelView* ObjectWheelView::Create(Engine::GameObject* parent, Engine::Vector2 size) {
    auto* go = ButtonParts::Box(parent, "Object Wheel", size);
    // The drum's face, which also takes the taps and drags.
    go->AddComponent<Engine::Image>()->SetColor(Engine::Color::FromRgba32(30, 34, 60));
    auto* band = ButtonParts::Box(go, "Middle Band", {size.x, size.y / SLOTS});
    auto* bandImage = band->AddComponent<Engine::Image>();
    bandImage->SetColor(Engine::Color::FromRgba32(60, 70, 120));
    // Keeps the band from being hit, so that the face behind it gets the pointer.
    bandImage->SetRaycastTarget(false);

    const float slot = size.y / SLOTS;
    // Slot 0 at the bottom; the labels shrink and fade away from the middle.
    const float scales[SLOTS] = {0.6f, 0.8f, 1, 0.8f, 0.6f};
    const float alphas[SLOTS] = {0.25f, 0.6f, 1, 0.6f, 0.25f};
    // The current value in white, its neighbours in a cooling blue.
    const Engine::Color tints[SLOTS] = {Engine::Color::FromRgba32(130, 170, 255),
                                        Engine::Color::FromRgba32(190, 215, 255), Engine::Color::White(),
                                        Engine::Color::FromRgba32(190, 215, 255),
                                        Engine::Color::FromRgba32(130, 170, 255)};
    std::vector<ObjectWheel::Slot> slots;
    // For a height of 120 a slot is 24 tall, and the slots sit at -48, -24, 0, 24 and 48.
    for (int i = 0; i < SLOTS; ++i)
        slots.push_back(
            {{0, slot * static_cast<float>(i - MIDDLE), 0}, {scales[i], scales[i], 1}, alphas[i], tints[i]});

    auto* self = go->AddComponent<ObjectWheelView>();
    self->wheel_ = std::make_unique<ObjectWheel>(std::move(slots), MIDDLE);
    self->slotHeight_ = slot;
    // Label i draws element i for good, whatever slot that element moves to; Refresh relies on
    // this pairing.
    for (int i = 0; i < SLOTS; ++i) {
        auto* labelObject = ButtonParts::Box(go, "Element " + std::to_string(i), {size.x, slot});
        auto* text = labelObject->AddComponent<Engine::Text>();
        text->SetAlignment(Engine::TextAnchor::MiddleCenter);
        text->SetFontSize(slot * 0.7f);
        text->SetRaycastTarget(false);
        // The formatter's text shows as written.
        text->SetRichTextEnabled(false);
        self->labels_.push_back(text);
    }
    // Places the labels before the first LateUpdate; their texts stay empty until the wheel is
    // initialized.
    self->Refresh();
    return self;
}

// Gives the height in the drum's own units, the ones slotHeight_ is in, so the two can be
// compared.
float ObjectWheelView::LocalY(Engine::Vector2 world) const {
    return GetGameObject().GetTransformAs<Engine::RectTransform>()->WorldToLocal(world).y;
}

void ObjectWheelView::OnPointerClick(Engine::PointerEventData& e) {
    // The release that ends a drag is no tap.
    if (e.dragging || dragging_) return;
    const float y = LocalY(e.position);
    // With slots 24 tall, a tap at 13 asks for +1, one at -13 for -1, and one within 12 of the
    // centre for nothing.
    if (y > slotHeight_ / 2)
        OnStep.Invoke(+1);
    else if (y < -slotHeight_ / 2)
        OnStep.Invoke(-1);
}

void ObjectWheelView::OnBeginDrag(Engine::PointerEventData& e) {
    dragging_ = true;
    // Steps count from where the finger went down.
    dragAnchor_ = LocalY(e.pressPosition);
}

void ObjectWheelView::OnDrag(Engine::PointerEventData& e) {
    // A slot height of zero would keep the loops below from ending.
    if (!dragging_ || slotHeight_ <= 0) return;
    const float y = LocalY(e.position);
    // A fast drag can cover several slots in one event. With slots 24 tall, an anchor at 10 and
    // the finger at -45, the distance 55 gives two steps and moves the anchor to -38; the
    // remaining 7 count towards the next step. The anchor moves even if the owner refuses the
    // step.
    while (dragAnchor_ - y >= slotHeight_) {
        dragAnchor_ -= slotHeight_;
        OnStep.Invoke(+1);
    }
    // Measured from the moved anchor, so turning back takes a full slot height too.
    while (y - dragAnchor_ >= slotHeight_) {
        dragAnchor_ += slotHeight_;
        OnStep.Invoke(-1);
    }
}

void ObjectWheelView::OnEndDrag(Engine::PointerEventData&) {
    dragging_ = false;
}

void ObjectWheelView::LateUpdate() {
    Refresh();
}

void ObjectWheelView::Refresh() {
    const auto& elements = wheel_->Elements();
    for (std::size_t i = 0; i < elements.size() && i < labels_.size(); ++i) {
        const auto& e = elements[i];
        auto* text = labels_[i];
        // The text changes only when an element is relabelled, while the place and look below
        // change throughout a move.
        if (text->GetText() != e.label) text->SetText(e.label);
        auto* rt = text->GetGameObject().GetTransformAs<Engine::RectTransform>();
        rt->SetAnchoredPosition({e.position.x, e.position.y});
        rt->SetLocalScale({e.scale.x, e.scale.y, 1});
        // Multiplies the two opacities: a tint alpha of 1 in a slot of 0.6 draws at 0.6.
        text->SetColor(e.tint.WithAlpha(e.tint.a * e.alpha));
    }
}

}  // namespace Quorvel::Common::Components
