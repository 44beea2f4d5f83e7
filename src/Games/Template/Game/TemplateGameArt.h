#pragma once
// TemplateGameArt: the template game's own templates: the panel of value
// buttons ("Template/ButtonPanel"), the token spawner ("Template/TokenSpawner")
// and one token ("Template/Token").

namespace Quorvel::Games::TemplateGame {

struct TemplateGameArt {
    static constexpr int BUTTON_COUNT = 5;
    static void Register();
};

}  // namespace Quorvel::Games::TemplateGame
