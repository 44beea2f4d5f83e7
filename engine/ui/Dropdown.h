#pragma once
// Engine::Dropdown: a choice among options. Tapping it shows the list of
// options under it (on top of everything of its canvas, with a blocker
// behind that closes the list when tapped elsewhere); tapping an option
// chooses it, closes the list and raises OnValueChanged. The caption text
// and image show the chosen option. Items are built as a Button with an
// Image and a Text child; ItemBuilder may restyle each one.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Text;
class Image;
class GameObject;

struct DropdownOption {
    std::string text;
    std::shared_ptr<Sprite> image;
};

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    using ItemBuilder = std::function<void(GameObject& item, const DropdownOption& option, int index)>;

    const std::vector<DropdownOption>& Options() const { return options_; }
    void SetOptions(std::vector<DropdownOption> options);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    int Value() const { return value_; }
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    Text* CaptionText() const { return caption_; }
    void SetCaptionText(Text* t);
    Image* CaptionImage() const { return captionImage_; }
    void SetCaptionImage(Image* i);
    float ItemHeight() const { return itemHeight_; }
    void SetItemHeight(float h) { itemHeight_ = h; }
    void SetItemBuilder(ItemBuilder b) { builder_ = std::move(b); }
    Event<int>& OnValueChanged() { return onValueChanged_; }

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    // The list's items while shown (tests and styling).
    GameObject* ListObject() const { return list_.Get(); }

    void OnPointerClick(PointerEventData& e) override;

protected:
    void OnDisable() override;

private:
    void Set(int v, bool notify);
    void RefreshCaption();
    std::vector<DropdownOption> options_;
    int value_ = 0;
    Text* caption_ = nullptr;
    Image* captionImage_ = nullptr;
    float itemHeight_ = 80;
    ItemBuilder builder_;
    Ref<GameObject> list_, blocker_;
    Event<int> onValueChanged_;
};

}  // namespace Engine
