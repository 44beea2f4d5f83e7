/*
 * Cuts each kind of text to its own fixed length through the same clamp. Only ShownMessage also
 * escapes, so the other results are still raw text to a rich text field.
 */
#include "src/Shared/Utils/TextBounds.h"

#include "engine/ui/RichText.h"
#include "engine/ui/Utf8.h"
#include "src/Shared/Utils/Extensions.h"

namespace Quorvel::Common::Utils {

std::string TextBounds::PlayerName(std::string_view name) {
    return Engine::Utf8::Clamp(name, PLAYER_NAME_LENGTH);
}

void TextBounds::PlayerName(std::string& out, std::string_view name) {
    Engine::Utf8::Clamp(out, name, PLAYER_NAME_LENGTH);
}

std::string TextBounds::Message(std::string_view message) {
    return Engine::Utf8::Clamp(message, MESSAGE_LENGTH);
}

std::string TextBounds::DialogTitle(std::string_view title) {
    return Engine::Utf8::Clamp(title, DIALOG_TITLE_LENGTH);
}

std::string TextBounds::DialogBody(std::string_view body) {
    return Engine::Utf8::Clamp(body, DIALOG_BODY_LENGTH);
}

std::string TextBounds::ShownMessage(const std::exception& e) {
    // The bound counts the unescaped message; whatever Escape adds comes on top.
    return Engine::RichText::Escape(Message(Extensions::GetMessage(e)));
}

}  // namespace Quorvel::Common::Utils
