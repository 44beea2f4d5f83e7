#include <gtest/gtest.h>

#include "platform/crashreport/ReportScrubber.h"

using Platform::ReportScrubber;

TEST(ReportScrubber, TakesOutWhatAReportMayNotCarry) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"GET https://api.example.org/users?phone=5551234&code=991#top failed",
         "GET https://api.example.org/users?phone=***&code=***#top failed"},
        {"URL: /users/session_start?device=abc&v=2", "URL: /users/session_start?device=***&v=***"},
        {"{\"accessToken\":\"abc.def\",\"name\":\"x\"}", "{\"accessToken\":\"***\",\"name\":\"x\"}"},
        {"password=hunter2; next", "password=***; next"},
        {"Authorization: Bearer eyJhbGciOiJSUzI1NiJ9.e30.c2ln", "Authorization: Bearer ***"},
        {"sent with bearer abc123", "sent with bearer ***"},
        {"key AKIA0123456789ABCDEFGHIJKLMNOPQRST used", "key *** used"},
        {"key=AKIA0123456789ABCDEFGHIJKLMNOPQRST used", "key=*** used"},
        {"sig=QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVo0123456789ab== sent", "sig=*** sent"},
        {"session eyJhbGciOiJSUzI1NiIsInR5cCI6IkpXVCJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.c2lnbmF0dXJl ok",
         "session *** ok"},
        {"mail ann.lee+q@example.co.uk now", "mail <email> now"},
        {"call +1 555 123 4567 today", "call <phone> today"},
        {"or (555) 123-4567.", "or <phone>."},
        {"at /home/ann/work/quorvel/src/Shell/AppSetupContext.cpp:42", "at src/Shell/AppSetupContext.cpp:42"},
        {"in /opt/build/engine/io/Preferences.cpp", "in engine/io/Preferences.cpp"},
        {"from /usr/include/c++/12/bits/stl_vector.h", "from stl_vector.h"},
        {"file /home/ann/.local/share/quorvel/prefs.json", "file ~/.local/share/quorvel/prefs.json"},
        // Sign-in and access codes, wherever they stand.
        {"grant_type=authorization_code&code=abc123XY&redirect_uri=x",
         "grant_type=authorization_code&code=***&redirect_uri=x"},
        {"Sign in with code=918273 now", "Sign in with code=*** now"},
        {"{\"code\":\"918273\",\"n\":1}", "{\"code\":\"***\",\"n\":1}"},
        {"Join with accessCode=INVITE42X", "Join with accessCode=***"},
        {"{\"accessCode\": \"INVITE42X\"}", "{\"accessCode\": \"***\"}"},
        {"\"ChallengeResponses\":{\"ANSWER\":\"424242\"}", "\"ChallengeResponses\":{\"ANSWER\":\"***\"}"},
        {"Renew refresh_token=rt-7f3a9c2e-41", "Renew refresh_token=***"},
        {"started at f() (../../src/Shared/Navigation/Navigator.cpp:212)",
         "started at f() (src/Shared/Navigation/Navigator.cpp:212)"},
        // A backtrace names binaries, not their folders.
        {"/work/q/build/app/quorvel(+0x1f2e)[0x55d0c1]", "quorvel(+0x1f2e)[0x55d0c1]"},
        {"/lib/x86_64-linux-gnu/libc.so.6(__libc_start_main+0x85)[0x7f]",
         "libc.so.6(__libc_start_main+0x85)[0x7f]"},
    };
    for (const auto& c : cases) EXPECT_EQ(ReportScrubber::Scrub(c.in), c.out) << c.in;
}

TEST(ReportScrubber, LeavesOrdinaryTextAlone) {
    for (const char* text : {
             "Status: 404. Error: NotFound - the item is gone",
             "HTTP Status: 400, Error Code: InternalError, Message: down",
             "{\"error\":{\"code\":22,\"msg\":\"x\"}}",
             "Server code 22 NotFound",
             "on 2026-12-26 at 13:27:40",
             "version 1.2.3 on 127.0.0.1:8787",
             "match 3f2b8c1e-4d5a-4b6c-8d7e-9f0a1b2c3d4e started",
             "score 1200 after 35 moves",
             "src/Shell/AppSetupContext.cpp:42",
             "Where is it? Not here.",
         }) {
        EXPECT_EQ(ReportScrubber::Scrub(text), text);
    }
}

// Lines the log writes that carry no secret: times, the crash reports' file
// names, settings' names with their values.
TEST(ReportScrubber, TheLogsOwnTimesAndFileNamesPassThrough) {
    for (const char* text : {
             "[Quorvel.Common.Services.UserAuthData] NeedsReAuth! now=2026-12-26T12:00:00.0000000Z, "
             "RefreshExpirationTime=2026-12-26T11:59:59.0000000Z, diff=1",
             "Coercing restored RefreshExpirationTime 2026-12-26T12:00:00 to UTC "
             "2026-12-26T12:00:00.0000000Z!",
             "[Quorvel.Common.Views.MatchupsScreen] Idle refresh, time=2026-12-26T13:27:40.1234567Z",
             "Crash reports kept: 3 in ~/.local/share/quorvel/crash-reports (newest: "
             "crash-001767182400000-4123456-12.txt)",
             "kept crash-001767182400000-4123456-12-fatal.txt and crash-001767182400000-4123456-13.raw",
             "AccessExpirationTime=2026-12-26T12:00:00.0000000Z IssuedTime=2026-12-26T11:00:00.0000000Z",
         }) {
        EXPECT_EQ(ReportScrubber::Scrub(text), text);
    }
}

TEST(ReportScrubber, TheUserNameIsReplacedWhereItIsGiven) {
    EXPECT_EQ(ReportScrubber::Scrub("hello ann_smith, bye ann_smith", "ann_smith"),
              "hello <user>, bye <user>");
    EXPECT_EQ(ReportScrubber::Scrub("hello ann_smith"), "hello ann_smith");
    EXPECT_TRUE(ReportScrubber::KeepsValueOf("username"));
    EXPECT_TRUE(ReportScrubber::KeepsValueOf("DeviceId"));
    EXPECT_FALSE(ReportScrubber::KeepsValueOf("CallerTrace"));
    EXPECT_FALSE(ReportScrubber::KeepsValueOf("URL"));
}
