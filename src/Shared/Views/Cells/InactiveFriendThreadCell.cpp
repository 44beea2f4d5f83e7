/*
 * Fills a row from one match-up result, using the two usernames to tell the sides apart. SetState
 * applies the outcome first, then the amount, icon, status line and scores through the base class
 * setters. LevelAmount may throw between these two stages, so the order decides what a failing
 * record has already changed. The status line also needs the service fetched in OnCreated.
 */
#include "src/Shared/Views/Cells/InactiveFriendThreadCell.h"

#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "engine/ui/RichText.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Views/Cells/CellText.h"

namespace Quorvel::Common::Views {

std::int64_t InactiveFriendThreadCell::LevelAmount(std::int32_t level) {
    // Level 0 returns before the range check, which would otherwise reject it.
    if (level == 0) return 0;
    const auto& levels = Quorvel::Common::StateData::FlattendLevelData();
    // With a table of 10 entries, levels 1 to 10 read indexes 0 to 9, while 11 or -1 throws.
    if (level < 1 || static_cast<std::size_t>(level) > levels.size())
        throw std::out_of_range("The match-up's level " + std::to_string(level) +
                                " is not in the level table.");
    return levels[static_cast<std::size_t>(level - 1)].Amount;
}

void InactiveFriendThreadCell::SetState(const Networking::NWMatchupResult& state,
                                        const std::string& leftUsername, const std::string& rightUsername) {
    // Without a Winner this is false, so a record that is not a tie takes the last branch below.
    const bool opponentWon = state.Winner && *state.Winner == rightUsername;
    auto alpha = [](const Engine::Ref<Engine::CanvasGroup>& g, float a) {
        if (g) g->SetAlpha(a);
    };
    // Tested before the winner, so a record marked as a tie is drawn as one even if it names a
    // Winner.
    if (state.Tie) {
        alpha(PlayerTokenCanvasGroup, TokenDisabledAlpha);
        alpha(OpponentTokenCanvasGroup, TokenDisabledAlpha);
        SetBacking(CellColors.TertiaryPair);
    } else if (opponentWon) {
        alpha(PlayerTokenCanvasGroup, TokenDisabledAlpha);
        alpha(OpponentTokenCanvasGroup, TokenActiveAlpha);
        SetBacking(CellColors.SecondaryPair);
        if (playerArrow) playerArrow->SetActive(false);
        if (opponentArrow) opponentArrow->SetActive(true);
    } else {
        alpha(PlayerTokenCanvasGroup, TokenActiveAlpha);
        alpha(OpponentTokenCanvasGroup, TokenDisabledAlpha);
        SetBacking(CellColors.PrimaryPair);
        if (playerArrow) playerArrow->SetActive(true);
        if (opponentArrow) opponentArrow->SetActive(false);
    }
    // A level outside the table leaves the row without amount, icon, time
    // line and scores.
    const std::int64_t amount = LevelAmount(state.Level);
    // Level 0 gives amount 0, which is formatted as an amount and not as "--".
    if (WinningsText) WinningsText->SetText(CellText::Amount(amount, false));
    // A missing game type becomes an empty id, which SetGameIcon ignores when the row holds no
    // icon.
    SetGameIcon(state.GameType.value_or(std::string()));
    if (TimestampText && MatchupService)
        TimestampText->SetText(
            Engine::RichText::Escape(MatchupService->GetLocalizedStatus(state, leftUsername)));
    // Both names are checked before either At call; a lone score of 12 is not shown.
    if (state.Scores.ContainsKey(leftUsername) && state.Scores.ContainsKey(rightUsername)) {
        SetPlayerScore(std::to_string(state.Scores.At(leftUsername)));
        SetOpponentScore(std::to_string(state.Scores.At(rightUsername)));
    } else {
        SetPlayerScore("?");
        SetOpponentScore("?");
    }
}

}  // namespace Quorvel::Common::Views
