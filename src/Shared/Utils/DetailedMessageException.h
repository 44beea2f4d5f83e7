#pragma once
// The base of exceptions that give crash reporting a longer message than the
// one shown to users (NetworkException among them). While EnableDetailedMessage
// is set, Message() and what() give DetailedMessage(); the logger sets it only
// while it hands the exception to the engine's exception log. A subclass
// overrides DetailedMessage() and nothing else.

#include <exception>
#include <string>

#include "src/Shared/Utils/QuorvelException.h"

namespace Quorvel::Common::Utils {

class DetailedMessageException : public QuorvelException {
public:
    explicit DetailedMessageException(std::string message) : QuorvelException(std::move(message)) {}
    DetailedMessageException(std::string message, std::exception_ptr inner)
        : QuorvelException(std::move(message)), inner_(std::move(inner)) {}

    // Mutable: the logger flips it on an exception it was handed as const.
    mutable bool EnableDetailedMessage = false;

    std::string Message() const override { return EnableDetailedMessage ? DetailedMessage() : message_; }
    const char* what() const noexcept override {
        if (!EnableDetailedMessage) return message_.c_str();
        try {
            detailed_ = DetailedMessage();
        } catch (...) {
            return message_.c_str();
        }
        return detailed_.c_str();
    }
    virtual std::string DetailedMessage() const { return message_; }
    const std::exception_ptr& InnerException() const { return inner_; }

private:
    std::exception_ptr inner_;
    mutable std::string detailed_;
};

}  // namespace Quorvel::Common::Utils
