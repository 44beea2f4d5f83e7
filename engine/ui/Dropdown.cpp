/*
 * Keeps a list of options, the chosen index and a caption that mirrors it. Show builds the open
 * list from scratch as objects under the canvas, and Hide destroys them, so nothing of the list
 * exists while it is closed. A tap on an item runs Hide and then SetValue, which updates the
 * caption and raises the event. While there are options, value_ must be a valid index into them,
 * since RefreshCaption and Show rely on it.
 */
#include "engine/ui/Dropdown.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Engine {

void Dropdown::SetOptions(std::vector<DropdownOption> options) {
    options_ = std::move(options);
    // Pulls the old value into the new range without raising the event: value 4 with three new
    // options becomes 2.
    Set(value_, false);
    RefreshCaption();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (auto& t : texts) options_.push_back({t, nullptr});
    RefreshCaption();
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshCaption();
}

void Dropdown::SetCaptionText(Text* t) {
    caption_ = t;
    RefreshCaption();
}

void Dropdown::SetCaptionImage(Image* i) {
    captionImage_ = i;
    RefreshCaption();
}

// With no options the value falls to 0. An unchanged value still refreshes the caption, because
// the option texts behind it may have changed, but raises no event. Otherwise value and caption
// are updated before the event, so listeners read the new state.
void Dropdown::Set(int v, bool notify) {
    v = options_.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options_.size()) - 1);
    if (v == value_) {
        RefreshCaption();
        return;
    }
    value_ = v;
    RefreshCaption();
    if (notify) onValueChanged_.Invoke(value_);
}

void Dropdown::RefreshCaption() {
    const DropdownOption* o = options_.empty() ? nullptr : &options_[value_];
    // Escaped so that markup characters in an option show as plain text.
    if (caption_) caption_->SetText(o ? RichText::Escape(o->text) : std::string());
    if (captionImage_) {
        captionImage_->SetSprite(o ? o->image : nullptr);
        captionImage_->SetEnabled(o && o->image);
    }
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    if (IsExpanded()) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::Show() {
    if (IsExpanded() || options_.empty()) return;
    auto* canvas = GetGameObject().GetComponentInParent<Canvas>();
    if (!canvas) return;
    GameObject* root = &canvas->GetGameObject();
    auto& own = *GetGameObject().GetTransformAs<RectTransform>();

    // The blocker covers the canvas behind the list; tapping it closes.
    auto* blocker = GameObject::Create<RectTransform>("Blocker", root);
    // Created before the list, so it is the earlier sibling: it draws under the list and gets only
    // the touches that miss it.
    blocker->GetTransformAs<RectTransform>()->Stretch();
    blocker->AddComponent<Image>()->SetColor(Color::Clear());
    auto* blockerButton = blocker->AddComponent<Button>();
    blockerButton->SetTransition(Transition::None);
    // The list and blocker hang under the canvas and not under the dropdown, so their handlers
    // hold a Ref and test it before use.
    Ref<Dropdown> self(this);
    blockerButton->OnClick()
        .Add([self] {
            if (self) self->Hide();
        })
        .Release();
    blocker_ = blocker;

    // The list sits under the dropdown, as wide as it.
    auto* list = GameObject::Create<RectTransform>("Dropdown List", root);
    auto* lrt = list->GetTransformAs<RectTransform>();
    Rect world = own.WorldRect();
    Vector2 bottomLeft = canvas->GetRectTransform().WorldToLocal({world.x, world.y});
    Rect canvasRect = canvas->GetRectTransform().GetRect();
    // Anchored to the canvas's bottom-left corner with a top-left pivot, the list hangs down from
    // the dropdown's lower edge. The position is therefore measured from that corner: in a canvas
    // rectangle starting at (-540, -960), a local point (-200, 100) becomes (340, 1060).
    lrt->SetAnchors({0, 0}, {0, 0});
    lrt->SetPivot({0, 1});
    lrt->SetAnchoredPosition({bottomLeft.x - canvasRect.x, bottomLeft.y - canvasRect.y});
    // Three options at the default item height of 80 make a list 240 high.
    lrt->SetSizeDelta({own.Size().x, itemHeight_ * static_cast<float>(options_.size())});
    list->AddComponent<Image>()->SetColor(Color::White());
    auto* layout = list->AddComponent<VerticalLayoutGroup>();
    layout->SetChildForceExpandHeight(false);
    for (int i = 0; i < static_cast<int>(options_.size()); ++i) {
        auto* item = GameObject::Create<RectTransform>(fmt::format("Item {}", i), list);
        item->AddComponent<LayoutElement>()->SetPreferredHeight(itemHeight_);
        auto* bg = item->AddComponent<Image>();
        bg->SetColor(i == value_ ? Color(0.85f, 0.85f, 0.85f) : Color::White());
        auto* button = item->AddComponent<Button>();
        button->SetTargetGraphic(bg);
        auto* label = GameObject::Create<RectTransform>("Item Label", item);
        auto* lr = label->GetTransformAs<RectTransform>();
        lr->Stretch();
        lr->SetOffsetMin({20, 0});
        auto* text = label->AddComponent<Text>();
        text->SetColor(Color::Black());
        text->SetFontSize(itemHeight_ * 0.45f);
        text->SetAlignment(TextAnchor::MiddleLeft);
        text->SetRaycastTarget(false);
        text->SetText(RichText::Escape(options_[i].text));
        button->OnClick()
            .Add([self, i] {
                if (!self) return;
                // Closes first, so listeners of the value change find the dropdown already
                // collapsed.
                self->Hide();
                self->SetValue(i);
            })
            .Release();
        // Runs last for each item, so the builder can override anything set above. list_ is still
        // empty here, so IsExpanded is false during the call.
        if (builder_) builder_(*item, options_[i], i);
    }
    list_ = list;
}

void Dropdown::Hide() {
    if (auto* l = list_.Get()) GameObject::Destroy(l);
    if (auto* b = blocker_.Get()) GameObject::Destroy(b);
    // Cleared at once, so IsExpanded is false as soon as Hide returns.
    list_ = nullptr;
    blocker_ = nullptr;
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The list is no child of the dropdown and would otherwise stay open without it.
    Hide();
}

}  // namespace Engine
