/*
 * Fills the placeholders of a canned reply at the moment the text is stored. SetResponse takes the
 * current time and passes the text to OverrideTextResponseValues, which walks the pattern matches
 * and reads user name and device id from the installed MockDataContext. Time placeholders with an
 * offset go through OffsetDateTime, whose range error is caught per placeholder, so the rest of
 * the reply is still filled.
 */
#include "src/Shared/Networking/MockData/MockApiResponse.h"

#include <charconv>
#include <regex>
#include <stdexcept>

#include "src/Shared/Networking/JsonText.h"
#include "src/Shared/Networking/MockData/IMockDataContext.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Networking::MockData {

namespace {

const std::regex& Pattern() {
    // Group 1 is the key and group 2 the offset; a repeated group keeps its last repetition, so
    // "#NOW_UTC-1d+2h#" yields "+2h". The static is built on the first call and then reused.
    static const std::regex REGEX("#([a-zA-Z_0-9]+)([-+][0-9]*[smhd])*#");
    return REGEX;
}

std::string JsonEscape(const std::string& text) {
    std::string out;
    JsonText::AppendEscaped(out, text);
    return out;
}

}  // namespace

void MockApiResponse::SetResponse(const std::optional<std::string>& text) {
    if (!text || text->empty()) return;
    // The clock is read once per text, so several time placeholders in one reply count from the
    // same instant.
    response = OverrideTextResponseValues(*text, Engine::DateTime::UtcNow());
}

Engine::DateTime MockApiResponse::OffsetDateTime(Engine::DateTime dateTime, const std::string& offsetString) {
    if (offsetString.size() < 2) return dateTime;
    const char unit = offsetString.back();
    const std::string number = offsetString.substr(0, offsetString.size() - 1);
    std::int32_t amount = 0;
    // std::from_chars accepts a leading minus but not a plus, so only the plus is skipped. For
    // "-1d" the number is "-1" and the result lies 86400000 ms earlier.
    const char* first = number.data() + (number.front() == '+' ? 1 : 0);
    const char* last = number.data() + number.size();
    if (first != last) {
        auto [ptr, ec] = std::from_chars(first, last, amount);
        if (ec != std::errc() || ptr != last) amount = 0;
    }
    // Widened before multiplying, because 25 days in milliseconds already exceed 32 bits.
    std::int64_t ms = amount;
    switch (unit) {
        case 'd':
            ms *= 86400000;
            break;
        case 'h':
            ms *= 3600000;
            break;
        case 'm':
            ms *= 60000;
            break;
        default:
            ms *= 1000;
            break;
    }
    const std::int64_t result = dateTime.UnixMilliseconds() + ms;
    if (result < Engine::DateTime::MinValue.UnixMilliseconds() ||
        result > Engine::DateTime::MaxValue.UnixMilliseconds()) {
        throw std::out_of_range("The offset " + offsetString +
                                " moves the date outside the representable range");
    }
    return Engine::DateTime::FromUnixMilliseconds(result);
}

std::string MockApiResponse::OverrideTextResponseValues(const std::string& text, Engine::DateTime nowUtc) {
    static const Utils::Logger logger = Utils::Logger::GetLogger<MockApiResponse>();
    const IMockDataContext& context = MockDataContext::Current();
    std::string out;
    auto begin = std::sregex_iterator(text.begin(), text.end(), Pattern());
    // End of the last match in the source text; the plain text between it and the next match is
    // copied unchanged, and the tail follows after the loop.
    std::size_t copied = 0;
    for (auto it = begin; it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        out.append(text, copied, static_cast<std::size_t>(m.position(0)) - copied);
        copied = static_cast<std::size_t>(m.position(0) + m.length(0));
        const std::string key = m[1].str();
        try {
            if (key == "UNAME") {
                out += JsonEscape(context.LastUsername().value_or(""));
            } else if (key == "DEVICE_ID") {
                out += JsonEscape(context.DeviceId().value_or(""));
            } else if (key == "NOW_UTC") {
                Engine::DateTime when = m[2].matched ? OffsetDateTime(nowUtc, m[2].str()) : nowUtc;
                out += when.ToIso8601(true);
            } else {
                out += m.str(0);
            }
        } catch (const std::exception& e) {
            logger.Error("Could not fill the placeholder " + m.str(0) + ": ", e);
            out += m.str(0);
        }
    }
    out.append(text, copied, std::string::npos);
    return out;
}

}  // namespace Quorvel::Common::Networking::MockData
