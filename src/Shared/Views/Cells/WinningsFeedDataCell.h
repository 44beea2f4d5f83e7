#pragma once
// WinningsFeedDataCell: the row of the winnings feed. Its name line names
// the winner (escaped: a player's name shows as written), the game and how
// long ago; its value is the amount won, written by the caller's score
// renderer ("--" for a negative amount). Pages with a text of their own
// (the landing page's sample feed) fill the texts through a custom populate
// and leave the game icon and the watch button as they are.
//
// Both populates run to their end on their own: a failure ends that
// populate and is logged as an unhandled error of the main loop.

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Task.h"
#include "src/Shared/Networking/Records/NWWinningsFeedItem.h"
#include "src/Shared/Views/Cells/ReplayableGameDataCell.h"

namespace Quorvel::Common::Views {

class WinningsFeedDataCell : public ReplayableGameDataCell<Networking::NWWinningsFeedItem> {
public:
    using Item = Networking::NWWinningsFeedItem;
    // (record, name field, value field, time field, the time-ago text); a
    // field the row lacks is null.
    template <typename U>
    using CustomPopulateDelegate =
        std::function<void(const U& user, Engine::Text* nameField, Engine::Text* valueField,
                           Engine::Text* timestampField, const std::string& localizedTimestamp)>;

    // {0} the winner's name, {1} the game's title, {2} the time-ago text.
    static constexpr const char* FEED_TEXT_FORMAT = "{0}<alpha=#D9> won a game of {1}! <color=#D161EBD9>{2}";
    static std::string FeedText(const Item& item, const std::string& timeAgo);

    using ReplayableGameDataCell<Item>::Populate;
    void Populate(Item user, Components::ValueSetDelegate scoreRendererMethod, OnClickDelegate onClick,
                  bool interactive, std::shared_ptr<Engine::Sprite> defaultAvatar,
                  OnClickDelegate onReplay) override;

    template <typename U>
    requires std::derived_from<U, Item>
    void Populate(U user, std::type_identity_t<CustomPopulateDelegate<U>> customPopulate,
                  OnClickDelegate onClick, bool interactive, std::shared_ptr<Engine::Sprite> defaultAvatar) {
        Engine::Spawn(PopulateCustom<U>(std::move(user), std::move(customPopulate), std::move(onClick),
                                        interactive, std::move(defaultAvatar)));
    }

private:
    Engine::Task<void> PopulateWithRenderer(Item user, Components::ValueSetDelegate scoreRendererMethod,
                                            OnClickDelegate onClick, bool interactive,
                                            std::shared_ptr<Engine::Sprite> defaultAvatar,
                                            OnClickDelegate onReplay);

    template <typename U>
    Engine::Task<void> PopulateCustom(U user, CustomPopulateDelegate<U> customPopulate,
                                      OnClickDelegate onClick, bool interactive,
                                      std::shared_ptr<Engine::Sprite> defaultAvatar) {
        if (customPopulate)
            customPopulate(user, NameField.Get(), ValueField.Get(), TimestampText.Get(),
                           TimeAgo(user.Timestamp));
        // Named, not a temporary of the co_await expression (see TrySetSprite).
        auto populate = DataCell<Item>::Populate(static_cast<const Item&>(user), std::move(onClick),
                                                 interactive, std::move(defaultAvatar), {});
        co_await std::move(populate);
    }
};

}  // namespace Quorvel::Common::Views
