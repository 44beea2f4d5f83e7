/*
 * Answers the sign-in calls of a local identity provider and issues RS256-signed tokens, with all
 * accounts, codes and grants held in memory. Handle picks a handler by path, method and header;
 * the handler lets Faulted answer in its place if a failure or redirect is set, then works on the
 * shared maps under the mutex. Two logins lead to IssueTokens: an SMS challenge opened by
 * InitiateAuth and closed by RespondToAuthChallenge, or a code made by HandleAuthorize and traded
 * in HandleToken. Refreshing and revoking then go by the grant stored under the refresh token. The
 * private operations expect the mutex to be held by their caller.
 */
#include "tools/localserver/IdentityProvider.h"

#include <fmt/format.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tools/localserver/ConnectionDropper.h"

namespace Quorvel::LocalServer {

namespace {

namespace json = boost::json;

constexpr const char* JSON_TYPE = "application/x-amz-json-1.1";
constexpr const char* TARGET_PREFIX = "AWSCognitoIdentityProviderService.";
constexpr std::int64_t CHALLENGE_SECONDS = 180;
constexpr std::int64_t CODE_SECONDS = 300;
constexpr int MAX_CODE_ATTEMPTS = 3;
// Bounds the map of issued access tokens; IssueTokens makes room once it is reached.
constexpr std::size_t MAX_ISSUED_TOKENS = 10000;

// An HTTP date: "Sun, 06 Nov 1994 08:49:37 GMT".
std::string HttpDate(std::int64_t unixSeconds) {
    // gmtime_r writes to a local struct, so requests on several threads do not share a buffer. The
    // day and month names are English as long as the program keeps the default C locale.
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm parts{};
    ::gmtime_r(&t, &parts);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &parts);
    return text;
}

// Wall-clock time in whole seconds since the epoch, the unit of the "iat" and "exp" claims.
// Lifetimes in this code end when the expiry is <= Now(), so a challenge given 180 seconds is
// already dead at second 180.
std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string Base64Url(const unsigned char* data, std::size_t size) {
    static constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    std::uint32_t buffer = 0;
    int bits = 0;
    // Bytes enter at the low end and leave six bits at a time from the top. Old bits are shifted
    // out of the 32-bit buffer or masked away, so it never needs clearing.
    for (std::size_t i = 0; i < size; ++i) {
        buffer = (buffer << 8) | data[i];
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out.push_back(ALPHABET[(buffer >> bits) & 0x3F]);
        }
    }
    // Two or four bits may be left over and are filled up with zeros on the right. The single byte
    // "M" (0x4D) gives 19 and then 16, so "TQ". No '=' padding follows, as JWTs require.
    if (bits > 0) out.push_back(ALPHABET[(buffer << (6 - bits)) & 0x3F]);
    return out;
}

std::string Base64Url(std::string_view text) {
    return Base64Url(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

std::string QueryEscape(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        // The characters a URL may hold unescaped pass; other bytes become %XX, so '+' turns into
        // "%2B". `c` is unsigned because isalnum is undefined for negative values.
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out += fmt::format("%{:02X}", c);
        }
    }
    return out;
}

// A missing key and a value that is not a string both come back as empty text, so callers refuse a
// field of the wrong type just as they refuse an absent one.
std::string Text(const json::object& o, const char* key) {
    const auto* v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->as_string()) : std::string();
}

// The pointer leads into `o` and is good only while that object lives unchanged; null stands for
// missing or not an object.
const json::object* Object(const json::object& o, const char* key) {
    const auto* v = o.if_contains(key);
    return v && v->is_object() ? &v->as_object() : nullptr;
}

// A refusal of the protocol: 400 with the provider's error type.
struct Refusal {
    // Operations throw this and HandleUserPool turns it into the reply. It does not derive from
    // std::exception, so the catch in Handle would not stop one that got past there.
    std::string type;
    std::string message;
};

void ReplyJson(httplib::Response& res, int status, const json::object& body) {
    res.status = status;
    res.set_content(json::serialize(body), JSON_TYPE);
}

void ReplyRefusal(httplib::Response& res, const Refusal& r) {
    ReplyJson(res, 400, json::object{{"__type", r.type}, {"message", r.message}});
}

// The OAuth endpoints name their error in "error" with the plain JSON type, unlike the "__type"
// form of the user-pool calls.
void ReplyOAuthError(httplib::Response& res, int status, const std::string& error) {
    res.status = status;
    res.set_content(json::serialize(json::object{{"error", error}}), "application/json");
}

}  // namespace

// Counts the call, applies a held answer or an injected failure of `key`;
// true when it answered.
bool IdentityProvider::Faulted(FaultInjector& faults, const std::string& key, const httplib::Request& req,
                               httplib::Response& res, bool oauth) {
    {
        // The lock ends before the hold below, so a delayed call does not keep the others waiting.
        std::lock_guard lock(mutex);
        // Counting comes first, so calls that are redirected, failed or dropped count as well.
        ++calls[key];
        // A status of 0 means that no redirect is set.
        if (redirectStatus != 0) {
            std::string target = redirectOrigin + req.path;
            // req.path comes without the query, which is taken from the raw target: "/x?a=1" goes
            // to the new origin as "/x" plus "?a=1".
            if (const auto query = req.target.find('?'); query != std::string::npos)
                target += req.target.substr(query);
            res.status = redirectStatus;
            res.set_header("Location", target);
            return true;
        }
    }
    faults.HoldIfDelayed(key);
    auto status = faults.TakeFailure(key);
    if (!status) return false;
    // An injected status of 0 asks for a dropped connection in place of an answer. Returning true
    // keeps the handler from running, so the call has no effect on accounts or tokens.
    if (*status == 0) {
        if (!ConnectionDropper::Drop(req))
            std::fprintf(stderr, "could not drop the connection of %s\n", key.c_str());
        res.status = 500;
        return true;
    }
    if (oauth) {
        // 400 reads as a refused grant and 503 as a server error; the injected status itself is
        // sent unchanged.
        ReplyOAuthError(res, *status, *status < 500 ? "invalid_grant" : "server_error");
    } else if (*status < 500) {
        // Below 500 the client sees refused credentials, from 500 up an internal error, each in
        // the shape of the user-pool calls.
        res.status = *status;
        res.set_content(
            json::serialize(json::object{{"__type", "NotAuthorizedException"},
                                         {"message", fmt::format("Injected refusal {}.", *status)}}),
            JSON_TYPE);
    } else {
        res.status = *status;
        res.set_content(
            json::serialize(json::object{{"__type", "InternalErrorException"},
                                         {"message", fmt::format("Injected failure {}.", *status)}}),
            JSON_TYPE);
    }
    return true;
}

namespace {

bool IsPasswordAcceptable(const std::string& p) {
    // All four kinds must occur within at least 8 bytes: "Passw0rd!" passes, "password1!" lacks an
    // upper-case letter. A space counts towards the length but is none of the four.
    bool upper = false, lower = false, digit = false, symbol = false;
    for (unsigned char c : p) {
        upper |= std::isupper(c) != 0;
        lower |= std::islower(c) != 0;
        digit |= std::isdigit(c) != 0;
        symbol |= std::ispunct(c) != 0;
    }
    return p.size() >= 8 && upper && lower && digit && symbol;
}

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Differences are gathered over the whole length rather than returned at the first one, so the
    // time taken does not tell how many leading characters were right. Only a different length
    // ends early.
    unsigned char diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

}  // namespace

// ---- the signing key -------------------------------------------------------

struct IdentityProvider::SigningKey {
    // Owned here and freed by the destructor. A copy of the struct would free the key twice, so
    // hand on the unique_ptr instead.
    EVP_PKEY* key = nullptr;
    std::string kid;
    ~SigningKey() { EVP_PKEY_free(key); }

    static std::unique_ptr<SigningKey> Make(std::string kid) {
        auto k = std::make_unique<SigningKey>();
        // The bit count travels through a variadic call that reads a size_t, hence the cast; a
        // plain int could be read with the wrong width.
        k->key = EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(2048));
        if (!k->key) throw std::runtime_error("cannot make the identity double's RSA key");
        k->kid = std::move(kid);
        return k;
    }

    std::string Param(const char* name) const {
        // Starting from null makes OpenSSL allocate the number, which is why it is freed below.
        BIGNUM* bn = nullptr;
        if (!EVP_PKEY_get_bn_param(key, name, &bn)) throw std::runtime_error("cannot read the RSA key");
        // BN_num_bytes leaves out leading zeros and BN_bn2bin writes the highest byte first, which
        // is the form a JWK takes. The exponent 65537 is the bytes 01 00 01 and becomes "AQAB".
        std::string bytes(static_cast<std::size_t>(BN_num_bytes(bn)), '\0');
        BN_bn2bin(bn, reinterpret_cast<unsigned char*>(bytes.data()));
        BN_free(bn);
        return Base64Url(bytes);
    }

    // Publishes the modulus and exponent only, never the private part. The "kid" must equal the
    // one SignLocked writes into token headers, since clients pick the key by it.
    json::object Jwk() const {
        return {{"alg", "RS256"}, {"e", Param(OSSL_PKEY_PARAM_RSA_E)}, {"kid", kid},
                {"kty", "RSA"},   {"n", Param(OSSL_PKEY_PARAM_RSA_N)}, {"use", "sig"}};
    }

    std::string SignRs256(std::string_view input) const {
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        std::size_t size = 0;
        std::string sig;
        // The first EVP_DigestSign has no buffer and only asks for the size; the second one signs.
        // Each step runs only if those before it succeeded.
        bool ok = ctx && EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, key) > 0 &&
                  EVP_DigestSign(ctx, nullptr, &size, reinterpret_cast<const unsigned char*>(input.data()),
                                 input.size()) > 0;
        if (ok) {
            sig.resize(size);
            ok = EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(sig.data()), &size,
                                reinterpret_cast<const unsigned char*>(input.data()), input.size()) > 0;
            // The second call reports the length it really wrote, so the string is set to that
            // before encoding.
            sig.resize(size);
        }
        // Freed before the check, so the throw below does not leak the context.
        EVP_MD_CTX_free(ctx);
        if (!ok) throw std::runtime_error("cannot sign a token");
        return Base64Url(sig);
    }
};

// ---- set-up ----------------------------------------------------------------

IdentityProvider::IdentityProvider(const std::string& dataDir, IdentitySettings settings_)
    : settings(std::move(settings_)) {
    const auto file = std::filesystem::path(dataDir) / "identity.json";
    std::optional<std::string> seedPhone, seedRefresh;
    // The file is optional and without it the ids keep their defaults. A file that is there but
    // holds no JSON object ends construction with an exception.
    if (std::filesystem::exists(file)) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        boost::system::error_code ec;
        auto v = json::parse(text.str(), ec);
        if (ec || !v.is_object()) throw std::runtime_error(file.string() + " must hold a JSON object");
        const auto& o = v.as_object();
        // An absent, empty or non-string entry leaves the default in place, as Text returns empty
        // for all three.
        if (auto t = Text(o, "userPoolId"); !t.empty()) userPoolId = t;
        if (auto t = Text(o, "clientId"); !t.empty()) clientId = t;
        if (auto t = Text(o, "phoneNumber"); !t.empty()) seedPhone = t;
        if (auto t = Text(o, "refreshToken"); !t.empty()) seedRefresh = t;
    }
    // Key ids of this run only: a client that kept an earlier run's key set
    // fetches this one's rather than checking a token against an old key.
    keyIdPrefix = settings.keyIdPrefix.empty() ? "local-key-" + NewSecret(4) + "-" : settings.keyIdPrefix;
    // One key must exist before anything is signed, because SignLocked takes the last of the list
    // without checking that there is one.
    keys.push_back(SigningKey::Make(keyIdPrefix + std::to_string(nextKey++)));
    // Seeding needs a phone number, since it is also the account's user name; a refresh token
    // given without one is not used. The fixed "sub" keeps the seeded player the same from run to
    // run.
    if (settings.seedPlayer && seedPhone) {
        accounts[*seedPhone] = Account{"seeded-player", *seedPhone, seedPhone, std::nullopt};
        if (seedRefresh) grants[*seedRefresh] = Grant{*seedPhone, false};
    }
}

// Defined here because SigningKey is complete only in this file, and a unique_ptr cannot destroy
// an incomplete type.
IdentityProvider::~IdentityProvider() = default;

void IdentityProvider::SetOrigin(std::string o) {
    std::lock_guard lock(mutex);
    origin = std::move(o);
}

std::string IdentityProvider::Issuer() const {
    // The region is the part of the pool id before the first '_': "eu-west-1_Abc" gives
    // "eu-west-1". An id without '_' is used whole.
    const std::string region = userPoolId.substr(0, userPoolId.find('_'));
    return origin + PREFIX + "/" + region + "/" + userPoolId;
}

bool IdentityProvider::Handles(const std::string& path) {
    // The added "/" keeps out a path whose first segment merely begins with the prefix.
    return path == PREFIX || path.rfind(std::string(PREFIX) + "/", 0) == 0;
}

void IdentityProvider::SetRedirect(int status, std::string targetOrigin) {
    // Status and origin change under one lock, so Faulted never pairs a new status with an old
    // origin. A status of 0 turns redirecting off.
    std::lock_guard lock(mutex);
    redirectStatus = status;
    redirectOrigin = std::move(targetOrigin);
}

void IdentityProvider::RotateKey() {
    auto key = SigningKey::Make(keyIdPrefix + std::to_string(nextKey));
    std::lock_guard lock(mutex);
    ++nextKey;
    // The newest key is last and signs from now on. Older ones stay in the list, so the key set
    // still covers tokens signed before the rotation.
    keys.push_back(std::move(key));
}

int IdentityProvider::LiveRefreshTokens() const {
    std::lock_guard lock(mutex);
    int live = 0;
    // Revoked grants stay in the map with a mark, so its size alone would count too many.
    for (const auto& [token, grant] : grants) live += grant.revoked ? 0 : 1;
    return live;
}

int IdentityProvider::KeySetFetches() const {
    std::lock_guard lock(mutex);
    return keySetFetches;
}

std::string IdentityProvider::LastSmsCode() const {
    std::lock_guard lock(mutex);
    return lastSmsCode;
}

bool IdentityProvider::IsValidAccessToken(std::string_view token) const {
    std::lock_guard lock(mutex);
    // A token is valid if it was issued here and is still on record; its signature is not
    // examined. One made through Sign alone is never recorded and so is refused.
    auto it = accessTokens.find(std::string(token));
    if (it == accessTokens.end() || it->second.first <= Now()) return false;
    // An access token ends early when the refresh token it is tied to is revoked. If no such grant
    // is found, only the expiry counts.
    const auto grant = grants.find(it->second.second);
    return grant == grants.end() || !grant->second.revoked;
}

std::string IdentityProvider::NewSecret(std::size_t bytes) const {
    std::string raw(bytes, '\0');
    // Failing here is better than going on with a buffer of zeros, which would make every secret
    // the same. In Base64Url 12 bytes become 16 characters and 32 become 43.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(bytes)) != 1)
        throw std::runtime_error("no random bytes");
    return Base64Url(raw);
}

// The pointer leads into the map, so use it or copy the account while the mutex is held.
const IdentityProvider::Account* IdentityProvider::FindAccount(const std::string& username) const {
    auto it = accounts.find(username);
    return it == accounts.end() ? nullptr : &it->second;
}

// ---- tokens ----------------------------------------------------------------

int IdentityProvider::Calls(const std::string& faultPath) const {
    std::lock_guard lock(mutex);
    // `faultPath` is the key given to Faulted, such as the prefix plus "/SignUp", which is not
    // always the request's path. A key not called yet gives 0.
    auto it = calls.find(faultPath);
    return it == calls.end() ? 0 : it->second;
}

std::string IdentityProvider::CurrentKeyId() const {
    std::lock_guard lock(mutex);
    return keys.back()->kid;
}

std::string IdentityProvider::Sign(const json::object& payload) {
    // For callers outside the lock. IssueTokens already runs under it and goes to SignLocked
    // directly.
    std::lock_guard lock(mutex);
    return SignLocked(payload);
}

std::string IdentityProvider::SignLocked(const json::object& payload) {
    const SigningKey& key = *keys.back();
    json::object header{{"alg", "RS256"}, {"kid", key.kid}, {"typ", "JWT"}};
    // The signature covers exactly this joined text, so the two parts must not be serialized again
    // after signing: a verifier checks the bytes it received.
    const std::string input = Base64Url(json::serialize(header)) + "." + Base64Url(json::serialize(payload));
    return input + "." + key.SignRs256(input);
}

json::object IdentityProvider::IssueTokens(const Account& account, bool withRefresh) {
    // Read once so that both tokens carry the same "iat" and "exp" and the expiry recorded below
    // agrees with them.
    const std::int64_t now = Now();
    const std::int64_t exp = now + settings.accessTokenSeconds;
    const std::string iss = Issuer();
    // The random "jti" keeps tokens apart: RS256 gives the same signature for the same input, so
    // two tokens issued to one account in the same second would otherwise be one text and share an
    // entry in `accessTokens`.
    json::object access{{"sub", account.sub},
                        {"iss", iss},
                        {"client_id", clientId},
                        {"token_use", "access"},
                        {"scope", "aws.cognito.signin.user.admin"},
                        {"auth_time", now},
                        {"iat", now},
                        {"exp", exp},
                        {"jti", NewSecret(12)},
                        {"username", account.username}};
    json::object id{
        {"sub", account.sub}, {"iss", iss}, {"aud", clientId}, {"token_use", "id"},
        {"auth_time", now},   {"iat", now}, {"exp", exp},      {"cognito:username", account.username}};
    // Contact claims appear only when known. Accounts from the hosted login have an email and no
    // phone; those from SignUp have at most a phone.
    if (account.phoneNumber) id["phone_number"] = *account.phoneNumber;
    if (account.email) id["email"] = *account.email;
    json::object result{{"AccessToken", SignLocked(access)},
                        {"IdToken", SignLocked(id)},
                        {"ExpiresIn", settings.accessTokenSeconds},
                        {"TokenType", "Bearer"}};
    std::string refresh;
    // A new refresh token is made at a login only. When refreshing, the client keeps the one it
    // has, and the caller ties the new access token to it.
    if (withRefresh) {
        refresh = NewSecret(32);
        grants[refresh] = Grant{account.username, false};
        result["RefreshToken"] = refresh;
    }
    // Expired entries go first. If the map is still full, the first in its order is dropped, which
    // need not be the oldest; that token then counts as invalid before its time.
    if (accessTokens.size() >= MAX_ISSUED_TOKENS) {
        for (auto it = accessTokens.begin(); it != accessTokens.end();)
            it = it->second.first <= now ? accessTokens.erase(it) : std::next(it);
        if (accessTokens.size() >= MAX_ISSUED_TOKENS) accessTokens.erase(accessTokens.begin());
    }
    // The expiry and the refresh token are stored together so that IsValidAccessToken can check
    // both time and revocation.
    accessTokens[std::string(result["AccessToken"].as_string())] = {exp, refresh};
    return result;
}

// ---- routing ---------------------------------------------------------------

void IdentityProvider::Handle(const httplib::Request& req, httplib::Response& res, FaultInjector& faults) {
    const std::string& path = req.path;
    const std::string oauth = std::string(PREFIX) + "/oauth2/";
    // Every answer carries the double's clock, as the provider's do.
    res.set_header("Date", HttpDate(Now()));
    // Failures of signing or of the random source arrive here as exceptions and become a 500
    // instead of leaving the handler.
    try {
        if (path == oauth + "authorize" && req.method == "GET") return HandleAuthorize(req, res, faults);
        if (path == oauth + "token" && req.method == "POST") return HandleToken(req, res, faults);
        // Matched by its 22-character ending, because the region and pool id of the issuer stand
        // before it. The size test keeps the subtraction from wrapping on short paths.
        if (path.size() > 22 && path.compare(path.size() - 22, 22, "/.well-known/jwks.json") == 0 &&
            req.method == "GET")
            return HandleKeySet(req, res, faults);
        // User-pool calls are told apart by this header and not by their path, so they come after
        // the fixed paths.
        if (req.method == "POST" && req.has_header("X-Amz-Target")) return HandleUserPool(req, res, faults);
        ReplyJson(res, 404,
                  json::object{{"__type", "ResourceNotFoundException"}, {"message", "No such endpoint."}});
    } catch (const std::exception& e) {
        ReplyJson(res, 500, json::object{{"__type", "InternalErrorException"}, {"message", e.what()}});
    }
}

void IdentityProvider::HandleKeySet(const httplib::Request& req, httplib::Response& res,
                                    FaultInjector& faults) {
    // The fault key is a short fixed name, so a failure can be set without knowing the region and
    // pool id in the real path.
    if (Faulted(faults, std::string(PREFIX) + "/jwks", req, res, true)) return;
    std::lock_guard lock(mutex);
    // Counts only fetches that receive the keys; those answered by Faulted show up in Calls alone.
    ++keySetFetches;
    json::array set;
    for (const auto& k : keys) set.push_back(k->Jwk());
    res.status = 200;
    res.set_content(json::serialize(json::object{{"keys", std::move(set)}}), "application/json");
}

void IdentityProvider::HandleUserPool(const httplib::Request& req, httplib::Response& res,
                                      FaultInjector& faults) {
    std::string target = req.get_header_value("X-Amz-Target");
    if (target.rfind(TARGET_PREFIX, 0) != 0)
        return ReplyRefusal(res, {"UnknownOperationException", "Unknown operation."});
    // What follows the prefix names the operation, "SignUp" for example, and also forms the key
    // for faults and delays.
    const std::string operation = target.substr(std::string_view(TARGET_PREFIX).size());
    // Comes before the checks of type, body and client, so an injected failure hits a malformed
    // call too.
    if (Faulted(faults, std::string(PREFIX) + "/" + operation, req, res, false)) return;
    // Compares the beginning only, so a charset after the type is accepted.
    if (req.get_header_value("Content-Type").rfind(JSON_TYPE, 0) != 0)
        return ReplyRefusal(res, {"SerializationException", "Expected " + std::string(JSON_TYPE) + "."});
    boost::system::error_code ec;
    auto parsed = json::parse(req.body, ec);
    if (ec || !parsed.is_object())
        return ReplyRefusal(res, {"SerializationException", "The body is not an object."});
    const auto& body = parsed.as_object();
    if (Text(body, "ClientId") != clientId)
        return ReplyRefusal(res, {"ResourceNotFoundException", "User pool client does not exist."});
    try {
        // Held for the whole operation, so a code cannot be spent twice by two calls at once. It
        // is released at the end of the try block, before the reply may be held back.
        std::lock_guard lock(mutex);
        json::object answer;
        if (operation == "SignUp") {
            answer = SignUp(body);
        } else if (operation == "InitiateAuth") {
            answer = InitiateAuth(body);
        } else if (operation == "RespondToAuthChallenge") {
            answer = RespondToAuthChallenge(body);
        } else if (operation == "RevokeToken") {
            answer = RevokeToken(body);
        } else {
            throw Refusal{"UnknownOperationException", "Unknown operation " + operation + "."};
        }
        ReplyJson(res, 200, answer);
    } catch (const Refusal& r) {
        ReplyRefusal(res, r);
    }
    // --delay-reply: the call has taken effect (a code spent, tokens issued);
    // its answer is late.
    faults.HoldReplyIfDelayed(std::string(PREFIX) + "/" + operation);
}

// ---- the user-pool operations (under the lock) -----------------------------

json::object IdentityProvider::SignUp(const json::object& body) {
    // The checks run in order and each one throws, so a refused sign-up leaves no account behind.
    const std::string username = Text(body, "Username");
    if (username.empty()) throw Refusal{"InvalidParameterException", "Username is required."};
    if (accounts.count(username)) throw Refusal{"UsernameExistsException", "User already exists"};
    if (!IsPasswordAcceptable(Text(body, "Password")))
        throw Refusal{"InvalidPasswordException", "Password does not conform to policy."};
    std::optional<std::string> phone;
    // The attributes are a list of objects with "Name" and "Value". Only "phone_number" is read,
    // and the last one wins if it is repeated.
    if (const auto* attrs = body.if_contains("UserAttributes"); attrs && attrs->is_array()) {
        for (const auto& a : attrs->as_array())
            if (a.is_object() && Text(a.as_object(), "Name") == "phone_number")
                phone = Text(a.as_object(), "Value");
    }
    const std::string sub = NewSecret(12);
    // The password was checked but is not stored, because later logins go by code. The account
    // counts as confirmed at once.
    accounts[username] = Account{sub, username, phone, std::nullopt};
    return {{"UserConfirmed", true}, {"UserSub", sub}};
}

json::object IdentityProvider::InitiateAuth(const json::object& body) {
    const std::string flow = Text(body, "AuthFlow");
    const json::object* params = Object(body, "AuthParameters");
    if (!params) throw Refusal{"InvalidParameterException", "AuthParameters are required."};
    if (flow == "CUSTOM_AUTH") {
        const std::string username = Text(*params, "USERNAME");
        if (!FindAccount(username)) throw Refusal{"UserNotFoundException", "User does not exist."};
        // A code fixed in the settings is used for every challenge; otherwise a random one is
        // drawn.
        std::string code = settings.smsCode.value_or("");
        if (code.empty()) {
            unsigned char raw[4];
            RAND_bytes(raw, sizeof raw);
            // Three bytes form a number up to 16777215, cut to six digits and padded with zeros:
            // 0, 1 and 2 give 258 and so "000258".
            code = fmt::format("{:06}", (raw[0] << 16 | raw[1] << 8 | raw[2]) % 1000000);
        }
        const std::string session = NewSecret(24);
        // No timer removes old challenges, so each new one clears those that have expired. Other
        // open challenges of the same user stay usable.
        for (auto it = challenges.begin(); it != challenges.end();)
            it = it->second.expires <= Now() ? challenges.erase(it) : std::next(it);
        challenges[session] = Challenge{username, code, Now() + CHALLENGE_SECONDS, 0};
        lastSmsCode = code;
        // No message is sent, so the code is read here or through LastSmsCode.
        std::fprintf(stderr, "identity double: SMS code %s\n", code.c_str());
        return {{"ChallengeName", "CUSTOM_CHALLENGE"},
                {"Session", session},
                {"ChallengeParameters", json::object{{"USERNAME", username}}}};
    }
    // Both names of the flow are accepted and handled alike.
    if (flow == "REFRESH_TOKEN_AUTH" || flow == "REFRESH_TOKEN") {
        const std::string token = Text(*params, "REFRESH_TOKEN");
        auto grant = grants.find(token);
        if (grant == grants.end() || grant->second.revoked)
            throw Refusal{"NotAuthorizedException", "Invalid Refresh Token"};
        const Account* account = FindAccount(grant->second.username);
        if (!account) throw Refusal{"NotAuthorizedException", "User does not exist."};
        json::object result = IssueTokens(*account, false);
        // IssueTokens made no refresh token, so the new access token is tied to the one presented.
        // Without this, revoking that token would leave the access token valid.
        accessTokens[std::string(result["AccessToken"].as_string())].second = token;
        return {{"AuthenticationResult", std::move(result)}, {"ChallengeParameters", json::object()}};
    }
    throw Refusal{"InvalidParameterException", "Unsupported AuthFlow " + flow + "."};
}

json::object IdentityProvider::RespondToAuthChallenge(const json::object& body) {
    if (Text(body, "ChallengeName") != "CUSTOM_CHALLENGE")
        throw Refusal{"InvalidParameterException", "Unsupported challenge."};
    const json::object* responses = Object(body, "ChallengeResponses");
    auto it = challenges.find(Text(body, "Session"));
    // An unknown session, an expired one and missing responses get the same refusal, and none of
    // them counts as an attempt.
    if (!responses || it == challenges.end() || it->second.expires <= Now())
        throw Refusal{"NotAuthorizedException", "Invalid session for the user, session is expired."};
    Challenge& challenge = it->second;
    if (Text(*responses, "USERNAME") != challenge.username)
        throw Refusal{"NotAuthorizedException", "Incorrect username or code."};
    if (!SameText(Text(*responses, "ANSWER"), challenge.code)) {
        // The third wrong answer removes the challenge, so even the right code is then refused as
        // an invalid session. `challenge` refers into the erased entry and must not be used after
        // this.
        if (++challenge.attempts >= MAX_CODE_ATTEMPTS) challenges.erase(it);
        throw Refusal{"CodeMismatchException", "Invalid code provided, please try again."};
    }
    // Looked up before the erase, while `challenge` is still valid. The account must exist:
    // challenges are made only for known users and accounts are not removed.
    const Account account = *FindAccount(challenge.username);
    // A right answer uses up the session, so the same code cannot log in again.
    challenges.erase(it);
    json::object result = IssueTokens(account, true);
    result["NewDeviceMetadata"] =
        json::object{{"DeviceKey", "local_" + NewSecret(9)}, {"DeviceGroupKey", "local"}};
    return {{"AuthenticationResult", std::move(result)}, {"ChallengeParameters", json::object()}};
}

json::object IdentityProvider::RevokeToken(const json::object& body) {
    auto grant = grants.find(Text(body, "Token"));
    // Marked and not erased, because IsValidAccessToken takes a missing grant as not revoked and
    // would let the access tokens live on. An unknown token is answered like a known one.
    if (grant != grants.end()) grant->second.revoked = true;
    return {};
}

// ---- the hosted login and the token endpoint ---------------------------------

void IdentityProvider::HandleAuthorize(const httplib::Request& req, httplib::Response& res,
                                       FaultInjector& faults) {
    if (Faulted(faults, std::string(PREFIX) + "/oauth2/authorize", req, res, true)) return;
    const std::string provider = req.get_param_value("identity_provider");
    const std::string redirect = req.get_param_value("redirect_uri");
    // There is no login page: a known provider name counts as a finished login and leads straight
    // to the redirect.
    if (req.get_param_value("client_id") != clientId || req.get_param_value("response_type") != "code" ||
        redirect.empty() || (provider != "Google" && provider != "SignInWithApple" && provider != "Facebook"))
        return ReplyOAuthError(res, 400, "invalid_request");
    std::string code;
    {
        std::lock_guard lock(mutex);
        std::string lower;
        for (char c : provider)
            lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        // One account per provider, made at the first login and reused, so its "sub" stays the
        // same for the rest of the run.
        const std::string username = provider + "_player";
        if (!accounts.count(username))
            accounts[username] =
                Account{NewSecret(12), username, std::nullopt, "player." + lower + "@example.org"};
        code = NewSecret(16);
        // The redirect is kept with the code because HandleToken must see the same one again.
        codes[code] = AuthCode{username, redirect, Now() + CODE_SECONDS};
    }
    std::string location =
        redirect + (redirect.find('?') == std::string::npos ? "?" : "&") + "code=" + QueryEscape(code);
    // The state goes back as it came. It is escaped again because httplib has already decoded the
    // parameter.
    if (req.has_param("state")) location += "&state=" + QueryEscape(req.get_param_value("state"));
    res.status = 302;
    res.set_header("Location", location);
}

void IdentityProvider::HandleToken(const httplib::Request& req, httplib::Response& res,
                                   FaultInjector& faults) {
    if (Faulted(faults, std::string(PREFIX) + "/oauth2/token", req, res, true)) return;
    // httplib reads parameters out of the body for this type, and the lookups below depend on
    // that.
    if (req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) != 0)
        return ReplyOAuthError(res, 400, "invalid_request");
    if (req.get_param_value("client_id") != clientId) return ReplyOAuthError(res, 400, "invalid_client");
    const std::string grantType = req.get_param_value("grant_type");
    // Taken before the lookup and kept to the end, so finding a code or grant, spending it and
    // issuing tokens are one step to other requests.
    std::lock_guard lock(mutex);
    json::object result;
    if (grantType == "authorization_code") {
        auto it = codes.find(req.get_param_value("code"));
        // A code is good for one exchange, with the redirect it was issued for.
        if (it == codes.end() || it->second.expires <= Now() ||
            it->second.redirectUri != req.get_param_value("redirect_uri")) {
            // A failed exchange spends the code too: after a wrong redirect, a second try with the
            // right one is refused.
            if (it != codes.end()) codes.erase(it);
            return ReplyOAuthError(res, 400, "invalid_grant");
        }
        // Copied before the erase, since the user name is read from the entry that goes away.
        const Account account = *FindAccount(it->second.username);
        codes.erase(it);
        result = IssueTokens(account, true);
    } else if (grantType == "refresh_token") {
        const std::string token = req.get_param_value("refresh_token");
        auto grant = grants.find(token);
        if (grant == grants.end() || grant->second.revoked) return ReplyOAuthError(res, 400, "invalid_grant");
        const Account* account = FindAccount(grant->second.username);
        if (!account) return ReplyOAuthError(res, 400, "invalid_grant");
        result = IssueTokens(*account, false);
        // Ties the new access token to the refresh token presented, as in InitiateAuth, so that
        // revoking the one ends the other.
        accessTokens[std::string(result["AccessToken"].as_string())].second = token;
    } else {
        return ReplyOAuthError(res, 400, "unsupported_grant_type");
    }
    // The same tokens under the names OAuth uses. IssueTokens returns them in the user-pool
    // spelling.
    json::object oauth{{"access_token", result["AccessToken"]},
                       {"id_token", result["IdToken"]},
                       {"expires_in", result["ExpiresIn"]},
                       {"token_type", "Bearer"}};
    // Present after a code exchange only; a refresh gives none and the client goes on with its old
    // one.
    if (result.contains("RefreshToken")) oauth["refresh_token"] = result["RefreshToken"];
    res.status = 200;
    res.set_content(json::serialize(oauth), "application/json");
}

}  // namespace Quorvel::LocalServer
