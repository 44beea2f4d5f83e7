#pragma once
// DesktopShareSheet: the desktop's share sheet puts the text on the clipboard
// (Engine::Application's) and answers CopiedToClipboard.

#include <memory>

#include "platform/media/IShareSheet.h"

namespace Platform {

class DesktopShareSheet final : public IShareSheet {
public:
    static std::shared_ptr<DesktopShareSheet> Shared();
    ShareOutcome Share(const std::string& text) override;
};

}  // namespace Platform
