#pragma once
// One question of a learn-and-earn quiz with its right and wrong answers.
// Inside the quiz block the entries are read by member name (keys ignoring
// case); FromJson reads a single entry by hand.

#include <boost/describe/class.hpp>
#include <optional>
#include <string>

#include "src/Shared/List.h"
#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Common::Networking {

struct NWLearnAndEarnQandA : INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::optional<std::string> Question;
    std::optional<std::string> CorrectAnswer;
    Quorvel::List<std::optional<std::string>> IncorrectAnswers;
};
BOOST_DESCRIBE_STRUCT(NWLearnAndEarnQandA, (), (Question, CorrectAnswer, IncorrectAnswers))

}  // namespace Quorvel::Common::Networking
