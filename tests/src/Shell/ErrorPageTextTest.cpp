/*
 * Checks the texts an error page shows: its message, the action it offers and its version labels.
 * The first two tests are tables run through ErrorPageContext::ChooseText, one varying the error
 * with no exception, the other keeping the error at Unknown and varying the exception. The last
 * test sets the static fields of QuorvelClientInfo and reads them back through
 * ErrorPageContext::Versions. Those fields are shared by the whole process, so that test resets
 * them before and after its work.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"
#include "src/Shared/Networking/IRequestIdentity.h"
#include "src/Shared/Networking/NetworkException.h"
#include "src/Shared/Networking/QuorvelClientInfo.h"
#include "src/Shell/ErrorPageContext.h"

using namespace Quorvel::Shell;
using Quorvel::Common::ApplicationError;
using Quorvel::Common::Networking::ErrCode;
using Quorvel::Common::Networking::NetworkException;

namespace {

// Fixed values that satisfy the identity argument of NetworkException; none of them appears in an
// expected text.
struct Request : Quorvel::Common::Networking::IRequestIdentity {
    std::string Id() const override { return "00000000-0000-0000-0000-000000000000"; }
    std::string StackTrace() const override { return ""; }
    std::string CallerMember() const override { return ""; }
    std::string Filepath() const override { return ""; }
    int LineNumber() const override { return 0; }
};

// Wrapped as an exception_ptr because ChooseText takes the recorded exception in that form. The
// default message "boom" must stay out of the page whenever a status or server code is shown
// instead.
std::exception_ptr Network(int status, ErrCode code, const char* message = "boom") {
    Request r;
    return std::make_exception_ptr(NetworkException(message, "https://x/startup", "", r, status, code));
}

}  // namespace

TEST(ErrorPageTextTest, FixedTextsAndActionsPerError) {
    using A = ErrorPageContext::Action;
    struct Row {
        ApplicationError error;
        std::string text;
        A action;
    };
    const Row rows[] = {
        {ApplicationError::NetworkConnectionUnavailable,
         "Network unavailable.\nCheck your connection and try again\u2026", A::Retry},
        {ApplicationError::ClientOutOfDate,
         "Your version of the app is out of date.\nUpdate to the latest version in the app store.",
         A::AppStore},
        {ApplicationError::ServerOutOfDate, "We're updating our servers.\nTry again shortly.", A::None},
        {ApplicationError::GeoFencingViolation, "This app is not yet supported in your geographic region.",
         A::None},
        {ApplicationError::UserSuspended,
         "This account has been removed. Please contact customer support for additional information.",
         A::None},
        {ApplicationError::TransientClient, "An unexpected error has occured!\nPlease try again later.",
         A::None},
    };
    // The null exception leaves the error value alone to decide both text and action. The number
    // streamed after each check tells which row failed.
    for (const auto& r : rows) {
        auto c = ErrorPageContext::ChooseText(r.error, nullptr);
        EXPECT_EQ(c.text, r.text) << static_cast<int>(r.error);
        EXPECT_EQ(c.action, r.action) << static_cast<int>(r.error);
    }
}

TEST(ErrorPageTextTest, TextFromTheRecordedException) {
    struct Row {
        std::exception_ptr e;
        std::string text;
    };
    // The rows fix which detail wins. A server code goes before the HTTP status: 400 with
    // UserIneligible shows "Server code 27", not "HTTP code 400". With code None, 503 shows the
    // status, while 0 falls back to the quoted message and the connection hint. Other exceptions
    // show their quoted what() text.
    const Row rows[] = {
        {Network(503, ErrCode::None),
         "A network error has occured!\nHTTP code 503 ServiceUnavailable\nPlease try again later."},
        {Network(400, ErrCode::UserIneligible),
         "An unexpected error has occured!\nServer code 27 UserIneligible\nPlease try again later, we are "
         "working on it!"},
        {Network(0, ErrCode::None, "Couldn't connect to server"),
         "A network error has occured!\n\"Couldn't connect to server\"\nCheck your connection and try "
         "again\u2026"},
        {std::make_exception_ptr(std::runtime_error("disk full")),
         "An unexpected error has occured!\n\"disk full\"\nPlease try again later."},
        // Text of an exception shows as written on the page.
        {std::make_exception_ptr(std::runtime_error("<size=300>big</size>")),
         "An unexpected error has occured!\n\"" + Engine::RichText::Escape("<size=300>big</size>") +
             "\"\nPlease try again later."},
        {Network(0, ErrCode::None, "<link=\"x\">tap</link>"),
         "A network error has occured!\n\"" + Engine::RichText::Escape("<link=\"x\">tap</link>") +
             "\"\nCheck your connection and try again\u2026"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(ErrorPageContext::ChooseText(ApplicationError::Unknown, r.e).text, r.text);
}

TEST(ErrorPageTextTest, VersionLabelsBeforeAndAfterAServerReply) {
    using Quorvel::Common::QuorvelClientInfo;
    // Clears values an earlier test may have left, since the first labels depend on no server
    // version being set.
    QuorvelClientInfo::Reset();
    QuorvelClientInfo::CurrentClientVersion = "0.1.0";
    QuorvelClientInfo::MinServerVersion = "1.0.0";
    auto v = ErrorPageContext::Versions();
    EXPECT_EQ(v.serverVersion, "Server Version: no response from server yet");
    EXPECT_EQ(v.minClientVersion, "Min Client Version: no response from server yet");
    EXPECT_EQ(v.minServerVersion, "Min Server Version: 1.0.0");
    EXPECT_EQ(v.clientVersion, "Client Version: 0.1.0");
    QuorvelClientInfo::CurrentServerVersion = "1.4.2";
    QuorvelClientInfo::MinClientVersion = "0.0.9";
    // The labels are strings built at the time of the call, so they are fetched again after each
    // change to the fields.
    v = ErrorPageContext::Versions();
    EXPECT_EQ(v.serverVersion, "Server Version: 1.4.2");
    EXPECT_EQ(v.minClientVersion, "Min Client Version: 0.0.9");
    // The server's versions come from its reply headers: shown as written.
    QuorvelClientInfo::CurrentServerVersion = "<color=red>9</color>";
    QuorvelClientInfo::MinClientVersion = "<b>1</b>";
    v = ErrorPageContext::Versions();
    // Stripping must leave the tags readable, which proves they were escaped. Unescaped, the label
    // would come out as "Server Version: 9".
    EXPECT_EQ(Engine::RichText::StripTags(v.serverVersion), "Server Version: <color=red>9</color>");
    EXPECT_EQ(Engine::RichText::StripTags(v.minClientVersion), "Min Client Version: <b>1</b>");
    // The checks above are EXPECTs, which do not end the test on failure, so this reset still runs
    // after a mismatch.
    QuorvelClientInfo::Reset();
}
