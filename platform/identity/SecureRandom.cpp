/*
 * Draws bytes from OpenSSL's generator and shapes them into bounded integers or hex text. Both
 * methods go through one helper that throws on failure, so no caller ever gets unfilled bytes.
 */
#include "platform/identity/SecureRandom.h"

#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace Platform::Identity {
namespace {
void Fill(unsigned char* out, std::size_t n) {
    if (RAND_bytes(out, static_cast<int>(n)) != 1)
        throw std::runtime_error("the cryptographic random source failed");
}
}  // namespace

std::uint32_t SecureRandom::Below(std::uint32_t bound) {
    if (bound == 0) throw std::invalid_argument("SecureRandom::Below needs a positive bound");
    // Rejection sampling: drop the values of the last, incomplete run.
    const std::uint32_t limit = UINT32_MAX - (UINT32_MAX % bound);
    // With bound 10 the limit is 4294967290: the six values from there up are drawn again, so each
    // remainder 0 to 9 is equally likely.
    for (;;) {
        std::uint32_t v = 0;
        Fill(reinterpret_cast<unsigned char*>(&v), sizeof v);
        if (v < limit) return v % bound;
    }
}

std::string SecureRandom::Hex(std::size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    if (bytes) Fill(raw.data(), bytes);
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes * 2);
    for (unsigned char b : raw) {
        out.push_back(DIGITS[b >> 4]);
        out.push_back(DIGITS[b & 0xF]);
    }
    return out;
}

}  // namespace Platform::Identity
