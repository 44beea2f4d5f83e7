/*
 * Keeps an editable string with a caret and an anchor, both counted in code points, and turns
 * window text, keys, presses and clipboard content into changes of them. Typed and pasted text
 * passes Validate, then Replace, then SetTextInternal, which stores it, redraws through
 * UpdateDisplay and raises the change event. Focus runs through EventSystem: focused_ changes only
 * in OnSelected and OnDeselected, which also subscribe to and drop the window events, so keys and
 * typing do nothing outside that span. Positions are kept in the raw text; the optional filter
 * maps them to and from what is shown.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Runtime.h"
#include "engine/render/Font.h"
#include "engine/render/WindowEvents.h"
#include "engine/scene/GameObject.h"
#include "engine/system/Application.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchScreenKeyboard.h"
#include "engine/ui/Utf8.h"

namespace Engine {
namespace {

// The cast to unsigned char is needed because the ctype functions are undefined for negative
// values, which bytes above 127 can be where char is signed.
bool IsAsciiAlnum(std::string_view cp) {
    return cp.size() == 1 && std::isalnum(static_cast<unsigned char>(cp[0]));
}
bool IsDigit(std::string_view cp) {
    return cp.size() == 1 && std::isdigit(static_cast<unsigned char>(cp[0]));
}
// A multi-byte code point counts as a letter without a table lookup, so accented and non-Latin
// names pass; only single bytes are asked of isalpha.
bool IsLetter(std::string_view cp) {
    return cp.size() > 1 || (cp.size() == 1 && std::isalpha(static_cast<unsigned char>(cp[0])));
}

}  // namespace

// Rich text is turned off so that typed tags show as typed and the caret is measured on the same
// characters. Null is allowed: the display and caret updates then skip the text.
void InputField::SetTextComponent(Text* t) {
    textComponent_ = t;
    if (t) t->SetRichTextEnabled(false);
    UpdateDisplay();
}

void InputField::SetPlaceholder(Graphic* g) {
    placeholder_ = g;
    UpdateDisplay();
}

void InputField::SetPlaceholderText(const std::string& text) {
    if (auto* t = dynamic_cast<Text*>(placeholder_)) t->SetText(text);
}

void InputField::SetContentType(ContentType t) {
    contentType_ = t;
    UpdateDisplay();
}

// Zero or less means no limit. Lowering the limit below the present length cuts the tail through
// SetText, so listeners hear of the change.
void InputField::SetCharacterLimit(int n) {
    characterLimit_ = std::max(0, n);
    if (characterLimit_ > 0 && Utf8::Length(text_) > characterLimit_)
        SetText(Utf8::Sub(text_, 0, characterLimit_));
}

// The pointer is kept but never deleted here, so the filter has to outlive its use by this field.
// Null goes back to showing the raw text.
void InputField::SetFilter(ILiveProcessingFilter* f) {
    filter_ = f;
    UpdateDisplay();
}

// Puts caret and anchor on the same spot, which drops any selection.
void InputField::SetCaretPosition(int p) {
    caret_ = anchor_ = std::clamp(p, 0, Utf8::Length(text_));
    UpdateCaretVisual();
}

void InputField::SelectAll() {
    anchor_ = 0;
    caret_ = Utf8::Length(text_);
    UpdateCaretVisual();
}

std::string InputField::SelectedText() const {
    return Utf8::Sub(text_, SelectionStart(), SelectionEnd() - SelectionStart());
}

// The mask is built from the filtered text, one '*' per code point, so an index into the filtered
// text is also valid in the masked one.
std::string InputField::DisplayedText() const {
    std::string shown = filter_ ? filter_->ProcessText(text_, caret_) : text_;
    if (contentType_ == ContentType::Password || contentType_ == ContentType::Pin) {
        return std::string(static_cast<std::size_t>(Utf8::Length(shown)), '*');
    }
    return shown;
}

int InputField::DisplayedCaret() const {
    if (!filter_) return caret_;
    return filter_->DetermineProcessedCaret(text_, caret_, filter_->ProcessText(text_, caret_));
}

// Common end of every text change. Only the length is enforced here; the content type is checked
// by Validate, which typing and pasting call, so text set from code may hold any characters.
void InputField::SetTextInternal(const std::string& text, bool notify) {
    std::string t = text;
    if (characterLimit_ > 0 && Utf8::Length(t) > characterLimit_) t = Utf8::Sub(t, 0, characterLimit_);
    // An unchanged text raises no event, even with notify set, but the display is still refreshed.
    if (t == text_) {
        UpdateDisplay();
        return;
    }
    text_ = t;
    // Caret and anchor are pulled inside the new text before the redraw and the event, since both
    // the filter and the listeners may use them.
    caret_ = std::min(caret_, Utf8::Length(text_));
    anchor_ = std::min(anchor_, Utf8::Length(text_));
    UpdateDisplay();
    if (notify) onValueChanged_.Invoke(text_);
}

// Filters the input one code point at a time and drops what the content type refuses, instead of
// rejecting the whole input. For DecimalNumber in an empty field, "-12.5.3" gives "-12.53": the
// minus comes first, and the second point finds one already in out.
std::string InputField::Validate(const std::string& input) const {
    std::string out;
    std::string current = text_;
    int position = SelectionStart();
    for (std::size_t i = 0; i < input.size();) {
        // Extends j over UTF-8 continuation bytes (10xxxxxx), so that cp covers a whole code
        // point.
        std::size_t j = i + 1;
        while (j < input.size() && (static_cast<unsigned char>(input[j]) & 0xC0) == 0x80) ++j;
        std::string_view cp(input.data() + i, j - i);
        i = j;
        bool ok = true;
        // A carriage return is always dropped, so for the types without a case below "a\r\nb"
        // becomes "a\nb" in a MultiLineNewline field and "ab" in others. The types with a case
        // overwrite this result and refuse both characters themselves.
        if (cp == "\n" || cp == "\r") ok = lineType_ == LineType::MultiLineNewline && cp == "\n";
        switch (contentType_) {
            case ContentType::IntegerNumber:
                ok = IsDigit(cp) ||
                     (cp == "-" && position == 0 && current.find('-') == std::string::npos && out.empty());
                break;
            case ContentType::DecimalNumber:
                ok = IsDigit(cp) ||
                     (cp == "-" && position == 0 && out.empty() && current.find('-') == std::string::npos) ||
                     (cp == "." && current.find('.') == std::string::npos &&
                      out.find('.') == std::string::npos);
                break;
            case ContentType::Pin:
                ok = IsDigit(cp);
                break;
            case ContentType::Alphanumeric:
                ok = IsAsciiAlnum(cp);
                break;
            case ContentType::Name:
                ok = IsLetter(cp) || cp == " " || cp == "'" || cp == "-";
                break;
            case ContentType::EmailAddress:
                ok = IsAsciiAlnum(cp) ||
                     (cp.size() == 1 &&
                      std::string_view("!#$%&'*+-/=?^_`{|}~.@").find(cp[0]) != std::string_view::npos);
                break;
            default:
                break;
        }
        if (ok) out.append(cp);
    }
    return out;
}

// Swaps the selection for the insert; with no selection it inserts at the caret, and an empty
// insert deletes. In "hello" with 1 to 3 selected, "XY" gives "hXYlo" and the caret lands at 1 + 2
// = 3.
void InputField::Replace(const std::string& insert) {
    int start = SelectionStart(), end = SelectionEnd();
    std::string next = Utf8::Sub(text_, 0, start) + insert + Utf8::Sub(text_, end, Utf8::Length(text_) - end);
    int caret = start + Utf8::Length(insert);
    if (characterLimit_ > 0 && Utf8::Length(next) > characterLimit_) return;  // nothing typed past the limit
    // Set before the text is stored, so that the filter and the change listeners see the new
    // caret.
    caret_ = anchor_ = caret;
    SetTextInternal(next, true);
    // A change listener may have set another, shorter text, so the caret is placed again and
    // clamped to what is there now.
    caret_ = anchor_ = std::min(caret, Utf8::Length(text_));
    UpdateCaretVisual();
}

void InputField::TypeText(const std::string& utf8) {
    if (!focused_ || readOnly_ || !IsInteractable()) return;
    std::string valid = Validate(utf8);
    // Without this return, input that was wholly refused would still delete the selection through
    // Replace.
    if (valid.empty()) return;
    Replace(valid);
}

void InputField::HandleKey(const KeyInput& key) {
    if (!focused_ || !key.down) return;
    bool shift = (key.modifiers & KMOD_SHIFT) != 0;
    bool ctrl = (key.modifiers & KMOD_CTRL) != 0;
    int length = Utf8::Length(text_);
    // Moves the caret within the text. With Shift the anchor stays behind and the selection grows
    // or shrinks; without it the anchor follows and the selection is gone.
    auto move = [&](int to) {
        caret_ = std::clamp(to, 0, length);
        if (!shift) anchor_ = caret_;
        UpdateCaretVisual();
    };
    switch (key.key) {
        case SDLK_BACKSPACE:
            if (readOnly_) break;
            // With nothing selected, the character before the caret is selected first and then
            // removed as a selection: in "abc" with the caret at 2, the anchor goes to 1 and "ac"
            // remains. At position 0 there is nothing to take.
            if (SelectionStart() == SelectionEnd()) {
                if (caret_ == 0) break;
                anchor_ = caret_ - 1;
            }
            Replace("");
            break;
        case SDLK_DELETE:
            if (readOnly_) break;
            // Mirror of Backspace: the anchor goes one past the caret, so the start of the
            // selection, and with it the caret after the removal, stays where it was.
            if (SelectionStart() == SelectionEnd()) {
                if (caret_ >= length) break;
                anchor_ = caret_ + 1;
            }
            Replace("");
            break;
        case SDLK_LEFT:
            // Without Shift, an arrow collapses a selection to its edge instead of stepping: with
            // 2 to 5 selected, Left goes to 2 and Right to 5.
            move(!shift && SelectionStart() != SelectionEnd() ? SelectionStart() : caret_ - 1);
            break;
        case SDLK_RIGHT:
            move(!shift && SelectionStart() != SelectionEnd() ? SelectionEnd() : caret_ + 1);
            break;
        case SDLK_HOME:
            move(0);
            break;
        case SDLK_END:
            move(length);
            break;
        case SDLK_a:
            if (ctrl) SelectAll();
            break;
        case SDLK_c:
            if (ctrl) CopySelection();
            break;
        case SDLK_x:
            // The copy comes first and its result decides the cut, so text that was not copied is
            // not removed. A read-only field still copies.
            if (ctrl && CopySelection() && !readOnly_) Replace("");
            break;
        case SDLK_v:
            if (ctrl) Paste();
            break;
        case SDLK_INSERT:
            if (shift) Paste();
            else if (ctrl) CopySelection();
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            // A read-only multi-line field takes no new line, so there Enter ends the edit as in
            // the other line types.
            if (lineType_ == LineType::MultiLineNewline && !readOnly_) {
                Replace("\n");
            } else {
                EndEdit(EndEditReason::KeyboardDone, true);
            }
            break;
        case SDLK_ESCAPE:
            // A field that keeps its focus keeps its keyboard up too: there
            // Escape would close nothing, so it stays the back key.
            if (keepFocus_) break;
            key.handled = true;  // closes the keyboard, not the screen
            EndEdit(EndEditReason::KeyboardCancel, true);
            break;
        case SDLK_TAB: {
            // The neighbour is looked up before the edit ends, so the order is that of the
            // hierarchy before OnEndEdit listeners run. It is selected only afterwards, once this
            // field has let go of the focus.
            InputField* next = keepFocus_ ? nullptr : NeighbourField(shift ? -1 : 1);
            EndEdit(EndEditReason::KeyboardNext, true);
            if (next) next->ManualSelect();
            break;
        }
        default:
            break;
    }
}

bool InputField::CopySelection() const {
    // A password never leaves its field.
    if (contentType_ == ContentType::Password || SelectionStart() == SelectionEnd()) return false;
    Application::SetClipboardText(Utf8::Sub(text_, SelectionStart(), SelectionEnd() - SelectionStart()));
    return true;
}

void InputField::Paste() {
    if (!focused_ || readOnly_ || !IsInteractable()) return;
    std::string valid = Validate(Application::ClipboardText());
    // The selected characters are about to be replaced, so their places count as free: with a
    // limit of 10, 8 characters and 3 of them selected, room is 5. The cut has to happen here
    // because Replace refuses an insert that is too long as a whole.
    if (characterLimit_ > 0) {
        // What does not fit is left out, as typing past the limit is.
        const int room = characterLimit_ - (Utf8::Length(text_) - (SelectionEnd() - SelectionStart()));
        valid = room > 0 ? Utf8::Sub(valid, 0, room) : std::string();
    }
    if (!valid.empty()) Replace(valid);
}

// The field Tab moves to: the next (or, with Shift, the previous) field that
// takes input, in the order of the hierarchy, among the fields of the
// nearest object above this one that holds another such field (its form).
InputField* InputField::NeighbourField(int step) const {
    // Climbs one parent at a time and stops at the first that holds a second usable field. This
    // field is listed even if it takes no input itself, as its place in the list is the starting
    // point.
    for (GameObject* scope = GetGameObject().Parent(); scope; scope = scope->Parent()) {
        std::vector<InputField*> fields;
        for (InputField* f : scope->GetComponentsInChildren<InputField>())
            if (f == this || (f->IsInteractable() && !f->readOnly_)) fields.push_back(f);
        if (fields.size() < 2) continue;
        const auto self = std::find(fields.begin(), fields.end(), this);
        if (self == fields.end()) return nullptr;
        const auto count = static_cast<std::ptrdiff_t>(fields.size());
        // Wraps around at both ends. Adding count keeps the left side of % from going negative:
        // from index 0 of 3 with step -1, (0 - 1 + 3) % 3 = 2, the last field.
        return fields[static_cast<std::size_t>(((self - fields.begin()) + step + count) % count)];
    }
    return nullptr;
}

void InputField::ManualSelect() {
    if (focused_) return;
    pendingReason_ = BeginEditReason::ProgrammaticSelect;
    EventSystem::SetSelected(&GetGameObject());
}

void InputField::ManualDeselect(EndEditReason reason) {
    if (!focused_) return;
    EndEdit(reason, true);
}

// Ends the edit for a key or for ManualDeselect. With KeepFocus only the three keyboard reasons
// leave the focus in place; other reasons still take it away.
void InputField::EndEdit(EndEditReason reason, bool deselect) {
    if (!focused_) return;
    bool byKey = reason == EndEditReason::KeyboardDone || reason == EndEditReason::KeyboardCancel ||
                 reason == EndEditReason::KeyboardNext;
    if (byKey && keepFocus_) {
        // The field keeps the focus (and the keyboard stays); only the edit ends.
        onEndEdit_.Invoke(text_, reason);
        return;
    }
    // OnDeselected is told only whether the user caused it, so the exact reason travels in these
    // two fields. The flag is cleared afterwards, so that a later deselection from elsewhere
    // derives its reason from byUser.
    pendingEnd_ = reason;
    endingByKey_ = true;
    // When something else is the current selection, it must not be cleared; this field is then
    // ended directly.
    if (deselect && EventSystem::CurrentSelected() == &GetGameObject()) {
        EventSystem::SetSelected(nullptr);
    } else {
        OnDeselected(false);
    }
    endingByKey_ = false;
}

void InputField::OnSelected(bool byUser) {
    Selectable::OnSelected(byUser);
    // A repeated selection during an edit must not move the caret or announce a new beginning.
    if (focused_) return;
    focused_ = true;
    BeginEditReason reason = byUser ? BeginEditReason::UserSelect : pendingReason_;
    pendingReason_ = BeginEditReason::ProgrammaticSelect;
    // Both handlers capture this, so the subscriptions must be gone before the object is;
    // OnDeselected and OnDestroy reset them.
    textSub_ = WindowEvents::OnTextInput().Add([this](const std::string& s) { TypeText(s); });
    keySub_ = WindowEvents::OnKey().Add([this](const KeyInput& k) { HandleKey(k); });
    caret_ = anchor_ = Utf8::Length(text_);
    TouchScreenKeyboard::Show();
    UpdateCaretVisual();
    // Events come last, when focus, caret and keyboard are already in their new state.
    // OnDeselected raises its pair in the opposite order, so the edit's begin and end lie within
    // the focus change.
    onSelectionChanged_.Invoke(true);
    onBeginEdit_.Invoke(reason);
}

void InputField::OnDeselected(bool byUser) {
    Selectable::OnDeselected(byUser);
    if (!focused_) return;
    // Cleared before anything else, so a nested call returns at the check above and
    // UpdateCaretVisual hides the caret and the selection.
    focused_ = false;
    EndEditReason reason = endingByKey_ ? pendingEnd_
                           : byUser     ? EndEditReason::UserDeselect
                                        : EndEditReason::ProgrammaticDeselect;
    textSub_.Reset();
    keySub_.Reset();
    // Only Enter and Escape report Done or Canceled to the keyboard model; every other ending, Tab
    // included, just hides it.
    TouchScreenKeyboard::Hide(reason == EndEditReason::KeyboardDone     ? KeyboardState::Done
                              : reason == EndEditReason::KeyboardCancel ? KeyboardState::Canceled
                                                                        : KeyboardState::Hidden);
    anchor_ = caret_;
    UpdateCaretVisual();
    onEndEdit_.Invoke(text_, reason);
    onSelectionChanged_.Invoke(false);
}

void InputField::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    // Selecting has to come before the caret is placed, because OnSelected moves the caret to the
    // end of the text.
    if (!focused_) {
        EventSystem::SetSelected(&GetGameObject(), true);
    }
    if (textComponent_) {
        Vector2 local = textComponent_->GetRectTransform().WorldToLocal(e.position);
        SetCaretPosition(CaretFromLocal(local));
    }
}

// Finds the raw caret position nearest to a point in the text's rectangle, by measuring each
// prefix of the shown text as a single line.
int InputField::CaretFromLocal(Vector2 local) {
    if (!textComponent_) return caret_;
    std::string shown = DisplayedText();
    const auto& layout = textComponent_->Layout();
    if (layout.items.empty()) return 0;
    auto& first = layout.items.front();
    // Ratio from rendered size to layout size, the scale in which the prefixes are measured: with
    // a layout 200 wide rendered at 100, a press 30 from the line's start becomes 60.
    float s = layout.size.x > 0 && textComponent_->RenderedSize().x > 0
                  ? layout.size.x / textComponent_->RenderedSize().x
                  : 1;
    Rect r = textComponent_->GetRectTransform().GetRect();
    const float start = LineStart(textComponent_->RenderedSize().x);
    float x = (local.x - r.x - start) * s;
    int n = Utf8::Length(shown), best = 0;
    float bestDist = 1e9f;
    for (int i = 0; i <= n; ++i) {
        float w = first.font->Measure(Utf8::Sub(shown, 0, i)).x;
        float d = std::fabs(w - x);
        // Being strict, the comparison gives a tie to the earlier position: with prefix widths 0,
        // 10 and 18, x = 14 is 4 away from both 10 and 18 and yields index 1.
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    // best counts characters of the shown text, so the filter has to translate it back to a raw
    // position.
    return filter_ ? filter_->DetermineCaret(text_, filter_->ProcessText(text_, caret_), best) : best;
}

float InputField::LineStart(float lineWidth) const {
    if (!textComponent_) return 0;
    // For a rectangle 200 wide and a line of 80, room is 120: a centred line starts at 60, a
    // right-aligned one at 120. A line wider than the rectangle gives a negative start, left of
    // its edge.
    const float room = textComponent_->GetRectTransform().GetRect().width - lineWidth;
    switch (textComponent_->Alignment()) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return room / 2;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return room;
        default:
            return 0;
    }
}

void InputField::UpdateDisplay() {
    if (textComponent_) textComponent_->SetText(DisplayedText());
    // Decided by the raw text, not by what the filter shows.
    if (placeholder_) placeholder_->SetEnabled(text_.empty());
    UpdateCaretVisual();
}

void InputField::UpdateCaretVisual() {
    if (!textComponent_) return;
    auto& parent = textComponent_->GetGameObject();
    // The two images are created once, on the first call with a text component, as children of
    // that text, and reused from then on.
    if (!caretImage_) {
        auto make = [&](const char* name, Color c) {
            auto* go = GameObject::Create<RectTransform>(name, &parent);
            auto* img = go->AddComponent<Image>();
            img->SetColor(c);
            img->SetRaycastTarget(false);
            auto* rt = go->GetTransformAs<RectTransform>();
            // Anchored to the parent's left edge over its full height: x is then the distance from
            // that edge, and a height delta of 0 means as tall as the parent.
            rt->SetAnchors({0, 0}, {0, 1});
            rt->SetPivot({0, 0.5f});
            return img;
        };
        selectionImage_ = make("Selection", Color(0.66f, 0.81f, 1.0f, 0.75f));
        caretImage_ = make("Caret", textComponent_->GetColor());
    }
    bool show = focused_;
    caretImage_->SetEnabled(show);
    selectionImage_->SetEnabled(show && SelectionStart() != SelectionEnd());
    if (!show) return;
    std::string shown = DisplayedText();
    // Fonts are fetched at a whole pixel size of at least 1, so measured widths are scaled by
    // FontSize / PixelSize to fit a fractional text size.
    auto font =
        Font::Get(textComponent_->FontFamily(), std::max(1, static_cast<int>(textComponent_->FontSize())));
    if (!font) return;
    // Width of the shown text before a raw position. The filter is run again for each position,
    // because its output may depend on the caret it is given.
    auto prefix = [&](int raw) {
        int d =
            filter_ ? filter_->DetermineProcessedCaret(text_, raw, filter_->ProcessText(text_, raw)) : raw;
        return font->Measure(Utf8::Sub(shown, 0, d)).x * (textComponent_->FontSize() / font->PixelSize());
    };
    // The text starts where its alignment puts it: the caret follows a
    // centred or right-aligned text rather than the field's left edge.
    const float start = LineStart(font->Measure(shown).x * (textComponent_->FontSize() / font->PixelSize()));
    auto& caretRt = caretImage_->GetRectTransform();
    caretRt.SetAnchoredPosition({start + prefix(caret_), 0});
    caretRt.SetSizeDelta({3, 0});
    auto& selRt = selectionImage_->GetRectTransform();
    float a = start + prefix(SelectionStart()), b = start + prefix(SelectionEnd());
    selRt.SetAnchoredPosition({a, 0});
    selRt.SetSizeDelta({b - a, 0});
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    if (caretImage_ && focused_) {
        // Blink twice a second on the frame clock.
        bool on = static_cast<long long>(Time::UnscaledTime() * 2) % 2 == 0;
        caretImage_->SetEnabled(on);
    }
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Disabling in mid-edit ends the edit properly: listeners get OnEndEdit with
    // ProgrammaticDeselect, and the window events are dropped.
    if (focused_) ManualDeselect();
}

// Only cuts the window events off from this object; no end-of-edit event is raised here.
void InputField::OnDestroy() {
    textSub_.Reset();
    keySub_.Reset();
}

}  // namespace Engine
