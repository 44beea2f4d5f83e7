#pragma once
// What a failed request tells its NetworkException about itself: a random id
// made when the request object was built, and the code that started it. The
// request classes implement it.

#include <string>

namespace Quorvel::Common::Networking {

class IRequestIdentity {
public:
    virtual ~IRequestIdentity() = default;
    // 36-character lower-case hexadecimal form with hyphens (8-4-4-4-12).
    virtual std::string Id() const = 0;
    virtual std::string StackTrace() const = 0;
    virtual std::string CallerMember() const = 0;
    virtual std::string Filepath() const = 0;
    virtual int LineNumber() const = 0;
};

}  // namespace Quorvel::Common::Networking
