#pragma once
// The outcome of one request of a match, as the match engine classifies it.

#include <string_view>

namespace Quorvel::Games::Common {

enum class DataResponseType {
    Ok = 0,             // succeeded; the record was replaced by new data
    OkNoChange = 1,     // succeeded; nothing new (the opponent has not moved yet)
    OkGameOver = 2,     // succeeded; the new record shows the match over
    ErrorGameOver = 3,  // failed in a way that ends the match
    ErrorRetry = 4,     // failed in a way worth repeating
    ErrorFailed = 5,    // failed; the match goes into recovery
};

std::string_view DataResponseTypeName(DataResponseType type);

}  // namespace Quorvel::Games::Common
