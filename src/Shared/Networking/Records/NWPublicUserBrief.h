#pragma once
// A player in short. Read by hand (wire keys, the balance is not read) or, in
// the challengee list, by member name through JsonConvert.

#include <boost/describe/class.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "src/Shared/Networking/INetworkObject.h"
#include "src/Shared/Networking/Records/IPublicUser.h"

namespace Quorvel::Common::Networking {

struct NWPublicUserBrief : INetworkObject, IPublicUser {
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::optional<std::string> GetPictureURL() const override { return PictureURL; }
    void SetPictureURL(std::optional<std::string> value) override { PictureURL = std::move(value); }
    std::optional<std::string> GetUsername() const override { return Username; }
    std::int32_t GetRank() const override { return Rank; }
    std::int64_t GetAccount() const override { return Account; }

    std::optional<std::string> PictureURL;
    std::optional<std::string> Username;
    std::int32_t Rank = 0;
    std::int64_t Account = 0;
};
BOOST_DESCRIBE_STRUCT(NWPublicUserBrief, (), (PictureURL, Username, Rank, Account))

}  // namespace Quorvel::Common::Networking
