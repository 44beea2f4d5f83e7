#pragma once
// Random numbers from the operating system's cryptographic source (through
// OpenSSL), for secrets: sign-up passwords, sign-in states. Throws
// std::runtime_error when the source fails; never falls back to a weaker one.

#include <cstdint>
#include <string>

namespace Platform::Identity {

class SecureRandom {
public:
    // Uniform in [0, bound); bound must be positive.
    static std::uint32_t Below(std::uint32_t bound);
    // `bytes` random bytes as lower-case hex.
    static std::string Hex(std::size_t bytes);
};

}  // namespace Platform::Identity
