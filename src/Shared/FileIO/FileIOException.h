#pragma once
// The failure of a resource load inside the app-data backup read.

#include <string>

#include "src/Shared/Utils/QuorvelException.h"

namespace Quorvel::Common::FileIO {

class FileIOException : public QuorvelException {
public:
    explicit FileIOException(std::string message) : QuorvelException(std::move(message)) {}
};

}  // namespace Quorvel::Common::FileIO
