/*
 * Keeps crash reports as files in one folder, with the file names as the only index: sorting them
 * gives the order of age that pruning and the search for the newest rely on. New reports enter
 * through Add; raw files left by a fatal signal are turned into ordinary reports by Collect. Both
 * paths cut the text and then prune.
 */
#include "platform/crashreport/CrashReportStore.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "platform/crashreport/ReportScrubber.h"

namespace Platform {
namespace {

constexpr std::string_view kPrefix = "crash-";
constexpr std::string_view kReportSuffix = ".txt";
constexpr std::string_view kRawSuffix = "-fatal.raw";
constexpr std::string_view kBacktrace = "\nBacktrace:\n";

std::vector<std::filesystem::path> Files(const std::filesystem::path& folder, bool raw) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    // The error-code forms end the loop instead of throwing, so a folder that does not exist gives
    // an empty list.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto name = it->path().filename().string();
        const bool match = raw ? name.starts_with(kPrefix) && name.ends_with(kRawSuffix)
                               : CrashReportStore::IsReportName(name);
        if (match) out.push_back(it->path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string Cut(std::string_view text) {
    if (text.size() <= CrashReportStore::MaxReportBytes) return std::string(text);
    constexpr std::string_view note = "\n[report cut]\n";
    // The note counts towards the limit: 65536 - 14 = 65522 bytes of text are kept, and the result
    // is exactly 65536 bytes long.
    std::string out(text.substr(0, CrashReportStore::MaxReportBytes - note.size()));
    out += note;
    return out;
}

}  // namespace

CrashReportStore::CrashReportStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

bool CrashReportStore::IsReportName(std::string_view name) {
    return name.starts_with(kPrefix) && name.ends_with(kReportSuffix);
}

std::optional<std::filesystem::path> CrashReportStore::Add(std::string_view text) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    char name[96];
    // Zero padding makes text order equal time order. The process id and the counter keep names
    // apart when reports fall in the same millisecond.
    std::snprintf(name, sizeof name, "crash-%015lld-%ld-%u.txt", static_cast<long long>(ms),
                  static_cast<long>(::getpid()), ++sequence_);
    auto path = folder_ / name;
    // Pruning comes after a successful write, so a failed one costs no older report.
    if (!Engine::AtomicFile::Write(path, Cut(text), nullptr, 0600)) return std::nullopt;
    Prune();
    return path;
}

void CrashReportStore::Prune() {
    auto files = Files(folder_, false);
    std::error_code ec;
    // With 23 files, indexes 0 to 2 are removed. The sum on the left avoids the unsigned wrap that
    // size minus 20 would give for a shorter list.
    for (std::size_t i = 0; i + MaxReports < files.size(); ++i) std::filesystem::remove(files[i], ec);
}

CrashReportStore::Kept CrashReportStore::Collect() {
    for (const auto& raw : Files(folder_, true)) {
        if (auto text = Engine::AtomicFile::Read(raw)) {
            auto name = raw.filename().string();
            // The new name keeps the raw file's time, so the report sorts by when the crash
            // happened. A repeated attempt writes to the same name and makes no duplicate.
            name.replace(name.size() - kRawSuffix.size(), kRawSuffix.size(), "-fatal.txt");
            // The context was cleaned before the crash; the backtrace names
            // the executable's folders.
            const auto trace = text->find(kBacktrace);
            if (trace != std::string::npos) {
                *text = text->substr(0, trace) + ReportScrubber::Scrub(std::string_view(*text).substr(trace));
            }
            if (!Engine::AtomicFile::Write(folder_ / name, Cut(*text), nullptr, 0600)) {
                continue;  // kept raw; tried again at the next start
            }
        }
        std::error_code ec;
        // The raw file goes only after its report is written; a process that ends in between still
        // has the text.
        std::filesystem::remove(raw, ec);
    }
    Prune();
    auto files = Files(folder_, false);
    Kept kept;
    kept.count = files.size();
    if (!files.empty()) kept.newest = files.back();
    return kept;
}

CrashReportStore::Kept CrashReportStore::LogKept() {
    auto kept = Collect();
    if (kept.count > 0) {
        Engine::Log::InfoF("Crash reports kept: {} in {} (newest: {})", kept.count, folder_.string(),
                           kept.newest->filename().string());
    }
    return kept;
}

}  // namespace Platform
