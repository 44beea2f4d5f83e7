#pragma once
// Live processing filters placed on text fields.
//
// NAPhoneNumberFilter: a North American number without its country code.
// The field keeps up to ten digits (anything else typed or pasted is dropped)
// and shows them as "+1 (###) ###-####", "_" standing for the digits not yet
// typed, with the caret mapped both ways between the two texts.
//
// CharacterLimitFilter: keeps a field to CharacterLimit characters (none
// when 0 or less).

#include <string>

#include "engine/core/Event.h"
#include "engine/ui/ILiveProcessingFilter.h"
#include "engine/ui/InputField.h"

namespace Quorvel::Common::Views {

class NAPhoneNumberFilter : public Engine::ILiveProcessingFilter {
public:
    static constexpr int DIGITS = 10;

    // Filters `target` until the filter is destroyed.
    void Attach(Engine::InputField* target);
    ~NAPhoneNumberFilter() override;

    // The digits of `text`, at most ten.
    static std::string Clamp(const std::string& text);

    std::string ProcessText(const std::string& text, int caretPosition) override;
    int DetermineProcessedCaret(const std::string& text, int caretPosition,
                                const std::string& processed) override;
    int DetermineCaret(const std::string& text, const std::string& processed, int processedCaret) override;

private:
    Engine::InputField* target = nullptr;
    Engine::Subscription changed;
};

class CharacterLimitFilter : public Engine::ILiveProcessingFilter {
public:
    int CharacterLimit = 0;

    void Attach(Engine::InputField* target);
    ~CharacterLimitFilter() override;

    std::string ProcessText(const std::string& text, int caretPosition) override;
    int DetermineProcessedCaret(const std::string& text, int caretPosition,
                                const std::string& processed) override;
    int DetermineCaret(const std::string& text, const std::string& processed, int processedCaret) override;

private:
    Engine::InputField* target = nullptr;
    Engine::Subscription changed;
};

}  // namespace Quorvel::Common::Views
