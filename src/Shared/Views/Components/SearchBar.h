#pragma once
// SearchBar: a search field with a clear button and a cancel button, which
// turns the field's editing events into four of its own:
//   OnSelect        the player tapped the field (not a select from code)
//   OnValueChanged  the text changed, with the new text (also "" after clear)
//   OnSubmit        the player finished with the keyboard's Done key
//   OnCancel        the search ended (cancel button or ForceCancel)
// Idle: both buttons hidden, Activated false. A tap on the field shows the
// cancel button and sets Activated; the clear button shows while the text
// is not empty. Cancel empties the field and goes back to Idle; Done keeps
// the text and the bar searching.

#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

namespace Quorvel::Common::Views {

class SearchBar : public Engine::Component {
public:
    Engine::Event<> OnSelect;
    Engine::Event<> OnCancel;
    Engine::Event<const std::string&> OnValueChanged;
    Engine::Event<const std::string&> OnSubmit;

    Engine::Button* clearButton = nullptr;
    Engine::InputField* inputField = nullptr;
    Engine::Button* cancelButton = nullptr;

    // True from the player's first tap on the field until a cancel.
    bool Activated = false;
    std::string Text() const { return inputField ? inputField->GetText() : std::string(); }

    // Empties the field and deselects it from code, which closes the keyboard.
    void ResetInput();
    // Ends the search from code, as the cancel button does.
    void ForceCancel();
    void SetPlaceholder(const std::string& value);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnBeginEdit(Engine::BeginEditReason reason);
    void OnEndEdit(const std::string& text, Engine::EndEditReason reason);
    void OnTextChanged(const std::string& text);
    void OnClear();
    static void SetShown(Engine::Button* button, bool shown);

    Engine::Subscription clearClick, cancelClick, beginEdit, endEdit, valueChanged;
};

}  // namespace Quorvel::Common::Views
