#pragma once
// SpinningPieSlice<T>: one slice of a prize wheel, standing for a value and
// showing its label and a marker dot.

#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Quorvel::Common::Components {

struct SliceColor {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const SliceColor&) const = default;
};

template <typename T>
class SpinningPieSlice {
public:
    using Formatter = std::function<std::optional<std::string>(const T&)>;

    // The label is the formatter's text, or the value in decimal when there
    // is no formatter or it gives no text.
    void SetState(T value, const Formatter& textFormatter, bool dotIsEnabled) {
        value_ = std::move(value);
        std::optional<std::string> text;
        if (textFormatter) text = textFormatter(value_);
        text_ = text ? std::move(*text) : fmt::format("{}", value_);
        dot_ = dotIsEnabled;
    }

    const T& Value() const { return value_; }
    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    bool DotIsEnabled() const { return dot_; }
    void SetDotIsEnabled(bool on) { dot_ = on; }
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    // Setting the largest font size turns the label's auto-sizing on.
    void SetMaxFontSize(float size) {
        maxFontSize_ = size;
        autoSize_ = true;
    }
    float MaxFontSize() const { return maxFontSize_; }
    bool AutoSize() const { return autoSize_; }
    SliceColor FontColor() const { return color_; }
    void SetFontColor(SliceColor c) { color_ = c; }

private:
    T value_{};
    std::string text_;
    bool dot_ = false;
    float fontSize_ = 36;
    float maxFontSize_ = 36;
    bool autoSize_ = false;
    SliceColor color_;
};

}  // namespace Quorvel::Common::Components
