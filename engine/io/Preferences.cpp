#include "engine/io/Preferences.h"

#include <boost/json.hpp>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Paths.h"

namespace Engine {
namespace {

struct State {
    bool loaded = false;
    std::filesystem::path dir;
    boost::json::object values;
    bool dirty = false;
    bool lastSaveFailed = false;
    bool reloadWhenClean = false;
    bool hooked = false;
    // When the last write ended (RealtimeSinceStartup); none yet: negative.
    double lastSaveTime = -1.0;
    bool lastSaveInRun = false;
    // The last write handed to the writer thread, until its outcome is seen.
    std::shared_ptr<const AtomicFile::Queued> queued;
    double saveTimeBeforeQueued = -1.0;
    bool saveInRunBeforeQueued = false;
    std::vector<Subscription> subs;
};

State& S() {
    static State s;
    return s;
}

std::filesystem::path FileIn(const std::filesystem::path& dir) {
    return dir / std::string(Preferences::FileName);
}

void Failed(const std::string& error) {
    auto& s = S();
    if (!s.lastSaveFailed) Log::ErrorF("Preferences could not be saved: {}", error);
    s.lastSaveFailed = true;
}

void Saved() {
    auto& s = S();
    s.dirty = false;
    if (Runtime::IsRunning()) {
        s.lastSaveTime = Time::RealtimeSinceStartup();
        s.lastSaveInRun = true;
    }
}

// The outcome of a write made in the background, once it has ended: a
// failed one leaves the changes pending, to be written again.
void TakeQueuedOutcome() {
    auto& s = S();
    if (!s.queued || !s.queued->Done()) return;
    if (s.queued->Succeeded()) {
        s.lastSaveFailed = false;
    } else {
        // As a failed write made at once: the changes stay pending and are
        // due again at the next frame's end.
        Failed(s.queued->Error());
        s.dirty = true;
        s.lastSaveTime = s.saveTimeBeforeQueued;
        s.lastSaveInRun = s.saveInRunBeforeQueued;
    }
    s.queued.reset();
}

// Waits for a write made in the background and takes its outcome.
void Settle() {
    if (!S().queued) return;
    AtomicFile::Flush();
    TakeQueuedOutcome();
}

bool SaveNow() {
    auto& s = S();
    if (!s.loaded) return true;
    Settle();
    std::string error;
    if (!AtomicFile::Write(FileIn(s.dir), boost::json::serialize(s.values), &error)) {
        Failed(error);
        return false;
    }
    s.lastSaveFailed = false;
    Saved();
    return true;
}

// The same write, made by the writer thread: the frame does not wait for
// the disk. The outcome is taken at a later frame's end (or by the next
// write made at once).
void SaveInBackgroundNow() {
    auto& s = S();
    if (!s.loaded) return;
    TakeQueuedOutcome();
    s.saveTimeBeforeQueued = s.lastSaveTime;
    s.saveInRunBeforeQueued = s.lastSaveInRun;
    s.queued = AtomicFile::WriteInBackground(FileIn(s.dir), boost::json::serialize(s.values));
    Saved();
}

// At a frame's end: a change is written at once when nothing was written in
// the last MinSaveInterval seconds, else at the first frame end after that.
bool SaveIsDue() {
    auto& s = S();
    if (!s.lastSaveInRun) return true;
    return Time::RealtimeSinceStartup() - s.lastSaveTime >= Preferences::MinSaveInterval;
}

void Load() {
    auto& s = S();
    s.values.clear();
    s.dirty = false;
    s.lastSaveFailed = false;
    s.loaded = true;
    auto path = FileIn(s.dir);
    auto text = AtomicFile::Read(path);
    if (!text) return;
    boost::json::parse_options options;
    // Keys and values are stored as the bytes they were given; a key that is
    // not valid UTF-8 must not make the whole file unreadable.
    options.allow_invalid_utf8 = true;
    boost::system::error_code ec;
    auto value = boost::json::parse(*text, ec, {}, options);
    if (ec || !value.is_object()) {
        Log::WarningF("Preferences file {} is corrupt ({}); starting with empty preferences", path.string(),
                      ec ? ec.message() : std::string("not a JSON object"));
        return;
    }
    s.values = std::move(value.as_object());
}

void Hook() {
    auto& s = S();
    if (s.hooked) return;
    s.hooked = true;
    s.subs.push_back(Runtime::OnPhase(Phase::EndOfFrame).Add([] {
        TakeQueuedOutcome();
        if (S().dirty && SaveIsDue()) SaveInBackgroundNow();
    }));
    s.subs.push_back(Runtime::OnShutdown().Add([] {
        auto& st = S();
        Settle();
        if (st.dirty) SaveNow();
        // The next runtime's clock starts again from zero.
        st.lastSaveInRun = false;
        // The next runtime reads the file again, unless something changes a
        // value after this (a later shutdown step): that change is kept and
        // written at the next frame's end or at exit.
        st.reloadWhenClean = true;
    }));
    // Changes made after the last frame are not lost when the process ends.
    std::atexit([] {
        Settle();
        if (S().dirty) SaveNow();
    });
}

boost::json::object& Values() {
    Hook();
    auto& s = S();
    auto dir = Paths::DataDir();
    if (s.reloadWhenClean && !s.dirty) s.loaded = false;
    s.reloadWhenClean = false;
    if (!s.loaded || dir != s.dir) {
        if (s.loaded) Settle();
        if (s.loaded && s.dirty) SaveNow();
        s.dir = dir;
        Load();
    }
    return s.values;
}

void Put(std::string_view key, boost::json::value v) {
    auto& values = Values();
    auto it = values.find(key);
    if (it != values.end() && it->value() == v) return;
    values[key] = std::move(v);
    S().dirty = true;
}

}  // namespace

int Preferences::GetInt(std::string_view key, int defaultValue) {
    auto& values = Values();
    auto it = values.find(key);
    if (it == values.end() || !it->value().is_int64()) return defaultValue;
    auto v = it->value().get_int64();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(v);
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
    auto& values = Values();
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const auto& v = it->value();
    if (v.is_double()) return static_cast<float>(v.get_double());
    if (v.is_int64()) return static_cast<float>(v.get_int64());
    if (v.is_string()) {
        // Non-finite floats are stored as text, JSON has no number for them.
        auto t = v.get_string();
        if (t == "NaN") return std::numeric_limits<float>::quiet_NaN();
        if (t == "Infinity") return std::numeric_limits<float>::infinity();
        if (t == "-Infinity") return -std::numeric_limits<float>::infinity();
    }
    return defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    auto& values = Values();
    auto it = values.find(key);
    if (it == values.end() || !it->value().is_string()) return std::string(defaultValue);
    return std::string(it->value().get_string());
}

void Preferences::SetInt(std::string_view key, int value) {
    Put(key, static_cast<std::int64_t>(value));
}

void Preferences::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        Put(key, "NaN");
    } else if (std::isinf(value)) {
        Put(key, value > 0 ? "Infinity" : "-Infinity");
    } else {
        Put(key, static_cast<double>(value));
    }
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Put(key, boost::json::string(value));
}

bool Preferences::HasKey(std::string_view key) {
    return Values().contains(key);
}

void Preferences::DeleteKey(std::string_view key) {
    if (Values().erase(key) > 0) S().dirty = true;
}

void Preferences::DeleteAll() {
    auto& values = Values();
    if (values.empty()) return;
    values.clear();
    S().dirty = true;
}

bool Preferences::Save() {
    Values();
    Settle();
    if (!S().dirty) return true;
    return SaveNow();
}

void Preferences::SaveInBackground() {
    Values();
    if (S().dirty) SaveInBackgroundNow();
}

}  // namespace Engine
