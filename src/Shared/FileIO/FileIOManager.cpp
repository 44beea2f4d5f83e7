/*
 * Reads and writes a local JSON copy of the app data. A read tries the stored file, then the
 * bundled asset, then settles for a default-constructed record; an empty fileText is the signal
 * that sends it on to the next stage. A write renders the record as indented text, hands it to a
 * worker thread and checks once a frame for the outcome. Writes are chained through a static
 * future. Init has to run before a read can fall back on the asset.
 */
#include "src/Shared/FileIO/FileIOManager.h"

#include <boost/json.hpp>
#include <chrono>
#include <exception>
#include <filesystem>
#include <future>
#include <utility>

#include "engine/io/AtomicFile.h"
#include "engine/io/FileStore.h"
#include "engine/io/Resources.h"
#include "src/Shared/FileIO/FileIOException.h"
#include "src/Shared/Networking/ApiDataCustomJsonConverter.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::FileIO {
namespace {

using Networking::NWAppData;

const Utils::Logger& Log() {
    static const Utils::Logger logger(std::string("Quorvel.Common.FileIOManager"));
    return logger;
}

// JSON text indented by two spaces per level, one member or element a line.
void WriteIndented(const boost::json::value& v, int depth, std::string& out) {
    const auto newline = [&out](int level) {
        out += '\n';
        out.append(static_cast<std::size_t>(level) * 2, ' ');
    };
    // Empty objects and arrays skip both branches and come out of the serializer on one line.
    // {"a":[1]} at depth 0 puts "a" after two spaces, 1 after four, the closing bracket after two
    // and the closing brace at the margin.
    if (v.is_object() && !v.as_object().empty()) {
        out += '{';
        bool first = true;
        for (const auto& member : v.as_object()) {
            if (!first) out += ',';
            first = false;
            newline(depth + 1);
            // Wrapping the key in a value makes the serializer quote and escape it.
            out += boost::json::serialize(boost::json::value(member.key()));
            out += ": ";
            WriteIndented(member.value(), depth + 1, out);
        }
        newline(depth);
        out += '}';
    } else if (v.is_array() && !v.as_array().empty()) {
        out += '[';
        bool first = true;
        for (const auto& element : v.as_array()) {
            if (!first) out += ',';
            first = false;
            newline(depth + 1);
            WriteIndented(element, depth + 1, out);
        }
        newline(depth);
        out += ']';
    } else {
        out += boost::json::serialize(v);
    }
}

std::string& CachedFile() {
    static std::string s;
    return s;
}
std::string& BackupLocation() {
    static std::string s;
    return s;
}

}  // namespace

// Until this runs both strings are empty. The fallback read treats an empty asset location as a
// failure, while the stored file is opened by its name and does not depend on this call.
void FileIOManager::Init() {
    CachedFile() = Engine::FileStore::PersistentDataPath() + "/" + CACHED_APP_CONFIG_FILE_NAME;
    BackupLocation() = "AppConfig/AppStartupBackup";
}

const std::string& FileIOManager::CACHED_APP_CONFIG_FILE() {
    return CachedFile();
}
const std::string& FileIOManager::BACKUP_CONFIG_LOCATION() {
    return BackupLocation();
}

Engine::Task<NWAppData> FileIOManager::ReadDefaultAppConfigAsync() {
    NWAppData result{};
    std::optional<std::string> fileText = std::string();
    try {
        auto text = co_await Engine::FileStore::ReadAllTextAsync(CACHED_APP_CONFIG_FILE_NAME);
        if (text) {
            fileText = *text;
            result = Networking::ApiDataCustomJsonConverter<NWAppData>::ReadJson(*fileText);
            Log().Info("Successfully read cached config data from file system.");
        } else {
            Log().Info("Cached config data not found in file system");
            fileText = std::string();
        }
    } catch (const std::exception& e) {
        Log().Error("Problem reading cached config data from file system: ", e);
        result = NWAppData{};
        fileText = std::string();
    }
    // A missing file, one that failed to parse and one of zero length arrive here with empty text,
    // so the three share this fallback.
    if (IsEmptyData(fileText)) {
        try {
            if (BackupLocation().empty()) {
                throw FileIOException("There was a problem when attempting file IO exception,");
            }
            auto asset = Engine::Resources::LoadText(BackupLocation());
            if (asset) {
                fileText = *asset;
                result = Networking::ApiDataCustomJsonConverter<NWAppData>::ReadJson(*fileText);
                Log().Info("Successfully read backup config data from resources.");
            }
        } catch (const std::exception& e) {
            Log().Error("Problem reading backup config data from resource: ", e);
            result = NWAppData{};
            fileText = std::string();
        }
    }
    if (IsEmptyData(fileText)) {
        Log().Error("A problem occured with parsing the json data from the saved file. No backups loaded.");
    }
    co_return result;
}

Engine::Task<void> FileIOManager::WriteDefaultAppConfig(NWAppData newConfigData) {
    enum class Outcome { Written, Unchanged, NotWriteable };
    try {
        boost::json::object root;
        root["data"] = newConfigData.ToJson().Object();
        std::string text;
        WriteIndented(root, 0, text);
        text += '\n';
        // The crash-safe write flushes the file and its folder to the disk,
        // which can take a tenth of a second: it runs off the main thread, so
        // no frame (and no start-up request) waits for it, and not at all when
        // the file already holds this text. The task ends when it is done; a
        // task dropped early still waits for the write before it goes. Writes
        // follow one another (each waits for the one before it), so two never
        // share the temporary file.
        static std::shared_future<void> previousWrite;
        // A call leaves its own future in previousWrite and takes the one that was there: with
        // writes A, B and C, B waits for A and C for B. The exchange has no lock, so the calls
        // must come from one thread.
        std::promise<void> thisWriteDone;
        auto before = std::exchange(previousWrite, thisWriteDone.get_future().share());
        std::future<Outcome> writing =
            std::async(std::launch::async, [path = Engine::FileStore::PathOf(CACHED_APP_CONFIG_FILE_NAME),
                                            text = std::move(text), before = std::move(before),
                                            done = std::move(thisWriteDone)]() mutable {
                // The first write finds a default-constructed future, on which wait must not be
                // called.
                if (before.valid()) before.wait();
                // The destructor signals on a normal return and on an exception alike, so the next
                // write in line is released however this one ends.
                struct Signal {
                    std::promise<void>& done;
                    ~Signal() { done.set_value(); }
                } signal{done};
                // Read after the wait, so it sees the previous write's result. The match is byte
                // for byte, trailing newline included; the same data in another layout is
                // rewritten.
                if (auto current = Engine::AtomicFile::Read(path); current && *current == text)
                    return Outcome::Unchanged;
                return Engine::AtomicFile::Write(path, text) ? Outcome::Written : Outcome::NotWriteable;
            });
        // A zero timeout asks without blocking. The launch policy above matters here: a deferred
        // task would report deferred, not ready, and this loop would not end.
        while (writing.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            co_await Engine::NextFrame();
        // get rethrows what the worker threw, and the handler below logs it.
        switch (writing.get()) {
            case Outcome::NotWriteable:
                Log().Warn("Error writing new default app config to file system: file not writeable");
                co_return;
            case Outcome::Unchanged:
                Log().Info("The default app config on the file system is already up to date.");
                co_return;
            case Outcome::Written:
                break;
        }
        Log().Info("Successfully wrote a new default app config to file system.");
    } catch (const std::exception& e) {
        Log().Error("Problem writing new default app config to file system: ", e);
    }
}

}  // namespace Quorvel::Common::FileIO
