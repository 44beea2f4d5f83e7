#pragma once
// AdhocEventFeedDataCell: one elimination of a tournament's feed: "A
// eliminated B in ROUND n" with how long ago, the game's icon, a watch-game
// button for an item that names a game, and the eliminated player's avatar
// with its rank (a tap on it opens that player's profile).
//
// Names are the server's texts and show as written. The game icon is loaded
// once per game shown: a row recycled for an item of the same game loads
// nothing; another game releases the old icon (ReplayableGameDataCell). The
// eliminated player's picture goes through the same stale-picture guard as
// the row's own avatar.

#include <memory>

#include "src/Shared/Networking/Records/NWAdhocEventFeedItem.h"
#include "src/Shared/Networking/Records/NWPublicUser.h"
#include "src/Shared/Views/Cells/ReplayableGameDataCell.h"

namespace Quorvel::Common::Components {

class AdhocEventFeedDataCell : public Views::ReplayableGameDataCell<Networking::NWAdhocEventFeedItem> {
public:
    using Item = Networking::NWAdhocEventFeedItem;

    Engine::Ref<ProfilePictureAvatar> opponentAvatar;
    Engine::Color32 timeAgoColor{255, 255, 255, 255};
    std::shared_ptr<Views::PictureURLStatus> opponentPictureUrlStatus =
        std::make_shared<Views::PictureURLStatus>();
    Networking::NWPublicUser eliminatedUser;

    // The name line of an item, `timeAgo` the time-ago text.
    std::string FeedText(const Item& item, const std::string& timeAgo) const;

    Engine::Task<void> Populate(Item item, OnClickDelegate onClick, bool interactive,
                                std::shared_ptr<Engine::Sprite> defaultAvatar,
                                OnClickDelegate onReplay) override;
    // The same, for a list that hands a score renderer (an elimination has no score).
    void Populate(Item item, ValueSetDelegate scoreRendererMethod, OnClickDelegate onClick, bool interactive,
                  std::shared_ptr<Engine::Sprite> defaultAvatar, OnClickDelegate onReplay) override;

    void OpenEliminatedProfile();

protected:
    void OnCreated() override;
    void OnTeardown() override;
};

}  // namespace Quorvel::Common::Components
