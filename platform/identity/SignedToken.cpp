/*
 * Splits a compact token at its dots, decodes the pieces and checks an RSA signature with OpenSSL.
 * Parse fills the struct and turns decoding failures into TokenException; VerifyRs256 then builds
 * a public key from raw numbers and checks Signature against SigningInput. Parsing proves nothing
 * about origin, so Header and Payload are mere claims until VerifyRs256 has returned true for a
 * key the caller chose. The base64url pair works on a small bit buffer and is open to callers as
 * well.
 */
#include "platform/identity/SignedToken.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>

#include <memory>

namespace Platform::Identity {
namespace {

constexpr std::size_t MAX_TOKEN_BYTES = 16 * 1024;
constexpr int MIN_RSA_BITS = 2048;

int SextetOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-' || c == '+') return 62;
    if (c == '_' || c == '/') return 63;
    return -1;
}

boost::json::object ParseObject(std::string_view part, const char* what) {
    Bytes bytes;
    try {
        bytes = Base64UrlDecode(part);
    } catch (const std::exception& e) {
        throw TokenException(std::string("the token's ") + what + " is not base64url: " + e.what());
    }
    // With an error code the parser reports bad syntax through ec instead of throwing, so
    // malformed JSON and valid JSON of another type, such as an array, end in the same
    // TokenException.
    boost::system::error_code ec;
    auto v =
        boost::json::parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), ec);
    if (ec || !v.is_object())
        throw TokenException(std::string("the token's ") + what + " is not a JSON object");
    return std::move(v.as_object());
}

template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using BigNum = std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_free>>;
using ParamBuild = std::unique_ptr<OSSL_PARAM_BLD, Deleter<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>>;
using Params = std::unique_ptr<OSSL_PARAM, Deleter<OSSL_PARAM, OSSL_PARAM_free>>;
using KeyContext = std::unique_ptr<EVP_PKEY_CTX, Deleter<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX, EVP_MD_CTX_free>>;

Key PublicKey(const Bytes& modulus, const Bytes& exponent) {
    if (modulus.empty() || exponent.empty()) return nullptr;
    BigNum n(BN_bin2bn(modulus.data(), static_cast<int>(modulus.size()), nullptr));
    BigNum e(BN_bin2bn(exponent.data(), static_cast<int>(exponent.size()), nullptr));
    ParamBuild build(OSSL_PARAM_BLD_new());
    if (!n || !e || !build) return nullptr;
    if (!OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) ||
        !OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_RSA_E, e.get()))
        return nullptr;
    // The builder keeps only pointers to n and e until this call, so both must still be alive
    // here.
    Params params(OSSL_PARAM_BLD_to_param(build.get()));
    KeyContext ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) <= 0) return nullptr;
    EVP_PKEY* raw = nullptr;
    if (EVP_PKEY_fromdata(ctx.get(), &raw, EVP_PKEY_PUBLIC_KEY, params.get()) <= 0) return nullptr;
    return Key(raw);
}

}  // namespace

Bytes Base64UrlDecode(std::string_view input) {
    // Each character carries six bits, so a lone one left after groups of four cannot make a byte.
    if (input.size() % 4 == 1) throw std::out_of_range("Illegal base64url string!");
    // Padding that is already there is accepted.
    if (input.size() % 4 == 0) {
        for (int i = 0; i < 2 && !input.empty() && input.back() == '='; ++i) input.remove_suffix(1);
    }
    Bytes out;
    out.reserve(input.size() * 3 / 4);
    std::uint32_t buffer = 0;
    int bits = 0;
    for (char c : input) {
        const int sextet = SextetOf(c);
        if (sextet < 0) throw std::invalid_argument("Illegal base64url character");
        buffer = (buffer << 6) | static_cast<std::uint32_t>(sextet);
        bits += 6;
        // A byte leaves as soon as eight bits are held: "QQ" gives 12 bits, which yield 0x41, and
        // the four left over are dropped. Bits shifted out of the top of buffer have already been
        // written.
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

std::string Base64UrlEncode(const Bytes& bytes) {
    static constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (std::uint8_t b : bytes) {
        buffer = (buffer << 8) | b;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out.push_back(ALPHABET[(buffer >> bits) & 0x3F]);
        }
    }
    // Two or four bits can remain; they are padded with zeros on the right, so the single byte
    // 0x41 becomes "QQ".
    if (bits > 0) out.push_back(ALPHABET[(buffer << (6 - bits)) & 0x3F]);
    return out;
}

SignedToken SignedToken::Parse(std::string_view token) {
    if (token.empty()) throw TokenException("the token is empty");
    if (token.size() > MAX_TOKEN_BYTES) throw TokenException("the token is too long");
    const auto first = token.find('.');
    const auto second = first == std::string_view::npos ? first : token.find('.', first + 1);
    // For "a.b.c" the dots are at 1 and 3; a missing second dot or a third one is refused.
    if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos)
        throw TokenException("the token does not have three parts");
    SignedToken t;
    t.Header = ParseObject(token.substr(0, first), "header");
    t.Payload = ParseObject(token.substr(first + 1, second - first - 1), "payload");
    // The signature covers the text exactly as received, so that text is kept rather than rebuilt
    // from the parsed objects, which could differ in spacing or escapes.
    t.SigningInput = std::string(token.substr(0, second));
    try {
        t.Signature = Base64UrlDecode(token.substr(second + 1));
    } catch (const std::exception& e) {
        throw TokenException(std::string("the token's signature is not base64url: ") + e.what());
    }
    return t;
}

std::string SignedToken::KeyId() const {
    const auto* v = Header.if_contains("kid");
    return v && v->is_string() ? std::string(v->as_string()) : std::string();
}

bool SignedToken::VerifyRs256(const Bytes& modulus, const Bytes& exponent) const {
    const auto* alg = Header.if_contains("alg");
    // The header's algorithm must match the one fixed below; the token never gets to pick how it
    // is checked.
    if (!alg || !alg->is_string() || alg->as_string() != "RS256") return false;
    Key key = PublicKey(modulus, exponent);
    if (!key || EVP_PKEY_get_bits(key.get()) < MIN_RSA_BITS) return false;
    DigestContext ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) <= 0) return false;
    // Only 1 means a match: 0 is a wrong signature and negative values are errors, and both must
    // come out false.
    return EVP_DigestVerify(ctx.get(), Signature.data(), Signature.size(),
                            reinterpret_cast<const unsigned char*>(SigningInput.data()),
                            SigningInput.size()) == 1;
}

}  // namespace Platform::Identity
