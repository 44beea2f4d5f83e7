#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/Renderer.h"
#include "tests/src/Shared/Views/ViewsFixture.h"

namespace ViewsTest {
namespace {

using AlertRenderTest = ViewsFixture;

// Renders an alert over a screen to a PNG (QUORVEL_VIEWS_PNG, else a file in
// the temporary folder) for a look by eye, and checks the pixels that matter.
TEST_F(AlertRenderTest, AnAlertOverAScreenRendersItsTextAndButtons) {
    screens->Show(Template("Plain1"));
    Seconds(0.6);
    auto* dialog =
        dialogs->ShowAlert("Leave the match?", "Your <b>opponent</b> keeps playing.", {"Stay", "Leave"});
    Seconds(0.5);
    Engine::Canvas::ForceUpdateCanvases();
    const char* env = std::getenv("QUORVEL_VIEWS_PNG");
    const std::string path =
        env ? env : (std::filesystem::temp_directory_path() / "quorvel_alert.png").string();
    ASSERT_TRUE(Engine::Renderer::SavePng(path));
    std::cout << "alert frame: " << path << "\n";

    // The primary button's colour shows at its centre.
    auto* yes = dialog->Buttons()[0].Get();
    auto centre = yes->GetGameObject().GetTransformAs<Engine::RectTransform>()->WorldRect().Center();
    auto pixel = Engine::Renderer::ReadPixel(static_cast<int>(centre.x), 960 - static_cast<int>(centre.y));
    EXPECT_GT(pixel.g, 150) << "primary button drawn";
    EXPECT_TRUE(dialog->closeButton->GetGameObject().ActiveInHierarchy());
}

// A five-line alert (QUORVEL_VIEWS_PNG_FIVE_LINES, else a file in the
// temporary folder): the panel shows between the title and the body, so the
// body has not run over the title.
TEST_F(AlertRenderTest, AFiveLineAlertKeepsItsBodyClearOfTheTitle) {
    screens->Show(Template("Plain1"));
    Seconds(0.6);
    auto* dialog = dialogs->ShowAlert("NW error occured while retrieving user data.",
                                      "HTTP Status: 400, Error Code: InternalError, Message: Error executing "
                                      "request SessionStartRequest: the server could not start a session.",
                                      {});
    Seconds(0.5);
    Engine::Canvas::ForceUpdateCanvases();
    const char* env = std::getenv("QUORVEL_VIEWS_PNG_FIVE_LINES");
    const std::string path =
        env ? env : (std::filesystem::temp_directory_path() / "quorvel_alert_five_lines.png").string();
    ASSERT_TRUE(Engine::Renderer::SavePng(path));
    std::cout << "five-line alert frame: " << path << "\n";

    auto& body = *dialog->bodyField;
    EXPECT_EQ(body.Layout().lines.size(), 5u) << "the body wraps to five lines";
    // Half way between the title's box and the body's box, at the left edge
    // of the text column, the panel's own colour shows.
    const auto title = dialog->titleField->GetRectTransform().WorldRect();
    const auto box = dialog->bodyLayout->GetGameObject().GetTransformAs<Engine::RectTransform>()->WorldRect();
    ASSERT_LE(box.y + box.height, title.y + 0.5f) << "the body's box lies below the title's";
    const float gapY = (title.y + box.y + box.height) / 2;
    auto pixel = Engine::Renderer::ReadPixel(static_cast<int>(box.x + 2), 960 - static_cast<int>(gapY));
    EXPECT_EQ(pixel.r, 32);
    EXPECT_EQ(pixel.g, 36);
    EXPECT_EQ(pixel.b, 58);
}

}  // namespace
}  // namespace ViewsTest
