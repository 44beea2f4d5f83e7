#pragma once
// What a failed server request tells the error dialog. The request pipeline's
// exception (NetworkException) implements it; the dialog's choice of texts
// (ErrorDialogTexts) needs nothing else of it.

#include "src/Shared/ErrorDialogText.h"

namespace Quorvel::Common::Utils {

class INetworkFailureInfo {
public:
    virtual ~INetworkFailureInfo() = default;
    // The server's error code (ErrCode); 0 when the reply named none.
    virtual int ErrorCodeValue() const = 0;
    // The HTTP status; below 1 when the server gave no answer.
    virtual int StatusCodeValue() const = 0;
    // The title and body texts of the error code, and of the HTTP status.
    virtual ErrorDialogText ErrorCodeTexts() const = 0;
    virtual ErrorDialogText StatusTexts() const = 0;
};

}  // namespace Quorvel::Common::Utils
