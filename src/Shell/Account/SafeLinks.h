#pragma once
// SafeLinks: opens a link that came from the server in the browser only when
// it is an http or https address; anything else (a file, a script, another
// app's scheme) is refused with a warning.

#include <string_view>

namespace Quorvel::Shell::Account {

class SafeLinks {
public:
    static bool IsWebLink(std::string_view url);
    // Whether the link was handed to the browser.
    static bool Open(std::string_view url);
};

}  // namespace Quorvel::Shell::Account
