/*
 * Registers builder functions under the template keys for the option rows and the feature
 * overlays. A builder makes a root object below the given parent, adds the overlay component,
 * creates its child widgets and stores them in the component's public fields, where the overlay's
 * own code finds them. The small helpers at the top share one row layout, so the option widgets
 * line up in a list.
 */
#include "src/Testing/TestOverlayTemplates.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "src/Shared/Components/Buttons/ImageButton.h"
#include "src/Shared/Components/Buttons/LabelButton.h"
#include "src/Testing/Goals/ArcadeScreenTestOverlay.h"
#include "src/Testing/Goals/GoalInfoCardTestOverlay.h"
#include "src/Testing/Matches/GameTestOverlay.h"
#include "src/Testing/TestOptionOverlays.h"
#include "src/Testing/TestValues.h"
#include "src/Testing/TestWidgets.h"
#include "src/Testing/TestingContainerProvider.h"

namespace Quorvel::Testing {

namespace {

using Engine::GameObject;
using Engine::RectTransform;
using W = TestWidgets;

// Label and field positions below are worked out for this width of 960, so changing it means
// moving them too.
constexpr Engine::Vector2 ROW{960, 110};

GameObject* Row(const char* key, GameObject* parent) {
    auto* root = W::Box(key, parent, {0, 0}, ROW);
    root->AddComponent<Engine::Image>()->SetColor(W::FIELD);
    return root;
}

Engine::Text* RowLabel(GameObject* root) {
    // Taking positions from the centre, the label spans -460 to 0, the left half of a row that
    // runs from -480 to 480.
    return W::Label(root, "Label", {-230, 0}, {460, ROW.y}, 40);
}

// TWidget needs a `_label` and a `_value` that can hold an input field. The integer, float and
// string overlays fit; the boolean one has a toggle and is built separately.
template <typename TWidget>
GameObject* FieldRow(const char* key, GameObject* parent) {
    auto* root = Row(key, parent);
    auto* widget = root->AddComponent<TWidget>();
    widget->_label = RowLabel(root);
    // Spans 20 to 460, which leaves 20 units between it and the label and 20 before the row's
    // edge.
    widget->_value = W::Field(root, "Value", {240, 0}, {440, 90}, "");
    return root;
}

Common::Components::ImageButton* Square(GameObject* parent, const char* name, Engine::Vector2 at,
                                         const char* text) {
    auto* button = Common::Components::ImageButton::Create(parent, name, {100, 100});
    button->GetGameObject().GetTransformAs<RectTransform>()->SetAnchoredPosition(at);
    button->SetColors({{70, 74, 96, 255}});
    button->ApplyColors(button->DefaultColors);
    // The text box is as large as the button, so the centred sign sits in its middle.
    W::Label(&button->GetGameObject(), "Text", {0, 0}, {100, 100}, 50, text)
        ->SetAlignment(Engine::TextAnchor::MiddleCenter);
    return button;
}

// The builders run when a template is created, not here. They capture nothing and work from the
// parent alone, so one builder can serve many copies.
void RegisterOptionWidgets() {
    Engine::Templates::Register(TestOverlayTemplates::BOOLEAN, [](GameObject* parent) {
        auto* root = Row(TestOverlayTemplates::BOOLEAN, parent);
        auto* widget = root->AddComponent<TestBooleanOverlay>();
        widget->_label = RowLabel(root);
        widget->_value = W::Switch(root, "Value", {300, 0}, "");
        return root;
    });
    Engine::Templates::Register(TestOverlayTemplates::INTEGER,
                                [](GameObject* parent) { return FieldRow<TestIntegerOverlay>(TestOverlayTemplates::INTEGER, parent); });
    Engine::Templates::Register(TestOverlayTemplates::FLOAT,
                                [](GameObject* parent) { return FieldRow<TestFloatOverlay>(TestOverlayTemplates::FLOAT, parent); });
    Engine::Templates::Register(TestOverlayTemplates::STRING,
                                [](GameObject* parent) { return FieldRow<TestStringOverlay>(TestOverlayTemplates::STRING, parent); });
    Engine::Templates::Register(TestOverlayTemplates::LABEL, [](GameObject* parent) {
        auto* root = Row(TestOverlayTemplates::LABEL, parent);
        root->AddComponent<TestLabelOverlay>()->_label = RowLabel(root);
        return root;
    });
    Engine::Templates::Register(TestOverlayTemplates::NESTED, [](GameObject* parent) {
        // Twice the row height, 220, gives room for the header and one child row of 110.
        auto* root = W::Box(TestOverlayTemplates::NESTED, parent, {0, 0}, {ROW.x, ROW.y * 2});
        root->AddComponent<Engine::VerticalLayoutGroup>();
        auto* widget = root->AddComponent<TestNestedOverlay>();
        // The layout group is on the root, so the header has to be created before ChildContainer
        // to come first in it.
        auto* header = Row("Header", root);
        widget->_label = RowLabel(header);
        widget->_value = W::Field(header, "Value", {240, 0}, {440, 90}, "");
        // The hidden field and ActionContainer have the same position and size, so showing both
        // would put one over the other.
        widget->_value->GetGameObject().SetActive(false);
        widget->ActionContainer = W::Box("ActionContainer", header, {240, 0}, {440, 90});
        widget->ChildContainer = W::Box("ChildContainer", root, {0, 0}, {ROW.x, ROW.y});
        // Has its own layout group so that the nested options stack inside it, apart from the
        // header.
        widget->ChildContainer->AddComponent<Engine::VerticalLayoutGroup>();
        return root;
    });
    Engine::Templates::Register(TestOverlayTemplates::ACTION, [](GameObject* parent) {
        // The same place and size as a row's value field, and as the nested row's ActionContainer.
        auto* root = W::Box(TestOverlayTemplates::ACTION, parent, {240, 0}, {440, 90});
        auto* widget = root->AddComponent<TestActionOverlay>();
        widget->_button = Common::Components::LabelButton::Create(root, "Button", {440, 90});
        // Fills the root, so the root's size alone decides how large the button is.
        widget->_button->GetGameObject().GetTransformAs<RectTransform>()->Stretch();
        if (widget->_button->Target) widget->_button->Target->SetFontSize(40);
        return root;
    });
}

// These overlays are compact boxes without the row background, and their buttons are wired to
// fields of the overlay.
void RegisterFeatureOverlays() {
    Engine::Templates::Register(TestOverlayTemplates::ARCADE_SCREEN, [](GameObject* parent) {
        auto* root = W::Box(TestOverlayTemplates::ARCADE_SCREEN, parent, {0, 0}, {120, 120});
        auto* overlay = root->AddComponent<ArcadeScreenTestOverlay>();
        overlay->_rollbackTimestamp = Square(root, "RollbackTimestamps", {0, 0}, "<<");
        return root;
    });
    Engine::Templates::Register(TestOverlayTemplates::GOAL_INFO_CARD, [](GameObject* parent) {
        // From the centre the box runs from -280 to 280. The id takes -280 to -120 and the buttons
        // -100 to 0, 20 to 120 and 150 to 250, so nothing overlaps.
        auto* root = W::Box(TestOverlayTemplates::GOAL_INFO_CARD, parent, {0, 0}, {560, 110});
        auto* overlay = root->AddComponent<GoalInfoCardTestOverlay>();
        overlay->_idLabel = W::Label(root, "Id", {-200, 0}, {160, 100}, 40);
        overlay->_decreaseProgress = Square(root, "DecreaseProgress", {-50, 0}, "-");
        overlay->_increaseProgress = Square(root, "IncreaseProgress", {70, 0}, "+");
        overlay->_sendProgress = Square(root, "SendProgress", {200, 0}, ">");
        return root;
    });
    Engine::Templates::Register(TestOverlayTemplates::GAME, [](GameObject* parent) {
        auto* root = W::Box(TestOverlayTemplates::GAME, parent, {0, 0}, {120, 120});
        auto* overlay = root->AddComponent<GameTestOverlay>();
        overlay->_disableBotButton = Square(root, "DisableBot", {0, 0}, "B");
        return root;
    });
}

}  // namespace

// The templates are registered before the two Init calls, so their keys are already known when
// those run.
void TestOverlayTemplates::Register() {
    RegisterOptionWidgets();
    RegisterFeatureOverlays();
    TestValues::Init();
    TestingContainerProvider::Init();
}

}  // namespace Quorvel::Testing
