#pragma once
// Engine::InputField: an editable text.
//
// Editing starts when the player presses the field (BeginEditReason::
// UserSelect) or code calls ManualSelect (ProgrammaticSelect); the on-screen
// keyboard model is shown and SDL text input is started. While editing,
// typed text (SDL text events), Backspace, Delete, the arrows (Shift
// selects), Home, End and Ctrl+A edit the raw text at the caret; each
// change raises OnValueChanged. ContentType limits the characters,
// CharacterLimit their number (0: none). Editing ends, with OnEndEdit(text,
// reason), when the player presses elsewhere (UserDeselect, unless
// KeepFocus is set), code calls ManualDeselect (ProgrammaticDeselect), or
// the keys Enter (KeyboardDone; a new line in MultiLineNewline fields),
// Escape (KeyboardCancel) and Tab (KeyboardNext) are pressed; Tab then
// starts editing the next field of the same form (Shift+Tab the one before).
// With KeepFocus those keys still end the edit but the field keeps the focus.
// The desktop's clipboard keys work while editing: Ctrl+C and Ctrl+Insert
// copy the selection, Ctrl+X cuts it, Ctrl+V and Shift+Insert paste (what
// the content type takes, up to the character limit). A Password field
// never copies or cuts.
//
// What is shown: the text component displays the raw text, or what the
// live processing filter makes of it, as plain text (tags are not parsed);
// Password and Pin show one '*' per character. The placeholder graphic is
// shown while the text is empty. A caret and the selection are drawn as
// child images.

#include <string>

#include "engine/core/Event.h"
#include "engine/ui/ILiveProcessingFilter.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Text;
class Graphic;
class Image;
struct KeyInput;

enum class ContentType {
    Standard,
    Autocorrected,
    IntegerNumber,
    DecimalNumber,
    Alphanumeric,
    Name,
    EmailAddress,
    Password,
    Pin,
    Custom
};
enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };
enum class BeginEditReason { UserSelect, ProgrammaticSelect };
enum class EndEditReason { UserDeselect, ProgrammaticDeselect, KeyboardCancel, KeyboardDone, KeyboardNext };

class InputField : public Selectable {
public:
    const std::string& GetText() const { return text_; }
    void SetText(const std::string& text) { SetTextInternal(text, true); }
    void SetTextWithoutNotify(const std::string& text) { SetTextInternal(text, false); }
    void Clear() { SetText(""); }

    Text* TextComponent() const { return textComponent_; }
    void SetTextComponent(Text* t);
    Graphic* Placeholder() const { return placeholder_; }
    void SetPlaceholder(Graphic* g);
    // Sets the placeholder's text when it is a Text.
    void SetPlaceholderText(const std::string& text);

    ContentType GetContentType() const { return contentType_; }
    void SetContentType(ContentType t);
    LineType GetLineType() const { return lineType_; }
    void SetLineType(LineType t) { lineType_ = t; }
    int CharacterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int n);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }
    bool KeepFocus() const { return keepFocus_; }
    void SetKeepFocus(bool v) { keepFocus_ = v; }
    ILiveProcessingFilter* Filter() const { return filter_; }
    void SetFilter(ILiveProcessingFilter* f);

    // Codepoint positions in the raw text.
    int CaretPosition() const { return caret_; }
    void SetCaretPosition(int p);
    int SelectionStart() const { return std::min(anchor_, caret_); }
    int SelectionEnd() const { return std::max(anchor_, caret_); }
    void SelectAll();
    std::string SelectedText() const;
    // What the text component shows, and the caret in it.
    std::string DisplayedText() const;
    int DisplayedCaret() const;

    bool IsFocused() const { return focused_; }
    void ManualSelect();
    void ManualDeselect(EndEditReason reason = EndEditReason::ProgrammaticDeselect);

    Event<const std::string&>& OnValueChanged() { return onValueChanged_; }
    Event<BeginEditReason>& OnBeginEdit() { return onBeginEdit_; }
    Event<const std::string&, EndEditReason>& OnEndEdit() { return onEndEdit_; }
    // True when the field gains the focus, false when it loses it.
    Event<bool>& OnSelectionChanged() { return onSelectionChanged_; }

    // Typed text and keys while focused (WindowEvents feeds them).
    void TypeText(const std::string& utf8);
    void HandleKey(const KeyInput& key);

    bool KeepsSelection() const override { return keepFocus_ && focused_; }
    void OnSelected(bool byUser) override;
    void OnDeselected(bool byUser) override;
    void OnPointerDown(PointerEventData& e) override;

protected:
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void SetTextInternal(const std::string& text, bool notify);
    std::string Validate(const std::string& input) const;
    void Replace(const std::string& insert);
    // Copies the selection to the clipboard; false when nothing was copied.
    bool CopySelection() const;
    void Paste();
    InputField* NeighbourField(int step) const;
    void EndEdit(EndEditReason reason, bool deselect);
    void UpdateDisplay();
    void UpdateCaretVisual();
    int CaretFromLocal(Vector2 local);
    // Where a line `lineWidth` wide starts in the text's rect, by its alignment.
    float LineStart(float lineWidth) const;

    std::string text_;
    Text* textComponent_ = nullptr;
    Graphic* placeholder_ = nullptr;
    Image* caretImage_ = nullptr;
    Image* selectionImage_ = nullptr;
    ContentType contentType_ = ContentType::Standard;
    LineType lineType_ = LineType::SingleLine;
    int characterLimit_ = 0;
    bool readOnly_ = false;
    bool keepFocus_ = false;
    ILiveProcessingFilter* filter_ = nullptr;
    int caret_ = 0, anchor_ = 0;
    bool focused_ = false;
    BeginEditReason pendingReason_ = BeginEditReason::ProgrammaticSelect;
    bool endingByKey_ = false;
    EndEditReason pendingEnd_ = EndEditReason::ProgrammaticDeselect;
    Subscription textSub_, keySub_;
    Event<const std::string&> onValueChanged_;
    Event<BeginEditReason> onBeginEdit_;
    Event<const std::string&, EndEditReason> onEndEdit_;
    Event<bool> onSelectionChanged_;
};

}  // namespace Engine
