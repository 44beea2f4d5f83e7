#include "engine/net/WebRequest.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/FramePool.h"
#include "engine/core/StringRecycler.h"
#include "engine/net/NetworkPump.h"

namespace Engine {
namespace {

// An HTTP token character (RFC 9110), in ASCII whatever the locale.
bool IsTokenChar(unsigned char c) {
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

std::string TrimWhitespace(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
        s.remove_suffix(1);
    }
    return StringRecycler::Copy(s);
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<detail::Transfer*>(user);
    const size_t n = size * count;
    // Counted here: a reply without an announced size (chunked, or one that
    // lies) would otherwise grow without limit.
    if (t->maxReplyBytes > 0 && t->response.body.size() + n > t->maxReplyBytes) {
        t->replyTooLarge = true;
        return CURL_WRITEFUNC_ERROR;
    }
    t->response.body.append(data, n);
    return n;
}

TransferLimits& DefaultLimitsSlot() {
    static TransferLimits limits;
    return limits;
}

std::string& TrustedCertificatesSlot() {
    static std::string path;
    return path;
}

// The header lists of the last few requests, by their lines (each ended by
// a line feed, which no header line can hold): a request whose lines are the
// same sends that list again instead of building its own, so the headers
// every request of the client carries are built once. A list lives while a
// transfer uses it. Main thread only, like the transfer pump.
struct HeaderList {
    std::string lines;
    std::shared_ptr<curl_slist> list;
};
constexpr std::size_t kKeptHeaderLists = 4;

std::vector<HeaderList>& RecentHeaderLists() {
    static auto* lists = new std::vector<HeaderList>();  // never destroyed: transfers may outlive statics
    return *lists;
}

std::shared_ptr<curl_slist> HeaderListFor(std::string_view lines) {
    auto& recent = RecentHeaderLists();
    for (std::size_t i = 0; i < recent.size(); ++i) {
        if (recent[i].lines != lines) continue;
        // The most recent first.
        std::rotate(recent.begin(), recent.begin() + static_cast<long>(i),
                    recent.begin() + static_cast<long>(i) + 1);
        return recent.front().list;
    }
    std::string text(lines);
    curl_slist* head = nullptr;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        text[end] = '\0';
        curl_slist* next = curl_slist_append(head, text.c_str() + start);
        text[end] = '\n';
        if (!next) {
            curl_slist_free_all(head);
            throw std::runtime_error("WebRequest: out of memory for headers");
        }
        head = next;
        start = end + 1;
    }
    std::shared_ptr<curl_slist> list(head, [](curl_slist* l) { curl_slist_free_all(l); });
    if (recent.size() >= kKeptHeaderLists) recent.pop_back();
    recent.insert(recent.begin(), HeaderList{std::move(text), list});
    return list;
}

// The lines of the request being prepared, built in a buffer that keeps its
// room from one request to the next (main thread only).
std::string& HeaderLinesBuffer() {
    static auto* lines = new std::string();  // never destroyed, as the lists above
    return *lines;
}

// Room for `capacity` characters in `text`, taken from the recycler (a
// reply's body comes in the room an earlier one gave back); what it holds is kept.
void ReserveRecycled(std::string& text, std::size_t capacity) {
    if (text.capacity() >= capacity) return;
    std::string room = StringRecycler::Take(capacity);
    room.append(text);
    StringRecycler::Give(std::move(text));
    text = std::move(room);
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<detail::Transfer*>(user);
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        // A new reply (after a redirect or an interim 1xx): start over.
        t->response.headers.Clear();
        t->statusLine = TrimWhitespace(line);
    } else if (auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
        std::string name = StringRecycler::Copy(line.substr(0, colon));
        std::string value = TrimWhitespace(line.substr(colon + 1));
        // An announced size within the bound is taken at once, so the body
        // grows in one allocation instead of doubling its way up.
        if (name.size() == 14 && std::equal(name.begin(), name.end(), "content-length",
                                            [](char a, char b) { return std::tolower(a) == b; })) {
            char* end = nullptr;
            const unsigned long long size = std::strtoull(value.c_str(), &end, 10);
            if (end && *end == '\0' && size > 0 && (t->maxReplyBytes == 0 || size <= t->maxReplyBytes))
                ReserveRecycled(t->response.body, static_cast<std::size_t>(size));
        }
        t->response.headers.Add(std::move(name), std::move(value));
    }
    return size * count;
}

void Check(CURLcode rc, const char* what) {
    if (rc != CURLE_OK)
        throw std::runtime_error(std::string("WebRequest: cannot set ") + what + ": " +
                                 curl_easy_strerror(rc));
}

Task<WebResponse> AwaitTransfer(std::shared_ptr<detail::Transfer> transfer,
                                CancellationRegistration registration) {
    auto done = transfer->done;
    co_await done;
    registration.Dispose();
    // The body is moved, never copied: a large download is held once.
    co_return std::move(transfer->response);
}

}  // namespace

WebRequest::WebRequest(std::string url, std::string method) : url_(std::move(url)) {
    SetMethod(std::move(method));
}

WebRequest::~WebRequest() {
    Abort();
    // The texts' room serves the next request's.
    StringRecycler::Give(std::move(url_));
    StringRecycler::Give(std::move(method_));
    if (auto* raw = std::get_if<RawBody>(&body_)) {
        StringRecycler::Give(std::move(raw->bytes));
        StringRecycler::Give(std::move(raw->contentType));
    }
}

WebRequest::WebRequest(WebRequest&&) noexcept = default;

WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
    if (this != &other) {
        Abort();
        url_ = std::move(other.url_);
        method_ = std::move(other.method_);
        headers_ = std::move(other.headers_);
        body_ = std::move(other.body_);
        timeoutSeconds_ = other.timeoutSeconds_;
        maxRedirects_ = other.maxRedirects_;
        freshConnection_ = other.freshConnection_;
        limits_ = other.limits_;
        sent_ = other.sent_;
        transfer_ = std::move(other.transfer_);
    }
    return *this;
}

WebRequest WebRequest::Get(std::string url) {
    return WebRequest(std::move(url), "GET");
}

WebRequest WebRequest::Post(std::string url, std::string body, std::string contentType) {
    WebRequest r(std::move(url), "POST");
    r.SetRawBody(std::move(body), std::move(contentType));
    return r;
}

WebRequest WebRequest::PostForm(std::string url, FormFields fields) {
    WebRequest r(std::move(url), "POST");
    r.SetFormFields(std::move(fields));
    return r;
}

WebRequest WebRequest::PostMultipart(std::string url, MultipartForm form) {
    WebRequest r(std::move(url), "POST");
    r.SetMultipartForm(std::move(form));
    return r;
}

void WebRequest::SetMethod(std::string method) {
    if (method.empty() || !std::all_of(method.begin(), method.end(), [](char c) { return IsTokenChar(c); })) {
        throw std::invalid_argument("WebRequest: \"" + method + "\" is not an HTTP method");
    }
    std::transform(method.begin(), method.end(), method.begin(), [](char c) { return std::toupper(c); });
    method_ = std::move(method);
}

void WebRequest::SetRequestHeader(std::string name, std::optional<std::string> value) {
    if (!value) throw std::invalid_argument("WebRequest: the header \"" + name + "\" has no value");
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return IsTokenChar(c); })) {
        throw std::invalid_argument("WebRequest: \"" + name + "\" is not a header name");
    }
    if (value->find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
        throw std::invalid_argument("WebRequest: the value of the header \"" + name +
                                    "\" holds a line break");
    }
    headers_.Set(std::move(name), std::move(*value));
}

void WebRequest::SetRawBody(std::string bytes, std::string contentType) {
    body_ = RawBody{std::move(bytes), std::move(contentType)};
}

void WebRequest::SetFormFields(FormFields fields) {
    body_ = RawBody{EncodeForm(fields), "application/x-www-form-urlencoded"};
}

void WebRequest::SetMultipartForm(MultipartForm form) {
    body_ = std::move(form);
}

std::string WebRequest::EscapeURL(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string WebRequest::EncodeForm(const FormFields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        out += EscapeURL(name);
        out += '=';
        out += EscapeURL(value);
    }
    return out;
}

namespace detail {

bool ApplyStandingOptions(CURL* e) {
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
    return curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
           curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
}

}  // namespace detail

// The handle comes with the standing options set (and every other one at its
// default): only what this request sets differently is set here.
std::shared_ptr<detail::Transfer> WebRequest::Prepare() {
    // From the frame pool: a warm request's transfer takes no heap block.
    // The transfer and its count are apart, so the transfer's room goes
    // back when the last holder lets go, not when the request dies too.
    void* room = detail::AllocateFrame(sizeof(detail::Transfer));
    detail::Transfer* made = nullptr;
    try {
        made = new (room) detail::Transfer();
    } catch (...) {
        detail::FreeFrame(room, sizeof(detail::Transfer));
        throw;
    }
    std::shared_ptr<detail::Transfer> t(
        made,
        [](detail::Transfer* gone) {
            gone->~Transfer();
            detail::FreeFrame(gone, sizeof(detail::Transfer));
        },
        detail::PoolAllocator<detail::Transfer>{});
    CURL* e = t->easy;
    Check(curl_easy_setopt(e, CURLOPT_URL, url_.c_str()), "the URL");
    // From https only https: no redirect may send this request in cleartext.
    t->httpsOrigin = url_.size() >= 8 && std::equal(url_.begin(), url_.begin() + 8, "https://",
                                                    [](char a, char b) { return std::tolower(a) == b; });
    if (t->httpsOrigin)
        Check(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https"), "the redirect protocols");
    if (maxRedirects_ > 0) {
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(maxRedirects_));
    }
    if (freshConnection_) {
        curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
    }
    if (limits_.connectTimeoutSeconds > 0) {
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(std::ceil(limits_.connectTimeoutSeconds * 1000.0)));
    }
    if (limits_.lowSpeedSeconds > 0 && limits_.lowSpeedBytesPerSecond > 0) {
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, limits_.lowSpeedBytesPerSecond);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, limits_.lowSpeedSeconds);
    }
    if (!TrustedCertificatesSlot().empty())
        curl_easy_setopt(e, CURLOPT_CAINFO, TrustedCertificatesSlot().c_str());
    t->maxReplyBytes = limits_.maxReplyBytes;
    if (limits_.maxReplyBytes > 0) {
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxReplyBytes));
    }
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    if (timeoutSeconds_ > 0) {
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::ceil(timeoutSeconds_ * 1000.0)));
    }

    // The request's own headers, then the few the transport needs besides
    // (after them, as they were added last): no copy of the list.
    std::pair<std::string_view, std::string_view> extra[2];
    std::size_t extraCount = 0;
    auto addExtra = [&](std::string_view name, std::string_view value) {
        if (headers_.Contains(name)) return;
        for (std::size_t i = 0; i < extraCount; ++i) {
            if (HttpHeaders::NameEquals(extra[i].first, name)) return;
        }
        extra[extraCount++] = {name, value};
    };
    bool hasBody = !std::holds_alternative<std::monostate>(body_);
    if (auto* raw = std::get_if<RawBody>(&body_)) {
        // The body goes with the transfer (a request is sent once): moved, not copied.
        t->postBody = std::move(raw->bytes);
        if (!raw->contentType.empty()) addExtra("Content-Type", raw->contentType);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->postBody.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->postBody.data());
    } else if (auto* form = std::get_if<MultipartForm>(&body_)) {
        t->mime = curl_mime_init(e);
        for (const auto& s : form->Sections()) {
            curl_mimepart* part = curl_mime_addpart(t->mime);
            curl_mime_name(part, s.name.c_str());
            curl_mime_data(part, s.data.data(), s.data.size());
            if (s.isFile) {
                curl_mime_filename(part, s.fileName.c_str());
                if (!s.contentType.empty()) curl_mime_type(part, s.contentType.c_str());
            }
        }
        curl_easy_setopt(e, CURLOPT_MIMEPOST, t->mime);
    }
    if (method_ == "GET" && !hasBody) {
        // A GET is the handle's default.
    } else if (method_ == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else if (method_ == "POST") {
        if (!hasBody) {
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, "");
        }
    } else {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method_.c_str());
    }
    // No "100 continue" round trip before a body.
    if (hasBody || method_ == "POST") {
        addExtra("Expect", "");
        // No body type of the transport's own (it would say a form): an empty
        // POST carries no Content-Type, a raw body only the one it was given.
        if (!std::holds_alternative<MultipartForm>(body_)) addExtra("Content-Type", "");
    }
    std::string& lines = HeaderLinesBuffer();
    lines.clear();
    auto addLine = [&lines](std::string_view name, std::string_view value) {
        // "Name:" would remove a header; "Name;" sends it empty.
        lines += name;
        if ((name == "Expect" || name == "Content-Type") && value.empty()) {
            lines += ':';
        } else if (value.empty()) {
            lines += ';';
        } else {
            lines += ": ";
            lines += value;
        }
        lines += '\n';
    };
    for (const auto& [name, value] : headers_) addLine(name, value);
    for (std::size_t i = 0; i < extraCount; ++i) addLine(extra[i].first, extra[i].second);
    if (!lines.empty()) {
        t->headers = HeaderListFor(lines);
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers.get());
    }
    return t;
}

Task<WebResponse> WebRequest::SendAsync(CancellationToken token) {
    if (sent_) throw std::logic_error("WebRequest: a request is sent only once");
    sent_ = true;
    std::shared_ptr<detail::Transfer> made = Prepare();
    transfer_ = made;
    if (token.IsCancellationRequested()) {
        // Cancelled before it went: nothing is sent.
        made->Release();
        made->done.TrySetCanceled();
        return AwaitTransfer(std::move(made), {});
    }
    NetworkPump::Add(made);  // starts it now
    // The registration lives in AwaitTransfer's frame beside a reference to
    // the transfer, so the transfer outlives it: a plain pointer will do (and
    // fits the callback's own room, taking no heap block).
    detail::Transfer* transfer = made.get();
    auto registration = token.Register([transfer] { NetworkPump::Abort(*transfer); });
    return AwaitTransfer(std::move(made), std::move(registration));
}

TransferLimits WebRequest::DefaultLimits() {
    return DefaultLimitsSlot();
}

void WebRequest::SetDefaultLimits(const TransferLimits& limits) {
    DefaultLimitsSlot() = limits;
}

void WebRequest::SetTrustedCertificatesFile(std::string path) {
    TrustedCertificatesSlot() = std::move(path);
}

void WebRequest::Abort() {
    if (auto transfer = transfer_.lock()) NetworkPump::Abort(*transfer);
}

}  // namespace Engine

namespace Engine {

const std::string* WebRequest::RawBodyBytes() const {
    const auto* raw = std::get_if<RawBody>(&body_);
    return raw ? &raw->bytes : nullptr;
}

const std::string* WebRequest::RawBodyContentType() const {
    const auto* raw = std::get_if<RawBody>(&body_);
    return raw ? &raw->contentType : nullptr;
}

}  // namespace Engine
