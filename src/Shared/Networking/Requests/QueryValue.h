#pragma once
// The text of a query value: an enumeration value by its declared member name,
// a flag as "True" or "False", an integer in decimal, a text as itself (an
// absent text stays absent and is sent as "key=").

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "src/Shared/Networking/EnumTraits.h"

namespace Quorvel::Common::Networking::Requests {

inline std::optional<std::string> QueryValue(bool value) {
    return value ? "True" : "False";
}
inline std::optional<std::string> QueryValue(std::int32_t value) {
    return std::to_string(value);
}
inline std::optional<std::string> QueryValue(std::int64_t value) {
    return std::to_string(value);
}
inline std::optional<std::string> QueryValue(std::optional<std::string> value) {
    return value;
}
template <typename E>
requires std::is_enum_v<E> std::optional<std::string> QueryValue(E value) {
    return EnumToString(value);
}

}  // namespace Quorvel::Common::Networking::Requests
