/*
 * Sharing here is synchronous and has no failure outcome: the text is handed to the clipboard, the
 * log line leaves it out, and the result is always CopiedToClipboard.
 */
#include "platform/media/DesktopShareSheet.h"

#include "engine/core/Log.h"
#include "engine/system/Application.h"

namespace Platform {

std::shared_ptr<DesktopShareSheet> DesktopShareSheet::Shared() {
    static auto sheet = std::make_shared<DesktopShareSheet>();
    return sheet;
}

ShareOutcome DesktopShareSheet::Share(const std::string& text) {
    Engine::Application::SetClipboardText(text);
    Engine::Log::Info("Share: no share sheet on the desktop; the text is on the clipboard");
    return ShareOutcome::CopiedToClipboard;
}

}  // namespace Platform
