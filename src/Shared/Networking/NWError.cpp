#include "src/Shared/Networking/NWError.h"

namespace Quorvel::Common::Networking {

void NWError::AnnotateException(QuorvelException& exception) const {
    auto& data = exception.Data();
    data["Message"] = Message;
    data["URL"] = URL;
    data["StatusCode"] = std::to_string(StatusCode);
    data["ErrCode"] = EnumToString(ErrCode);
    data["CalledFrom"] = CalledFrom;
}

}  // namespace Quorvel::Common::Networking
