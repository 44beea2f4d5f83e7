#pragma once
// Engine::WebResponse: what came back for one web request.
//
//   status   the HTTP status code of the final reply; 0 when no complete
//            reply arrived (refused, unreachable, timed out, cut off)
//   result   Success for a reply below 300, ProtocolError for 300 and up (a
//            3xx here is a redirect that was not followed), ConnectionError
//            when no complete reply came
//   error    empty on success; the transport's detailed message when no
//            reply came ("Failed to connect to 127.0.0.1 port 9 after 0 ms:
//            Couldn't connect to server", "Operation timed out after ...");
//            the status line ("HTTP/1.1 404 Not Found") for an error reply,
//            or for a redirect that was not followed
//   connected  a connection to the server was made, so the request may have
//            reached it (false: refused, unresolved, or timed out connecting)
//   headers  the final reply's header fields, in order
//   body     the reply's body bytes
//
// The texts' room is given back to the StringRecycler when a response dies,
// so the next reply's body and URL take it instead of a new heap block.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/StringRecycler.h"
#include "engine/net/HttpHeaders.h"

namespace Engine {

enum class WebResult { Success, ConnectionError, ProtocolError };

struct WebResponse {
    long status = 0;
    std::string error;
    int transportCode = 0;  // the transport's own error number, 0 when it succeeded
    bool connected = false;
    int redirects = 0;  // redirects followed
    WebResult result = WebResult::ConnectionError;
    HttpHeaders headers;
    std::string body;
    std::string url;  // the final URL, after redirects

    WebResponse() = default;
    ~WebResponse() { GiveBack(); }
    WebResponse(const WebResponse&) = default;
    WebResponse(WebResponse&&) noexcept = default;
    WebResponse& operator=(const WebResponse&) = default;
    WebResponse& operator=(WebResponse&& other) noexcept {
        if (this != &other) {
            GiveBack();
            status = other.status;
            error = std::move(other.error);
            transportCode = other.transportCode;
            connected = other.connected;
            redirects = other.redirects;
            result = other.result;
            headers = std::move(other.headers);
            body = std::move(other.body);
            url = std::move(other.url);
        }
        return *this;
    }

    bool IsSuccess() const { return result == WebResult::Success; }
    const std::string& Text() const { return body; }
    std::vector<std::uint8_t> Bytes() const { return {body.begin(), body.end()}; }
    std::optional<std::string> GetResponseHeader(std::string_view name) const { return headers.Get(name); }

private:
    void GiveBack() noexcept {
        StringRecycler::Give(std::move(body));
        StringRecycler::Give(std::move(url));
        StringRecycler::Give(std::move(error));
    }
};

}  // namespace Engine
