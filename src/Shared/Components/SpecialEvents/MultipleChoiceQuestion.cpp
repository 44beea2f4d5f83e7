/*
 * Runs the quiz as a small state machine: each step shows one dialog, waits for the index of the
 * pressed button and picks the next step from it. Index 0 is the single button of the intro and
 * result dialogs but BACK in the answers dialog, and a negative index means that no button was
 * chosen. The answers are shuffled in the stored data, so the buttons and the index of the correct
 * one have to be made after the shuffle, in the same round.
 */
#include "src/Shared/Components/SpecialEvents/MultipleChoiceQuestion.h"

#include <algorithm>
#include <stdexcept>

#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "src/Shared/Views/Dialogs/DialogButton.h"
#include "src/Shared/ServiceLocator.h"
#include "engine/scene/Templates.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Services/TemplateAsset.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shared/Views/Dialogs/SimpleDialog.h"

namespace Quorvel::Common::Components {

namespace {

// The picture is optional: without a template for the key the result is null and the dialog is
// shown without one.
Engine::GameObject* Illustration(const char* key) {
    return Engine::Templates::Has(key) ? Services::TemplateAsset::Instantiate(key, nullptr) : nullptr;
}

// A dialog that could not be shown counts as closed without a choice, which ends the quiz.
Engine::Task<int> Selection(Views::SimpleDialog* dialog) {
    if (!dialog) co_return -1;
    co_return co_await dialog->SelectionTask();
}

// Puts the dialog's buttons in one column, in their order (a row holds two).
void StackButtons(Views::SimpleDialog* dialog) {
    auto* row = dialog ? dialog->buttonsContainer.Get() : nullptr;
    if (!row) return;
    constexpr float HEIGHT = 130, SPACING = 16;
    const auto count = static_cast<float>(dialog->Buttons().size());
    // One gap fewer than there are buttons: BACK and four answers give 5 * 130 + 4 * 16 = 714.
    const float height = count * HEIGHT + (count - 1) * SPACING;
    auto* column = Engine::GameObject::Create<Engine::RectTransform>("AnswerColumn", row);
    column->GetTransformAs<Engine::RectTransform>()->SetSizeDelta({400, height});
    auto* stack = column->AddComponent<Engine::VerticalLayoutGroup>();
    stack->SetSpacing(SPACING);
    stack->SetChildAlignment(Engine::TextAnchor::UpperCenter);
    // The column only places the buttons; with control and expansion off they keep their own
    // sizes.
    stack->SetChildControlWidth(false);
    stack->SetChildControlHeight(false);
    stack->SetChildForceExpandWidth(false);
    stack->SetChildForceExpandHeight(false);
    for (const auto& button : dialog->Buttons())
        if (button) button->GetGameObject().GetTransform().SetParent(&column->GetTransform(), false);
    // The row takes the height of the column, and so does its layout element if it has one, so
    // that the surrounding layout leaves enough room.
    row->GetTransformAs<Engine::RectTransform>()->SetSizeDelta({840, height});
    if (auto* element = row->GetComponent<Engine::LayoutElement>()) element->SetPreferredHeight(height);
}

}  // namespace

// The text must match exactly, and the first match counts.
int MultipleChoiceQuestion::GetCorrectAnswerIndex(const std::string& correctAnswer,
                                                  const std::vector<std::string>& answers) {
    auto found = std::find(answers.begin(), answers.end(), correctAnswer);
    return found == answers.end() ? -1 : static_cast<int>(found - answers.begin());
}

// Gives each answer a random key and sorts by key: keys 9, 2, 5 for A, B, C give B, C, A. Only
// keys are compared, so equal keys lose no answer.
void MultipleChoiceQuestion::Shuffle() {
    std::vector<std::pair<std::uint32_t, std::string>> keyed;
    for (auto& answer : data.Answers) keyed.emplace_back(random(), std::move(answer));
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    data.Answers.clear();
    for (auto& [key, answer] : keyed) data.Answers.push_back(std::move(answer));
}

Engine::Task<bool> MultipleChoiceQuestion::StartQuestionnaire(MultipleChoiceQuestionData value) {
    data = std::move(value);
    auto dialogs = Services::ServiceLocator::Get<Views::DialogManager>();
    if (!dialogs) throw std::runtime_error("No dialog manager to ask the entry quiz with");
    using Engine::RichText;
    auto one = [](const std::string& label) { return std::vector<Views::ButtonData>{Views::ButtonData::WithLabel(label)}; };
    Step step = Step::Intro;
    bool passed = false;
    while (step != Step::Done) {
        switch (step) {
            case Step::Intro: {
                // Titles, bodies and answers are escaped because dialogs read rich text; a "<" in
                // the data would otherwise be taken as markup.
                const int answer = co_await Selection(dialogs->ShowAlert(
                    RichText::Escape(data.IntroDialogData.Title), RichText::Escape(data.IntroDialogData.Body), true,
                    Illustration(CORRECT_ASSET), true, false, one(data.IntroDialogData.ButtonLabel)));
                step = answer == 0 ? Step::Answers : Step::Done;
                break;
            }
            case Step::Answers: {
                Shuffle();
                // BACK goes in first and so has index 0, which moves every answer up by one.
                std::vector<Views::ButtonData> buttons{Views::ButtonData::WithLabel(BACK)};
                for (const auto& a : data.Answers) {
                    auto b = Views::ButtonData::WithLabel(RichText::Escape(a));
                    // A dialog button takes its face and its label colour.
                    b.Colors = {defaultAnswerButtonColors[0], defaultAnswerButtonColors[2]};
                    buttons.push_back(std::move(b));
                }
                // Compares the unescaped texts, as the escaped ones exist only on the buttons. A
                // correct answer at position 2 is button 3; one that is missing gives -1, and then
                // every answer leads to the incorrect dialog.
                const int position = GetCorrectAnswerIndex(data.CorrectAnswer, data.Answers);
                correctAnswerIdx = position < 0 ? -1 : position + 1;
                auto* dialog = dialogs->ShowAlert(RichText::Escape(data.Question), ANSWERS_BODY, false, nullptr, false,
                                                  true, buttons);
                // Has to come before the wait, so the player sees the buttons already stacked.
                StackButtons(dialog);
                const int answer = co_await Selection(dialog);
                // The test for a positive index matters in the next branch: closing the dialog may
                // give -1, which would equal correctAnswerIdx when the correct answer is missing
                // and so pass the quiz.
                if (answer == 0) {
                    step = Step::Intro;
                } else if (answer > 0 && answer == correctAnswerIdx) {
                    step = Step::Correct;
                } else if (answer > 0) {
                    step = Step::Incorrect;
                } else {
                    step = Step::Done;
                }
                break;
            }
            case Step::Correct: {
                const int answer = co_await Selection(dialogs->ShowAlert(
                    RichText::Escape(data.CorrectDialogData.Title), RichText::Escape(data.CorrectDialogData.Body),
                    false, Illustration(CORRECT_ASSET), one(data.CorrectDialogData.ButtonLabel)));
                if (answer == 0) {
                    // Runs only when the button is pressed, before the quiz returns true. The
                    // callback may be unset, and calling an empty std::function throws.
                    if (data.OnCompleteCallback) data.OnCompleteCallback();
                    passed = true;
                }
                step = Step::Done;
                break;
            }
            case Step::Incorrect: {
                const int answer = co_await Selection(dialogs->ShowAlert(
                    RichText::Escape(data.IncorrectDialogData.Title), RichText::Escape(data.IncorrectDialogData.Body),
                    false, Illustration(INCORRECT_ASSET), one(data.IncorrectDialogData.ButtonLabel)));
                // A retry goes through the intro, so the answers are shuffled again before the
                // question returns.
                step = answer == 0 ? Step::Intro : Step::Done;
                break;
            }
            case Step::Done:
                break;
        }
    }
    co_return passed;
}

}  // namespace Quorvel::Common::Components
