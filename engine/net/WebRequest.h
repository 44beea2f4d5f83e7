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
// URLs are fetched, redirects included. Header names must be HTTP tokens and
// values must not hold line breaks; anything else is refused with
// std::invalid_argument, so outside text cannot add header lines.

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

class WebRequest {
public:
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
    bool sent_ = false;
    std::shared_ptr<detail::Transfer> transfer_;
};

}  // namespace Engine
