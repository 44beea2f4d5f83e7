/*
 * Fills a prize from a JSON object by key and settles its type last, because the type depends on
 * what was read.
 */
#include "src/Shared/Networking/Records/Week1Prize.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void Week1Prize::FromJson(const boost::json::value* jsonData) {
    // When HasValues is false, FixUp is skipped too, so the earlier type and values stay.
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    Cash = X::ParseLong(o, "cash");
    Powerup = X::ParseString(o, "powerup");
    FixUp();
}

JsonObjectRef Week1Prize::ToJson() const {
    throw NotImplementedException("Week1Prize.ToJson");
}

void Week1Prize::ResetState() {
    Type = PrizeType::None;
    Cash = -1;
    Powerup.reset();
}

}  // namespace Quorvel::Common::Networking
