#include "src/Shared/Components/Texts/TextScoreExtensions.h"

namespace Quorvel::Common::Components {

namespace {
std::string SpriteTag(const char* name) {
    return std::string("<sprite tint=1 name=\"") + name + "\"/>";
}
std::string Formatted(const TextFormatterDelegate* formatter, std::int64_t value, bool isSpecialEvent) {
    return formatter && *formatter ? (*formatter)(value, isSpecialEvent) : std::string();
}
}  // namespace

void TextScoreExtensions::SetTextFromTokens(Engine::Text& textField, std::int64_t score,
                                            const TextFormatterDelegate* textFormatter,
                                            const ColorScheme* colorScheme,
                                            const std::string& negativeValueDisplay, bool isSpecialEvent) {
    textField.SetText(score >= 0 ? Formatted(textFormatter, score, isSpecialEvent) : negativeValueDisplay);
    if (colorScheme) textField.SetColor(colorScheme->NeutralColor.ToColor());
}

void TextScoreExtensions::SetTextFromTokensDelta(Engine::Text& textField, std::int64_t delta,
                                                 const TextFormatterDelegate* textFormatter,
                                                 const ColorScheme* colorScheme, const std::string&,
                                                 bool isSpecialEvent) {
    if (delta != 0) {
        const std::uint64_t size =
            delta < 0 ? 0 - static_cast<std::uint64_t>(delta) : static_cast<std::uint64_t>(delta);
        textField.SetText(SpriteTag(delta < 0 ? "down-arrow" : "up-arrow") +
                          Formatted(textFormatter, static_cast<std::int64_t>(size), isSpecialEvent));
        if (colorScheme)
            textField.SetColor(
                (delta < 0 ? colorScheme->NegativeColor : colorScheme->PositiveColor).ToColor());
        return;
    }
    textField.SetText(Formatted(textFormatter, 0, isSpecialEvent));
    const Engine::Color base = colorScheme ? colorScheme->PositiveColor.ToColor() : textField.GetColor();
    textField.SetColor(base.WithAlpha(128 / 255.0f));
}

void TextScoreExtensions::SetTextFromLoyaltyPoints(Engine::Text& textField, std::int64_t score,
                                                   const TextFormatterDelegate*,
                                                   const ColorScheme* colorScheme,
                                                   const std::string& negativeValueDisplay, bool) {
    textField.SetText(score >= 0 ? SpriteTag("gem") + " " + std::to_string(score) : negativeValueDisplay);
    if (colorScheme) textField.SetColor(colorScheme->NeutralColor.ToColor());
}

}  // namespace Quorvel::Common::Components
