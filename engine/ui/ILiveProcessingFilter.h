#pragma once
// A live processing filter of an InputField: the field keeps the raw text
// and caret, and shows what the filter makes of them (a phone number with
// its punctuation, a text cut to a length). Carets are codepoint indexes.

#include <string>

namespace Engine {

class ILiveProcessingFilter {
public:
    virtual ~ILiveProcessingFilter() = default;
    // The displayed text for the raw text.
    virtual std::string ProcessText(const std::string& text, int caretPosition) = 0;
    // The displayed caret for a raw caret.
    virtual int DetermineProcessedCaret(const std::string& text, int caretPosition,
                                        const std::string& processed) = 0;
    // The raw caret for a displayed caret (a tap in the displayed text).
    virtual int DetermineCaret(const std::string& text, const std::string& processed, int processedCaret) = 0;
};

}  // namespace Engine
