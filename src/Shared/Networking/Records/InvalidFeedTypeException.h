#pragma once
// Raised for a feed item whose "type" names no kind of item the client shows.

#include <string>

#include "src/Shared/Utils/QuorvelException.h"

namespace Quorvel::Common::Networking {

class InvalidFeedTypeException : public QuorvelException {
public:
    explicit InvalidFeedTypeException(const std::string& typeName)
        : QuorvelException("Cannot parse invalid FeedType value " + typeName) {}
};

}  // namespace Quorvel::Common::Networking
