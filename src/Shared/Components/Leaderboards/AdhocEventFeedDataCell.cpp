/*
 * Fills one feed row in stages. The text, the icon, the replay button and the eliminated player's
 * record are dealt with before the first wait; then the base cell fills its own part, and last
 * comes the opponent's avatar. The avatar's click handler is attached at creation and reads
 * eliminatedUser at the time of the tap, so it follows whatever item the row shows.
 */
#include "src/Shared/Components/Leaderboards/AdhocEventFeedDataCell.h"

#include "src/Shared/Components/Leaderboards/RankedDataCell.h"
#include "src/Shared/Services/Implementations/SpecialEventsLocalization.h"
#include "src/Shared/Utils/ConversionUtils.h"
#include "src/Shared/Utils/Format.h"
#include "src/Shared/Views/Cells/PvpScreenRoute.h"

namespace Quorvel::Common::Components {

using Services::SpecialEventsLocalization;

std::string AdhocEventFeedDataCell::FeedText(const Item& item, const std::string& timeAgo) const {
    return Utils::Format(SpecialEventsLocalization::FEED_TEXT_FORMAT, RankedDataCell::NameText(item.Username),
                         RankedDataCell::NameText(item.EliminatedUsername),
                         Utils::Format(SpecialEventsLocalization::ROUND_FORMAT, item.Round), timeAgo,
                         Utils::ConversionUtils::Color32ToHex(timeAgoColor.ToColor()));
}

void AdhocEventFeedDataCell::OnCreated() {
    ReplayableGameDataCell<Item>::OnCreated();
    // The click handler holds a Ref rather than a bare pointer, so a tap after the cell is gone
    // does nothing.
    Engine::Ref<AdhocEventFeedDataCell> self(this);
    if (opponentAvatar)
        opponentAvatar->AddOnClick([self] {
            if (self) self->OpenEliminatedProfile();
        });
}

void AdhocEventFeedDataCell::OnTeardown() {
    ReplayableGameDataCell<Item>::OnTeardown();
    UnloadAsset(*opponentPictureUrlStatus);
}

void AdhocEventFeedDataCell::OpenEliminatedProfile() {
    // Passes a copy, so the opened profile keeps its player when the row is reused for another
    // item.
    Views::PvpScreenRoute::Open(std::make_shared<Networking::NWPublicUser>(eliminatedUser));
}

void AdhocEventFeedDataCell::Populate(Item item, ValueSetDelegate, OnClickDelegate onClick, bool interactive,
                                      std::shared_ptr<Engine::Sprite> defaultAvatar,
                                      OnClickDelegate onReplay) {
    Engine::Spawn(Populate(std::move(item), std::move(onClick), interactive, std::move(defaultAvatar),
                           std::move(onReplay)));
}

Engine::Task<void> AdhocEventFeedDataCell::Populate(Item item, OnClickDelegate onClick, bool interactive,
                                                    std::shared_ptr<Engine::Sprite> defaultAvatar,
                                                    OnClickDelegate onReplay) {
    if (NameField) NameField->SetText(FeedText(item, TimeAgo(item.Timestamp)));
    SetGameIcon(item.GameType);
    SetReplayButton(item.GameId, std::move(onReplay));
    // Starts from a blank record so nothing of the row's previous item remains.
    eliminatedUser = Networking::NWPublicUser{};
    eliminatedUser.ResetState();
    eliminatedUser.Username = item.EliminatedUsername;
    eliminatedUser.Profile.PictureUrl = item.EliminatedPictureURL;
    eliminatedUser.Rank = item.EliminatedRank;
    // Taken now because item is moved into the base call below and cannot be relied on afterwards.
    const std::string opponentUrl = item.EliminatedPictureURL.value_or(std::string());
    const int opponentRank = item.EliminatedRank;
    const std::string opponentName = item.EliminatedUsername.value_or(std::string());
    Engine::Ref<AdhocEventFeedDataCell> self(this);
    // Calls the DataCell version directly; the last argument is empty because onReplay has already
    // been moved into SetReplayButton.
    auto populate = Views::DataCell<Item>::Populate(std::move(item), std::move(onClick), interactive,
                                                    std::move(defaultAvatar), {});
    co_await std::move(populate);
    // The cell may have been destroyed during the wait, so members are reached through self from
    // here on.
    if (!self || !self->opponentAvatar) co_return;
    self->opponentAvatar->SetRank(opponentRank);
    self->opponentAvatar->SetPlayerName(opponentName);
    auto load = TrySetSprite(Engine::Ref<Engine::Component>(self.Get()), self->opponentAvatar,
                             self->opponentPictureUrlStatus, opponentUrl);
    co_await std::move(load);
}

}  // namespace Quorvel::Common::Components
