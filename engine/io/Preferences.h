#pragma once
// Engine::Preferences: the engine's persistent key-value preferences (ints,
// floats and strings), one JSON object in DataDir()/prefs.json.
//
// Loading is lazy: the first call reads the file; a file that does not parse
// is logged once as a warning and read as empty. When the data folder changes
// (a new TestHost), pending changes are written to the old folder and the
// preferences of the new one are read. Changes are written atomically (see
// AtomicFile) by Save(); at the end of a frame in which something changed,
// at most once every MinSaveInterval seconds (a value set every frame costs
// one write per interval, not one per frame), by the background writer so
// the frame does not wait for the disk; when the application is
// paused; when the runtime shuts down and, for anything changed after that,
// when the process exits. The next runtime reads the file again.
//
// A value keeps its type: GetInt of a key that holds a string gives the
// default. GetFloat also reads an integer.

#include <string>
#include <string_view>

namespace Engine {

class Preferences {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes pending changes now; false (and an error in the log) when the
    // file cannot be written, in which case the changes stay pending.
    static bool Save();
    // Writes pending changes without waiting for the disk: the writer thread
    // of AtomicFile::WriteInBackground makes the write, in order with every
    // other write; a failure is logged at a later frame's end and the changes
    // are written again.
    static void SaveInBackground();

    static constexpr std::string_view FileName = "prefs.json";
    // Seconds between two writes at frame ends (on the frame clock).
    static constexpr double MinSaveInterval = 2.0;
};

}  // namespace Engine
