#pragma once
// The option widgets of the test options menu, one per kind of developer
// value, and the action button. Each SetData keeps its value, shows its
// label and value, and writes every edit back: the switch on each change,
// the number fields when their text parses (other text leaves the value as
// it was), the text field as typed.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "src/Testing/TestOverlayBase.h"
#include "src/Testing/TestingValue.h"

namespace Engine {
class GameObject;
class InputField;
class Text;
class Toggle;
}  // namespace Engine

namespace Quorvel::Common::Components {
class LabelButton;
}

namespace Quorvel::Testing {

class TestBooleanOverlay : public TestValueOverlay<bool> {
public:
    Engine::Text* _label = nullptr;
    Engine::Toggle* _value = nullptr;
    std::shared_ptr<ITestingValueOf<bool>> testValue;
    void SetData(std::shared_ptr<ITestingValueOf<bool>> value);

private:
    Engine::Subscription edit;
};

class TestIntegerOverlay : public TestValueOverlay<int> {
public:
    Engine::Text* _label = nullptr;
    Engine::InputField* _value = nullptr;
    std::shared_ptr<ITestingValueOf<int>> testValue;
    void SetData(std::shared_ptr<ITestingValueOf<int>> value);

private:
    Engine::Subscription edit;
};

class TestFloatOverlay : public TestValueOverlay<float> {
public:
    Engine::Text* _label = nullptr;
    Engine::InputField* _value = nullptr;
    std::shared_ptr<ITestingValueOf<float>> testValue;
    void SetData(std::shared_ptr<ITestingValueOf<float>> value);

private:
    Engine::Subscription edit;
};

class TestStringOverlay : public TestValueOverlay<std::string> {
public:
    Engine::Text* _label = nullptr;
    Engine::InputField* _value = nullptr;
    std::shared_ptr<ITestingValueOf<std::string>> testValue;
    void SetData(std::shared_ptr<ITestingValueOf<std::string>> value);

private:
    Engine::Subscription edit;
};

class TestLabelOverlay : public TestOptionBase {
public:
    Engine::Text* _label = nullptr;
    void SetData(const std::string& label);
};

class TestNestedOverlay : public TestOptionBase {
public:
    Engine::Text* _label = nullptr;
    Engine::InputField* _value = nullptr;  // no step uses it
    Engine::GameObject* ChildContainer = nullptr;
    Engine::GameObject* ActionContainer = nullptr;
    std::shared_ptr<INestedTestingValue> testValue;
    void SetData(std::shared_ptr<INestedTestingValue> value);
};

class TestActionOverlay : public TestOverlayBase {
public:
    Common::Components::LabelButton* _button = nullptr;
    void SetData(const std::string& label, std::function<void()> action);

private:
    Engine::Subscription click;
};

}  // namespace Quorvel::Testing
