#pragma once
// TextScoreExtensions: write a token amount, a signed token change or a
// loyalty-point count into a rich-text field, coloured by a colour scheme.
// All three have the shape of ValueSetDelegate, which the list cells take
// as their score renderer.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/ui/Text.h"
#include "src/Shared/Components/Colours/ColorScheme.h"
#include "src/Shared/Services/CurrencyService.h"

namespace Quorvel::Common::Components {

using TextFormatterDelegate = Services::TextFormatterDelegate;
using ValueSetDelegate = std::function<void(
    Engine::Text& textField, std::int64_t value, const TextFormatterDelegate* textFormatter,
    const ColorScheme* colorScheme, const std::string& negativeValueDisplay, bool isSpecialEvent)>;

class TextScoreExtensions {
public:
    // The formatted amount (negativeValueDisplay for a negative one), in
    // the scheme's neutral colour.
    static void SetTextFromTokens(Engine::Text& textField, std::int64_t score,
                                  const TextFormatterDelegate* textFormatter, const ColorScheme* colorScheme,
                                  const std::string& negativeValueDisplay, bool isSpecialEvent);
    // An up or down arrow and the formatted size of the change, in the
    // scheme's positive or negative colour; no change shows the formatted
    // zero half-transparent.
    static void SetTextFromTokensDelta(Engine::Text& textField, std::int64_t delta,
                                       const TextFormatterDelegate* textFormatter,
                                       const ColorScheme* colorScheme,
                                       const std::string& negativeValueDisplay, bool isSpecialEvent);
    // The gem sprite, a space and the count.
    static void SetTextFromLoyaltyPoints(Engine::Text& textField, std::int64_t score,
                                         const TextFormatterDelegate* textFormatter,
                                         const ColorScheme* colorScheme,
                                         const std::string& negativeValueDisplay, bool isSpecialEvent);
};

}  // namespace Quorvel::Common::Components
