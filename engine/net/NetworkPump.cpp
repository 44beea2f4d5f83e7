#include "engine/core/StringRecycler.h"
#include "engine/net/NetworkPump.h"

#include <fmt/format.h>

#include <stdexcept>
#include <string_view>
#include <thread>
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Runtime.h"

namespace Engine {

namespace {

// Easy handles of ended transfers, for the next ones. A handle is reset
// (its options back to the defaults, then the standing ones) when the pump
// has nothing else to do, not when its transfer ends: that would hold up the
// coroutine the reply resumes. The handle is not in the pool of transfers meanwhile, so the
// pointers it still holds into its ended transfer are never followed.
constexpr std::size_t kKeptHandles = 8;

struct HandlePool {
    std::vector<CURL*> ready;    // reset
    std::vector<CURL*> pending;  // still set up as their last transfer left them
    ~HandlePool() {
        for (CURL* e : ready) curl_easy_cleanup(e);
        for (CURL* e : pending) curl_easy_cleanup(e);
    }
    CURL* Take() {
        if (!ready.empty()) {
            CURL* e = ready.back();
            ready.pop_back();
            return e;
        }
        CURL* e = nullptr;
        if (!pending.empty()) {
            e = pending.back();
            pending.pop_back();
            curl_easy_reset(e);
        } else {
            e = curl_easy_init();
        }
        if (e && !detail::ApplyStandingOptions(e)) {
            curl_easy_cleanup(e);
            throw std::runtime_error("WebRequest: cannot limit a transfer to http and https");
        }
        return e;
    }
    void Give(CURL* e) {
        if (ready.size() + pending.size() < kKeptHandles) {
            pending.push_back(e);
        } else {
            curl_easy_cleanup(e);
        }
    }
    void ResetPending() {
        for (CURL* e : pending) {
            curl_easy_reset(e);
            if (detail::ApplyStandingOptions(e)) {
                ready.push_back(e);
            } else {
                curl_easy_cleanup(e);
            }
        }
        pending.clear();
    }
};

HandlePool& Handles() {
    static HandlePool pool;
    return pool;
}

}  // namespace

namespace detail {

Transfer::Transfer() {
    static const bool initialised = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    if (!initialised) throw std::runtime_error("WebRequest: the transport library failed to initialise");
    easy = Handles().Take();
    if (!easy) throw std::runtime_error("WebRequest: cannot create a transfer");
}

Transfer::~Transfer() {
    Release();
}

void Transfer::Release() {
    if (mime) curl_mime_free(mime);
    if (easy) Handles().Give(easy);
    mime = nullptr;
    easy = nullptr;
    headers.reset();
    // The body's room serves the next request's body.
    StringRecycler::Give(std::move(postBody));
    StringRecycler::Give(std::move(statusLine));
}

}  // namespace detail

namespace {

// How long a frame on the virtual clock waits for socket activity.
constexpr int kVirtualClockPollMs = 2;

// The transfers in flight by their handle: a handful at a time, so a list
// that keeps its room (a warm request adds no node of its own).
using InFlightList = std::vector<std::pair<CURL*, std::shared_ptr<detail::Transfer>>>;

struct PumpState {
    PumpState() { inFlight.reserve(16); }
    CURLM* multi = nullptr;
    InFlightList inFlight;
    bool hooked = false;
    std::vector<Subscription> subs;
};

PumpState& P() {
    static PumpState p;
    return p;
}

InFlightList::iterator FindInFlight(CURL* easy) {
    auto& list = P().inFlight;
    return std::find_if(list.begin(), list.end(), [easy](const auto& entry) { return entry.first == easy; });
}

// Takes the entry out of the list (its order does not matter) and hands back its transfer.
std::shared_ptr<detail::Transfer> TakeInFlight(InFlightList::iterator it) {
    auto& list = P().inFlight;
    auto transfer = std::move(it->second);
    if (it != list.end() - 1) *it = std::move(list.back());
    list.pop_back();
    return transfer;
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
    auto it = FindInFlight(easy);
    if (it == P().inFlight.end()) return;
    auto transfer = TakeInFlight(it);  // keeps it alive past the removal

    auto& r = transfer->response;
    r.transportCode = static_cast<int>(code);
    char* effective = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective) {
        // In the room of an earlier reply's URL.
        const std::string_view url(effective);
        if (r.url.capacity() < url.size()) r.url = StringRecycler::Take(url.size());
        r.url.assign(url);
    }
    long redirects = 0;
    curl_easy_getinfo(easy, CURLINFO_REDIRECT_COUNT, &redirects);
    r.redirects = static_cast<int>(redirects);
    // Whether any of the request can have reached the server: a connection
    // was made, or request bytes went out.
    curl_off_t connectTime = 0;
    long requestSize = 0;
    curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connectTime);
    curl_easy_getinfo(easy, CURLINFO_REQUEST_SIZE, &requestSize);
    r.connected = connectTime > 0 || requestSize > 0 || redirects > 0;
    if (code != CURLE_OK) {
        // No complete reply: whatever arrived of one is not an answer.
        r.status = 0;
        r.result = WebResult::ConnectionError;
        if (transfer->replyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            r.error = fmt::format("The reply is larger than the limit of {} bytes", transfer->maxReplyBytes);
            r.body.clear();
            r.body.shrink_to_fit();
        } else if (code == CURLE_UNSUPPORTED_PROTOCOL && transfer->httpsOrigin && r.connected) {
            // The https URL itself is allowed: what was refused is where a
            // reply redirected to.
            r.error = "Refused a redirect from https to http";
        } else {
            // The transport's detailed text says more than its code's name.
            r.error = transfer->errorBuffer[0] ? transfer->errorBuffer : curl_easy_strerror(code);
        }
    } else {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        r.status = status;
        if (status >= 300) {
            r.result = WebResult::ProtocolError;
            r.error =
                transfer->statusLine.empty() ? fmt::format("HTTP/1.1 {}", status) : transfer->statusLine;
        } else {
            r.result = WebResult::Success;
            r.error.clear();
        }
    }
    Detach(*transfer);
    transfer->done.TrySetResult();
}

// Ends the transfers that are done; answers how many.
int ReadFinished() {
    auto& p = P();
    int left = 0, finished = 0;
    while (CURLMsg* msg = curl_multi_info_read(p.multi, &left)) {
        if (msg->msg == CURLMSG_DONE) {
            Finish(msg->easy_handle, msg->data.result);
            ++finished;
        }
    }
    return finished;
}

void CancelAll() {
    auto& p = P();
    InFlightList all;
    all.swap(p.inFlight);
    p.inFlight.reserve(all.capacity());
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
    Runtime::SetIdleWait(
        [](std::chrono::steady_clock::time_point deadline) { NetworkPump::IdleUntil(deadline); });
}

int Perform() {
    auto& p = P();
    int running = 0;
    curl_multi_perform(p.multi, &running);
    return ReadFinished();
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
    CURL* easy = transfer->easy;
    p.inFlight.emplace_back(easy, std::move(transfer));
    // Start it now (connect, send what can be sent), not at the next frame;
    // what ends here is read by the next pump. No wake-up is needed: a
    // request is only added on the main thread, never while it waits on the
    // sockets, and the idle wait polls again, this socket included, as soon
    // as the continuation that added it returns.
    int running = 0;
    curl_multi_perform(p.multi, &running);
    // A new connection is seldom ready at once: a look at the sockets that
    // does not wait lets a connection made at once (a local server) send
    // the request now too, instead of after the frame's drawing.
    int ready = 0;
    if (curl_multi_wait(p.multi, nullptr, 0, 0, &ready) == CURLM_OK && ready > 0)
        curl_multi_perform(p.multi, &running);
}

void NetworkPump::Abort(detail::Transfer& transfer) {
    auto it = FindInFlight(transfer.easy);
    if (it == P().inFlight.end()) return;
    auto keep = TakeInFlight(it);
    Detach(*keep);
    keep->done.TrySetCanceled();
}

std::size_t NetworkPump::InFlightCount() {
    return P().inFlight.size();
}

void NetworkPump::Pump() {
    auto& p = P();
    if (p.inFlight.empty() || !p.multi) return;
    Perform();
    if (!p.inFlight.empty() && Runtime::UsesVirtualClock()) {
        curl_multi_poll(p.multi, nullptr, 0, kVirtualClockPollMs, nullptr);
        Perform();
    }
}

void NetworkPump::IdleUntil(std::chrono::steady_clock::time_point deadline) {
    using Clock = std::chrono::steady_clock;
    auto& p = P();
    for (;;) {
        // Resume what finished (and work queued outside a frame); a
        // continuation may send the next request. Then drive what they sent
        // as far as it goes before waiting on the sockets.
        Runtime::DrainPosted();
        if (p.multi && !p.inFlight.empty() && Perform() > 0) continue;
        // Nothing to run until the sockets say so: the time to make the
        // ended transfers' handles ready for the next ones.
        Handles().ResetPending();
        // A continuation asked for the next frame at once (a scene to build
        // or activate): the rest of the wait would only delay it.
        if (Runtime::NextFrameHurried()) return;
        const auto now = Clock::now();
        if (now >= deadline) return;
        if (p.inFlight.empty() || !p.multi) {
            std::this_thread::sleep_until(deadline);
            return;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        if (left < 1) {
            std::this_thread::sleep_until(deadline);
            return;
        }
        // Returns at socket activity, at the transport's own next time-out,
        // or when the time is up.
        curl_multi_poll(p.multi, nullptr, 0, static_cast<int>(left), nullptr);
        Perform();
    }
}

}  // namespace Engine
