#include "src/Shell/Tower/TowerTemplates.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "src/Shell/Tower/MatchInfo.h"

namespace Quorvel::Shell::Tower {

void TowerTemplates::RegisterWidgets() {
    Engine::Templates::Register(MatchInfo::TEMPLATE_KEY, [](Engine::GameObject* parent) {
        return &MatchInfo::Create(parent)->GetGameObject();
    });
}

void TowerTemplates::RegisterAll() {
    RegisterWidgets();
}

}  // namespace Quorvel::Shell::Tower
