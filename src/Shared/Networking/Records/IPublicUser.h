#pragma once
// A player as screens show one: picture, name, rank and balance. The records
// that implement it keep these as plain members of the same names, so the
// interface's accessors carry a Get prefix.

#include <cstdint>
#include <optional>
#include <string>

namespace Quorvel::Common::Networking {

class IPublicUser {
public:
    virtual ~IPublicUser() = default;
    virtual std::optional<std::string> GetPictureURL() const = 0;
    virtual void SetPictureURL(std::optional<std::string> value) = 0;
    virtual std::optional<std::string> GetUsername() const = 0;
    virtual std::int32_t GetRank() const = 0;
    virtual std::int64_t GetAccount() const = 0;

protected:
    IPublicUser() = default;
    IPublicUser(const IPublicUser&) = default;
    IPublicUser& operator=(const IPublicUser&) = default;
};

}  // namespace Quorvel::Common::Networking
