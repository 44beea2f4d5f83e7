#pragma once
// SignedToken: the three parts of a compact JSON web token
// (header.payload.signature, each base64url) and its RS256 check.
//
//     auto token = SignedToken::Parse(text);          // throws TokenException
//     if (!token.VerifyRs256(modulus, exponent)) ...  // signature over "header.payload"
//
// Only the signature is checked here; what the claims must say (expiry,
// issuer, audience, use) is the caller's business.

#include <boost/json.hpp>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Identity {

class TokenException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using Bytes = std::vector<std::uint8_t>;

// base64url without padding: "-" and "_" for "+" and "/". A length of 4k+1
// throws std::out_of_range("Illegal base64url string!"); any character
// outside the alphabet throws std::invalid_argument.
Bytes Base64UrlDecode(std::string_view input);
std::string Base64UrlEncode(const Bytes& bytes);

struct SignedToken {
    boost::json::object Header;
    boost::json::object Payload;
    std::string SigningInput;  // "header.payload" as received
    Bytes Signature;

    static SignedToken Parse(std::string_view token);

    // The header's "kid", empty when missing.
    std::string KeyId() const;
    // True when the header says RS256 and the signature verifies with the RSA
    // public key (big-endian modulus and exponent). Keys under 2048 bits are
    // refused.
    bool VerifyRs256(const Bytes& modulus, const Bytes& exponent) const;
};

}  // namespace Platform::Identity
