#pragma once
// Engine::NetworkPump: drives every web request in flight through one
// libcurl multi handle on the main thread (no threads of ours).
//
// A transfer starts inside Add (SendAsync), is driven in every frame's Network
// phase, and on the real clock also through the frame's idle time: the
// runtime's idle wait waits on the transfers' sockets (curl_multi_poll with
// the time left in the frame) instead of sleeping, and a finished transfer
// resumes its coroutine at once, in that wait. So a reply that arrives
// mid-frame does not wait for the next frame, and a chain of dependent
// requests to a fast server runs within one frame.
//
// On the virtual clock frames do not sleep; while transfers are in flight the
// pump waits up to a few milliseconds for socket activity so that a test
// spinning frames does not burn a core. Transport time-outs are real time.
//
// Easy handles are kept for the next transfers (a few at most), reset while
// the pump waits rather than as their transfer ends.
//
// Runtime shutdown cancels every transfer in flight and releases the multi
// handle; the next request makes a new one.

#include <curl/curl.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/Task.h"
#include "engine/net/WebResponse.h"

namespace Engine {

namespace detail {
// One transfer in flight: the easy handle and everything it points into.
// Sets the options every transfer has (signals off, the protocols, the
// reply callbacks) on a new or reset handle, before it is taken for a
// transfer: the handle pool does it while the pump waits. False when the
// transport refused to limit the protocols: such a handle is not used.
bool ApplyStandingOptions(CURL* easy);

struct Transfer {
    CURL* easy = nullptr;
    std::size_t maxReplyBytes = 0;  // 0: no bound
    bool replyTooLarge = false;
    bool httpsOrigin = false;
    // The request's header list, shared with later requests that send the
    // same headers.
    std::shared_ptr<curl_slist> headers;
    curl_mime* mime = nullptr;
    std::string postBody;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::string statusLine;
    WebResponse response;
    // Set when the transfer ended; the response is then moved out of it.
    TaskCompletionSource<void> done;
    bool inMulti = false;

    Transfer();
    ~Transfer();
    // Hands the handle back for reuse and frees what it pointed into.
    void Release();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
};
}  // namespace detail

class NetworkPump {
public:
    // Starts the transfer (the pump holds it until it ends).
    static void Add(std::shared_ptr<detail::Transfer> transfer);
    // Stops a transfer in flight and ends its completion as cancelled; does
    // nothing once it has ended.
    static void Abort(detail::Transfer& transfer);
    static std::size_t InFlightCount();
    // Runs one step of every transfer; the Network phase calls it.
    static void Pump();
    // The runtime's idle wait on the real clock: until `deadline`, waits on
    // the transfers' sockets, finishes what completes and runs the
    // continuations it resumed; sleeps when nothing is in flight.
    static void IdleUntil(std::chrono::steady_clock::time_point deadline);
};

}  // namespace Engine
