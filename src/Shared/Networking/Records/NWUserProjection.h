#pragma once
// How much of the user record a user read asks for (the "projection" query value).

#include <boost/describe/enum.hpp>

namespace Quorvel::Common::Networking {

enum class NWUserProjection { brief = 0, standard = 1, all = 2 };
BOOST_DESCRIBE_ENUM(NWUserProjection, brief, standard, all)

}  // namespace Quorvel::Common::Networking
