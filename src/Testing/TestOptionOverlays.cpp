/*
 * Binds developer values to their widgets. SetData shows the current value without raising a
 * change, then subscribes a handler that writes edits back, so filling the widget is not itself an
 * edit. The handlers look up testValue when an edit arrives, and the subscription lives in the
 * overlay with them. Callers must pass a value that is not null.
 */
#include "src/Testing/TestOptionOverlays.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "src/Shared/Components/Buttons/LabelButton.h"

namespace Quorvel::Testing {

namespace {

std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, value);
    // "42" gives 42. A lone "-" has no digits, "4x" stops early and "99999999999" does not fit an
    // int, so each gives nothing.
    if (text.empty() || ec != std::errc() || at != end) return std::nullopt;
    return value;
}

// The text as a number in the current locale's format (strtof reads it so),
// or nothing when any of it is not part of the number.
std::optional<float> ParseFloat(const std::string& text) {
    // strtof reads an empty text as 0 and stops at its end, which the check below would accept as
    // a valid zero.
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

std::string FloatText(float value) {
    char text[64];
    // Keeps six significant digits: 0.1 shows as "0.1" and 1234567 as "1.23457e+06". The decimal
    // point follows the same locale that ParseFloat reads.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

}  // namespace

void TestBooleanOverlay::SetData(std::shared_ptr<ITestingValueOf<bool>> value) {
    testValue = std::move(value);
    if (_label) _label->SetText(testValue->Label());
    if (!_value) return;
    _value->SetIsOnWithoutNotify(testValue->Value());
    edit = _value->OnValueChanged().Add([this](bool on) { testValue->SetValue(on); });
}

void TestIntegerOverlay::SetData(std::shared_ptr<ITestingValueOf<int>> value) {
    testValue = std::move(value);
    if (_label) _label->SetText(testValue->Label());
    if (!_value) return;
    _value->SetTextWithoutNotify(std::to_string(testValue->Value()));
    edit = _value->OnValueChanged().Add([this](const std::string& text) {
        // Half-typed text such as "-" does not parse, so the value waits for the next valid edit.
        if (auto parsed = ParseInt(text)) testValue->SetValue(*parsed);
    });
}

void TestFloatOverlay::SetData(std::shared_ptr<ITestingValueOf<float>> value) {
    testValue = std::move(value);
    if (_label) _label->SetText(testValue->Label());
    if (!_value) return;
    _value->SetTextWithoutNotify(FloatText(testValue->Value()));
    edit = _value->OnValueChanged().Add([this](const std::string& text) {
        if (auto parsed = ParseFloat(text)) testValue->SetValue(*parsed);
    });
}

void TestStringOverlay::SetData(std::shared_ptr<ITestingValueOf<std::string>> value) {
    testValue = std::move(value);
    if (_label) _label->SetText(testValue->Label());
    if (!_value) return;
    _value->SetTextWithoutNotify(testValue->Value());
    edit = _value->OnValueChanged().Add([this](const std::string& text) { testValue->SetValue(text); });
}

void TestLabelOverlay::SetData(const std::string& label) {
    if (_label) _label->SetText(label);
}

void TestNestedOverlay::SetData(std::shared_ptr<INestedTestingValue> value) {
    testValue = std::move(value);
    if (_label) _label->SetText(testValue->Label());
}

void TestActionOverlay::SetData(const std::string& label, std::function<void()> action) {
    if (!_button) return;
    _button->SetLabel(label);
    click = _button->OnClick().Add([action = std::move(action)] {
        // Calling an empty std::function would throw, so a button without an action does nothing.
        if (action) action();
    });
}

}  // namespace Quorvel::Testing
