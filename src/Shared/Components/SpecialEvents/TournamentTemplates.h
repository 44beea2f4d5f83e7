#pragma once
// The layouts of the tournaments, built in code and registered as object
// templates under their keys: the four tournament cards and the card list.

namespace Engine {
class GameObject;
class Text;
}  // namespace Engine

namespace Quorvel::Common::Components {

class TournamentCardDetails;

class TournamentTemplates {
public:
    static constexpr const char* CARD = "TournamentCard";
    static constexpr const char* CARD_LARGE = "TournamentCardLarge";
    static constexpr const char* CARD_DETAILS = "TournamentCardDetails";
    static constexpr const char* CARD_HIDDEN = "TournamentCardHidden";
    static constexpr const char* LIST_VIEW = "TournamentListView";
    static constexpr float CARD_WIDTH = 1000, CARD_HEIGHT = 300, LARGE_CARD_HEIGHT = 520;

    static void Register();
    // A details card filling `parent` (the home and tournament screens' header).
    static TournamentCardDetails* BuildDetailsCard(Engine::GameObject* parent);
};

}  // namespace Quorvel::Common::Components
