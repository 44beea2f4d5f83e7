// The start-up link of the real binary (`--deeplink URL`): only links on the
// app's own scheme are taken, and the attribution values they carry are kept
// only within their size bound. Each row starts a headless client on a fresh
// data folder and reads back what its preferences file kept.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <boost/json.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/EndToEnd.h"
#include "support/LocalServerProcess.h"
#include "support/PercentEncode.h"

using Quorvel::TestSupport::ClientCommand;
using Quorvel::TestSupport::LocalServerProcess;
using Quorvel::TestSupport::PercentEncode;
using Quorvel::TestSupport::ReadFile;
using Quorvel::TestSupport::RunCommand;
using Quorvel::TestSupport::ScratchDir;

namespace {

std::string PassThrough(const std::string& referrer, const std::string& code) {
    return PercentEncode(
        boost::json::serialize(boost::json::object{{"referrerUsername", referrer}, {"accessCode", code}}));
}

struct Kept {
    std::string output;
    std::string referrer = "(none)", code = "(none)";
};

Kept StartWithLink(const LocalServerProcess& server, const std::string& link) {
    const ScratchDir data("startlink");
    Kept kept;
    kept.output =
        RunCommand(ClientCommand(data.Path(), server.Host(), "--run-for 2 --deeplink '" + link + "'")).output;
    boost::system::error_code ec;
    auto prefs = boost::json::parse(ReadFile(data / "prefs.json"), ec);
    if (!ec && prefs.is_object()) {
        auto read = [&](const char* key, std::string& into) {
            if (const auto* v = prefs.as_object().if_contains(key)) {
                into = v->is_string() ? std::string(v->as_string()) : boost::json::serialize(*v);
            }
        };
        read("referrerUsername", kept.referrer);
        read("accessCode", kept.code);
    }
    return kept;
}

}  // namespace

TEST(StartupLinkEndToEndTest, OnlyOwnSchemeLinksAreTakenAndOversizeValuesAreRefused) {
    // The look-up of the kept code fails for now, so the code stays for a
    // later try (a code the server says no event has would be dropped).
    Quorvel::TestSupport::LocalServerOptions options;
    options.fail.push_back("/special_events/invite_only/C0DE=503");
    LocalServerProcess server(options);
    const std::string longName(300, 'r');
    struct Row {
        const char* what;
        std::string link;
        std::string referrer, code;
        const char* logged;
    } rows[] = {
        {"an own-scheme link keeps both values", "quorvel://join?passthrough=" + PassThrough("bob", "C0DE"),
         "bob", "C0DE", nullptr},
        {"an https link stores nothing",
         "https://example.invalid/join?passthrough=" + PassThrough("eve", "X"), "(none)", "(none)",
         "is not a quorvel: link"},
        {"an oversize referrer is refused, the code kept",
         "quorvel://join?passthrough=" + PassThrough(longName, "C0DE"), "(none)", "C0DE",
         "referrerUsername is longer than 256 bytes"},
        {"a link past the link bound stores nothing",
         "quorvel://join?passthrough=" + PassThrough(std::string(120'000, 'n'), "C0DE"), "(none)", "(none)",
         "is not a quorvel: link (or is too long)"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const Kept kept = StartWithLink(server, r.link);
        EXPECT_EQ(kept.referrer, r.referrer) << kept.output;
        EXPECT_EQ(kept.code, r.code) << kept.output;
        if (r.logged) EXPECT_NE(kept.output.find(r.logged), std::string::npos) << kept.output;
        EXPECT_EQ(kept.output.find("C0DE"), std::string::npos) << "the access code never reaches the log";
    }
}
