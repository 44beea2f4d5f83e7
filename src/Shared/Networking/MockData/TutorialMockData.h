#pragma once
// TutorialMockData: the canned replies of the tutorial, read from the JSON
// assets under assets/MockData/ (resource keys "MockData/TutorialUser",
// "MockData/Tutorial1", "MockData/Tutorial2", one per provider key). Each asset
// is an object whose members are whole server replies (envelope included):
//   TutorialUser  "U1".."U8" (the user record as the guide moves on: U1-U4
//                 through the first match, all with an empty balance; from its
//                 summary on the stake of the tower's level 2: U7 at the
//                 summary and the tower, U5 and U6 the second match's session
//                 "Tutorial2" waiting and playing with its stake in escrow, U8
//                 after it with the prize), "R" and "R2" (the match request of
//                 each match), "F" (the opponent search)
//   Tutorial1/2   "rounds" {"<waited-for round>": match record}, "event",
//                 "acknowledge" and "answer" (the replies of those requests)
// The bot's picture is the resource "FTUE/astro_profile".
//
// A missing or unreadable asset is logged once and leaves its provider empty,
// so its requests go to the server.

#include <map>
#include <optional>
#include <string>

namespace Quorvel::Common::Networking::MockData {

class TutorialMockData {
public:
    static constexpr const char* ASSET_FOLDER = "MockData/";
    static constexpr const char* BOT_PICTURE_RESOURCE = "FTUE/astro_profile";
    static constexpr const char* BOT_PICTURE_URL = "FTUE_Astro";

    // The replies of one asset as compact texts, by member name; "rounds" is
    // flattened to "rounds/<n>".
    static std::map<std::string, std::string> Load(const std::string& providerKey);
};

}  // namespace Quorvel::Common::Networking::MockData
