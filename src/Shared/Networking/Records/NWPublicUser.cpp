/*
 * Fills a full player record from JSON. FromJson walks a table of wire keys, while reading by
 * member name comes through ReadMemberOverride for the picture key. Reading by wire key and
 * resetting share that table, so a field left out of it would be neither read nor reset. Writing
 * throws.
 */
#include "src/Shared/Networking/Records/NWPublicUser.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

constexpr auto kNWPublicUserFields = std::tuple{
    Wire(&NWPublicUser::Username, "username"),
    Wire(&NWPublicUser::Account, "account"),
    Wire(&NWPublicUser::Rank, "rank"),
    Wire(&NWPublicUser::MaxLevelToPlay, "max_level_to_play"),
    Wire(&NWPublicUser::MaxLevelAchieved, "max_level_achieved"),
    Wire(&NWPublicUser::CreatedTs, "createTs"),
    Wire(&NWPublicUser::Profile, "profile"),
};

}  // namespace

void NWPublicUser::FromJson(const boost::json::value* jsonData) {
    // JSON without values leaves the old field contents in place, so a reused record needs
    // ResetState first.
    if (!X::HasValues(jsonData)) return;
    FieldTable::Read(*this, X::AsObject(jsonData), kNWPublicUserFields);
}

JsonObjectRef NWPublicUser::ToJson() const {
    throw NotImplementedException("NWPublicUser.ToJson");
}

void NWPublicUser::ResetState() {
    FieldTable::ResetAll(*this, kNWPublicUserFields);
}

bool NWPublicUser::ReadMemberOverride(std::string_view key, const boost::json::value& v) {
    // False reports the key as not handled here; a match goes through the setter into Profile.
    if (!EqualsIgnoreCase(key, "PictureURL")) return false;
    SetPictureURL(JsonConvert::ToText(v));
    return true;
}

void NWPublicUser::UserPublicProfile::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    PictureUrl = X::ParseString(X::AsObject(jsonData), "pictureUrl");
}

JsonObjectRef NWPublicUser::UserPublicProfile::ToJson() const {
    throw NotImplementedException("NWPublicUser.UserPublicProfile.ToJson");
}

}  // namespace Quorvel::Common::Networking
