#pragma once
// Engine::AtomicFile: whole-file reads and crash-safe whole-file writes.
//
// Write() puts the new content in a temporary file in the same folder,
// flushes it to the disk (fsync), renames it over the target and flushes the
// folder, so a crash or a kill at any moment leaves either the old file or
// the new one, never a mix of both or a truncated file. A killed writer may
// leave its temporary file ("<name>.tmp.<pid>") behind; the next write of the
// same target removes every such file whose process is gone, and readers
// never look at them.

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class AtomicFile {
public:
    // The points of a write at which a fault hook runs, in order.
    enum class Stage {
        PartWritten,  // the first half of the content is in the temporary file
        Written,      // the temporary file is complete and on the disk; not renamed yet
        Renamed,      // the target now holds the new content
    };
    using FaultHook = void (*)(Stage stage, const std::filesystem::path& target);

    // The whole file, or nothing when it does not exist or cannot be read.
    static std::optional<std::string> Read(const std::filesystem::path& path);
    // Replaces the file's content; creates missing parent folders. Returns
    // false and sets `error` (when given) on failure; the old file then
    // stays as it was. `mode` is the new file's permission bits, exactly as
    // given: by default the owner's only, as every file of the data folder.
    static bool Write(const std::filesystem::path& path, std::string_view content,
                      std::string* error = nullptr, unsigned mode = 0600);

    // A write queued by WriteInBackground: Done() once it ended, then
    // Succeeded() and, when it failed, Error().
    class Queued {
    public:
        bool Done() const { return state.load(std::memory_order_acquire) != 0; }
        bool Succeeded() const { return state.load(std::memory_order_acquire) == 1; }
        const std::string& Error() const { return error; }
        // The writer thread's report (callers only see a const Queued).
        void Finish(bool written, std::string failure) {
            error = std::move(failure);
            state.store(written ? 1 : 2, std::memory_order_release);
        }

    private:
        std::atomic<int> state{0};  // 0 queued, 1 written, 2 failed
        std::string error;
    };
    // The same crash-safe write, made by a writer thread of the process so
    // the caller does not wait for the disk. Queued writes are made one after
    // another in the order they were queued; Write and Flush wait for every
    // write queued before them, so the disk sees the writes in the order they
    // were asked for, however each was made, and Read waits for those of its
    // own file, so it sees the last of them. The queue is emptied when the process exits; a crash or a
    // kill before a queued write ended leaves its file as it was.
    static std::shared_ptr<const Queued> WriteInBackground(const std::filesystem::path& path, std::string content,
                                                           unsigned mode = 0600);
    // Waits until every write queued so far has ended.
    static void Flush();

    // The temporary file name a process uses for `path`.
    static std::filesystem::path TemporaryPathOf(const std::filesystem::path& path, long pid);
    // Removes the temporary files of `path` left by processes that are gone;
    // returns how many were removed.
    static int RemoveStaleTemporaries(const std::filesystem::path& path);

    // Crash tests: a hook called at each Stage of every write of this
    // process, on the thread that makes the write (nullptr: none). A test's
    // child process stops or kills itself there to leave the disk exactly as
    // a crash at that point would.
    static void SetFaultHook(FaultHook hook);
};

}  // namespace Engine
