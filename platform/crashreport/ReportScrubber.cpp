/*
 * Cleans a text in seven passes, which Scrub runs one after the other, each reading the whole
 * result of the one before. A pass is a search or scan from left to right that replaces what it
 * recognises and copies the rest; the passes share no state, only the character tests and the
 * mask. Their order counts, because a pass sees the replacements made earlier and not the original
 * text. KeepsValueOf stands apart: it tells a caller which metadata values to leave out of the
 * cleaning.
 */
#include "platform/crashreport/ReportScrubber.h"

#include <array>
#include <cctype>

namespace Platform {
namespace {

// An asterisk is no name, token, path or phone character, so later passes copy a mask unchanged or
// replace it with itself.
constexpr std::string_view kMask = "***";

// The cast is needed because the <cctype> functions are undefined for negative values, which a
// plain char can have in non-ASCII text.
bool IsAlnum(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
std::string Lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Field names whose values are secrets or personal data.
bool IsSensitiveName(std::string_view name) {
    // Matched anywhere in the lowered name, so "accessToken" and "userEmail" are caught by "token"
    // and "email".
    static constexpr std::array<std::string_view, 10> words = {
        "token",  "password", "passwd", "secret", "authorization",
        "apikey", "api_key",  "cookie", "phone",  "email"};
    const auto lower = Lower(name);
    for (auto w : words) {
        if (lower.find(w) != std::string::npos) return true;
    }
    return false;
}

bool IsNameChar(char c) {
    return IsAlnum(c) || c == '_' || c == '-';
}

// Sign-in and access codes: the whole name, in any case.
bool IsCodeName(std::string_view name) {
    // Compared as whole names, since looking for "code" inside a name would also catch "barcode"
    // or "encoding".
    static constexpr std::array<std::string_view, 12> names = {
        "code",     "accesscode",       "access_code",      "authcode",   "auth_code",   "smscode",
        "sms_code", "confirmationcode", "verificationcode", "invitecode", "invite_code", "answer"};
    const auto lower = Lower(name);
    for (auto n : names) {
        if (lower == n) return true;
    }
    return false;
}

// name: value, name=value, "name": "value" (the value may be quoted).
std::string MaskSensitiveFields(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size()) {
        // A name is read only from its first character; starting in the middle would test a mere
        // tail of it.
        if (!IsNameChar(in[i]) || (i > 0 && IsNameChar(in[i - 1]))) {
            out += in[i++];
            continue;
        }
        std::size_t end = i;
        while (end < in.size() && IsNameChar(in[end])) ++end;
        const auto name = in.substr(i, end - i);
        out.append(name);
        i = end;
        const bool code = IsCodeName(name);
        if (!code && !IsSensitiveName(name)) continue;
        std::size_t j = i;
        // Steps over the closing quote of a quoted name, as in "accessToken": "abc".
        if (j < in.size() && (in[j] == '"' || in[j] == '\'')) ++j;
        while (j < in.size() && in[j] == ' ') ++j;
        if (j >= in.size() || (in[j] != ':' && in[j] != '=')) continue;
        const bool equals = in[j] == '=';
        ++j;
        while (j < in.size() && in[j] == ' ') ++j;
        // "code": 22 and "Error Code: NotFound" name an error; code=... and
        // "code": "..." carry a sign-in code.
        if (code && !equals && Lower(name) == "code" && (j >= in.size() || (in[j] != '"' && in[j] != '\''))) {
            // Only the name has been copied and i stands right behind it, so the separator and the
            // value come out unchanged.
            continue;
        }
        out.append(in.substr(i, j - i));
        if (j < in.size() && (in[j] == '"' || in[j] == '\'')) {
            const char quote = in[j];
            // A backslash skips the character after it, so an escaped quote does not end the
            // value. That step can carry k past the end, hence the size checks below. A value
            // whose closing quote was cut off is masked to the end of the text, and no quote is
            // added.
            std::size_t k = j + 1;
            while (k < in.size() && in[k] != quote) k += in[k] == '\\' ? 2 : 1;
            out += quote;
            out.append(kMask);
            if (k < in.size()) out += quote;
            i = k < in.size() ? k + 1 : in.size();
        } else {
            // An unquoted value runs to whitespace or a delimiter: "password=abc, retry" becomes
            // "password=***, retry".
            std::size_t k = j;
            // (A code's value is a URL's query value at most: a fragment ends it.)
            while (k < in.size() && !IsSpace(in[k]) && in[k] != ',' && in[k] != '&' && in[k] != ';' &&
                   in[k] != '}' && in[k] != ')' && !(code && in[k] == '#')) {
                ++k;
            }
            // "Authorization: Bearer x": the scheme stays, the credential goes.
            if (k > j && Lower(in.substr(j, k - j)) == "bearer") {
                out.append(in.substr(j, k - j));
                j = k;
                while (j < in.size() && in[j] == ' ') out += in[j++];
                k = j;
                while (k < in.size() && !IsSpace(in[k]) && in[k] != ',' && in[k] != '"') ++k;
            }
            // An empty value gets no mask, so the report still shows that it was empty.
            if (k > j) out.append(kMask);
            i = k;
        }
    }
    return out;
}

bool EndsValue(char c) {
    return IsSpace(c) || c == '&' || c == '#' || c == '"' || c == '\'' || c == '<' || c == '>' || c == ')' ||
           c == ']' || c == ',';
}

// ?a=1&b=2 becomes ?a=***&b=***.
std::string MaskQueryValues(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size()) {
        char c = in[i];
        out += c;
        ++i;
        // Here i is already past the question mark, so i - 2 is the character before it. A mark
        // that follows whitespace starts no query.
        if (c != '?' || i < 2 || IsSpace(in[i - 2])) continue;
        // Parameters until the query ends.
        while (i < in.size()) {
            // A parameter without '=' is copied as a bare name; the loop then goes on at '&' or
            // leaves the query.
            std::size_t k = i;
            while (k < in.size() && !EndsValue(in[k]) && in[k] != '=') ++k;
            out.append(in.substr(i, k - i));
            i = k;
            if (i < in.size() && in[i] == '=') {
                out += '=';
                ++i;
                // '=' does not end a value, so the padding of an encoded value is masked with it:
                // "a=Zm8=&b=2" gives "a=***&b=***".
                std::size_t v = i;
                while (v < in.size() && !EndsValue(in[v])) ++v;
                if (v > i) out.append(kMask);
                i = v;
            }
            if (i < in.size() && in[i] == '&') {
                out += '&';
                ++i;
                continue;
            }
            break;
        }
    }
    return out;
}

bool IsTokenChar(char c) {
    return IsAlnum(c) || c == '_' || c == '-' || c == '+' || c == '=' || c == '.';
}

bool IsUuid(std::string_view s) {
    if (s.size() != 36) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The dashes of the 8-4-4-4-12 layout; the other positions must be hexadecimal digits.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? s[i] != '-' : !IsHex(s[i])) return false;
    }
    return true;
}

// An opaque run: 32 characters or more, not a UUID, with a piece between
// its separators ('.', '-', '_') that mixes letters and digits, as an
// encoded key or a signed token has. Words and numbers strung together (a
// file name such as "crash-001767182400000-4242-3.txt") are none.
bool IsOpaque(std::string_view run) {
    // The length test also spares a time such as "2026-01-31T12:00:00": its colons are no token
    // characters, so its longest run, "2026-01-31T12", has 13.
    if (run.size() < 32 || IsUuid(run)) return false;
    bool letter = false, digit = false;
    for (char c : run) {
        if (c == '.' || c == '-' || c == '_') {
            // Each piece is judged alone. In "crash-001767182400000-4242-3.txt" no piece has both
            // letters and digits, though the whole run does.
            letter = digit = false;
            continue;
        }
        letter |= std::isalpha(static_cast<unsigned char>(c)) != 0;
        digit |= IsDigit(c);
        if (letter && digit) return true;
    }
    return false;
}

// An '=' between two parts of a run ("name=value"); one at a run's end is
// the padding of an encoded value and belongs to it.
bool IsInnerEquals(std::string_view in, std::size_t at) {
    // In "key=abc==" the first '=' is followed by 'a' and parts the run; the last two are followed
    // by '=' and by the end, so they stay with "abc".
    return in[at] == '=' && at + 1 < in.size() && IsTokenChar(in[at + 1]) && in[at + 1] != '=';
}

// Bearer credentials and long opaque runs of letters and digits; an '='
// inside a run parts it, so a name stays apart from its value.
std::string MaskTokens(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size()) {
        if (!IsTokenChar(in[i])) {
            out += in[i++];
            continue;
        }
        std::size_t end = i;
        while (end < in.size() && IsTokenChar(in[end]) && !IsInnerEquals(in, end)) ++end;
        auto run = in.substr(i, end - i);
        if (IsOpaque(run)) {
            out.append(kMask);
        } else {
            out.append(run);
            // The word itself is too short to be opaque, and its credential may be too, so
            // whatever follows the spaces is masked regardless of length.
            if (Lower(run) == "bearer" && end < in.size() && in[end] == ' ') {
                std::size_t j = end;
                while (j < in.size() && in[j] == ' ') out += in[j++];
                std::size_t k = j;
                while (k < in.size() && !IsSpace(in[k]) && in[k] != '"' && in[k] != ',') ++k;
                if (k > j) out.append(kMask);
                end = k;
            }
        }
        i = end;
        // Copies the '=' that stopped the run. It also keeps the loop moving when a run begins
        // with such an '=' and is therefore empty.
        if (i < in.size() && IsInnerEquals(in, i)) out += in[i++];
    }
    return out;
}

bool IsLocalPartChar(char c) {
    return IsAlnum(c) || c == '.' || c == '_' || c == '%' || c == '+' || c == '-';
}
bool IsDomainChar(char c) {
    return IsAlnum(c) || c == '.' || c == '-';
}

std::string MaskEmails(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    // End of the input already written out. The search for a local part stops there, so replaced
    // text is never taken up twice.
    std::size_t copied = 0;
    for (std::size_t at = in.find('@'); at != std::string_view::npos; at = in.find('@', at + 1)) {
        if (at < copied) continue;
        std::size_t start = at;
        while (start > copied && IsLocalPartChar(in[start - 1])) --start;
        std::size_t end = at + 1;
        while (end < in.size() && IsDomainChar(in[end])) ++end;
        while (end > at + 1 && (in[end - 1] == '.' || in[end - 1] == '-')) --end;
        const auto domain = in.substr(at + 1, end - at - 1);
        const auto dot = domain.find('.');
        // Without a local part or a point inside the domain, as in "user@host", the text stays.
        // Nothing is copied yet; a later append takes it along.
        if (start == at || domain.empty() || dot == std::string_view::npos || dot == 0) continue;
        out.append(in.substr(copied, start - copied));
        out.append("<email>");
        copied = end;
        at = end - 1;
    }
    out.append(in.substr(copied));
    return out;
}

bool IsPhoneChar(char c) {
    return IsDigit(c) || c == ' ' || c == '-' || c == '.' || c == '(' || c == ')';
}

// "+1 555 123 4567", "(555) 123-4567", "555-123-4567": 7 to 15 digits,
// with a leading "+" or at least two separators. A date ("2026-01-31")
// and version numbers are no phone numbers.
std::string MaskPhones(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size()) {
        const char c = in[i];
        // Digits inside a word or after a point, as in "v12" or "1.25", start no number.
        const bool starts =
            (c == '+' || c == '(' || IsDigit(c)) && (i == 0 || (!IsAlnum(in[i - 1]) && in[i - 1] != '.'));
        if (!starts) {
            out += in[i++];
            continue;
        }
        // The plus sign is stepped over here because IsPhoneChar does not accept it, so a second
        // '+' ends the run.
        std::size_t end = i + (c == '+' ? 1 : 0);
        while (end < in.size() && IsPhoneChar(in[end])) ++end;
        // Separators at the end belong to the text around the number.
        while (end > i && !IsDigit(in[end - 1]) && in[end - 1] != ')') --end;
        const auto run = in.substr(i, end - i);
        // "(555) 123-4567" counts 10 digits and 4 separators and is masked; "+15551234567" has no
        // separator and passes by its plus sign.
        int digits = 0, separators = 0;
        for (char r : run) {
            if (IsDigit(r)) {
                ++digits;
            } else if (r != '+') {
                ++separators;
            }
        }
        const bool followedByWord = end < in.size() && IsAlnum(in[end]);
        // "2026-01-31" has 8 digits and 2 separators and would otherwise pass as a phone number.
        // The size test comes first and guards the indexing.
        const bool date =
            run.size() >= 10 && IsDigit(run[0]) && IsDigit(run[3]) && run[4] == '-' && run[7] == '-';
        // Numbers parted by points alone, such as versions, stay.
        const bool dotted =
            run.find('.') != std::string_view::npos && run.find_first_of(" -()") == std::string_view::npos;
        if (!followedByWord && !date && !dotted && digits >= 7 && digits <= 15 &&
            (c == '+' || separators >= 2)) {
            out.append("<phone>");
        } else {
            // Not a number to hide: copy its first character and look on.
            out.append(run.empty() ? in.substr(i, 1) : run);
            // A rejected run is copied whole and passed over. A lone '+' or '(' is trimmed to an
            // empty run, so one character must be stepped over or the loop would never end.
            if (run.empty()) end = i + 1;
        }
        i = end;
    }
    return out;
}

bool IsPathChar(char c) {
    return IsAlnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '+';
}

// Absolute paths: a source file keeps its path from the project's top
// folder on (or only its name), a home folder becomes "~".
std::string ShortenPaths(std::string_view in) {
    // The slashes on both sides make these match whole folder names only, so "/mysrc/" is no top
    // folder.
    static constexpr std::array<std::string_view, 7> tops = {"/src/",   "/engine/", "/platform/", "/app/",
                                                             "/tools/", "/tests/",  "/fuzz/"};
    std::string out;
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size()) {
        // A source file named from the build folder ("../../src/Shell/A.cpp")
        // is named from the tree's top.
        if (in[i] == '.' && in.substr(i, 3) == "../" && (i == 0 || !IsPathChar(in[i - 1]))) {
            std::size_t k = i;
            while (in.substr(k, 3) == "../") k += 3;
            bool top = false;
            // The match begins at the slash that ends the last "../". For "../../src/Shell/A.cpp"
            // k is 6 and the text from 5 starts with "/src/", so copying resumes at "src".
            for (auto t : tops) top |= k > 0 && in.substr(k - 1, t.size()) == t;
            if (top) {
                i = k;
                continue;
            }
        }
        if (in[i] != '/' || (i > 0 && (IsPathChar(in[i - 1]) || in[i - 1] == ':'))) {
            out += in[i++];
            continue;
        }
        std::size_t end = i;
        while (end < in.size() && IsPathChar(in[end])) ++end;
        std::string_view path = in.substr(i, end - i);
        // A backtrace's frame ("/opt/q/bin/quorvel(+0x1f)[0x55...]"): the
        // binary's name only.
        const bool frame = end < in.size() && in[end] == '(' && path.find('/', 1) != std::string_view::npos;
        if (frame) {
            out.append(path.substr(path.rfind('/') + 1));
            i = end;
            continue;
        }
        const auto slash = path.rfind('/');
        const auto name = path.substr(slash + 1);
        const auto ext = name.rfind('.');
        const auto suffix = ext == std::string_view::npos ? std::string_view{} : name.substr(ext);
        const bool source = suffix == ".cpp" || suffix == ".h" || suffix == ".hpp" || suffix == ".cc";
        if (source) {
            // The rightmost top folder wins, so one higher up in the path does not matter:
            // "/home/ann/src/w/engine/core/Log.cpp" becomes "engine/core/Log.cpp". With no top
            // folder only the file name is left.
            std::size_t cut = std::string_view::npos;
            for (auto top : tops) {
                auto at = path.rfind(top);
                if (at != std::string_view::npos && (cut == std::string_view::npos || at > cut)) cut = at;
            }
            out.append(cut == std::string_view::npos ? name : path.substr(cut + 1));
        } else if (path.starts_with("/home/") || path.starts_with("/Users/")) {
            // Finds the slash after the user's folder: in "/home/ann/w/x.txt" it is at 9, giving
            // "~/w/x.txt". A bare "/home/ann" has none and becomes "~".
            const auto user = path.find('/', path.find('/', 1) + 1);
            out += '~';
            if (user != std::string_view::npos) out.append(path.substr(user));
        } else if (path.starts_with("/root/") || path == "/root") {
            out += '~';
            out.append(path.substr(5));
        } else {
            out.append(path);
        }
        i = end;
    }
    return out;
}

std::string MaskUserName(std::string text, std::string_view userName) {
    // A name of one or two characters would match inside ordinary words and make the report
    // unreadable.
    if (userName.size() < 3) return text;
    // The search resumes behind the six characters of "<user>". Otherwise a user named "user"
    // would be found in the replacement again and again.
    for (auto at = text.find(userName); at != std::string::npos; at = text.find(userName, at + 6)) {
        text.replace(at, userName.size(), "<user>");
    }
    return text;
}

}  // namespace

// Keys must match exactly, including case; the value of any other key is to go through Scrub.
bool ReportScrubber::KeepsValueOf(std::string_view metadataKey) {
    static constexpr std::array<std::string_view, 7> keys = {
        "Stack", "DeviceId", "username", "GameId", "SessionId", "PlaySessionType", "GameType"};
    for (auto k : keys) {
        if (k == metadataKey) return true;
    }
    return false;
}

std::string ReportScrubber::Scrub(std::string_view text, std::string_view userName) {
    // The name is searched in the text as it was passed in, before another pass can alter it.
    std::string s = MaskUserName(std::string(text), userName);
    s = MaskSensitiveFields(s);
    s = MaskQueryValues(s);
    // Comes before MaskTokens, which could turn a long local part into "***"; the address would
    // then no longer be recognised and its domain would stay.
    s = MaskEmails(s);
    s = MaskTokens(s);
    s = ShortenPaths(s);
    s = MaskPhones(s);
    return s;
}

}  // namespace Platform
