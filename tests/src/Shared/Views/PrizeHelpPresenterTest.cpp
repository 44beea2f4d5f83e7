/*
 * Drives the help presenter from button to visible view: a help call has to raise a dialog whose
 * button runs the caller's action, and a screen key has to open a screen with the state passed to
 * it. The fixture binds the dialog and screen managers in the service locator before a test body
 * runs, and the tests then look only at what appears in the scene. Screen registrations are
 * static, so a key registered in a test has to be taken back afterwards.
 */
#include <gtest/gtest.h>

#include "src/Shared/Views/Dialogs/PrizeHelpPresenter.h"
#include "tests/src/Shared/Views/ViewsFixture.h"

namespace ViewsTest {
namespace {

struct PrizeHelpTest : ViewsFixture {
    // Scene objects own their components; the container only points at them.
    PrizeHelpTest() {
        // The aliasing constructor with an empty owner gives a pointer without a reference count,
        // so dropping the binding never deletes the manager.
        Services::ServiceLocator::Bind<DialogManager>(
            std::shared_ptr<DialogManager>(std::shared_ptr<void>(), dialogs));
        Services::ServiceLocator::Bind<ScreenManager>(
            std::shared_ptr<ScreenManager>(std::shared_ptr<void>(), screens));
    }
    // The opener is static and would outlive this fixture, carrying the registration into later
    // tests.
    ~PrizeHelpTest() override { PrizeHelpPresenter::SetOpener("TextScreen", nullptr); }

    SimpleDialog* WaitForDialog() {
        SimpleDialog* found = nullptr;
        // Returns null when no dialog turns up within the limit, so callers assert on the result.
        // The 30 extra frames let the dialog settle before its buttons are used.
        host.RunUntil(
            [&] {
                found = Engine::GameObject::FindObjectOfType<SimpleDialog>();
                return found != nullptr;
            },
            10);
        Frames(30);
        return found;
    }
};

TEST_F(PrizeHelpTest, AHelpButtonRunsItsActionThroughTheDialog) {
    PrizeHelpPresenter help;
    int earned = 0;
    help.ShowGemHelp([&] { ++earned; });
    auto* dialog = WaitForDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->titleField->GetText(), "Gems");
    bool tapped = false;
    for (const auto& b : dialog->Buttons()) {
        if (b && b->Label() == "EARN MORE") {
            b->button->OnClick().Invoke();
            tapped = true;
        }
    }
    ASSERT_TRUE(tapped);
    Frames(60);
    EXPECT_EQ(earned, 1);

    help.ShowItemHelp("Bonus Cash", "Cash to play with.", nullptr);
    dialog = WaitForDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->titleField->GetText(), "Bonus Cash");
    EXPECT_EQ(dialog->bodyField->GetText(), "Cash to play with.");
}

TEST_F(PrizeHelpTest, AScreenOpensWithTheStateItWasRegisteredFor) {
    PrizeHelpPresenter help;
    PrizeHelpPresenter::SetScreen<TextScreen, std::string>("TextScreen");
    help.ShowScreen("TextScreen", std::string("mega"));
    Frames(60);
    auto* shown = dynamic_cast<TextScreen*>(screens->ActiveScreen());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->State, "mega");
    EXPECT_EQ(CountLines(Engine::LogLevel::Warning, "No screen is registered"), 0);

    // Without a registered screen the key opens plainly and the state is dropped, said once.
    help.ShowScreen("FadeScreen", std::string("lost"));
    Frames(60);
    ASSERT_TRUE(screens->ActiveScreen());
    // The key alone is enough to open a screen, so a new one has to be active even though its
    // state was lost.
    EXPECT_NE(screens->ActiveScreen(), shown);
    EXPECT_EQ(CountLines(Engine::LogLevel::Warning, "No screen is registered for FadeScreen"), 1);
}

}  // namespace
}  // namespace ViewsTest
