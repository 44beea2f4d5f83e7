#include "src/Shared/Networking/Records/NWActivateUser.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWActivateUser::FromJson(const boost::json::value*) {
    throw NotImplementedException("NWActivateUser.FromJson");
}

JsonObjectRef NWActivateUser::ToJson() const {
    boost::json::object o;
    o["username"] = Username ? boost::json::value(*Username) : boost::json::value(nullptr);
    return o;
}

void NWActivateUser::ResetState() {
    Username.reset();
}

}  // namespace Quorvel::Common::Networking
