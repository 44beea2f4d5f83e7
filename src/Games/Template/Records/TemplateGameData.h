#pragma once
// The template game's flat data layout, read by hand; also the game's tag
// argument of the game records. ResetState leaves RoundOptions as it is.

#include <memory>

#include "src/Games/Template/Records/TemplateButton.h"
#include "src/Shared/List.h"
#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Games::TemplateGame {

struct TemplateGameData : ::Quorvel::Common::Networking::INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    ::Quorvel::Common::Networking::JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::shared_ptr<TemplateButton> PrevPlayerButton;
    std::shared_ptr<TemplateButton> OpponentPlayedButton;
    Quorvel::List<TemplateButton> RoundOptions;
};

}  // namespace Quorvel::Games::TemplateGame
