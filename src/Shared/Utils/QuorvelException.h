#pragma once
// Base of the system's exceptions: a std::exception with a Message() and a
// list of data entries (key, typed value) that crash reporting uploads as
// metadata.

#include <exception>
#include <string>

#include "src/Shared/Utils/ExceptionData.h"

namespace Quorvel::Common {

class QuorvelException : public std::exception {
public:
    QuorvelException() = default;
    explicit QuorvelException(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    virtual std::string Message() const { return message_; }

    ExceptionData& Data() { return data_; }
    const ExceptionData& Data() const { return data_; }

protected:
    std::string message_;
    ExceptionData data_;
};

}  // namespace Quorvel::Common
