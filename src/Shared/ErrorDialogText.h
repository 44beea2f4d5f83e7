#pragma once
// The title and body of the error dialog.

#include <string>

namespace Quorvel::Common::Utils {

struct ErrorDialogText {
    std::string title;
    std::string body;
    friend bool operator==(const ErrorDialogText&, const ErrorDialogText&) = default;
};

}  // namespace Quorvel::Common::Utils
