#include "src/Shared/Networking/Records/NWSetProgressTrackerProgress.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWSetProgressTrackerProgress::FromJson(const boost::json::value*) {
    throw NotImplementedException("NWSetProgressTrackerProgress.FromJson");
}

JsonObjectRef NWSetProgressTrackerProgress::ToJson() const {
    boost::json::object o;
    o["phone"] = PhoneNumber ? boost::json::value(*PhoneNumber) : boost::json::value(nullptr);
    o["id"] = TrackerId;
    o["progressValue"] = Progress;
    return o;
}

void NWSetProgressTrackerProgress::ResetState() {
    PhoneNumber.reset();
    TrackerId = -1;
    Progress = -1;
}

}  // namespace Quorvel::Common::Networking
