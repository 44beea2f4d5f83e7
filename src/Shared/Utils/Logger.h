#pragma once
// Logger: a named writer of log lines. Every call writes one line to the
// engine's log, whatever its level (no filters); the line is
// "[" + name + "] " + the formatted text, or the text alone without a name.
//
//     static const Logger logger = Logger::GetLogger<ServiceLocator>();
//     logger.Warn("no binding for {0}", name);
//     logger.Error("Saving failed: ", ex);   // message of ex appended, ex uploaded
//
// The format is a composite format (Format.h). When the last argument is an
// exception, its message is appended to the line and the exception is
// uploaded to crash reporting (its data entries as user metadata around the
// engine's exception log), at every level; a cancellation is never written to
// the exception log. Error lines also go to ActiveLogErrorHandler. An
// ill-formed format never throws out of the logger.

#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "src/Shared/Utils/FormatArg.h"
#include "src/Shared/Utils/ILogErrorHandler.h"
#include "src/Shared/Utils/TypeName.h"

namespace Quorvel::Common::Utils {

class Logger {
public:
    enum class Level { Debug = 0, Info = 1, Warn = 2, Error = 3, Max = 4 };

    // The error hook; the game session sets it while a match runs. Not owned.
    static inline ILogErrorHandler* ActiveLogErrorHandler = nullptr;
    // Longest metadata value uploaded with an exception, in characters.
    static constexpr std::size_t MAX_METADATA_LENGTH = 1024;

    explicit Logger(std::optional<std::string> name = std::nullopt) : name_(std::move(name)) {}
    explicit Logger(const std::type_info& type) : name_(FullTypeName(type)) {}

    static Logger GetLogger(const std::type_info& type) { return Logger(type); }
    template <typename T>
    static Logger GetLogger() {
        return Logger(typeid(T));
    }

    const std::optional<std::string>& Name() const { return name_; }

    template <typename... A>
    void Debug(std::string_view fmt, const A&... args) const {
        const std::array<FormatArg, sizeof...(A)> list{FormatArg(args)...};
        Write(Level::Debug, fmt, list);
    }
    template <typename... A>
    void Info(std::string_view fmt, const A&... args) const {
        const std::array<FormatArg, sizeof...(A)> list{FormatArg(args)...};
        Write(Level::Info, fmt, list);
    }
    template <typename... A>
    void Warn(std::string_view fmt, const A&... args) const {
        const std::array<FormatArg, sizeof...(A)> list{FormatArg(args)...};
        Write(Level::Warn, fmt, list);
    }
    template <typename... A>
    void Error(std::string_view fmt, const A&... args) const {
        const std::array<FormatArg, sizeof...(A)> list{FormatArg(args)...};
        Write(Level::Error, fmt, list);
    }

    void Log(Level level, std::string_view fmt, const std::vector<FormatArg>& args) const;

private:
    // The one writer: the line is built in a buffer the thread reuses.
    void Write(Level level, std::string_view fmt, std::span<const FormatArg> args) const;
    static void Upload(const std::exception& e);
    std::optional<std::string> name_;
};

}  // namespace Quorvel::Common::Utils
