/*
 * Turns a number into rich text and a colour for one text field. The token methods hand the number
 * to the caller's formatter, while the loyalty method writes plain digits. Text is assembled in
 * two per-thread buffers, one for the formatted amount and one for the whole line, so that the
 * first can be appended to the second. Without a colour scheme the field keeps its colour, apart
 * from the fading of a zero change.
 */
#include "src/Shared/Components/Texts/TextScoreExtensions.h"

#include <charconv>

namespace Quorvel::Common::Components {

namespace {
// The texts are put together in buffers that keep their room from one call
// to the next (a list sets a row's amount each time it comes into view);
// the field copies what it shows.
void AppendSpriteTag(std::string& out, const char* name) {
    out += "<sprite tint=1 name=\"";
    out += name;
    out += "\"/>";
}
// The reference points at a per-thread buffer that the next call on the same thread overwrites, so
// use it at once. A null or empty formatter gives an empty text, not the amount of the previous
// call.
const std::string& Formatted(const TextFormatterDelegate* formatter, std::int64_t value,
                             bool isSpecialEvent) {
    thread_local std::string text;
    if (formatter && *formatter)
        formatter->Into(text, value, isSpecialEvent);
    else
        text.clear();
    return text;
}
// Clearing drops the old text but keeps the capacity. One line at a time can be under construction
// on a thread, since a second call empties the first.
std::string& Line() {
    thread_local std::string line;
    line.clear();
    return line;
}
}  // namespace

// Zero counts as an amount and goes through the formatter; a negative score skips it and shows the
// caller's replacement text.
void TextScoreExtensions::SetTextFromTokens(Engine::Text& textField, std::int64_t score,
                                            const TextFormatterDelegate* textFormatter,
                                            const ColorScheme* colorScheme,
                                            const std::string& negativeValueDisplay, bool isSpecialEvent) {
    if (score >= 0)
        textField.SetText(Formatted(textFormatter, score, isSpecialEvent));
    else
        textField.SetText(negativeValueDisplay);
    if (colorScheme) textField.SetColor(colorScheme->NeutralColor.ToColor());
}

// The replacement text for negatives is ignored here, because a fall is shown by its arrow and
// colour.
void TextScoreExtensions::SetTextFromTokensDelta(Engine::Text& textField, std::int64_t delta,
                                                 const TextFormatterDelegate* textFormatter,
                                                 const ColorScheme* colorScheme, const std::string&,
                                                 bool isSpecialEvent) {
    if (delta != 0) {
        // The sign is carried by the arrow, so the formatter gets the size alone: -250 becomes 250
        // behind a down arrow. Negating in unsigned arithmetic avoids the signed overflow that
        // negating the lowest 64-bit value would cause.
        const std::uint64_t size =
            delta < 0 ? 0 - static_cast<std::uint64_t>(delta) : static_cast<std::uint64_t>(delta);
        std::string& line = Line();
        AppendSpriteTag(line, delta < 0 ? "down-arrow" : "up-arrow");
        line += Formatted(textFormatter, static_cast<std::int64_t>(size), isSpecialEvent);
        textField.SetText(line);
        if (colorScheme)
            textField.SetColor(
                (delta < 0 ? colorScheme->NegativeColor : colorScheme->PositiveColor).ToColor());
        return;
    }
    textField.SetText(Formatted(textFormatter, 0, isSpecialEvent));
    // With no scheme the field's current colour is the base, so that a zero is still dimmed, to an
    // alpha of about 0.5.
    const Engine::Color base = colorScheme ? colorScheme->PositiveColor.ToColor() : textField.GetColor();
    textField.SetColor(base.WithAlpha(128 / 255.0f));
}

void TextScoreExtensions::SetTextFromLoyaltyPoints(Engine::Text& textField, std::int64_t score,
                                                   const TextFormatterDelegate*,
                                                   const ColorScheme* colorScheme,
                                                   const std::string& negativeValueDisplay, bool) {
    if (score >= 0) {
        std::string& line = Line();
        AppendSpriteTag(line, "gem");
        line += ' ';
        // A non-negative 64-bit number has at most 19 digits, so the conversion fits. to_chars
        // writes no terminator, which is why the digits are appended as a range up to its end
        // pointer.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, score).ptr;
        line.append(digits, end);
        textField.SetText(line);
    } else {
        textField.SetText(negativeValueDisplay);
    }
    if (colorScheme) textField.SetColor(colorScheme->NeutralColor.ToColor());
}

}  // namespace Quorvel::Common::Components
