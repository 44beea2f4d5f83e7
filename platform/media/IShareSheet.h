#pragma once
// IShareSheet: hands a text to the device's share sheet (messages, mail,
// social apps). The answer tells the caller what became of it, so that it
// can tell the player: on a desktop, which has no share sheet, the text goes
// to the clipboard instead.

#include <string>

namespace Platform {

enum class ShareOutcome {
    // The share sheet took the text.
    Shared,
    // No share sheet: the text is on the clipboard.
    CopiedToClipboard,
    Failed,
};

class IShareSheet {
public:
    virtual ~IShareSheet() = default;
    virtual ShareOutcome Share(const std::string& text) = 0;
};

}  // namespace Platform
