/*
 * Turns logged exceptions into scrubbed report files and prepares context for the fatal-signal
 * handler. A log listener collects recent lines and passes exceptions to Report, which applies a
 * rate limit, builds the text and queues it; a writer thread then stores it, so the logging caller
 * does not wait for the disk. The mutex covers the queue, the writer's flags and the total of
 * dropped reports, not the metadata, log lines or tokens.
 */
#include "platform/crashreport/DiskCrashReporter.h"

#include <algorithm>
#include <chrono>

#include "platform/crashreport/CrashReporting.h"
#include "platform/crashreport/FatalSignalReport.h"
#include "platform/crashreport/ReportScrubber.h"

namespace Platform {

namespace {

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

DiskCrashReporter::DiskCrashReporter(std::filesystem::path folder, bool handleFatalSignals, RateLimit limit)
    : store_(std::move(folder)), limit_(std::move(limit)), handlesSignals_(handleFatalSignals) {
    if (!limit_.clock) limit_.clock = SteadySeconds;
    tokens_ = limit_.burst;
    lastRefill_ = limit_.clock();
    // Reports are the user's private data, as the rest of the data folder.
    std::error_code ec;
    std::filesystem::create_directories(store_.Folder(), ec);
    std::filesystem::permissions(store_.Folder(), std::filesystem::perms::owner_all, ec);
    // The folder must exist before the handler is installed for it. If installing fails, the flag
    // turns false and both context refreshes and the uninstall are skipped.
    if (handlesSignals_) handlesSignals_ = FatalSignalReport::Install(store_.Folder());
    RefreshFatalContext();
    writer_ = std::thread([this] { WriteReports(); });
    // Listening starts last, when the writer and the context are ready for the first entry.
    listener_ = Engine::Log::AddListener([this](const Engine::LogEntry& entry) { OnLog(entry); });
}

DiskCrashReporter::~DiskCrashReporter() {
    // Teardown reverses the set-up: the source of reports stops first, then the writer drains its
    // queue, and the signal handler goes last.
    listener_.Reset();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    writer_.join();  // the reports already taken are written first
    if (handlesSignals_) FatalSignalReport::Uninstall();
}

void DiskCrashReporter::WriteReports() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
        // The queue is tested rather than the stop flag, so a stop request still lets every queued
        // report be written.
        if (pending_.empty()) return;  // stopping, and all written
        std::string text = std::move(pending_.front());
        pending_.pop_front();
        writing_ = true;
        // The lock is released during the disk write so that Report can queue meanwhile. The
        // writing flag tells Flush that an empty queue does not yet mean a finished file.
        lock.unlock();
        store_.Add(text);
        lock.lock();
        writing_ = false;
        if (pending_.empty()) idle_.notify_all();
    }
}

void DiskCrashReporter::Flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return pending_.empty() && !writing_; });
}

std::size_t DiskCrashReporter::DroppedReports() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

bool DiskCrashReporter::TakeToken() {
    const double now = limit_.clock();
    if (limit_.refillSeconds > 0 && now > lastRefill_) {
        // Tokens return in fractions up to the burst size: with refillSeconds at 10, a pause of 5
        // seconds adds 0.5. A refill time of 0 or less adds none, so only the initial burst is
        // ever available.
        tokens_ = std::min(limit_.burst, tokens_ + (now - lastRefill_) / limit_.refillSeconds);
    }
    lastRefill_ = now;
    if (tokens_ < 1) return false;
    tokens_ -= 1;
    return true;
}

void DiskCrashReporter::Report(std::string_view message) {
    bool queued = false;
    if (TakeToken()) {
        // A message of any length is cut before it is cleaned.
        std::string heading = "Exception: ";
        if (droppedSinceLast_ > 0) {
            heading = "(" + std::to_string(droppedSinceLast_) +
                      " earlier reports were not kept: too many at once)\n" + heading;
        }
        auto text = ReportText(heading, message.substr(0, CrashReportStore::MaxReportBytes));
        std::lock_guard lock(mutex_);
        // A full queue drops the new report and keeps the older ones; the token is spent either
        // way.
        if (pending_.size() < MaxPending) {
            pending_.push_back(std::move(text));
            queued = true;
        }
    }
    if (queued) {
        // Reset only once a report is queued, so a heading lost with its report has its count
        // carried into the next one.
        droppedSinceLast_ = 0;
        wake_.notify_one();
        return;
    }
    ++droppedSinceLast_;
    std::lock_guard lock(mutex_);
    ++dropped_;
}

std::string DiskCrashReporter::UserName() const {
    auto it = metadata_.find("username");
    return it == metadata_.end() ? std::string() : it->second;
}

void DiskCrashReporter::SetUserMetadata(const std::string& key, const std::string& value) {
    metadata_[key] = value;
    RefreshFatalContext();
}

void DiskCrashReporter::RemoveUserMetadata(const std::string& key) {
    metadata_.erase(key);
    RefreshFatalContext();
}

void DiskCrashReporter::SetLogLinesKept(int lines) {
    // Zero or a negative number turns line keeping off and empties the list.
    linesKept_ = lines > 0 ? static_cast<std::size_t>(lines) : 0;
    while (lines_.size() > linesKept_) lines_.pop_front();
    RefreshFatalContext();
}

std::string DiskCrashReporter::ReportText(std::string_view heading, std::string_view message) const {
    const auto user = UserName();
    std::string text(heading);
    text += ReportScrubber::Scrub(message, user);
    text += "\n\nMetadata:\n";
    for (const auto& [key, value] : metadata_) {
        text += ReportScrubber::Scrub(key, user);
        text += ": ";
        // Keys named by the scrubber keep their value verbatim; other values are scrubbed with the
        // user name.
        text += ReportScrubber::KeepsValueOf(key) ? value : ReportScrubber::Scrub(value, user);
        text += '\n';
    }
    text += "\nLast log lines:\n";
    for (const auto& line : lines_) {
        // These lines were scrubbed when OnLog took them in.
        text += line;
        text += '\n';
    }
    return text;
}

void DiskCrashReporter::OnLog(const Engine::LogEntry& entry) {
    if (entry.level == Engine::LogLevel::Exception) {
        // Reported before the entry joins the kept lines, so the report shows what led up to it
        // and does not repeat its own message there.
        Report(entry.exception ? std::string_view(entry.exception->what()) : entry.text);
    }
    if (linesKept_ == 0) return;
    // Twice the kept length is scrubbed and only then cut, so the scrubber sees what follows the
    // cutting point while its work stays bounded.
    auto line = ReportScrubber::Scrub(entry.text.substr(0, MaxLineBytes * 2), UserName());
    if (line.size() > MaxLineBytes) line.resize(MaxLineBytes);
    lines_.push_back(std::move(line));
    while (lines_.size() > linesKept_) lines_.pop_front();
    RefreshFatalContext();
}

void DiskCrashReporter::RefreshFatalContext() {
    if (!handlesSignals_) return;
    // Built ahead after each change, with no heading or message, because text cannot be scrubbed
    // while the process is dying.
    FatalSignalReport::SetContext(ReportText("", ""));
}

void DiskCrashReporter::Start(const std::filesystem::path& folder) {
    // Raw reports of an earlier run are converted before the new reporter starts on the same
    // folder.
    CrashReportStore(folder).LogKept();
    CrashReporting::SetCurrent(std::make_shared<DiskCrashReporter>(folder));
}

}  // namespace Platform
