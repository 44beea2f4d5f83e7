#pragma once
// The identity of a held asset: its key and its folder (path prefix) as
// texts. Two different pairs are always two assets; nothing is identified by
// a hash alone. Remote pictures use their URL as key and an empty path.

#include <compare>
#include <string>

namespace Quorvel::Common::Services {

struct AssetId {
    std::string key;
    std::string path;
    friend auto operator<=>(const AssetId&, const AssetId&) = default;
};

}  // namespace Quorvel::Common::Services
