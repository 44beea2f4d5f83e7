/*
 * Reads one quiz entry key by key instead of through a field table. A read that gets past the
 * first check, like a reset, leaves IncorrectAnswers as a list that is not null.
 */
#include "src/Shared/Networking/Records/NWLearnAndEarnQandA.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWLearnAndEarnQandA::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    Question = X::ParseString(o, "question");
    CorrectAnswer = X::ParseString(o, "correctAnswer");
    InKey("incorrectAnswers", [&] {
        IncorrectAnswers =
            X::JsonArrayConverter<std::optional<std::string>>(o.if_contains("incorrectAnswers"));
    });
    // if_contains gives a null pointer when the key is absent. Should the converter then return a
    // null list, it becomes an empty one here, so readers can loop over it unchecked.
    if (IncorrectAnswers.IsNull()) IncorrectAnswers = Quorvel::List<std::optional<std::string>>::Empty();
}

JsonObjectRef NWLearnAndEarnQandA::ToJson() const {
    throw NotImplementedException("NWLearnAndEarnQandA.ToJson");
}

void NWLearnAndEarnQandA::ResetState() {
    Question.reset();
    CorrectAnswer.reset();
    IncorrectAnswers = Quorvel::List<std::optional<std::string>>::Empty();
}

}  // namespace Quorvel::Common::Networking
