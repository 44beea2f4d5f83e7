#pragma once

namespace Quorvel::Common::Services {

// A listener of the back key: true when it has taken the press.
class IBackButtonDelegate {
public:
    virtual ~IBackButtonDelegate() = default;
    virtual bool HandleBackButton() = 0;
};

}  // namespace Quorvel::Common::Services
