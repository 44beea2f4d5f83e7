/*
 * Builds one line per call and passes it on in a fixed order: name and formatted text, the message
 * of a trailing exception, the engine's log, the error hook, then crash reporting. The line sits
 * in a per-thread buffer leased for the whole call, so a listener that logs again on the same
 * thread gets another one. Failures while formatting or uploading are caught as std::exception and
 * reported straight to the engine's log.
 */
#include "src/Shared/Utils/Logger.h"

#include "engine/core/Log.h"
#include "platform/crashreport/CrashReporting.h"
#include "src/Shared/Utils/DetailedMessageException.h"
#include "src/Shared/Utils/Extensions.h"
#include "src/Shared/Utils/Format.h"
#include "src/Shared/Utils/QuorvelException.h"

namespace Quorvel::Common::Utils {

namespace {

// The first `limit` characters of a UTF-8 text, never splitting a character.
std::string CutCharacters(const std::string& text, std::size_t limit) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character, so only other bytes count. With limit
        // 1, a two-byte character followed by "b" is cut at byte 2, where the next character
        // starts.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (chars == limit) return text.substr(0, i);
            ++chars;
        }
    }
    return text;
}

// The buffers lines are built in, one per depth of a logger called while a
// line is written (a listener that logs in turn); deeper calls build their own.
struct LineBuffers {
    static constexpr int kDepth = 4;
    static constexpr std::size_t kKeptBytes = 16 * 1024;  // a longer line's room is given back
    std::string lines[kDepth];
    int depth = 0;
};
thread_local LineBuffers t_lineBuffers;

// Members are initialised in declaration order, so buffers and own must stay above line, which
// binds to one of them. Leases must end in reverse order of creation, since depth is a plain
// counter.
struct LineLease {
    LineBuffers& buffers = t_lineBuffers;
    std::string own;
    std::string& line;
    LineLease() : line(buffers.depth < LineBuffers::kDepth ? buffers.lines[buffers.depth] : own) {
        ++buffers.depth;
        line.clear();
    }
    ~LineLease() {
        --buffers.depth;
        // Clearing a string keeps its room; swapping with an empty one is what releases it.
        if (line.capacity() > LineBuffers::kKeptBytes) std::string().swap(line);
    }
};

}  // namespace

void Logger::Log(Level level, std::string_view fmt, const std::vector<FormatArg>& args) const {
    Write(level, fmt, args);
}

void Logger::Write(Level level, std::string_view fmt, std::span<const FormatArg> args) const {
    LineLease lease;
    std::string& line = lease.line;
    try {
        if (name_) {
            line += '[';
            line += *name_;
            line += "] ";
        }
        FormatArgsInto(line, fmt, args);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("Format exception in Logger.Log: ") + e.what());
        // Drops the name prefix and any half-formatted text, leaving the raw format as the line.
        line.assign(fmt);
    }

    const std::exception* exception = nullptr;
    // Only the last argument counts; an exception passed earlier is just a value to format.
    if (!args.empty() && args.back().IsException()) {
        exception = args.back().Exception();
        line += Extensions::GetMessage(*exception);
    }

    switch (level) {
        case Level::Warn: Engine::Log::Warning(line); break;
        case Level::Error: Engine::Log::Error(line); break;
        default: Engine::Log::Info(line); break;
    }

    // The hook gets a reference into the leased buffer, so it must copy the text to keep it.
    if (level == Level::Error && ActiveLogErrorHandler) {
        ActiveLogErrorHandler->HandleLoggedError(line, exception != nullptr);
    }

    if (exception) Upload(*exception);
}

void Logger::Upload(const std::exception& e) {
    try {
        auto& reporter = Platform::CrashReporting::Current();
        const auto* withData = dynamic_cast<const QuorvelException*>(&e);
        if (withData) {
            for (const auto& entry : withData->Data()) {
                reporter.SetUserMetadata(entry.key, CutCharacters(entry.text, MAX_METADATA_LENGTH));
            }
        }
        if (const auto* detailed = dynamic_cast<const DetailedMessageException*>(&e)) {
            // The flag is on only while the engine logs the exception, and is cleared on the
            // throwing path too.
            detailed->EnableDetailedMessage = true;
            try {
                Engine::Log::Exception(e);
            } catch (...) {
                detailed->EnableDetailedMessage = false;
                throw;
            }
            detailed->EnableDetailedMessage = false;
        } else if (!Extensions::IsCancellation(e)) {
            Engine::Log::Exception(e);
        }
        // Taken off again so that later reports don't carry this exception's entries.
        if (withData) {
            for (const auto& entry : withData->Data()) reporter.RemoveUserMetadata(entry.key);
        }
    } catch (const std::exception& failure) {
        Engine::Log::Error(std::string("EXCEPTION IN LOGGER! ") + failure.what());
    }
}

}  // namespace Quorvel::Common::Utils
