/*
 * Nests the round and the answer in one request body and refuses to be read.
 */
#include "src/Shared/Networking/Records/NWGameAnswer.h"

#include "src/Shared/Networking/NWNulls.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

void NWGameAnswer::FromJson(const boost::json::value*) {
    throw NotImplementedException("NWGameAnswer.FromJson");
}

JsonObjectRef NWGameAnswer::ToJson() const {
    boost::json::object answer;
    answer["round"] = RoundNumber;
    answer["data"] = Answer;
    boost::json::object body;
    // For RoundNumber 2 and Answer 7 the body is {"answer": {"round": 2, "data": 7}}; the inner
    // object is complete before it is moved in.
    body["answer"] = std::move(answer);
    return body;
}

void NWGameAnswer::ResetState() {
    Answer = NWNulls::INT;
    RoundNumber = NWNulls::INT;
}

}  // namespace Quorvel::Common::Networking
