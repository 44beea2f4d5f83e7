#pragma once
// Marks the outcome of a round. The game records accept only such types as
// their round-result argument.

#include <concepts>

namespace Quorvel::Common::Networking {

struct IRoundResult {};

template <typename T>
concept RoundResultRecord = std::derived_from<T, IRoundResult>;

}  // namespace Quorvel::Common::Networking
