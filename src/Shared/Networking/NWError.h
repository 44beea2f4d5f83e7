#pragma once
// The error record of a failed server call: message, URL, HTTP status (0 when
// there was no reply), the server's error code and the call stack captured
// when the request object was made (as text; empty when none).

#include <string>

#include "src/Shared/Networking/ErrCode.h"
#include "src/Shared/Utils/QuorvelException.h"

namespace Quorvel::Common::Networking {

struct NWError {
    NWError() = default;
    NWError(std::string message, std::string url, int statusCode, Networking::ErrCode errCode,
            std::string calledFrom)
        : Message(std::move(message)),
          URL(std::move(url)),
          StatusCode(statusCode),
          ErrCode(errCode),
          CalledFrom(std::move(calledFrom)) {}

    // Writes the five fields into the exception's data entries, replacing
    // entries of the same keys.
    void AnnotateException(QuorvelException& exception) const;

    friend bool operator==(const NWError&, const NWError&) = default;

    std::string Message;
    std::string URL;
    int StatusCode = 0;
    Networking::ErrCode ErrCode = Networking::ErrCode::None;
    std::string CalledFrom;
};

}  // namespace Quorvel::Common::Networking
