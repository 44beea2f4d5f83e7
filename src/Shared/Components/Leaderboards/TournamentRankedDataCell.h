#pragma once
// TournamentRankedDataCell: one player of a tournament's ranking: the name,
// the round reached (the row's score, 0-based, shown 1-based), the player's
// standing ("Champion", "Waiting", or the status's name) and, when the row
// names a prize, that prize of the event. An eliminated player's row takes
// the eliminated colours (avatar, name, rank, value).
//
// A PrizeIndex outside the event's prizes hides the prize objects and logs
// a warning; the rest of the row is still filled.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "src/Shared/Components/Leaderboards/RankedDataCell.h"
#include "src/Shared/Networking/Records/NWSpecialEvent.h"
#include "src/Shared/Networking/Records/UserSpecialEventStatus.h"

namespace Quorvel::Common::Components {

class TournamentRankedDataCell : public RankedDataCell {
public:
    // Four colours each: avatar, name, rank, value.
    std::vector<Engine::Color32> defaultColors{
        {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}};
    std::vector<Engine::Color32> eliminatedColors{
        {120, 120, 130, 255}, {140, 140, 150, 255}, {140, 140, 150, 255}, {230, 50, 60, 255}};
    std::vector<Engine::Ref<Engine::GameObject>> prizeDisplayObjects;
    Engine::Ref<Engine::Text> prizeText;
    Networking::NWSpecialEvent specialEvent;

    void SetEventData(Networking::NWSpecialEvent event) { specialEvent = std::move(event); }
    static std::string UserStatusToString(Networking::UserSpecialEventStatus status);

    using RankedDataCell::Populate;
    Engine::Task<void> Populate(User user, int rank, ValueSetDelegate scoreRendererMethod,
                                OnClickDelegate onClick, bool interactive,
                                std::shared_ptr<Engine::Sprite> defaultAvatar, bool forceUSD) override;
    // A tournament row is always filled through Populate.
    bool PopulateNow(const User&, int, const ValueSetDelegate&, OnClickDelegate&, bool,
                     const std::shared_ptr<Engine::Sprite>&, bool) override {
        return false;
    }

private:
    void ShowPrize(const User& user);
};

}  // namespace Quorvel::Common::Components
