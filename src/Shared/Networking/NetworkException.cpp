/*
 * Fills the fields of a failed request, mirrors them into the exception's data entries and renders
 * them as text for logs and dialogs. The constructors set the members first, then write the
 * outcome and the request's identity, because the write helpers read the members. Later changes to
 * a member would not show in the data entries. NWError() goes the other way and makes a record
 * from the members, while ToString follows the chain of inner exceptions.
 */
#include "src/Shared/Networking/NetworkException.h"

#include "src/Shared/Networking/NetworkLocalization.h"

namespace Quorvel::Common::Networking {

NetworkException::NetworkException(const Networking::NWError& error, const IRequestIdentity& request,
                                   Common::ApplicationError applicationError, bool fatalError)
    : DetailedMessageException(error.Message),
      url_(error.URL),
      calledFrom_(error.CalledFrom),
      statusCode_(error.StatusCode),
      errCode_(error.ErrCode),
      applicationError_(applicationError),
      isFatal_(fatalError) {
    // The record writes its own five fields, so WriteOutcome is not called; the two values a
    // record does not hold are added by the next lines.
    error.AnnotateException(*this);
    data_.Set("ApplicationError", applicationError_, Common::ToString(applicationError_));
    data_.Set("IsFatal", isFatal_);
    WriteRequest(request);
}

NetworkException::NetworkException(std::string message, std::string url, std::string calledFrom,
                                   const IRequestIdentity& request, int statusCode,
                                   Networking::ErrCode errCode)
    : DetailedMessageException(std::move(message)),
      url_(std::move(url)),
      calledFrom_(std::move(calledFrom)),
      statusCode_(statusCode),
      errCode_(errCode) {
    // This form takes no application error or fatal flag, so the entries show the member defaults,
    // None and false.
    WriteOutcome();
    WriteRequest(request);
}

NetworkException::NetworkException(std::exception_ptr inner, std::string message, std::string url,
                                   std::string calledFrom, const IRequestIdentity& request, int statusCode)
    : DetailedMessageException(std::move(message), std::move(inner)),
      url_(std::move(url)),
      calledFrom_(std::move(calledFrom)),
      statusCode_(statusCode) {
    // Here errCode_ also keeps its default, None; the cause is found through the inner exception
    // instead.
    WriteOutcome();
    WriteRequest(request);
}

void NetworkException::WriteOutcome() {
    data_.Set("URL", url_);
    data_.Set("StatusCode", statusCode_);
    data_.Set("ErrCode", errCode_, EnumToString(errCode_));
    data_.Set("CalledFrom", calledFrom_);
    data_.Set("ApplicationError", applicationError_, Common::ToString(applicationError_));
    data_.Set("IsFatal", isFatal_);
}

void NetworkException::WriteRequest(const IRequestIdentity& request) {
    // The identity is copied into members, so the exception can outlive the request it describes.
    id_ = request.Id();
    callerTrace_ = request.StackTrace();
    callerMember_ = request.CallerMember();
    callerFilepath_ = request.Filepath();
    callerLineNumber_ = request.LineNumber();
    data_.Set("Id", id_);
    data_.Set("CallerTrace", callerTrace_);
    data_.Set("CallerMember", callerMember_);
    data_.Set("CallerFilepath", callerFilepath_);
    data_.Set("CallerLineNumber", callerLineNumber_);
}

Networking::NWError NetworkException::NWError() const {
    return Networking::NWError(message_, url_, statusCode_, errCode_, calledFrom_);
}

std::string NetworkException::DetailedMessage() const {
    std::string s = message_;
    s += "\nId: " + id_;
    s += "\nURL: " + url_;
    // Zero means there was no reply, so the line is left out. A 404 without a server code gives
    // "StatusCode: 404" and no ErrCode line.
    if (statusCode_ != 0) s += "\nStatusCode: " + std::to_string(statusCode_);
    if (errCode_ != Networking::ErrCode::None) s += "\nErrCode: " + EnumToString(errCode_);
    // The fatal flag is printed only together with an application error; the "IsFatal" data entry
    // is there in either case.
    if (applicationError_ != Common::ApplicationError::None) {
        s += "\nApplicationError: " + Common::ToString(applicationError_);
        s += std::string("\nIsFatal: ") + (isFatal_ ? "True" : "False");
    }
    if (!calledFrom_.empty()) s += "\nCalledFrom: " + calledFrom_;
    if (!callerMember_.empty()) s += "\nCallerMember: " + callerMember_;
    s += "\nCallerLineNumber: " + std::to_string(callerLineNumber_);
    if (!callerFilepath_.empty()) s += "\nCallerFilepath: " + callerFilepath_;
    if (!callerTrace_.empty()) s += "\nCallerTrace: " + callerTrace_;
    return s;
}

Utils::ErrorDialogText NetworkException::ErrorCodeTexts() const {
    auto t = NetworkLocalization::LocalizedErrCode(errCode_);
    return {t.first, t.second};
}

Utils::ErrorDialogText NetworkException::StatusTexts() const {
    auto t = NetworkLocalization::LocalizedStatusCode(statusCode_);
    return {t.first, t.second};
}

std::string NetworkException::ToString() const {
    // C++ exceptions carry no stack of their own; the request's trace is in CallerTrace.
    std::string s = DetailedMessage() + "\nStack: ";
    if (InnerException()) {
        s += "\nCaused by: ";
        try {
            // Rethrowing is how the type behind an exception_ptr is found. NetworkException is
            // also a QuorvelException, so its handler must come first, or a nested failure would
            // shrink to its message.
            std::rethrow_exception(InnerException());
        } catch (const NetworkException& e) {
            // Recursion prints the full details of each nested network failure, with its own
            // "Caused by" part if it has an inner exception.
            s += e.ToString();
        } catch (const QuorvelException& e) {
            s += e.Message();
        } catch (const std::exception& e) {
            s += e.what();
        } catch (...) {
            s += "an unknown exception";
        }
    }
    return s;
}

}  // namespace Quorvel::Common::Networking
