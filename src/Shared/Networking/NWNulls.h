#pragma once
// The sentinels that stand for a value the server did not send, and the tests
// for them. Note that false is the boolean sentinel, so false always counts as
// missing.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/DateTime.h"

namespace Quorvel::Common::Networking {

struct NWNulls {
    static constexpr std::int32_t INT = -1;
    static constexpr std::int64_t LONG = -1;
    static constexpr float FLOAT = -1.0f;
    static inline const std::optional<std::string> STRING = std::nullopt;
    static constexpr bool BOOL = false;
    // The earliest date, 0001-01-01T00:00:00Z (Engine::DateTime::MinValue).
    static constexpr Engine::DateTime DATETIME = Engine::DateTime::MinValue;

    static bool IsNull(std::int32_t v) { return v == INT; }
    static bool IsNull(std::int64_t v) { return v == LONG; }
    static bool IsNull(float v) { return v == FLOAT; }
    static bool IsNull(const std::optional<std::string>& v) { return !v.has_value(); }
    static bool IsNull(bool v) { return v == BOOL; }
    static bool IsNull(Engine::DateTime v) { return v == DATETIME; }
    static bool IsNull(const char*) = delete;  // would silently pick the bool form
};

}  // namespace Quorvel::Common::Networking
