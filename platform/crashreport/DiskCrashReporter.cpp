#include "platform/crashreport/DiskCrashReporter.h"

#include "platform/crashreport/CrashReporting.h"
#include "platform/crashreport/FatalSignalReport.h"
#include "platform/crashreport/ReportScrubber.h"

namespace Platform {

DiskCrashReporter::DiskCrashReporter(std::filesystem::path folder, bool handleFatalSignals)
    : store_(std::move(folder)), handlesSignals_(handleFatalSignals) {
    // Reports are the user's private data, as the rest of the data folder.
    std::error_code ec;
    std::filesystem::create_directories(store_.Folder(), ec);
    std::filesystem::permissions(store_.Folder(), std::filesystem::perms::owner_all, ec);
    if (handlesSignals_) handlesSignals_ = FatalSignalReport::Install(store_.Folder());
    RefreshFatalContext();
    listener_ = Engine::Log::AddListener([this](const Engine::LogEntry& entry) { OnLog(entry); });
}

DiskCrashReporter::~DiskCrashReporter() {
    listener_.Reset();
    if (handlesSignals_) FatalSignalReport::Uninstall();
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
        text += ReportScrubber::KeepsValueOf(key) ? value : ReportScrubber::Scrub(value, user);
        text += '\n';
    }
    text += "\nLast log lines:\n";
    for (const auto& line : lines_) {
        text += line;
        text += '\n';
    }
    return text;
}

void DiskCrashReporter::OnLog(const Engine::LogEntry& entry) {
    if (entry.level == Engine::LogLevel::Exception) {
        const std::string message = entry.exception ? entry.exception->what() : std::string(entry.text);
        store_.Add(ReportText("Exception: ", message));
    }
    if (linesKept_ == 0) return;
    auto line = ReportScrubber::Scrub(entry.text.substr(0, MaxLineBytes * 2), UserName());
    if (line.size() > MaxLineBytes) line.resize(MaxLineBytes);
    lines_.push_back(std::move(line));
    while (lines_.size() > linesKept_) lines_.pop_front();
    RefreshFatalContext();
}

void DiskCrashReporter::RefreshFatalContext() {
    if (!handlesSignals_) return;
    FatalSignalReport::SetContext(ReportText("", ""));
}

void DiskCrashReporter::Start(const std::filesystem::path& folder) {
    CrashReportStore(folder).LogKept();
    CrashReporting::SetCurrent(std::make_shared<DiskCrashReporter>(folder));
}

}  // namespace Platform
