#pragma once
// The one kind of exception a failed server call reaches its caller as.
//
// It carries an NWError, the ApplicationError that a fatal failure unloads the
// app with, the fatal flag and the identity of the request. Everything is also
// written into the exception's data entries (which crash reporting uploads):
// "Message" (error-record form only), "URL", "StatusCode", "ErrCode",
// "CalledFrom", "ApplicationError", "IsFatal", "Id", "CallerTrace",
// "CallerMember", "CallerFilepath", "CallerLineNumber".
//
// Message() is the plain message, or DetailedMessage() while
// EnableDetailedMessage is set (the logger sets it while it uploads).

#include <exception>
#include <string>

#include "src/Shared/ApplicationError.h"
#include "src/Shared/INetworkFailureInfo.h"
#include "src/Shared/Networking/ErrCode.h"
#include "src/Shared/Networking/IRequestIdentity.h"
#include "src/Shared/Networking/NWError.h"
#include "src/Shared/Utils/DetailedMessageException.h"

namespace Quorvel::Common::Networking {

class NetworkException : public Utils::DetailedMessageException, public Utils::INetworkFailureInfo {
public:
    // A failure that the server or the pipeline reported.
    NetworkException(const Networking::NWError& error, const IRequestIdentity& request,
                     Common::ApplicationError applicationError, bool fatalError);
    // A failure described by raw values.
    NetworkException(std::string message, std::string url, std::string calledFrom,
                     const IRequestIdentity& request, int statusCode, Networking::ErrCode errCode);
    // Any other failure during a request, around the exception that caused it
    // (the pipeline passes status 0: a reply that could not be read counts as
    // no answer).
    NetworkException(std::exception_ptr inner, std::string message, std::string url, std::string calledFrom,
                     const IRequestIdentity& request, int statusCode = 0);

    const std::string& Id() const { return id_; }
    const std::string& URL() const { return url_; }
    int StatusCode() const { return statusCode_; }
    Networking::ErrCode ErrCode() const { return errCode_; }
    Common::ApplicationError ApplicationError() const { return applicationError_; }
    bool IsFatal() const { return isFatal_; }
    const std::string& CalledFrom() const { return calledFrom_; }
    const std::string& CallerMember() const { return callerMember_; }
    int CallerLineNumber() const { return callerLineNumber_; }
    const std::string& CallerFilepath() const { return callerFilepath_; }
    const std::string& CallerTrace() const { return callerTrace_; }

    // A new error record from the plain message (never the detailed one).
    Networking::NWError NWError() const;
    std::string DetailedMessage() const override;
    std::string ToString() const;

    // What the error dialog reads (INetworkFailureInfo).
    int ErrorCodeValue() const override { return static_cast<int>(errCode_); }
    int StatusCodeValue() const override { return statusCode_; }
    Utils::ErrorDialogText ErrorCodeTexts() const override;
    Utils::ErrorDialogText StatusTexts() const override;

private:
    void WriteRequest(const IRequestIdentity& request);
    void WriteOutcome();

    std::string id_, url_, calledFrom_, callerMember_, callerFilepath_, callerTrace_;
    int statusCode_ = 0;
    int callerLineNumber_ = 0;
    Networking::ErrCode errCode_ = Networking::ErrCode::None;
    Common::ApplicationError applicationError_ = Common::ApplicationError::None;
    bool isFatal_ = false;
};

}  // namespace Quorvel::Common::Networking
