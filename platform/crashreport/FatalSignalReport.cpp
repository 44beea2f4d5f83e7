/*
 * Writes a report file from inside a fatal-signal handler, using only what was prepared while the
 * process was healthy. Install opens the folder, warms up the backtrace code and registers
 * OnFatalSignal; SetContext keeps the text ready; OnFatalSignal writes file name, signal, context
 * and backtrace, then hands the signal back to its default action. They share namespace-level
 * state: the folder's descriptor and the index of the current context buffer are atomics that the
 * handler loads once each. Install calls are counted, and the matching last Uninstall puts the
 * former handlers back.
 */
#include "platform/crashreport/FatalSignalReport.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

namespace Platform {
namespace {

// g_previous uses the same index, so entry i there holds the handler that kSignals[i] had before.
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kSignalCount = sizeof kSignals / sizeof kSignals[0];

struct ContextBuffer {
    char text[FatalSignalReport::MaxContextBytes];
    std::size_t size = 0;
};

// Two buffers: SetContext fills the one the handler does not read, then
// makes it the current one, so a signal never sees a half-copied text.
ContextBuffer g_context[2];
std::atomic<int> g_current{0};
std::atomic<int> g_dirFd{-1};
std::atomic<bool> g_entered{false};
struct sigaction g_previous[kSignalCount];
std::vector<char> g_altStack;
bool g_installed = false;
int g_users = 0;  // Install calls not yet matched by Uninstall

// A write may take only part of the text or be interrupted by a signal, so it goes on until
// nothing is left; other errors drop the rest, since a handler has nobody to tell.
void WriteText(int fd, const char* text, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, text, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;
        }
        text += n;
        size -= static_cast<std::size_t>(n);
    }
}

void WriteText(int fd, const char* text) {
    WriteText(fd, text, std::strlen(text));
}

// Decimal digits of `value` into `out`, at least `width` of them.
char* PutNumber(char* out, unsigned long long value, int width) {
    // Digits come out lowest first and are reversed into `out`; 24 places hold the 20 digits of
    // the largest 64-bit value. No terminator is written, and the returned end is where the caller
    // continues: 42 at width 5 gives 00042.
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (n < width) digits[n++] = '0';
    while (n > 0) *out++ = digits[--n];
    return out;
}

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        case SIGABRT:
            return "SIGABRT";
    }
    return "signal";
}

void OnFatalSignal(int sig, siginfo_t*, void*) {
    // A second fault while reporting ends the process at once.
    if (!g_entered.exchange(true)) {
        int dir = g_dirFd.load();
        if (dir >= 0) {
            timespec now{};
            ::clock_gettime(CLOCK_REALTIME, &now);
            const auto ms = static_cast<unsigned long long>(now.tv_sec) * 1000ULL +
                            static_cast<unsigned long long>(now.tv_nsec / 1000000);
            char name[96];
            char* p = name;
            std::memcpy(p, "crash-", 6);
            p += 6;
            p = PutNumber(p, ms, 15);
            *p++ = '-';
            p = PutNumber(p, static_cast<unsigned long long>(::getpid()), 1);
            // Eleven bytes: the ten characters and the terminating zero that openat needs.
            std::memcpy(p, "-fatal.raw", 11);
            // Opening relative to the descriptor avoids building a path here, and O_EXCL refuses
            // to overwrite an existing report.
            int fd = ::openat(dir, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd >= 0) {
                char number[24];
                WriteText(fd, "Fatal signal: ");
                WriteText(fd, SignalName(sig));
                WriteText(fd, " (");
                WriteText(
                    fd, number,
                    static_cast<std::size_t>(PutNumber(number, static_cast<unsigned>(sig), 1) - number));
                WriteText(fd, ")\n");
                const auto& context = g_context[g_current.load()];
                WriteText(fd, context.text, context.size);
                WriteText(fd, "\nBacktrace:\n");
                void* frames[64];
                int count = ::backtrace(frames, 64);
                ::backtrace_symbols_fd(frames, count, fd);
                ::fsync(fd);
                ::close(fd);
            }
        }
    }
    // Let the signal do what it would have done without us.
    struct sigaction dfl {};
    // The signal is blocked while its own handler runs, so the raise below stays pending and takes
    // effect, with the default action, once this function returns.
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    ::raise(sig);
}

}  // namespace

bool FatalSignalReport::Install(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int old = g_dirFd.exchange(fd);
    if (old >= 0) ::close(old);
    g_entered = false;
    ++g_users;
    // Registering again would save OnFatalSignal itself in g_previous, and Uninstall would then
    // restore it instead of the original handler.
    if (g_installed) return true;

    // backtrace() loads its unwinder on first use, which allocates: do it now.
    void* warm[4];
    (void)::backtrace(warm, 4);

    g_altStack.resize(64 * 1024 + SIGSTKSZ);
    stack_t stack{};
    stack.ss_sp = g_altStack.data();
    stack.ss_size = g_altStack.size();
    ::sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &action, &g_previous[i]);
    g_installed = true;
    return true;
}

void FatalSignalReport::Uninstall() {
    // After two Installs the first Uninstall goes from 2 to 1 and returns; the second reaches 0
    // and restores.
    if (g_users > 0 && --g_users > 0) return;  // another reporter still relies on the handlers
    if (g_installed) {
        for (std::size_t i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &g_previous[i], nullptr);
        g_installed = false;
    }
    int old = g_dirFd.exchange(-1);
    if (old >= 0) ::close(old);
}

void FatalSignalReport::SetContext(std::string_view text) {
    // The index is stored only after text and size are complete. Two callers at once would pick
    // the same buffer, hence the single-thread rule.
    const int next = 1 - g_current.load();
    auto& buffer = g_context[next];
    buffer.size = std::min(text.size(), sizeof buffer.text);
    std::memcpy(buffer.text, text.data(), buffer.size);
    g_current.store(next);
}

}  // namespace Platform
