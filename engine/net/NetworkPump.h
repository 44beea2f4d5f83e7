#pragma once
// Engine::NetworkPump: drives every web request in flight through one
// libcurl multi handle, once a frame in the Network phase, on the main thread
// (no threads of ours). A finished transfer completes its request's
// completion source, so the awaiting coroutine resumes on the main loop right
// after the phase.
//
// On the virtual clock frames do not sleep; while transfers are in flight the
// pump waits up to a few milliseconds for socket activity so that a test
// spinning frames does not burn a core. Transport time-outs are real time.
//
// Runtime shutdown cancels every transfer in flight and releases the multi
// handle; the next request makes a new one.

#include <curl/curl.h>

#include <memory>
#include <string>

#include "engine/core/Task.h"
#include "engine/net/WebResponse.h"

namespace Engine {

namespace detail {
// One transfer in flight: the easy handle and everything it points into.
struct Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    std::string postBody;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::string statusLine;
    WebResponse response;
    TaskCompletionSource<WebResponse> done;
    bool inMulti = false;

    Transfer();
    ~Transfer();
    // Frees the handle and what it pointed into.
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
};

}  // namespace Engine
