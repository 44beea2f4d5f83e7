/*
 * Writes the activation body through a one-entry field table and throws on any attempt to read
 * one.
 */
#include "src/Shared/Networking/Records/NWActivateUser.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

// ToJson and ResetState both walk this table, so a member added to the struct but not here is
// neither sent nor cleared.
constexpr auto kNWActivateUserFields = std::tuple{
    Wire(&NWActivateUser::Username, "username"),
};

}  // namespace

void NWActivateUser::FromJson(const boost::json::value*) {
    throw NotImplementedException("NWActivateUser.FromJson");
}

JsonObjectRef NWActivateUser::ToJson() const {
    return FieldTable::Write(*this, kNWActivateUserFields);
}

void NWActivateUser::ResetState() {
    FieldTable::ResetAll(*this, kNWActivateUserFields);
}

}  // namespace Quorvel::Common::Networking
