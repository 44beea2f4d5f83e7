// The join-link road of the real binary, headless against the local server:
// a client runs and reaches the shell; a second start with a link whose
// attribution values carry an event's access code hands the link to it; the
// running client stores the code and the navigator looks the event up through
// the special events service (one request to the server) on its way to the
// tournament screen. The code itself never reaches the client's log.

#include <gtest/gtest.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/EndToEnd.h"
#include "support/LocalServerProcess.h"
#include "support/PercentEncode.h"

using Quorvel::TestSupport::ClientCommand;
using Quorvel::TestSupport::LocalServerOptions;
using Quorvel::TestSupport::LocalServerProcess;
using Quorvel::TestSupport::PercentEncode;
using Quorvel::TestSupport::ReadFile;
using Quorvel::TestSupport::ScratchDir;
namespace fs = std::filesystem;

namespace {

// Waits (real time, bounded) until `file` holds `needle`.
bool WaitFor(const fs::path& file, const std::string& needle, int seconds) {
    return Quorvel::TestSupport::WaitFor([&] { return ReadFile(file).find(needle) != std::string::npos; },
                                         std::chrono::seconds(seconds), std::chrono::milliseconds(100));
}

struct Road {
    std::string client;     // the running client's output
    std::string server;     // the server's request log
    bool codeKept = false;  // the code is still among the preferences
};

Road OpenCodeInRunningClient(const std::string& code, LocalServerOptions options = {}) {
    const ScratchDir dir("eventlink");
    fs::create_directories(dir / "data");
    options.logFile = (dir / "server.log").string();
    Road road;
    {
        LocalServerProcess server(options);
        const std::string start = ClientCommand(dir / "data", server.Host(), "");
        const fs::path out = dir / "client.log";
        EXPECT_EQ(std::system((start + "--run-for 8 > '" + out.string() + "' 2>&1 &").c_str()), 0);
        EXPECT_TRUE(WaitFor(out, "Scene activated: Shell", 30)) << ReadFile(out);
        const std::string link =
            "quorvel://join?passthrough=" +
            PercentEncode(boost::json::serialize(boost::json::object{{"accessCode", code}}));
        EXPECT_EQ(std::system((start + "--run-for 5 --deeplink '" + link + "' > /dev/null 2>&1").c_str()), 0);
        EXPECT_TRUE(WaitFor(out, "quorvel: ran", 30)) << ReadFile(out);
        road.client = ReadFile(out);
    }
    road.server = ReadFile(dir / "server.log");
    boost::system::error_code ec;
    const auto prefs = boost::json::parse(ReadFile(dir / "data" / "prefs.json"), ec);
    road.codeKept = !ec && prefs.is_object() && prefs.as_object().contains("accessCode");
    return road;
}

}  // namespace

TEST(EventJoinLinkEndToEndTest, AnAccessCodeInTheShellOpensItsEventThroughTheService) {
    const Road known = OpenCodeInRunningClient("CLUB-2026");
    EXPECT_NE(known.client.find("Special event cup-invite found by its access code"), std::string::npos)
        << known.client;
    EXPECT_NE(known.server.find("GET /v1/special_events/invite_only/CLUB-2026 -> 200"), std::string::npos)
        << known.server;
    EXPECT_EQ(known.client.find("CLUB-2026"), std::string::npos) << "the access code never reaches the log";
    EXPECT_FALSE(known.codeKept) << "a code whose event was found is forgotten";

    // A code the server does not know is asked for once and opens nothing.
    const Road unknown = OpenCodeInRunningClient("NO-SUCH-CODE");
    EXPECT_NE(unknown.server.find("GET /v1/special_events/invite_only/NO-SUCH-CODE -> 404"),
              std::string::npos)
        << unknown.server;
    EXPECT_EQ(unknown.client.find("found by its access code"), std::string::npos) << unknown.client;
    EXPECT_EQ(unknown.client.find("NO-SUCH-CODE"), std::string::npos)
        << "the access code never reaches the log";
}
