/*
 * Checks how form data accepts or refuses an entry, which defaults a new record carries, and how a
 * single-input screen acts on the verdict. On Submit the screen has its state object validate the
 * field's text. A refusal copies that object's ErrorMessage to the feedback text, while an
 * accepted entry goes into InputValue and then to ConfirmInput. The state, the field and the
 * feedback text are all set before the first Submit.
 */
#include <gtest/gtest.h>

#include "src/Shared/Views/Screens/InputFormData.h"

using Quorvel::Common::Views::EmailFormData;
using Quorvel::Common::Views::InputFormData;

// The whole text has to be the address, so words around it or a second line after it lead to
// refusal.
TEST(EmailFormData, TakesOneWholeAddressOnly) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"ann@example.org", true},
        {"ann.lee+games@mail.example.co.uk", true},
        {"ann@example", false},
        {"annexample.org", false},
        {"write to ann@example.org today", false},
        {"ann@example.org\nbob", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EmailFormData data;
        // Emptied first, so that the message seen afterwards can only come from ValidateInput,
        // which has to leave it alone for a valid address.
        data.ErrorMessage.clear();
        EXPECT_EQ(data.ValidateInput(c.text), c.valid) << c.text;
        EXPECT_EQ(data.ErrorMessage, c.valid ? "" : "Invalid Email...") << c.text;
    }
}

TEST(InputFormData, NewRecordAsksForConfirmationWithTheStandardTexts) {
    InputFormData data;
    EXPECT_TRUE(data.ConfirmInput);
    EXPECT_EQ(data.ConfirmationHeaderText, "Confirm");
    EXPECT_EQ(data.ConfirmationBodyTextFormat, "Is `{0}` correct?");
    EXPECT_EQ(data.PositiveConfirmationButtonText, "Yes");
    EXPECT_EQ(data.NegativeConfirmationButtonText, "No");
    EXPECT_EQ(data.ButtonText, "CONTINUE");
    EXPECT_TRUE(data.ValidateInput("anything"));
}

#include "engine/core/TestHost.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "src/Shared/Views/Screens/BaseSingleInputFormScreen.h"

namespace {

using namespace Quorvel::Common::Views;

struct CodeData : InputFormData {
    // The message is set once here and validation never touches it, so the screen must read it
    // from its data.
    CodeData() { ErrorMessage = "Codes have six letters"; }
    bool ValidateInput(const std::string& v) override { return v.size() == 6; }
};

class CodeScreen : public BaseSingleInputFormScreen<CodeData> {
public:
    int confirmations = 0;
    // Replaces the confirmation step with a counter that finishes at once, so no answer is needed.
    Engine::Task<void> ConfirmInput() override {
        ++confirmations;
        co_return;
    }
};

TEST(BaseSingleInputFormScreen, RefusedEntryShowsItsOwnFieldsMessageAndAValidOneIsConfirmed) {
    Engine::TestHost host;
    auto* go = Engine::GameObject::Create<Engine::RectTransform>("CodeScreen");
    auto* field = go->AddComponent<Engine::InputField>();
    field->SetTextComponent(
        Engine::GameObject::Create<Engine::RectTransform>("Text", go)->AddComponent<Engine::Text>());
    auto* feedback =
        Engine::GameObject::Create<Engine::RectTransform>("Feedback", go)->AddComponent<Engine::Text>();
    auto* screen = go->AddComponent<CodeScreen>();
    screen->inputText = field;
    screen->inputFeedbackText = feedback;
    auto data = std::make_shared<CodeData>();
    screen->SetState(data);
    field->SetText("abc");
    screen->Submit();
    host.RunFrames(2);
    EXPECT_EQ(feedback->GetText(), "Codes have six letters");
    EXPECT_EQ(feedback->GetColor(), screen->InputFeedbackColorError);
    // InputValue is optional, and a refused entry must leave it empty instead of storing the bad
    // text.
    EXPECT_FALSE(data->InputValue);
    EXPECT_EQ(screen->confirmations, 0);
    field->SetText("abcdef");
    screen->Submit();
    host.RunFrames(2);
    EXPECT_EQ(data->InputValue, std::optional<std::string>("abcdef"));
    EXPECT_EQ(screen->confirmations, 1);
}

}  // namespace
