/*
 * Picks scalar fields out of a JSON object by key and turns each into a C++ value. Each scalar
 * reader taking an object goes through Read, which looks the key up and leaves the missing, null
 * and wrong-kind cases to ConvertMember, so a reader only chooses a sentinel and a JsonConvert
 * function. The readers taking a pointer first pass AsObject and then call their object twin. No
 * state is kept between calls.
 */
#include "src/Shared/Networking/INetworkObjectExtension.h"

namespace Quorvel::Common::Networking {
namespace {

// Looks the key up and converts a present, non-null value; names the key on failure.
template <typename T, typename Convert>
T Read(const boost::json::object& token, std::string_view key, T sentinel, Convert convert) {
    // if_contains gives a null pointer for a missing key instead of throwing, which is what lets
    // ConvertMember answer with the sentinel.
    return INetworkObjectExtension::ConvertMember(token.if_contains(key), key, sentinel, convert);
}

}  // namespace

const boost::json::object& INetworkObjectExtension::AsObject(const boost::json::value* token) {
    // This check runs before any key is looked up, so the message describes the token and does not
    // name the key asked for.
    if (!token) throw JsonReadException("expected an object, got nothing");
    if (!token->is_object())
        throw JsonReadException("expected an object, got " + JsonConvert::KindOf(*token));
    return token->get_object();
}

const boost::json::value* INetworkObjectExtension::Member(const boost::json::object& token,
                                                          std::string_view key) {
    const boost::json::value* v = token.if_contains(key);
    // Folding JSON null into nullptr matters to ValueList: JsonArrayConverter tests only for
    // nullptr, so a null that got through would reach JsonConvert::ToList.
    return v && !v->is_null() ? v : nullptr;
}

std::int32_t INetworkObjectExtension::ParseInt(const boost::json::object& token, std::string_view key) {
    return Read(token, key, NWNulls::INT, JsonConvert::ToInt32);
}
std::int64_t INetworkObjectExtension::ParseLong(const boost::json::object& token, std::string_view key) {
    return Read(token, key, NWNulls::LONG, JsonConvert::ToInt64);
}
float INetworkObjectExtension::ParseFloat(const boost::json::object& token, std::string_view key) {
    return Read(token, key, NWNulls::FLOAT, JsonConvert::ToSingle);
}
bool INetworkObjectExtension::ParseBool(const boost::json::object& token, std::string_view key) {
    // A bool has no spare value, so a missing key cannot be told apart from a member that really
    // holds NWNulls::BOOL.
    return Read(token, key, NWNulls::BOOL, JsonConvert::ToBoolean);
}
std::optional<std::string> INetworkObjectExtension::ParseString(const boost::json::object& token,
                                                                std::string_view key) {
    return Read(token, key, NWNulls::STRING, JsonConvert::ToText);
}
Engine::DateTime INetworkObjectExtension::ParseDateTime(const boost::json::object& token,
                                                        std::string_view key) {
    // The clamp is applied after the read, so the sentinel passes through it as well as dates from
    // the reply.
    return ClampDate(Read(token, key, NWNulls::DATETIME, JsonConvert::ToDateTime));
}

std::int32_t INetworkObjectExtension::ParseInt(const boost::json::value* token, std::string_view key) {
    return ParseInt(AsObject(token), key);
}
std::int64_t INetworkObjectExtension::ParseLong(const boost::json::value* token, std::string_view key) {
    return ParseLong(AsObject(token), key);
}
float INetworkObjectExtension::ParseFloat(const boost::json::value* token, std::string_view key) {
    return ParseFloat(AsObject(token), key);
}
bool INetworkObjectExtension::ParseBool(const boost::json::value* token, std::string_view key) {
    return ParseBool(AsObject(token), key);
}
std::optional<std::string> INetworkObjectExtension::ParseString(const boost::json::value* token,
                                                                std::string_view key) {
    return ParseString(AsObject(token), key);
}
Engine::DateTime INetworkObjectExtension::ParseDateTime(const boost::json::value* token,
                                                        std::string_view key) {
    return ParseDateTime(AsObject(token), key);
}

}  // namespace Quorvel::Common::Networking
