// Renders the widget gallery headless to a PNG in the temporary folder, for
// a look by eye; the build itself must log no warning or error.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Gallery/WidgetGallery.h"
#include "src/Shared/Components/Texts/TextSprites.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/EventDispatchService.h"
#include "support/LogCapture.h"
#include "tests/src/Shared/Components/WidgetsTestSupport.h"

TEST(GalleryRenderTest, TheGalleryRendersWithoutComplaint) {
    Engine::TestHost host(WidgetsTests::HostOptions());
    TestSupport::LogCapture log;
    // The app binds these before any scene loads; the stake buttons label
    // their levels with the currency service and the sample player they
    // store is announced on the event bus.
    using namespace Quorvel::Common::Services;
    ServiceLocator::Bind<CurrencyService>(std::make_shared<CurrencyService>());
    ServiceLocator::Bind<IEventDispatchService, EventDispatchService>(Lifecycle::Singleton);
    ASSERT_TRUE(Engine::Renderer::Init({.headless = true, .width = 540, .height = 960}));
    // As the app does: the texts' sprite tags draw from the client's set.
    Engine::Text::SetDefaultSprites(Quorvel::Common::Components::TextSprites::Atlas());
    auto* gallery = Quorvel::Common::Components::WidgetGallery::Build();
    host.RunFor(0.5);
    Engine::Canvas::ForceUpdateCanvases();
    const auto path = (std::filesystem::temp_directory_path() / "quorvel_widget_gallery.png").string();
    EXPECT_TRUE(Engine::Renderer::SavePng(path));
    std::cout << "frame: " << path << "\n";
    EXPECT_TRUE(log.Texts(Engine::LogLevel::Warning).empty())
        << ::testing::PrintToString(log.Texts(Engine::LogLevel::Warning));
    EXPECT_TRUE(log.Texts(Engine::LogLevel::Error).empty());
    Engine::GameObject::DestroyImmediate(gallery);
    Engine::Text::SetDefaultSprites(nullptr);
    Engine::Renderer::Shutdown();
    ServiceLocator::RemoveBinding<CurrencyService>();
    ServiceLocator::RemoveBinding<IEventDispatchService>();
}
