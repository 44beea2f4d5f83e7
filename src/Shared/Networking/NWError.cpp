/*
 * Copies the error's details into an exception's data under fixed keys, with the error code
 * accompanied by its text form.
 */
#include "src/Shared/Networking/NWError.h"

namespace Quorvel::Common::Networking {

void NWError::AnnotateException(QuorvelException& exception) const {
    auto& data = exception.Data();
    data.Set("Message", Message);
    data.Set("URL", URL);
    data.Set("StatusCode", StatusCode);
    data.Set("ErrCode", ErrCode, EnumToString(ErrCode));
    data.Set("CalledFrom", CalledFrom);
}

}  // namespace Quorvel::Common::Networking
