// libFuzzer target: any bytes through the reply parser, the envelope and the
// user and app-data readers. A read may fail only with JsonReadException;
// anything else, a crash or a sanitizer report is a finding. An app-data record that reads must also
// survive its backup round trip.

#include <boost/json/serialize.hpp>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"

#include "src/Shared/Networking/ApiDataCustomJsonConverter.h"
#include "src/Shared/Networking/JsonReadException.h"
#include "src/Shared/Networking/Records/NWAppData.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Networking/Records/NWUserObjectives.h"

using namespace Quorvel::Common::Networking;

// The readers log what they skip; at thousands of inputs a second that
// would be the run's main cost.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        NWUser user = ApiDataCustomJsonConverter<NWUser>::ReadJson(text);
        (void)user.XpNormalized();
        (void)user.IsWeek1PrizeAvailable();
    } catch (const JsonReadException&) {
    }
    try {
        NWAppData app = ApiDataCustomJsonConverter<NWAppData>::ReadJson(text);
        const std::string stored = "{\"data\":" + boost::json::serialize(app.ToJson()) + "}";
        NWAppData again = ApiDataCustomJsonConverter<NWAppData>::ReadJson(stored);
        if (again.TosLink != app.TosLink || again.BasicSpinAwards != app.BasicSpinAwards) __builtin_trap();
    } catch (const JsonReadException&) {
    }
    try {
        (void)ApiDataCustomJsonConverter<NWUserObjectives>::ReadJson(text);
    } catch (const JsonReadException&) {
    }
    return 0;
}
