#include "src/Shared/ExceptionExtensions.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "src/Shared/Utils/Extensions.h"
#include "src/Shared/Utils/QuorvelException.h"

namespace Quorvel::Common::Utils {

namespace {

void LogAt(const Logger& logger, Logger::Level level, const std::string& message, const std::exception* e) {
    std::vector<FormatArg> args;
    if (e) args.emplace_back(*e);
    switch (level) {
        case Logger::Level::Debug:
        case Logger::Level::Info:
        case Logger::Level::Warn: logger.Log(level, message, args); break;
        case Logger::Level::Error:
        case Logger::Level::Max: logger.Log(Logger::Level::Error, message, args); break;
        default: break;  // a level above Max logs nothing
    }
}

}  // namespace

Engine::Task<void> ExceptionExtensions::StandardExceptionHandling(std::exception_ptr exception, std::string message,
                                                                  Logger logger, bool showDialogue,
                                                                  bool uploadException, Logger::Level logLevel) {
    if (Extensions::IsCancellation(exception)) co_return;
    try {
        if (!exception) throw QuorvelException("No exception");
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        LogAt(logger, logLevel, message, uploadException ? &e : nullptr);
    } catch (...) {
        QuorvelException unknown("Unknown exception");
        LogAt(logger, logLevel, message, uploadException ? &unknown : nullptr);
    }
    if (showDialogue) {
        auto presenter = DialogManager();
        if (presenter) {
            co_await presenter->ShowError(exception);
        } else {
            // Completes normally rather than failing: the failure itself was
            // logged (and uploaded) above, so failing here would only turn a
            // reported error into a second, unhandled one at the caller's
            // root, which most callers start and never await. Runs without
            // views (headless tools, start-up before the shell scene) have no
            // dialog manager; the warning says the dialog was not shown.
            Engine::Log::Warning("No dialog manager to show the error dialog: " + message);
        }
    }
}

std::shared_ptr<IErrorDialogPresenter> ExceptionExtensions::DialogManager() {
    bool gone = !dialogManager;
    if (!gone) {
        if (auto* object = dynamic_cast<Engine::Object*>(dialogManager.get())) gone = !object->IsAlive();
    }
    if (gone) dialogManager = source ? source() : nullptr;
    return dialogManager;
}

void ExceptionExtensions::SetDialogManagerSource(DialogManagerSource s) {
    source = std::move(s);
    dialogManager.reset();
}

}  // namespace Quorvel::Common::Utils
