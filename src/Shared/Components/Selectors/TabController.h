/*
 * The general template labels, colours and wires each tab as it is added, and leaves selection to
 * the base, which does no painting. The label-button kind overrides OnClick to repaint the old and
 * new tab, rebuild the layout, move the line and then hand over to the base, which stores the key
 * and raises the event. Both work from the Data map and the inherited Active key.
 */
#pragma once
// TabController<TKey, TButton>: text tabs: the active tab wears
// activeColors, the others defaultColors. TabController<TKey> (over label
// buttons) adds single colours and a selection line that slides and resizes
// under the active tab over 0.1 s; a hidden line shows once its first resize
// has finished.

#include <vector>

#include "engine/core/Object.h"
#include "src/Shared/Components/Buttons/ColorButtonBase.h"
#include "src/Shared/Components/Buttons/LabelButton.h"
#include "src/Shared/Components/Selectors/ButtonsController.h"
#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Common::Components {

// TabController<TKey> (no button type) is the label-button kind below.
template <typename TKey, typename TButton = void>
class TabController : public ButtonsController<TButton, TKey, TButton*, std::string> {
    using Base = ButtonsController<TButton, TKey, TButton*, std::string>;

public:
    Engine::RectTransform* selectionLine = nullptr;
    ButtonColors activeColors{{255, 255, 255, 255}};
    ButtonColors defaultColors{{255, 255, 255, 123}};

    void SetInputEnabled(bool value) override {
        for (auto& [key, button] : this->Data) this->SetInputEnabledHelper(value, key, *button);
    }
    // Destroys the buttons; the active key stays.
    void Clear() {
        // Because the active key stays, a label tab added again under that key needs a forced
        // selection to be painted as active.
        for (auto& [key, button] : this->Data) {
            button->RemoveAllListeners();
            Engine::GameObject::Destroy(&button->GetGameObject());
        }
        this->Data.clear();
    }
    void ClearAndDisable() {
        Clear();
        if (selectionLine) selectionLine->GetGameObject().SetActive(false);
        if (this->Container) this->Container->GetGameObject().SetActive(false);
    }
    // Shows the container only. A line hidden by ClearAndDisable stays hidden until a later
    // selection finishes resizing it.
    void Enable() {
        if (this->Container) this->Container->GetGameObject().SetActive(true);
    }

protected:
    void OnDestroy() override {
        Base::OnDestroy();
        for (auto& [key, button] : this->Data) button->RemoveAllListeners();
        this->Data.clear();
        taps.clear();
    }
    void SetupTemplate(const TKey& key, TButton& button, const std::string& label) override {
        button.SetLabel(label);
        // Colours are read when a tab is added, so a later change to defaultColors reaches a tab
        // only when it is next deselected.
        button.SetColors(defaultColors);
        taps.push_back(button.OnClick().Add([this, key] { this->OnClick(key, false, false); }));
    }
    TButton* SetupValue(TButton& button, const std::string&) override { return &button; }

    std::vector<Engine::Subscription> taps;
};

// Chosen when no button type is given. It derives from the LabelButton form of the general
// template, so the inheritance does not loop back to itself.
template <typename TKey>
class TabController<TKey, void> : public TabController<TKey, LabelButton> {
    using Base = TabController<TKey, LabelButton>;

public:
    Engine::Color32 activeColor{255, 255, 255, 255};
    Engine::Color32 defaultColor{255, 255, 255, 123};
    static constexpr float LineDuration = 0.1f;

protected:
    // Overwrites whatever activeColors and defaultColors held before. Changing the single colours
    // after this has no effect on them.
    void Awake() override {
        this->activeColors = {activeColor};
        this->defaultColors = {defaultColor};
    }

    void OnClick(const TKey& key, bool force, bool isManualAction) override {
        auto it = this->Data.find(key);
        if (it == this->Data.end()) return;
        LabelButton* previous = nullptr;
        if (this->hasActive) {
            // Clear can remove the active tab while its key stays, so the lookup may fail; then
            // there is no old tab to repaint.
            auto p = this->Data.find(this->Active);
            if (p != this->Data.end()) previous = p->second;
        }
        LabelButton* next = it->second;
        if (previous == next && !force) return;
        // The order matters for a forced selection of the current tab: it gets the default colours
        // first and ends in the active ones.
        if (previous) previous->SetColors(this->defaultColors);
        next->SetColors(this->activeColors);
        // MoveLine reads the tab's position and the label's width, so the layout has to be current
        // before it runs.
        if (this->Container) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*this->Container);
        if (auto* line = this->selectionLine) MoveLine(*line, *next);
        Base::OnClick(key, force, isManualAction);
    }

private:
    void MoveLine(Engine::RectTransform& line, LabelButton& next) {
        const auto& target = next.GetTransform();
        Sequencing::Tasks::MoveToLocal(line, target.LocalPosition(), LineDuration);
        // The line sits at the tab's position but takes the width of its label, or of the whole
        // button if it has no Target. A label 80 wide and a line with a height delta of 4 resize
        // to {80, 4}.
        auto* labelRect = next.Target
                              ? next.Target->GetGameObject().template GetTransformAs<Engine::RectTransform>()
                              : next.GetGameObject().template GetTransformAs<Engine::RectTransform>();
        const float width = labelRect ? labelRect->Size().x : line.Size().x;
        // The line may be destroyed during the resize, so the callback holds a checked reference.
        Engine::Ref<Engine::RectTransform> lineRef = &line;
        auto resize = Sequencing::Tasks::Resize(line, {width, line.SizeDelta().y}, LineDuration);
        resize->Sequencing::Future::Then([lineRef] {
            if (auto* l = lineRef.Get(); l && !l->GetGameObject().ActiveSelf())
                l->GetGameObject().SetActive(true);
        });
    }
};

}  // namespace Quorvel::Common::Components
