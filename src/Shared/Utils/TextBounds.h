#pragma once
// The bounds that server and player text gets before it is laid out: a
// text field lays out and measures everything it is given, every time it
// is laid out again (a resize, an auto-size step), so a name or a message
// of any length from the server is cut first. Lengths are code points; a
// cut text ends in an ellipsis ("\u2026"). Cut before RichText::Escape,
// so an escape is never cut in two.

#include <exception>
#include <string>
#include <string_view>

namespace Quorvel::Common::Utils {

class TextBounds {
public:
    // A player's name wherever it is shown (the match HUD, lists, cards).
    static constexpr int PLAYER_NAME_LENGTH = 24;
    // A server's or an exception's message inside a text of ours.
    static constexpr int MESSAGE_LENGTH = 600;
    // A dialog's title and body as a whole.
    static constexpr int DIALOG_TITLE_LENGTH = 120;
    static constexpr int DIALOG_BODY_LENGTH = 2000;

    static std::string PlayerName(std::string_view name);
    // The same into `out` (its contents replaced, its room kept).
    static void PlayerName(std::string& out, std::string_view name);
    static std::string Message(std::string_view message);
    static std::string DialogTitle(std::string_view title);
    static std::string DialogBody(std::string_view body);
    // An exception's message as it shows inside rich text: bounded to
    // MESSAGE_LENGTH, then escaped.
    static std::string ShownMessage(const std::exception& e);
};

}  // namespace Quorvel::Common::Utils
