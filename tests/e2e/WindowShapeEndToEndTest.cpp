// End to end: the real `quorvel` binary in a real window (under Xvfb),
// resized through the X server: wide, large and below its minimum. The
// canvas keeps the phone's shape in the middle of the window at every size,
// the window does not go below half its first size, and a click through the
// X server's own mouse lands on what is drawn under it (a bottom-bar tab
// opens its screen, the home tab brings the home screen back).

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <tuple>

#include "support/ControlledWindow.h"
#include "support/EndToEnd.h"
#include "support/LocalServerProcess.h"

using Quorvel::TestSupport::ControlledWindow;
using Quorvel::TestSupport::LocalServerProcess;
using Quorvel::TestSupport::ScratchDir;
using Quorvel::TestSupport::WindowBox;
using namespace std::chrono_literals;

// Skipped without an X display or xdotool; on an X display of its own.
using WindowShapeEndToEndTest = Quorvel::TestSupport::RealWindowTest;

TEST_F(WindowShapeEndToEndTest, TheCanvasKeepsItsShapeAtEverySizeAndClicksLandWhereItIsDrawn) {
    const ScratchDir dir("e2e-window-shape");
    LocalServerProcess server;
    std::filesystem::create_directories(dir / "client");
    ControlledWindow window(dir / "client", server.Host(), {"--run-for", "150"});
    window.WaitForScreen("HomeScreen", 60s);

    struct Size {
        const char* name;
        int width, height;
    };
    const Size sizes[] = {{"landscape", 1400, 700}, {"large", 1200, 1000}, {"too small", 150, 200}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.name);
        window.Resize(size.width, size.height);
        // The client holds the window to its minimum when it hears of the change.
        int w = 0, h = 0;
        window.WaitUntil("the window at half its first size or larger", [&] {
            std::tie(w, h) = window.WindowSize();
            return w >= 270 && h >= 480;
        });
        // The canvas follows the window at its next frame.
        WindowBox canvas;
        window.WaitUntil("the canvas to fit the window", [&] {
            canvas = window.Canvas();
            return std::abs(canvas.w - w) <= 1 || std::abs(canvas.h - h) <= 1;
        });
        EXPECT_NEAR(canvas.w / canvas.h, 540.0 / 960.0, 0.01) << canvas.w << " x " << canvas.h;
        EXPECT_LE(canvas.w, w + 0.5f);
        EXPECT_LE(canvas.h, h + 0.5f);
        EXPECT_NEAR(canvas.x, (w - canvas.w) / 2, 1.0) << "centred across";
        EXPECT_NEAR(canvas.y, (h - canvas.h) / 2, 1.0) << "centred down";
        window.Shot(std::string("window-") + size.name);

        // A tab clicked where it is drawn opens its screen, and Home leads back.
        window.ClickTextUntil("Goals", "the goals screen", [&] { return window.Screen() == "ArcadeScreen"; });
        window.ClickTextUntil("Home", "the home screen", [&] { return window.Screen() == "HomeScreen"; });
    }
}
