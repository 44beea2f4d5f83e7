#pragma once
// DataCell<T>: a player row for one record T (a type with the IPublicUser
// view: picture URL, user name, rank). Populate shows the rank at once and
// the picture when it has loaded; only then does the row take the new
// record's click settings, so until the load ends a tap still goes to the
// previous record's callback. A populate overtaken by a later one applies
// no click settings when its load ends. OpenPvpScreen shows the head-to-head screen
// with a copy of the record as its state.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Task.h"
#include "src/Shared/Views/Cells/BaseDataCell.h"
#include "src/Shared/Views/Cells/PvpScreenRoute.h"

namespace Quorvel::Common::Views {

template <typename T>
class DataCell : public BaseDataCell {
public:
    using OnClickDelegate = std::function<void(const T&)>;

    T User{};
    OnClickDelegate OnClick;

    virtual Engine::Task<void> Populate(T user, OnClickDelegate onClick, bool interactive,
                                        std::shared_ptr<Engine::Sprite> defaultAvatar,
                                        OnClickDelegate onReplay) {
        (void)onReplay;
        User = std::move(user);
        const std::uint64_t populate = TakeRecord(defaultAvatar);
        Engine::Ref<DataCell> self(this);
        auto load = TrySetSprite(Engine::Ref<Engine::Component>(this), Avatar, PictureURLAndStatus,
                                 User.GetPictureURL().value_or(std::string()));
        co_await std::move(load);
        // A later populate took the row while this one's picture loaded:
        // its record and click settings stand.
        if (!self || self->latestPopulate != populate) co_return;
        self->Interactive = interactive;
        self->OnClick = std::move(onClick);
    }

    // What Populate does, at once and without a task, when the row's picture
    // needs no load (the row wants this picture already, or neither has
    // one). Returns false, having changed nothing, when a load is needed:
    // the caller then runs Populate. A row recycled for another record of a
    // list allocates nothing here once its strings have grown.
    bool PopulateNow(const T& user, OnClickDelegate& onClick, bool interactive,
                     const std::shared_ptr<Engine::Sprite>& defaultAvatar) {
        if (PictureURLAndStatus && !IsPicture(PictureURLAndStatus->Url, user)) return false;
        User = user;  // copied into the strings the row already has
        TakeRecord(defaultAvatar);
        Interactive = interactive;
        OnClick = std::move(onClick);
        return true;
    }

    void OnPointerClick(Engine::PointerEventData&) override {
        if (Interactive && OnClick) OnClick(User);
    }

    void OpenPvpScreen() { PvpScreenRoute::Open(std::make_shared<T>(User)); }

private:
    // Whether `user`'s picture is `url`; a record that keeps its URL in a
    // PictureURL field is read in place, without a copy of the URL.
    static bool IsPicture(const std::string& url, const T& user) {
        if constexpr (requires {
                          { user.PictureURL } -> std::convertible_to<const std::optional<std::string>&>;
                      })
            return user.PictureURL ? url == *user.PictureURL : url.empty();
        else
            return url == user.GetPictureURL().value_or(std::string());
    }

    // The user's name; a record that keeps it in a Username field is read in
    // place, without a copy.
    static std::string NameOf(const T& user) requires(!requires {
        { user.Username } -> std::convertible_to<const std::optional<std::string>&>;
    }) {
        return user.GetUsername().value_or(std::string());
    }
    static std::string_view NameOf(const T& user) requires requires {
        { user.Username } -> std::convertible_to<const std::optional<std::string>&>;
    }
    { return user.Username ? std::string_view(*user.Username) : std::string_view(); }

    // The row now shows User: its rank and initials on the avatar and the
    // default picture; returns the number of this populate.
    std::uint64_t TakeRecord(const std::shared_ptr<Engine::Sprite>& defaultAvatar) {
        if (Avatar) {
            Avatar->SetRank(User.GetRank());
            Avatar->SetPlayerName(NameOf(User));
            if (defaultAvatar && defaultAvatar != Avatar->DefaultAvatarSprite)
                Avatar->DefaultAvatarSprite = defaultAvatar;
        }
        return ++latestPopulate;
    }

    std::uint64_t latestPopulate = 0;
};

}  // namespace Quorvel::Common::Views
