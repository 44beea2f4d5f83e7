#pragma once
// The one routine through which screens and services report a failed
// operation:
//
//     catch (...) {
//         Engine::Spawn(ExceptionExtensions::StandardExceptionHandling(
//             std::current_exception(), "Loading the wallet failed: ", logger));
//     }
//
// A cancellation is ignored (no line, no dialog). Otherwise the message is
// logged at the chosen level (Error and Max as errors, a level above Max not
// at all), with the exception appended and uploaded when `uploadException` is
// set, and with `showDialogue` the error dialog is shown and awaited.
//
// The dialog manager comes from a source that the view framework installs
// (it looks the DialogManager up in the container); the one it gives is kept
// and taken again once its scene object has been destroyed. Without a source
// no dialog is shown and a warning says so.

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Task.h"
#include "src/Shared/IErrorDialogPresenter.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Utils {

class ExceptionExtensions {
public:
    using DialogManagerSource = std::function<std::shared_ptr<IErrorDialogPresenter>()>;

    static Engine::Task<void> StandardExceptionHandling(std::exception_ptr exception, std::string message,
                                                        Logger logger, bool showDialogue = true,
                                                        bool uploadException = true,
                                                        Logger::Level logLevel = Logger::Level::Error);

    // The cached dialog manager, refreshed from the source when it is gone.
    static std::shared_ptr<IErrorDialogPresenter> DialogManager();
    static void SetDialogManagerSource(DialogManagerSource source);

private:
    static inline std::shared_ptr<IErrorDialogPresenter> dialogManager;
    static inline DialogManagerSource source;
};

}  // namespace Quorvel::Common::Utils
