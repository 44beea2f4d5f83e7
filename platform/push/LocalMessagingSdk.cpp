/*
 * Queues push messages and raises them, together with the device's token, as events on a later
 * frame. JSON text goes through ParseMessages and ParseOne into PushMessage values, which Inject
 * appends to the pending queue. ScheduleDelivery starts one coroutine that empties this queue, and
 * it does nothing until Connect has set the connected flag. Both coroutines hold a weak reference
 * to the alive member, so they stop if the object is destroyed while they wait for the next frame.
 */
#include "platform/push/LocalMessagingSdk.h"

#include <boost/json.hpp>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/system/Application.h"
#include "platform/notifications/DesktopNotifier.h"

namespace Platform {

namespace {
// A JSON string is taken without its quotes and other values as their JSON text, so "s1" gives s1,
// 5 gives 5 and true gives true.
std::string Text(const boost::json::value& v) {
    if (v.is_string()) return std::string(v.as_string());
    return boost::json::serialize(v);
}

PushMessage ParseOne(const boost::json::value& v) {
    if (!v.is_object()) throw std::runtime_error("a push message must be a JSON object");
    const auto& o = v.as_object();
    PushMessage m;
    if (const auto* data = o.if_contains("data")) {
        if (!data->is_object()) throw std::runtime_error("a push message's \"data\" must be an object");
        for (const auto& [key, value] : data->as_object()) m.data[std::string(key)] = Text(value);
    }
    if (const auto* opened = o.if_contains("opened")) {
        if (!opened->is_bool()) throw std::runtime_error("a push message's \"opened\" must be true or false");
        m.notificationOpened = opened->as_bool();
    }
    // A title or body that is not a string is ignored, while a wrongly typed "data" or "opened"
    // throws.
    if (const auto* title = o.if_contains("title"); title && title->is_string()) m.title = title->as_string();
    if (const auto* body = o.if_contains("body"); body && body->is_string()) m.body = body->as_string();
    return m;
}
}  // namespace

LocalMessagingSdk::LocalMessagingSdk() = default;

std::shared_ptr<LocalMessagingSdk> LocalMessagingSdk::Shared() {
    static auto instance = std::make_shared<LocalMessagingSdk>();
    return instance;
}

std::string LocalMessagingSdk::Token() const {
    return "desktop-" + Engine::Application::DeviceUniqueIdentifier();
}

void LocalMessagingSdk::Connect() {
    if (connected) return;
    connected = true;
    std::weak_ptr<bool> weak = alive;
    // The pointer and the weak reference are parameters, not captures: a coroutine keeps its
    // parameters, but the lambda with its captures is gone once this statement ends.
    Engine::Spawn([](LocalMessagingSdk* self, std::weak_ptr<bool> weak) -> Engine::Task<void> {
        co_await Engine::NextFrame();
        if (weak.expired()) co_return;
        self->TokenReceived.Invoke(self->Token());
    }(this, weak));
    ScheduleDelivery();
}

Engine::Task<std::string> LocalMessagingSdk::GetTokenAsync() {
    co_return Token();
}

void LocalMessagingSdk::Inject(PushMessage message) {
    pending.push_back(std::move(message));
    ScheduleDelivery();
}

void LocalMessagingSdk::ScheduleDelivery() {
    if (!connected || deliveryScheduled || pending.empty()) return;
    deliveryScheduled = true;
    std::weak_ptr<bool> weak = alive;
    Engine::Spawn([](LocalMessagingSdk* self, std::weak_ptr<bool> weak) -> Engine::Task<void> {
        co_await Engine::NextFrame();
        if (weak.expired()) co_return;
        // Cleared before the loop, so a handler that calls Inject can schedule again; if this loop
        // takes that message first, the later run finds an empty queue.
        self->deliveryScheduled = false;
        while (!self->pending.empty()) {
            PushMessage m = std::move(self->pending.front());
            self->pending.pop_front();
            if (!m.title.empty() && !m.notificationOpened) DesktopNotifier::Show(m.title, m.body);
            self->MessageReceived.Invoke(m);
        }
    }(this, weak));
}

std::vector<PushMessage> LocalMessagingSdk::ParseMessages(const std::string& jsonText) {
    boost::system::error_code ec;
    boost::json::value v = boost::json::parse(jsonText, ec);
    if (ec) throw std::runtime_error("not valid JSON: " + ec.message());
    std::vector<PushMessage> out;
    if (v.is_array()) {
        for (const auto& item : v.as_array()) out.push_back(ParseOne(item));
    } else {
        out.push_back(ParseOne(v));
    }
    return out;
}

void LocalMessagingSdk::LoadMessagesFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("The push message file " + path + " cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    try {
        // The whole text is parsed before the first Inject, so one bad entry means that nothing
        // from the file is queued.
        for (auto& m : ParseMessages(text.str())) Inject(std::move(m));
    } catch (const std::exception& e) {
        throw std::runtime_error("The push message file " + path + " is not usable: " + e.what());
    }
}

}  // namespace Platform
