#pragma once
// The amount texts of the challenge rows: a token amount in the current
// currency, "--" for a negative one.

#include <cstdint>
#include <string>

namespace Quorvel::Common::Views {

struct CellText {
    static constexpr const char* EMPTY_VALUE = "--";
    static std::string Amount(std::int64_t value, bool isSpecialEvent);
};

}  // namespace Quorvel::Common::Views
