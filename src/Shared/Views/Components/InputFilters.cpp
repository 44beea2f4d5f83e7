/*
 * Keeps a text field within its limit while it is edited. Attach makes a filter the field's
 * display filter and also subscribes to its value changes: ProcessText shapes what is shown, while
 * the subscription writes an overlong or invalid value back in trimmed form. The caret methods
 * translate between the stored text and the shown one.
 */
#include "src/Shared/Views/Components/InputFilters.h"

#include <algorithm>

namespace Quorvel::Common::Views {

namespace {
// Code points of a UTF-8 text.
int Length(const std::string& s) {
    // Continuation bytes (10xxxxxx) are skipped, so a two-byte "é" counts once.
    int n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}
// The first `count` code points.
std::string Prefix(const std::string& s, int count) {
    int n = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // Cuts only where a new code point starts: for "aéb" and a count of 2 it stops at byte
            // 3 and returns "aé".
            if (n == count) return s.substr(0, i);
            ++n;
        }
    }
    return s;
}
}  // namespace

// ---- NAPhoneNumberFilter

void NAPhoneNumberFilter::Attach(Engine::InputField* field) {
    target = field;
    if (!target) return;
    target->SetFilter(this);
    changed = target->OnValueChanged().Add([this](const std::string& text) {
        const std::string clamped = Clamp(text);
        // Clamped text equals its own clamp, so a change raised by this write goes no further.
        if (clamped != text && target) target->SetText(clamped);
    });
}

NAPhoneNumberFilter::~NAPhoneNumberFilter() {
    // The handler captures this and must not outlive the filter.
    changed.Reset();
}

std::string NAPhoneNumberFilter::Clamp(const std::string& text) {
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9' && static_cast<int>(digits.size()) < DIGITS) digits += c;
    }
    return digits;
}

std::string NAPhoneNumberFilter::ProcessText(const std::string& text, int) {
    std::string d = Clamp(text);
    // Padding to ten keeps the substr calls in range: "5551" is shown as "+1 (555) 1__-____".
    d.resize(DIGITS, '_');
    return "+1 (" + d.substr(0, 3) + ") " + d.substr(3, 3) + "-" + d.substr(6, 4);
}

int NAPhoneNumberFilter::DetermineProcessedCaret(const std::string&, int caret, const std::string&) {
    // The shift grows with the punctuation passed: 4 for "+1 (", 6 after ") ", 7 after "-". Caret
    // 3 becomes 9, in front of the fourth digit.
    caret = std::clamp(caret, 0, DIGITS);
    if (caret < 3) return caret + 4;
    if (caret < 6) return caret + 6;
    return caret + 7;
}

// Reverses the shifts above. Positions within punctuation go to the digit boundary there: 7 and 8
// give 3, and 12 gives 6.
int NAPhoneNumberFilter::DetermineCaret(const std::string& text, const std::string&, int p) {
    int raw;
    if (p <= 3) {
        raw = 0;
    } else if (p <= 6) {
        raw = p - 4;
    } else if (p <= 8) {
        raw = 3;
    } else if (p <= 11) {
        raw = p - 6;
    } else if (p == 12) {
        raw = 6;
    } else {
        raw = p - 7;
    }
    // A tap among the blanks puts the caret after the last digit typed.
    return std::clamp(raw, 0, static_cast<int>(Clamp(text).size()));
}

// ---- CharacterLimitFilter

void CharacterLimitFilter::Attach(Engine::InputField* field) {
    target = field;
    if (!target) return;
    target->SetFilter(this);
    changed = target->OnValueChanged().Add([this](const std::string& text) {
        // The limit is read at each change, so a new value applies from the next edit.
        if (CharacterLimit > 0 && Length(text) > CharacterLimit && target) {
            target->SetText(Prefix(text, CharacterLimit));
        }
    });
}

CharacterLimitFilter::~CharacterLimitFilter() {
    changed.Reset();
}

std::string CharacterLimitFilter::ProcessText(const std::string& text, int) {
    if (CharacterLimit > 0 && Length(text) > CharacterLimit) return Prefix(text, CharacterLimit);
    return text;
}

int CharacterLimitFilter::DetermineProcessedCaret(const std::string&, int caret,
                                                  const std::string& processed) {
    // A caret beyond the cut moves to the end of the shown text.
    return std::min(caret, Length(processed));
}

int CharacterLimitFilter::DetermineCaret(const std::string&, const std::string&, int p) {
    return p;
}

}  // namespace Quorvel::Common::Views
