#include "engine/net/NetworkPump.h"

#include <fmt/format.h>

#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Runtime.h"

namespace Engine {

namespace detail {

Transfer::Transfer() {
    static const bool initialised = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    if (!initialised) throw std::runtime_error("WebRequest: the transport library failed to initialise");
    easy = curl_easy_init();
    if (!easy) throw std::runtime_error("WebRequest: cannot create a transfer");
}

Transfer::~Transfer() {
    Release();
}

void Transfer::Release() {
    if (mime) curl_mime_free(mime);
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
    mime = nullptr;
    easy = nullptr;
    headers = nullptr;
    postBody.clear();
    postBody.shrink_to_fit();
}

}  // namespace detail

namespace {

// How long a frame on the virtual clock waits for socket activity.
constexpr int kVirtualClockPollMs = 2;

struct PumpState {
    CURLM* multi = nullptr;
    std::unordered_map<CURL*, std::shared_ptr<detail::Transfer>> inFlight;
    bool hooked = false;
    std::vector<Subscription> subs;
};

PumpState& P() {
    static PumpState p;
    return p;
}

// Takes the transfer out of the pool and frees its handle; what it received
// is already in its response.
void Detach(detail::Transfer& t) {
    auto& p = P();
    if (t.inMulti && p.multi) curl_multi_remove_handle(p.multi, t.easy);
    t.inMulti = false;
    t.Release();
}

void Finish(CURL* easy, CURLcode code) {
    auto& p = P();
    auto it = p.inFlight.find(easy);
    if (it == p.inFlight.end()) return;
    auto transfer = it->second;  // keeps it alive past the erase
    p.inFlight.erase(it);

    auto& r = transfer->response;
    r.transportCode = static_cast<int>(code);
    char* effective = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
        r.url = effective;
    if (code != CURLE_OK) {
        // No complete reply: whatever arrived of one is not an answer.
        r.status = 0;
        r.result = WebResult::ConnectionError;
        r.error = curl_easy_strerror(code);
    } else {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        r.status = status;
        if (status >= 400) {
            r.result = WebResult::ProtocolError;
            r.error =
                transfer->statusLine.empty() ? fmt::format("HTTP/1.1 {}", status) : transfer->statusLine;
        } else {
            r.result = WebResult::Success;
            r.error.clear();
        }
    }
    Detach(*transfer);
    transfer->done.TrySetResult(r);
}

void ReadFinished() {
    auto& p = P();
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(p.multi, &left)) {
        if (msg->msg == CURLMSG_DONE) Finish(msg->easy_handle, msg->data.result);
    }
}

void CancelAll() {
    auto& p = P();
    auto all = std::move(p.inFlight);
    p.inFlight.clear();
    for (auto& [easy, t] : all) {
        Detach(*t);
        t->done.TrySetCanceled();
    }
    if (p.multi) {
        curl_multi_cleanup(p.multi);
        p.multi = nullptr;
    }
}

void Hook() {
    auto& p = P();
    if (p.hooked) return;
    p.hooked = true;
    p.subs.push_back(Runtime::OnPhase(Phase::Network).Add([] { NetworkPump::Pump(); }));
    p.subs.push_back(Runtime::OnShutdown().Add([] { CancelAll(); }));
}

}  // namespace

void NetworkPump::Add(std::shared_ptr<detail::Transfer> transfer) {
    Hook();
    auto& p = P();
    if (!p.multi) {
        p.multi = curl_multi_init();
        if (!p.multi) throw std::runtime_error("WebRequest: cannot create the transfer pool");
    }
    if (auto rc = curl_multi_add_handle(p.multi, transfer->easy); rc != CURLM_OK) {
        throw std::runtime_error(std::string("WebRequest: cannot start the transfer: ") +
                                 curl_multi_strerror(rc));
    }
    transfer->inMulti = true;
    p.inFlight.emplace(transfer->easy, std::move(transfer));
}

void NetworkPump::Abort(detail::Transfer& transfer) {
    auto& p = P();
    auto it = p.inFlight.find(transfer.easy);
    if (it == p.inFlight.end()) return;
    auto keep = it->second;
    p.inFlight.erase(it);
    Detach(*keep);
    keep->done.TrySetCanceled();
}

std::size_t NetworkPump::InFlightCount() {
    return P().inFlight.size();
}

void NetworkPump::Pump() {
    auto& p = P();
    if (p.inFlight.empty() || !p.multi) return;
    int running = 0;
    curl_multi_perform(p.multi, &running);
    ReadFinished();
    if (!p.inFlight.empty() && Runtime::UsesVirtualClock()) {
        curl_multi_poll(p.multi, nullptr, 0, kVirtualClockPollMs, nullptr);
        curl_multi_perform(p.multi, &running);
        ReadFinished();
    }
}

}  // namespace Engine
