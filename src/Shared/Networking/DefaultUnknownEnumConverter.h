#pragma once
// Lenient enum reading for records read by member name: the value is read as
// the generic conversion does (a member name, exact then ignoring case, or a
// number), and any failure (an unknown name, JSON null, a token of another
// kind) gives the member whose number is defaultValue. Use it from a record's
// ReadMemberOverride for the member that is declared lenient.

#include <boost/json/value.hpp>
#include <cstdint>

#include "src/Shared/Networking/JsonConvert.h"

namespace Quorvel::Common::Networking {

class DefaultUnknownEnumConverter {
public:
    DefaultUnknownEnumConverter() = default;
    explicit DefaultUnknownEnumConverter(std::int32_t defaultValue) : defaultValue(defaultValue) {}

    // True when E has a member numbered defaultValue.
    template <typename E>
    bool CanConvert() const {
        return EnumName(static_cast<E>(defaultValue)).has_value();
    }

    template <typename E>
    E Read(const boost::json::value& v) const {
        try {
            return JsonConvert::ToEnum<E>(v);
        } catch (const JsonReadException&) {
            return static_cast<E>(defaultValue);
        }
    }

    std::int32_t defaultValue = 0;
};

}  // namespace Quorvel::Common::Networking
