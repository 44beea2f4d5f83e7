#pragma once
// ItemView: one inventory item's name, icon and whole quantity, and for a
// fractional item the parts held towards the next whole one ("50/100" and
// a half-full bar). AnimateItemGained turns the background to the gained
// colours, then adds the gain to the quantity. The button is live only for
// views made with their button enabled.
//
// A fractional item's quantity counts hundredths: 250 shows 2 and 50/100.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"

namespace Engine {
class Button;
class Image;
class Sprite;
class Text;
class Transform;
class UIGradient;
}  // namespace Engine

namespace Quorvel::Common::Networking {
class InventoryItem;
}

namespace Quorvel::Common::Components {

class ItemView : public Engine::Component {
public:
    // Builds the default look of the view under `parent` (what a template
    // registered under a key gives).
    static ItemView* Build(Engine::GameObject* parent);
    // The key of the default template, and its registration (Build's look).
    static constexpr const char* TEMPLATE_KEY = "ItemView";
    static void RegisterTemplate();

    static ItemView* CreateFor(const ItemView& prototype, Engine::GameObject* parent,
                               const Networking::InventoryItem& item, std::shared_ptr<Engine::Sprite> icon,
                               bool enableButton);
    static ItemView* CreateFor(const ItemView& prototype, Engine::GameObject* parent, const std::string& name,
                               std::int64_t quantity, std::shared_ptr<Engine::Sprite> icon, bool isFractional,
                               bool enableButton);

    // ---- references (set by the builder of the template)
    Engine::Text* name = nullptr;
    Engine::Text* quantityText = nullptr;
    Engine::GameObject* progressContainer = nullptr;
    Engine::Text* progressText = nullptr;
    Engine::Image* progressFill = nullptr;
    Engine::Image* icon = nullptr;
    Engine::Image* partsIcon = nullptr;
    Engine::UIGradient* backgroud = nullptr;
    Engine::GameObject* particleContainer = nullptr;  // optional
    Engine::Button* button = nullptr;
    Engine::Transform* PartsFlyerTarget = nullptr;
    Engine::Color gainedItemTopColor = Engine::Color::FromRgba32(255, 214, 90);
    Engine::Color gainedItemBottomColor = Engine::Color::FromRgba32(240, 140, 30);

    bool ButtonEnabled = false;
    std::function<void()> OnButtonClicked;

    std::string Name() const;
    void SetName(const std::string& value);
    std::shared_ptr<Engine::Sprite> Icon() const;
    void SetIcon(std::shared_ptr<Engine::Sprite> sprite);
    float FillAmount() const;
    void SetFillAmount(float value);
    bool ProgressEnabled() const;
    void SetProgressEnabled(bool value);
    std::int64_t Quantity() const { return quantity_; }
    void SetQuantity(std::int64_t value);
    std::int64_t Progress() const { return progress_; }
    void SetProgress(std::int64_t value);

    Engine::Task<void> AnimateItemGained(std::int64_t increment);
    void HandleClicked();

protected:
    void Start() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    std::int64_t progress_ = 0;
    std::int64_t quantity_ = 0;
    Engine::Subscription click_;
};

}  // namespace Quorvel::Common::Components
