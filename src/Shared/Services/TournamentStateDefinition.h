#pragma once
// The designer's look of one card state on the tournament screen and on a
// card, with the texts filled for one event (SpecialEventsDataProvider).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "src/Shared/Services/SpecialEventCardState.h"

namespace Quorvel::Common::Services {

struct TournamentScreenData {
    std::vector<Engine::Color> BGColors;
    Engine::Color PrimaryTextColor = Engine::Color::White();
    Engine::Color SecondaryTextColor = Engine::Color::White();
    bool HasTimer = false;
    bool ButtonActive = true;
    bool ShowKnockoutCountdownTimer = false;
    std::uint8_t ButtonColor[4] = {255, 255, 255, 255};  // 8-bit red, green, blue, alpha
    bool ShowInviteButton = false;
};

struct TournamentCardData {
    std::vector<Engine::Color> BGColors;
    Engine::Color PrimaryTextColor = Engine::Color::White();
    Engine::Color SecondaryTextColor = Engine::Color::White();
    bool HasGlow = false;
    Engine::Color RimColor = Engine::Color::White();
    Engine::Color GlowColor = Engine::Color::White();
    bool HasTimer = false;
};

struct TournamentStateDefinition {
    SpecialEventCardState State = SpecialEventCardState::None;
    TournamentScreenData ScreenData;
    TournamentCardData CardData;
    // The action button's text.
    std::string ActionText;
    // The card's call to action.
    std::string CardText;
    // The info line; may hold one "{0}" left open for a countdown text.
    std::string InfoFormat;

    // Claim, Ended, Closed and EndedPending.
    bool IsFinished() const {
        return State == SpecialEventCardState::Claim || State == SpecialEventCardState::Ended ||
               State == SpecialEventCardState::Closed || State == SpecialEventCardState::EndedPending;
    }
};

}  // namespace Quorvel::Common::Services
