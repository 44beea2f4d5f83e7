// The text documents the client shows as they are: the game rules. They are
// plain text, and carry the characters of the client's rich-text markup on
// purpose, so that a client that reads them as markup shows it.

#include "tools/localserver/Routes.h"

namespace Quorvel::LocalServer {

namespace {

constexpr const char* GAME_RULES =
    "Game Rules\n"
    "\n"
    "1. Each match pairs two players of the same level. Both play the same game with the same "
    "seed; the higher score wins the pot.\n"
    "2. A tie returns both entry fees.\n"
    "3. Scores are checked by the server. Tags such as <b>, <color=#ff0000> or <sprite=0> in a "
    "player's name are shown as typed.\n"
    "4. Leaving a match early counts as a score of 0 & forfeits the entry fee.\n";

}  // namespace

void Routes::AddDocumentRoutes() {
    Add("GET", "/docs/rules", Access::Public, [](const auto&, const auto&, httplib::Response& res) {
        res.status = 200;
        res.set_content(GAME_RULES, "text/plain; charset=utf-8");
    });
}

}  // namespace Quorvel::LocalServer
