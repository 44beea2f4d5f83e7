/*
 * Produces the registration body and does nothing else: reading throws, and with no fields a reset
 * has nothing to clear.
 */
#include "src/Shared/Networking/Records/NWRegisterUser.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWRegisterUser::FromJson(const boost::json::value*) {
    throw NotImplementedException("NWRegisterUser.FromJson");
}

JsonObjectRef NWRegisterUser::ToJson() const {
    // An object without keys, which is not the same as null.
    boost::json::object o;
    return o;
}

void NWRegisterUser::ResetState() {}

}  // namespace Quorvel::Common::Networking
