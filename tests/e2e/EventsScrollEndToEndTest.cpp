// End to end: the events screen of the real `quorvel` binary in a real
// window (under Xvfb) against the real `quorvel-localserver`, scrolled the
// moment its lists show, with the X server's own mouse (xdotool): the wheel
// moves the list and it stays moved, the wheel brings it back, a drag moves
// it, and at the end of the list its last list stands clear of the bottom
// bar. With QUORVEL_TEST_PNG_DIR set, a picture of each step is kept.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "support/ControlledWindow.h"
#include "support/EndToEnd.h"
#include "support/LocalServerProcess.h"

using Quorvel::TestSupport::ControlledWindow;
using Quorvel::TestSupport::LocalServerOptions;
using Quorvel::TestSupport::LocalServerProcess;
using Quorvel::TestSupport::ScratchDir;
using Quorvel::TestSupport::WindowBox;
using namespace std::chrono_literals;

namespace {

// Skipped without an X display or xdotool; on an X display of its own.
using EventsScrollEndToEndTest = Quorvel::TestSupport::RealWindowTest;

// The top of the text on top containing `text` once it stands still (the
// list's spring and its glide over): two reads 300 ms apart agree; 10 s at
// most. Empty when the text is not on top.
std::optional<float> SettledTop(ControlledWindow& window, const std::string& text) {
    std::optional<float> last;
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(300ms);
        const auto box = window.TextOnTop(text);
        std::optional<float> now = box ? std::optional<float>(box->y) : std::nullopt;
        if (now && last && std::fabs(*now - *last) < 0.5f) return now;
        last = now;
    }
    return last;
}

}  // namespace

TEST_F(EventsScrollEndToEndTest, TheEventsListScrollsByWheelAndByDragAsSoonAsItShows) {
    const ScratchDir dir("e2e-events-scroll");
    LocalServerProcess server(LocalServerOptions{});
    std::filesystem::create_directories(dir / "client");
    ControlledWindow window(dir / "client", server.Host(),
                            {"--run-for", "120", "--open-tab", "EventsScreen"});

    window.WaitForScreen("EventsScreen", 60s);
    // The lists fill in as the events arrive; the last one shows last.
    window.WaitForText("COMING SOON", 30s);
    window.Shot("events-shown");

    // The 540 x 960 window: the list's viewport runs from 85 px below the top
    // to 80 px above the bottom (the bars). The wheel and the drag start in
    // the gaps between two lists (5 px above a header), where no card is.
    constexpr float x = 270, y = 520, bottomBarTop = 960 - 80;
    const auto start = SettledTop(window, "FEATURED");
    ASSERT_TRUE(start.has_value()) << "the first list's header";
    const auto second = SettledTop(window, "YOUR MOVE");
    ASSERT_TRUE(second.has_value()) << "the second list's header";

    window.Wheel(x, *second - 5, 2);
    const auto wheeled = SettledTop(window, "FEATURED");
    window.Shot("events-wheeled");
    ASSERT_TRUE(wheeled.has_value()) << "two notches keep the first header in view";
    EXPECT_LT(*wheeled, *start - 60) << "two wheel notches move the list up and it stays there";

    window.Wheel(x, y, -6);
    const auto back = SettledTop(window, "FEATURED");
    ASSERT_TRUE(back.has_value());
    EXPECT_NEAR(*back, *start, 2) << "the wheel brings the list back to its top";

    // The list glides on after the drag; the last list's header stays in view however far it goes.
    const auto lastStart = SettledTop(window, "COMING SOON");
    ASSERT_TRUE(lastStart.has_value()) << "the last list's header";
    window.Drag(x, *lastStart - 5, x, *lastStart - 255);
    const auto dragged = SettledTop(window, "COMING SOON");
    window.Shot("events-dragged");
    ASSERT_TRUE(dragged.has_value()) << "the last list's header after the drag";
    EXPECT_LT(*dragged, *lastStart - 60) << "a drag upwards moves the list up and it stays there";

    // At the end of the list, the last list's header and its cards stand above the bottom bar.
    window.Wheel(x, y, 30);
    const auto last = SettledTop(window, "COMING SOON");
    window.Shot("events-end");
    ASSERT_TRUE(last.has_value()) << "the last list's header at the end of the list";
    EXPECT_LT(*last + 40, bottomBarTop - 100) << "the last list and a card of it show above the bottom bar";
}
