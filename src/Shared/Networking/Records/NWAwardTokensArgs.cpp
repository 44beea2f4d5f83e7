/*
 * Writes the prize-spin body through a one-entry field table that ResetState also walks; reading
 * one throws, whatever the input.
 */
#include "src/Shared/Networking/Records/NWAwardTokensArgs.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

// The wire key differs from the member name: renaming the member leaves the body unchanged, while
// editing the string changes what is sent.
constexpr auto kNWAwardTokensArgsFields = std::tuple{
    Wire(&NWAwardTokensArgs::PowerUp, "usePowerUp"),
};

}  // namespace

void NWAwardTokensArgs::FromJson(const boost::json::value*) {
    throw NotImplementedException("NWAwardTokensArgs.FromJson");
}

JsonObjectRef NWAwardTokensArgs::ToJson() const {
    return FieldTable::Write(*this, kNWAwardTokensArgsFields);
}

void NWAwardTokensArgs::ResetState() {
    FieldTable::ResetAll(*this, kNWAwardTokensArgsFields);
}

}  // namespace Quorvel::Common::Networking
