#include "src/Shared/Networking/Records/NWPublicUser.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWPublicUser::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    Username = X::ParseString(o, "username");
    Account = X::ParseLong(o, "account");
    Rank = X::ParseInt(o, "rank");
    MaxLevelToPlay = X::ParseInt(o, "max_level_to_play");
    MaxLevelAchieved = X::ParseInt(o, "max_level_achieved");
    CreatedTs = X::ParseDateTime(o, "createTs");
    X::ReadRecord(o, "profile", Profile);
}

JsonObjectRef NWPublicUser::ToJson() const {
    throw NotImplementedException("NWPublicUser.ToJson");
}

void NWPublicUser::ResetState() {
    Username.reset();
    Account = -1;
    Rank = -1;
    MaxLevelToPlay = -1;
    MaxLevelAchieved = -1;
    CreatedTs = NWNulls::DATETIME;
    Profile.ResetState();
}

bool NWPublicUser::ReadMemberOverride(std::string_view key, const boost::json::value& v) {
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
