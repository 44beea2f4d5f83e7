#pragma once
// What the standard exception handling asks of the dialog manager: show the
// error dialog for an exception (texts by ErrorDialogTexts) and complete when
// the dialog is closed. The view framework's DialogManager implements it and
// is installed with ExceptionExtensions::SetDialogManagerSource.

#include <exception>
#include <optional>
#include <string>

#include "engine/core/Task.h"

namespace Quorvel::Common::Utils {

class IErrorDialogPresenter {
public:
    virtual ~IErrorDialogPresenter() = default;
    virtual Engine::Task<void> ShowError(std::exception_ptr exception,
                                         std::optional<std::string> callerContext = std::nullopt) = 0;
};

}  // namespace Quorvel::Common::Utils
