#pragma once
// Engine::WebRequest: one outgoing HTTP request, awaited from a coroutine.
//
//     auto request = WebRequest::Get(url);
//     request.SetRequestHeader("X-QV-Device-Id", deviceId);
//     request.SetTimeoutSeconds(30);
//     WebResponse reply = co_await request.SendAsync(token);
//
// SendAsync starts the transfer at once (the returned task only waits for
// it), so Abort() works before the first await. A request is sent once.
// Abort(), a cancelled token, destroying the request or shutting the runtime
// down stop the transfer and end the await with OperationCanceledException.
// A reply that is an HTTP error is not an exception: look at the response.
//
// Transfers run through NetworkPump on the main thread. Only http and https
// URLs are fetched, redirects included; a redirect never goes from https to
// http (the body and every custom header would follow in cleartext). Up to
// MaxRedirects() redirects are followed (SetMaxRedirects(0): none, and a 3xx
// reply is a ProtocolError with its status). Header names must be HTTP tokens
// and values must not hold line breaks; anything else is refused with
// std::invalid_argument, so outside text cannot add header lines.
//
// Every transfer is bounded: a connect time-out, a low-speed abort (a server
// that accepts and then stalls or trickles) and a largest reply, from
// TransferLimits (DefaultLimits() unless set per request), besides the
// optional overall time-out.
//
// SetFreshConnection(true) sends the request on a new connection that is
// closed after the reply. A request that must reach the server at most once
// needs it: on a reused connection that the server closes after reading the
// request, the transport would silently send it again on a new one.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/core/Task.h"
#include "engine/net/HttpHeaders.h"
#include "engine/net/MultipartForm.h"
#include "engine/net/WebResponse.h"

namespace Engine {

namespace detail {
struct Transfer;
}

// The bounds of one transfer besides its overall time-out.
struct TransferLimits {
    // Time to set up the connection (and TLS); 0 leaves the transport's own 300 s.
    double connectTimeoutSeconds = 10;
    // A transfer slower than this many bytes a second for lowSpeedSeconds is
    // aborted (time-out); 0 seconds turns the check off.
    long lowSpeedBytesPerSecond = 64;
    long lowSpeedSeconds = 15;
    // The largest reply body accepted, in bytes; a larger one ends the
    // request as a ConnectionError saying so.
    std::size_t maxReplyBytes = 64u * 1024 * 1024;
};

class WebRequest {
public:
    static constexpr int DEFAULT_MAX_REDIRECTS = 5;

    using FormFields = std::vector<std::pair<std::string, std::string>>;

    explicit WebRequest(std::string url = {}, std::string method = "GET");
    ~WebRequest();
    WebRequest(WebRequest&&) noexcept;
    WebRequest& operator=(WebRequest&&) noexcept;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    static WebRequest Get(std::string url);
    // A POST of raw bytes.
    static WebRequest Post(std::string url, std::string body, std::string contentType);
    // A POST of an application/x-www-form-urlencoded form.
    static WebRequest PostForm(std::string url, FormFields fields);
    // A POST of a multipart/form-data form.
    static WebRequest PostMultipart(std::string url, MultipartForm form);

    const std::string& Method() const { return method_; }
    void SetMethod(std::string method);
    const std::string& Url() const { return url_; }
    void SetUrl(std::string url) { url_ = std::move(url); }

    // Sets (or replaces) a request header. An absent value is refused.
    void SetRequestHeader(std::string name, std::optional<std::string> value);
    std::optional<std::string> GetRequestHeader(std::string_view name) const { return headers_.Get(name); }
    const HttpHeaders& RequestHeaders() const { return headers_; }

    // The body, replacing any body set before.
    void SetRawBody(std::string bytes, std::string contentType);
    void SetFormFields(FormFields fields);
    void SetMultipartForm(MultipartForm form);
    // The raw body and its content type, when one is set (null otherwise).
    const std::string* RawBodyBytes() const;
    const std::string* RawBodyContentType() const;

    // The whole transfer's time limit in seconds; 0 (the default) is none.
    double TimeoutSeconds() const { return timeoutSeconds_; }
    void SetTimeoutSeconds(double seconds) { timeoutSeconds_ = seconds > 0 ? seconds : 0; }

    int MaxRedirects() const { return maxRedirects_; }
    void SetMaxRedirects(int count) { maxRedirects_ = count > 0 ? count : 0; }
    bool FreshConnection() const { return freshConnection_; }
    void SetFreshConnection(bool fresh) { freshConnection_ = fresh; }
    const TransferLimits& Limits() const { return limits_; }
    void SetLimits(const TransferLimits& limits) { limits_ = limits; }
    // The certificate authorities trusted for https: a PEM file, or empty
    // for the system's (the default). For a private server stack and tests.
    static void SetTrustedCertificatesFile(std::string path);
    // The limits a new request starts with (a setting of the app).
    static TransferLimits DefaultLimits();
    static void SetDefaultLimits(const TransferLimits& limits);

    Task<WebResponse> SendAsync(CancellationToken token = {});
    void Abort();
    bool IsSent() const { return sent_; }

    // Percent-encodes UTF-8 text for a URL or a form: letters, digits and
    // "-", "_", "." and "~" stay, a space becomes "+", every other byte
    // becomes "%XX".
    static std::string EscapeURL(std::string_view text);
    // The form body that SetFormFields sends: name=value pairs, escaped, joined by "&".
    static std::string EncodeForm(const FormFields& fields);

private:
    struct RawBody {
        std::string bytes;
        std::string contentType;
    };
    std::shared_ptr<detail::Transfer> Prepare();

    std::string url_;
    std::string method_;
    HttpHeaders headers_;
    std::variant<std::monostate, RawBody, MultipartForm> body_;
    double timeoutSeconds_ = 0;
    int maxRedirects_ = DEFAULT_MAX_REDIRECTS;
    bool freshConnection_ = false;
    TransferLimits limits_ = DefaultLimits();
    bool sent_ = false;
    // The transfer while someone still holds it (the pump while it is in
    // flight, the await until the reply is taken): a finished transfer's
    // room goes back at once, even while this request lives on.
    std::weak_ptr<detail::Transfer> transfer_;
};

}  // namespace Engine
