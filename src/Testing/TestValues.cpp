/*
 * Turns registered factories into shared values, and those values into option widgets. AddType has
 * to run before Init, which calls the factories known by then. GenerateMenu passes each stored
 * value to LoadTestOption, which picks a widget by field type, binds the value to it and has
 * AddButton attach a button if the value is also an action. Problems below GenerateMenu travel up
 * as exceptions and are caught there, one value at a time.
 */
#include "src/Testing/TestValues.h"

#include <stdexcept>
#include <typeinfo>

#include "engine/scene/GameObject.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Testing/TestOptionOverlays.h"
#include "src/Testing/TestingContainerProvider.h"

namespace Quorvel::Testing {

namespace {

const Common::Utils::Logger logger = Common::Utils::Logger::GetLogger<TestValues>();

// The value as the interface its field type names; a mismatch is a cast error.
template <typename T>
std::shared_ptr<T> As(const std::shared_ptr<ITestingValue>& value) {
    // The typed interfaces inherit ITestingValue virtually, so a static cast down from it would
    // not compile.
    auto typed = std::dynamic_pointer_cast<T>(value);
    if (!typed) throw std::bad_cast();
    return typed;
}

template <typename T>
T* Widget(TestContainerKey key, Engine::GameObject* parent) {
    auto* widget = TestingContainerProvider::LoadTestContainerInternal<T>(key, parent);
    // Null can mean no provider, an unmapped key, a failed clone or a clone without a T. Throwing
    // here lets the callers use the widget unchecked.
    if (!widget) throw std::runtime_error("there is no " + ToString(key) + " template");
    return widget;
}

}  // namespace

void TestValues::AddType(Factory factory) {
    types.push_back(std::move(factory));
}

void TestValues::Init() {
    for (const auto& make : types) {
        // Calling an empty std::function would throw, so it counts as a factory that made nothing.
        auto value = make ? make() : nullptr;
        // std::move is only a cast: the pointer is emptied inside the assignment, after Key() has
        // been read through it.
        if (value) testValues[value->Key()] = std::move(value);
    }
}

void TestValues::Clear() {
    types.clear();
    testValues.clear();
}

TestOverlayBase* TestValues::LoadTestOption(const std::shared_ptr<ITestingValue>& testValue,
                                            Engine::GameObject* parent) {
    TestOverlayBase* overlay = nullptr;
    switch (testValue->FieldType()) {
        case FieldType::Integer: {
            auto* w = Widget<TestIntegerOverlay>(TestContainerKey::Integer, parent);
            w->SetData(As<ITestingValueOf<int>>(testValue));
            overlay = w;
            break;
        }
        case FieldType::Boolean: {
            auto* w = Widget<TestBooleanOverlay>(TestContainerKey::Boolean, parent);
            w->SetData(As<ITestingValueOf<bool>>(testValue));
            overlay = w;
            break;
        }
        case FieldType::String: {
            auto* w = Widget<TestStringOverlay>(TestContainerKey::String, parent);
            w->SetData(As<ITestingValueOf<std::string>>(testValue));
            overlay = w;
            break;
        }
        case FieldType::Float: {
            auto* w = Widget<TestFloatOverlay>(TestContainerKey::Float, parent);
            w->SetData(As<ITestingValueOf<float>>(testValue));
            overlay = w;
            break;
        }
        case FieldType::Nested: {
            // Cast before the widget is cloned, so a mismatched value throws with nothing yet
            // added under the parent.
            auto nested = As<INestedTestingValue>(testValue);
            auto* w = Widget<TestNestedOverlay>(TestContainerKey::Nested, parent);
            w->SetData(nested);
            AddButton(std::dynamic_pointer_cast<ITestingAction>(testValue), w, w->ActionContainer);
            for (const auto& child : nested->Children()) {
                // Groups may hold groups, as this call recurses. Without a ChildContainer the
                // children go straight under the group's own object.
                if (child) LoadTestOption(child, w->ChildContainer ? w->ChildContainer : &w->GetGameObject());
            }
            // Returns here because the group already has its button; falling through to the shared
            // AddButton call would give it a second one.
            return w;
        }
        // FieldType::None lands here too: the value is shown by its label and cannot be edited.
        default: {
            auto* w = Widget<TestLabelOverlay>(TestContainerKey::Label, parent);
            w->SetData(testValue->Label());
            overlay = w;
            break;
        }
    }
    // The cast yields null for a value that is no action, and AddButton then does nothing.
    AddButton(std::dynamic_pointer_cast<ITestingAction>(testValue), overlay, nullptr);
    return overlay;
}

void TestValues::AddButton(const std::shared_ptr<ITestingAction>& action, TestOverlayBase* overlayBase,
                           Engine::GameObject* overrideParent) {
    if (!action || !overlayBase) return;
    auto* button = Widget<TestActionOverlay>(TestContainerKey::Action,
                                             overrideParent ? overrideParent : &overlayBase->GetGameObject());
    // The closure shares ownership of the action, so the action stays alive while the closure
    // does, even after Clear.
    button->SetData(action->ButtonLabel(), [action] { action->OnClicked(); });
    if (auto* option = dynamic_cast<TestOptionBase*>(overlayBase)) option->Action = button;
}

std::map<std::string, Engine::Ref<TestOverlayBase>> TestValues::GenerateMenu(Engine::GameObject* parent) {
    std::map<std::string, Engine::Ref<TestOverlayBase>> menu;
    for (const auto& [key, value] : testValues) {
        try {
            // The right side is evaluated first, so a throw leaves no empty entry in the menu.
            menu[value->Key()] = LoadTestOption(value, parent);
        } catch (const std::exception& e) {
            logger.Warn("Could not load TestValue: {0} due to - {1}", key, e.what());
        }
    }
    return menu;
}

}  // namespace Quorvel::Testing
