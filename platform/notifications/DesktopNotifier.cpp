/*
 * Logs notifications and passes them to the desktop's notification service from a background
 * thread. Show runs on the caller's thread: it writes the log line, checks that a bus is named,
 * loads GIO, prepares both texts and queues them. NotifyWorker takes the notes in order and makes
 * the blocking bus call outside its lock, so a slow service does not hold up Enqueue. GLib::Load
 * must succeed before NotifyWorker::Get, because the worker's constructor already calls into GLib.
 */
#include "platform/notifications/DesktopNotifier.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

#if QUORVEL_HAVE_GIO
#include "platform/glib/GLibLibrary.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#endif

namespace Platform {

namespace {

constexpr std::string_view ELLIPSIS = "\u2026";

#if QUORVEL_HAVE_GIO
// The one thread that talks to the notification service. It holds its own
// bus connection, sends one note at a time with a bounded call, and never
// touches the engine (the log is not thread-safe): failures are silent here,
// the log line was written when the note was shown.
class NotifyWorker {
public:
    struct Note {
        std::string summary;
        std::string body;
    };

    static NotifyWorker& Get() {
        // Built at the first use; its destructor runs at program exit and ends the thread.
        static NotifyWorker worker;
        return worker;
    }

    bool Enqueue(Note note) {
        std::lock_guard lock(mutex);
        // The limit counts waiting notes only. The one being sent has already left the queue, so
        // with a limit of 4 up to five notes can be in hand.
        if (stopping || notes.size() >= DesktopNotifier::MAX_PENDING) return false;
        notes.push_back(std::move(note));
        // The thread starts with the first note. It is started under the lock, so Run cannot look
        // at the queue before this call lets go of it.
        if (!thread.joinable()) thread = std::thread([this] { Run(); });
        wake.notify_one();
        return true;
    }

    // The order matters. The flag is set under the lock so that the worker cannot miss it between
    // its check and its sleep; the cancel then breaks off a bus call in flight, and the
    // cancellable is released only after the join, since Run uses it until the end.
    ~NotifyWorker() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            notes.clear();
        }
        GLib::g_cancellable_cancel(cancel);
        wake.notify_one();
        if (thread.joinable()) thread.join();
        GLib::g_object_unref(cancel);
    }

private:
    NotifyWorker() : cancel(GLib::g_cancellable_new()) {}

    void Run() {
        GDBusConnection* bus = nullptr;
        for (;;) {
            Note note;
            {
                std::unique_lock lock(mutex);
                // The condition covers spurious wake-ups and notes queued before the wait began.
                wake.wait(lock, [this] { return stopping || !notes.empty(); });
                if (stopping) break;
                note = std::move(notes.front());
                notes.pop_front();
            }
            if (!bus) bus = GLib::g_bus_get_sync(G_BUS_TYPE_SESSION, cancel, nullptr);
            // Without a connection this note is dropped, and the next one tries to connect again.
            if (!bus) continue;
            GVariantBuilder hints;
            GLib::g_variant_builder_init(&hints, GLib::g_variant_type_checked_("a{sv}"));
            // The null ends the list at once: the note offers no actions.
            const gchar* const noActions[] = {nullptr};
            // The bus takes valid UTF-8 only.
            gchar* summary = GLib::g_utf8_make_valid(note.summary.c_str(), -1);
            gchar* body = GLib::g_utf8_make_valid(note.body.c_str(), -1);
            GError* error = nullptr;
            // The arguments from g_variant_new are a floating reference which the call takes over,
            // so they are not released here. With NO_AUTO_START the call fails rather than
            // launching a service that is not running.
            GVariant* reply = GLib::g_dbus_connection_call_sync(
                bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                "org.freedesktop.Notifications", "Notify",
                GLib::g_variant_new("(susss^asa{sv}i)", "Quorvel", 0u, "", summary, body, noActions, &hints, -1),
                GLib::g_variant_type_checked_("(u)"), G_DBUS_CALL_FLAGS_NO_AUTO_START,
                DesktopNotifier::CALL_TIMEOUT_MS, cancel, &error);
            GLib::g_free(summary);
            GLib::g_free(body);
            if (reply) GLib::g_variant_unref(reply);
            if (error) GLib::g_error_free(error);
        }
        if (bus) GLib::g_object_unref(bus);
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Note> notes;
    bool stopping = false;
    GCancellable* cancel;
    std::thread thread;
};
#endif

// Bytes of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t SequenceLength(unsigned char lead) {
    // Continuation bytes (0x80 to 0xBF) and bytes from 0xF8 up count as 1, so a caller stepping
    // through broken text still moves forward.
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

bool DesktopNotifier::HasDesktopService() {
#if QUORVEL_HAVE_GIO
    return true;
#else
    return false;
#endif
}

std::string DesktopNotifier::Capped(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t next = end + SequenceLength(static_cast<unsigned char>(text[end]));
        if (next > maxBytes) break;
        end = next;
    }
    return std::string(text.substr(0, end)).append(ELLIPSIS);
}

std::string DesktopNotifier::ForLog(std::string_view text, std::size_t maxBytes) {
    // Cutting comes before escaping, so an escape is never split. The result can be longer than
    // maxBytes: a byte 0x01 becomes the four characters \x01.
    const std::string capped = Capped(text, maxBytes);
    std::string out;
    out.reserve(capped.size());
    // Read as unsigned, the bytes of multi-byte characters are 0x80 or more and pass through; as
    // signed chars they could count as control characters.
    for (unsigned char c : capped) {
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            // The backslash is doubled so that a typed \n in the text differs from an escaped line
            // break.
            case '\\':
                out += "\\\\";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "\\x%02x", c);
                    out += hex;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out;
}

std::string DesktopNotifier::ForMarkup(std::string_view text, std::size_t maxBytes) {
    // Capped first, so that no entity such as &amp; is cut in half; the escaped text may exceed
    // maxBytes.
    const std::string capped = Capped(text, maxBytes);
    std::string out;
    out.reserve(capped.size());
    for (unsigned char c : capped) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            case '\n':
                out += '\n';
                break;
            default:
                if (c >= 0x20 && c != 0x7F) out += static_cast<char>(c);
        }
    }
    return out;
}

NotificationDelivery DesktopNotifier::Show(const std::string& title, const std::string& body) {
    Engine::Log::Info("Notification: " + ForLog(title, MAX_TITLE_BYTES) +
                      (body.empty() ? "" : " - " + ForLog(body, MAX_BODY_BYTES)));
#if QUORVEL_HAVE_GIO
    // Without a session bus address there is no service to ask (and GIO's
    // fallback would start a bus of its own).
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address || !*address) return NotificationDelivery::LogOnly;
    // GIO is opened with the first note; without it the log line is all.
    if (const std::string& failure = GLib::Load(); !failure.empty()) {
        // A failed load is met again at each call, so the warning is given only once.
        static bool warned = false;
        if (!warned) Engine::Log::Warning("Desktop notifications are off: " + failure);
        warned = true;
        return NotificationDelivery::LogOnly;
    }
    // The summary is plain text: its line breaks and control characters go.
    std::string summary;
    // Each control byte becomes one space, so words on both sides of a line break stay apart.
    for (unsigned char c : Capped(title, MAX_TITLE_BYTES)) summary += c < 0x20 || c == 0x7F ? ' ' : char(c);
    // Enqueue refuses when the queue is full or the worker is stopping; the note then counts as
    // LogOnly.
    if (NotifyWorker::Get().Enqueue({std::move(summary), ForMarkup(body, MAX_BODY_BYTES)}))
        return NotificationDelivery::Desktop;
#endif
    return NotificationDelivery::LogOnly;
}

}  // namespace Platform
