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

#include "support/LocalServerProcess.h"
#include "support/PercentEncode.h"

using Quorvel::TestSupport::LocalServerProcess;
using Quorvel::TestSupport::PercentEncode;
namespace fs = std::filesystem;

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
    const fs::path data = fs::temp_directory_path() / ("quorvel-startlink-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    const std::string cmd = "QUORVEL_DATA_DIR='" + data.string() + "' QUORVEL_SERVER_HOST_URL='" +
                            server.Host() + "' '" + QUORVEL_CLIENT_EXE +
                            "' --headless --stack LOCAL --run-for 2 --deeplink '" + link + "' 2>&1";
    Kept kept;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        std::array<char, 4096> buf{};
        while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) kept.output.append(buf.data(), n);
        ::pclose(p);
    }
    std::ifstream in(data / "prefs.json");
    std::stringstream text;
    text << in.rdbuf();
    boost::system::error_code ec;
    auto prefs = boost::json::parse(text.str(), ec);
    if (!ec && prefs.is_object()) {
        auto read = [&](const char* key, std::string& into) {
            if (const auto* v = prefs.as_object().if_contains(key)) {
                into = v->is_string() ? std::string(v->as_string()) : boost::json::serialize(*v);
            }
        };
        read("referrerUsername", kept.referrer);
        read("accessCode", kept.code);
    }
    fs::remove_all(data);
    return kept;
}

}  // namespace

TEST(StartupLinkEndToEndTest, OnlyOwnSchemeLinksAreTakenAndOversizeValuesAreRefused) {
    LocalServerProcess server;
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
