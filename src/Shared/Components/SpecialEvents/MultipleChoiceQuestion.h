#pragma once
// MultipleChoiceQuestion: the entry quiz of a sponsored event. An intro
// dialog about the sponsor, then the question with its answers in a fresh
// random order each time it opens ("BACK" returns to the intro), then the
// correct dialog (its button ends the quiz with true) or the incorrect one
// (its button goes back to the intro). Closing any dialog otherwise ends the
// quiz with false. There is no limit on retries.
//
//     MultipleChoiceQuestion quiz;
//     bool passed = co_await quiz.StartQuestionnaire(data);
//
// One run per object; main thread only.

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Components {

struct DialogData {
    std::string Title;
    std::string Body;
    std::string ButtonLabel;
};

struct MultipleChoiceQuestionData {
    std::string Question;
    std::string CorrectAnswer;
    std::vector<std::string> Answers;
    DialogData IntroDialogData, CorrectDialogData, IncorrectDialogData;
    std::function<void()> OnCompleteCallback;
};

class MultipleChoiceQuestion {
public:
    static constexpr const char* CORRECT_ASSET = "Correct-Answer";
    static constexpr const char* INCORRECT_ASSET = "Incorrect-Answer";
    static constexpr const char* ANSWERS_BODY = "Choose the right answer to join";
    static constexpr const char* BACK = "BACK";

    std::vector<Engine::Color> defaultAnswerButtonColors{Engine::Color::FromRgba32(127, 30, 255, 255),
                                                         Engine::Color::FromRgba32(7, 106, 236, 255),
                                                         Engine::Color::FromRgba32(255, 255, 255, 255)};

    Engine::Task<bool> StartQuestionnaire(MultipleChoiceQuestionData data);
    // The position of the correct answer; -1 when it is not among them.
    static int GetCorrectAnswerIndex(const std::string& correctAnswer, const std::vector<std::string>& answers);
    // The answers in the order last shown.
    const std::vector<std::string>& Answers() const { return data.Answers; }
    int CorrectAnswerButton() const { return correctAnswerIdx; }

private:
    enum class Step { Intro, Answers, Correct, Incorrect, Done };
    void Shuffle();

    MultipleChoiceQuestionData data;
    int correctAnswerIdx = -1;
    std::mt19937 random{std::random_device{}()};
    Utils::Logger logger{std::string("MultipleChoiceQuestion")};
};

}  // namespace Quorvel::Common::Components
