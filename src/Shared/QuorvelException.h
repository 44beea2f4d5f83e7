#pragma once
// Base of the system's exceptions: a std::exception with a Message() and a
// bag of data entries (key, value) that crash reporting uploads as metadata.

#include <exception>
#include <map>
#include <string>

namespace Quorvel::Common {

class QuorvelException : public std::exception {
public:
    QuorvelException() = default;
    explicit QuorvelException(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    virtual std::string Message() const { return message_; }

    std::map<std::string, std::string>& Data() { return data_; }
    const std::map<std::string, std::string>& Data() const { return data_; }

protected:
    std::string message_;
    std::map<std::string, std::string> data_;
};

}  // namespace Quorvel::Common
