#pragma once
// The outcome of a round of a game whose rounds carry no result.

#include <boost/describe/class.hpp>

#include "src/Shared/Networking/Records/IRoundResult.h"

namespace Quorvel::Common::Networking {

struct EmptyRoundResult : IRoundResult {};
BOOST_DESCRIBE_STRUCT(EmptyRoundResult, (), ())

}  // namespace Quorvel::Common::Networking
