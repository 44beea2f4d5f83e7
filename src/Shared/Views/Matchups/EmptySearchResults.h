#pragma once
// EmptySearchResults: the hub's block for a search that found nobody: the
// searched name and a button to invite friends instead.

#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Buttons/ColorButtonBase.h"

namespace Quorvel::Common::Views {

class EmptySearchResults : public Engine::Component {
public:
    static constexpr const char* INVITES_SCREEN = "InvitesScreen";

    Engine::Ref<Engine::Text> title, message;
    Engine::Ref<Components::ColorButtonBase> inviteButton;

    // The searched name is escaped where it enters the message.
    void SetActive(const std::string& searchedUsername);
    void SetInactive();
    void OpenInviteScreen();

protected:
    void Start() override;
    void OnDestroy() override { inviteClick.Reset(); }
    bool WantsUpdate() const override { return false; }

private:
    Engine::Subscription inviteClick;
};

}  // namespace Quorvel::Common::Views
