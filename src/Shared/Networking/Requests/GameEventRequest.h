#pragma once
// Posts a game event of one match ({"event":{"type":...}}) and reads back the
// match record T. The mock data keys are the match id, then the event's type
// (made when the mock server looks for them). An event is required: a null
// one fails the constructor.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/StringRecycler.h"
#include "src/Shared/Networking/Records/INWGameEvent.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

template <typename T>
class GameEventRequest : public PostRequest<T, INWGameEvent> {
public:
    GameEventRequest(const std::optional<std::string>& gameId, std::shared_ptr<INWGameEvent> eventData)
        : path(ApiRequestCore::FormatPathSegment(QuorvelEndpoints::GAMES_EVENT_FORMAT, gameId)) {
        if (!eventData) throw std::invalid_argument("GameEventRequest needs an event");
        this->requestData = std::move(eventData);
        if (gameId) this->gameId = Engine::StringRecycler::Copy(*gameId);
        eventType = this->requestData->Type();
    }

    template <typename TEvent>
    requires std::is_base_of_v<INWGameEvent, TEvent> GameEventRequest(
        const std::optional<std::string>& gameId, TEvent eventData)
        : GameEventRequest(gameId, std::make_shared<TEvent>(std::move(eventData))) {}

    ~GameEventRequest() override {
        Engine::StringRecycler::Give(std::move(path));
        if (gameId) Engine::StringRecycler::Give(std::move(*gameId));
        Engine::StringRecycler::Give(std::move(eventType));
    }

protected:
    std::optional<std::string> Path() const override { return Engine::StringRecycler::Copy(path); }
    std::optional<MockKeys> MakeMockDataKeys() const override { return MakeMockKeys(gameId, eventType); }

private:
    std::string path;
    std::optional<std::string> gameId;
    std::string eventType;
};

}  // namespace Quorvel::Common::Networking::Requests
