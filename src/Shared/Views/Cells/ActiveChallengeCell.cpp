/*
 * Turns a play session into what one list cell shows. SetData picks the game icon and colours,
 * writes the doubled stake, passes the opponent to the base cell and ends in SetDetails, which
 * sets status line and button from the card state that StateOf derives. iconKey names the icon on
 * which the cell holds a reference, so it has to change together with each load and unload.
 * OnCreated builds the per-state options map that SetDetails reads.
 */
#include "src/Shared/Views/Cells/ActiveChallengeCell.h"

#include "engine/ui/RichText.h"
#include "src/Shared/Components/Colours/Colors.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Utils/CurrencyUtils.h"
#include "src/Shared/Views/Cells/CellText.h"

namespace Quorvel::Common::Views {

using Networking::PLAYER_STATUS;

const std::string& ActiveChallengeCell::ButtonText(CardState state) {
    static const std::map<CardState, std::string> buttonTextMap{
        {CardState::NewChallenge, "VIEW"},    {CardState::YourMove, "TAKE TURN"},
        {CardState::TheirMove, "THEIR MOVE"}, {CardState::GameOver, "SEE RESULTS"},
        {CardState::Waiting, "WAITING..."},   {CardState::Declined, "OK"},
    };
    // The result is a reference, so the fallback has to be static as well; a plain local would be
    // gone on return.
    static const std::string fallback = "THEIR MOVE";
    auto it = buttonTextMap.find(state);
    return it == buttonTextMap.end() ? fallback : it->second;
}

CardState ActiveChallengeCell::StateOf(const Networking::NWUser::PlaySession& session) {
    switch (session.Status) {
        case PLAYER_STATUS::playing:
            // ActionRequired wins over the round number. Without it, round 1 gives Waiting and
            // round 2 gives TheirMove.
            if (session.ActionRequired) return CardState::YourMove;
            return session.RoundNumber > 1 ? CardState::TheirMove : CardState::Waiting;
        case PLAYER_STATUS::received:
            return CardState::NewChallenge;
        case PLAYER_STATUS::rejected:
            return CardState::Declined;
        case PLAYER_STATUS::completed:
            return CardState::GameOver;
        default:
            return CardState::TheirMove;
    }
}

void ActiveChallengeCell::OnCreated() {
    UserCell::OnCreated();
    matchupService = Services::ServiceLocator::Get<Services::MatchupService>();
    SetTextOptionsMap();
}

void ActiveChallengeCell::SetTextOptionsMap() {
    detailTextOptionsMap.clear();
    // A later entry for the same State replaces an earlier one. The map holds copies, so changes
    // to detailTextOptions show up only after this method runs again.
    for (const auto& options : detailTextOptions) detailTextOptionsMap[options.State] = options;
}

void ActiveChallengeCell::SetData(const Networking::NWUser::PlaySession& data) {
    const std::string gameType = data.GameType.value_or(std::string());
    // A received challenge keeps whatever icon the cell had, and an unchanged game skips the load,
    // so refreshing a cell takes no second reference.
    if (!gameType.empty() && data.Status != PLAYER_STATUS::received && gameType != iconKey) {
        auto sprite = AssetService ? AssetService->GetAsset<Engine::Sprite>(gameType, ICONS_FOLDER) : nullptr;
        // One counted reference at a time: the previous game's icon goes back.
        if (!iconKey.empty() && AssetService) AssetService->UnloadAsset(iconKey, ICONS_FOLDER);
        iconKey = gameType;
        if (gameIcon) gameIcon->SetSprite(sprite);
    }
    if (!gameType.empty() && data.Status != PLAYER_STATUS::received && gameIconBG) {
        // iconKey equals gameType here: either it was just stored or it matched already.
        const Themes::ColorPair colors = Themes::Colors::FromGameId(iconKey);
        // The gradient runs from Color1 at the bottom to Color2 at the top.
        gameIconBG->SetColors(colors.Second.ToColor(), colors.First.ToColor());
    }
    const bool specialEvent = data.SpecialEventData.Id && !data.SpecialEventData.Id->empty();
    if (amountField)
        amountField->SetText(
            CellText::Amount(Utils::CurrencyUtils::Twice(data.MatchedLevelValue), specialEvent));
    const CardState state = StateOf(data);
    Networking::NWPublicUserBrief opponent;
    opponent.PictureURL = data.OpponentPictureURL;
    opponent.Username = data.OpponentUsername;
    opponent.Rank = data.OpponentRank;
    opponent.Account = 0;
    UserCell::SetData(opponent);
    SetDetails(state, data);
}

void ActiveChallengeCell::SetDetails(CardState cardState,
                                     const Networking::NWUser::PlaySession& userSession) {
    // A list may fill a cell before the cell has woken (its row still hidden):
    // the service is looked up here too, or the status line stays empty.
    if (!matchupService) matchupService = Services::ServiceLocator::Get<Services::MatchupService>();
    auto [text, expired] = matchupService ? matchupService->GetLocalizedStatus(userSession)
                                          : std::pair<std::string, bool>{std::string(), false};
    auto it = detailTextOptionsMap.find(cardState);
    // A state without options falls back to the defaults: a button that is not interactive and
    // translucent white text.
    const DetailTextOptions options = it == detailTextOptionsMap.end() ? DetailTextOptions{} : it->second;
    if (detailText) {
        detailText->SetText(Engine::RichText::Escape(text));
        // Expiry outranks the state's own text colour.
        detailText->SetColor(expired ? WHITE : options.TextColor);
    }
    if (Button) {
        if (!options.OverrideColors.empty()) {
            Components::ButtonColors colors;
            for (const auto& c : options.OverrideColors) colors.push_back(Engine::Color32::From(c));
            Button->SetColors(colors);
        }
        Button->SetInteractive(options.IsInteractive);
    }
    SetButtonLabel(ButtonText(cardState));
}

void ActiveChallengeCell::OnTeardown() {
    UserCell::OnTeardown();
    if (!iconKey.empty() && AssetService) AssetService->UnloadAsset(iconKey, ICONS_FOLDER);
    // Cleared so that a later SetData loads the icon again, even for the same game, and a repeated
    // teardown does not unload it twice.
    iconKey.clear();
}

}  // namespace Quorvel::Common::Views
