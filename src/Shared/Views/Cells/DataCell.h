#pragma once
// DataCell<T>: a player row for one record T (a type with the IPublicUser
// view: picture URL, user name, rank). Populate shows the rank at once and
// the picture when it has loaded; only then does the row take the new
// record's click settings, so until the load ends a tap still goes to the
// previous record's callback. A populate overtaken by a later one applies
// no click settings when its load ends. OpenPvpScreen shows the head-to-head screen
// with a copy of the record as its state.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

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
        const std::uint64_t populate = ++latestPopulate;
        User = std::move(user);
        if (Avatar) {
            Avatar->SetRank(User.GetRank());
            if (defaultAvatar && defaultAvatar != Avatar->DefaultAvatarSprite)
                Avatar->DefaultAvatarSprite = defaultAvatar;
        }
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

    void OnPointerClick(Engine::PointerEventData&) override {
        if (Interactive && OnClick) OnClick(User);
    }

    void OpenPvpScreen() { PvpScreenRoute::Open(std::make_shared<T>(User)); }

private:
    std::uint64_t latestPopulate = 0;
};

}  // namespace Quorvel::Common::Views
