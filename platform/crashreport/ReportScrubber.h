#pragma once
// What a crash report may not carry, taken out of its texts before the
// report is kept or sent:
//   - the values of URL queries ("?id=7&code=x" keeps the names only),
//   - tokens: values of fields named like a secret ("accessToken": "...",
//     password=..., Authorization: ...), "Bearer ..." and long opaque runs of
//     letters and digits (a signed token, a key; a time such as
//     "2026-01-31T12:00:00.0000000Z" or a file name such as
//     "crash-001767182400000-4242-3.txt" is none and stays),
//   - e-mail addresses and phone numbers,
//   - sign-in and access codes (code=..., "accessCode": "...", the
//     challenge's "ANSWER"; a bare number after "code": is an error code
//     and stays),
//   - the folders of source and home paths ("/home/ann/w/src/Shell/A.cpp"
//     becomes "src/Shell/A.cpp", as does "../../src/Shell/A.cpp";
//     "/home/ann/" becomes "~/") and of the
//     binaries a backtrace names ("/opt/q/quorvel(+0x1f)" becomes
//     "quorvel(+0x1f)"),
//   - the signed-in user's name, when given, everywhere but in its own
//     metadata entry.
// Each removed piece becomes "***" (an e-mail "<email>", a phone number
// "<phone>", the user's name "<user>").

#include <string>
#include <string_view>

namespace Platform {

class ReportScrubber {
public:
    static std::string Scrub(std::string_view text, std::string_view userName = {});
    // The metadata entries a report carries as they are: the session's stack,
    // device, user name and match.
    static bool KeepsValueOf(std::string_view metadataKey);
};

}  // namespace Platform
