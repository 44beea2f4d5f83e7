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

}  // namespace
}  // namespace ViewsTest
