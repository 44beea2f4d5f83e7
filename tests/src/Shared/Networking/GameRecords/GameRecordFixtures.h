/*
 * Ties each game to the five types its records are built from, so that a game's live record, its
 * replay record and its round query are instantiated from one argument list. Reply text comes
 * either from a fixture on disk or from JSON written in the test. Both routes pass through the
 * envelope converter, which hands back the typed record that the test inspects. The helpers keep
 * no state between calls, so tests can use them in any order.
 */
#pragma once
// Server-shaped replies for the game-record tests, and the five games'
// instantiations of the live and replay records.

#include <boost/json/parse.hpp>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "src/Games/Drellion/Records/AsteroidGameState.h"
#include "src/Games/Drellion/Records/AsteroidPlayerState.h"
#include "src/Games/Drellion/Records/AsteroidSpecificData.h"
#include "src/Games/Feldcrank/Records/MagnetPlayerState.h"
#include "src/Games/Feldcrank/Records/MagnetSpecificData.h"
#include "src/Games/Feldcrank/Records/PrizeOnlyGameState.h"
#include "src/Games/Jabberlow/Records/ShootingGalleryGameState.h"
#include "src/Games/Jabberlow/Records/ShootingGalleryPlayerState.h"
#include "src/Games/Jabberlow/Records/ShootingGallerySpecificData.h"
#include "src/Games/Ombrith/Records/OmbrithData.h"
#include "src/Games/Ombrith/Records/OmbrithGameState.h"
#include "src/Games/Ombrith/Records/OmbrithPlayerState.h"
#include "src/Games/Template/Records/TemplateGameData.h"
#include "src/Games/Template/Records/TemplateGameState.h"
#include "src/Games/Template/Records/TemplatePlayerState.h"
#include "src/Shared/Networking/ApiDataCustomJsonConverter.h"
#include "src/Shared/Networking/Records/ActiveGameData.h"
#include "src/Shared/Networking/Records/ButtonInteraction.h"
#include "src/Shared/Networking/Records/EmptyRoundResult.h"
#include "src/Shared/Networking/Records/NWGameData.h"
#include "src/Shared/Networking/Records/NWWatchableGameData.h"
#include "src/Shared/Networking/Records/ValueInteraction.h"
#include "src/Shared/Networking/Records/WinnableRoundResult.h"

namespace GameRecordTests {

namespace NW = Quorvel::Common::Networking;
namespace Asteroid = Quorvel::Games::AsteroidGame;
namespace Magnet = Quorvel::Games::MagnetGame;
namespace Gallery = Quorvel::Games::ShootingGallery;
namespace Mining = Quorvel::Games::Ombrith;
namespace Tmpl = Quorvel::Games::TemplateGame;

// Yields its arguments unchanged and fixes their number and order. The result is a comma-separated
// list rather than a type, so it belongs between template angle brackets.
#define QV_GAME_ARGS(Tag, State, Interaction, Player, Result) Tag, State, Interaction, Player, Result
#define QV_MAGNET_ARGS                                                                               \
    QV_GAME_ARGS(Magnet::MagnetSpecificData, Magnet::PrizeOnlyGameState, NW::ButtonInteraction<int>, \
                 Magnet::MagnetPlayerState, NW::WinnableRoundResult)
#define QV_ASTEROID_ARGS                                                                                  \
    QV_GAME_ARGS(Asteroid::AsteroidSpecificData, Asteroid::AsteroidGameState, NW::ButtonInteraction<int>, \
                 Asteroid::AsteroidPlayerState, NW::WinnableRoundResult)
// The gallery and mining games answer with a ValueInteraction, whose payload tests read as Value;
// the button games read Button and Index instead.
#define QV_GALLERY_ARGS                                                                   \
    QV_GAME_ARGS(Gallery::ShootingGallerySpecificData, Gallery::ShootingGalleryGameState, \
                 NW::ValueInteraction<int>, Gallery::ShootingGalleryPlayerState, NW::WinnableRoundResult)
#define QV_MINING_ARGS                                                                     \
    QV_GAME_ARGS(Mining::OmbrithData, Mining::OmbrithGameState, NW::ValueInteraction<int>, \
                 Mining::OmbrithPlayerState, NW::WinnableRoundResult)
// This list names EmptyRoundResult where the other four name WinnableRoundResult, so template
// tests can check that a result exists but not who won.
#define QV_TEMPLATE_ARGS                                                                      \
    QV_GAME_ARGS(Tmpl::TemplateGameData, Tmpl::TemplateGameState, NW::ButtonInteraction<int>, \
                 Tmpl::TemplatePlayerState, NW::EmptyRoundResult)

using MagnetGameData = NW::NWGameData<QV_MAGNET_ARGS>;
using AsteroidGameData = NW::NWGameData<QV_ASTEROID_ARGS>;
using GalleryGameData = NW::NWGameData<QV_GALLERY_ARGS>;
using MiningGameData = NW::NWGameData<QV_MINING_ARGS>;
using TemplateGameData = NW::NWGameData<QV_TEMPLATE_ARGS>;
using MagnetReplay = NW::NWWatchableGameData<QV_MAGNET_ARGS>;
using AsteroidReplay = NW::NWWatchableGameData<QV_ASTEROID_ARGS>;

// One round of the held replay as the magnet (or asteroid) game asks for it.
inline MagnetGameData MagnetRound(const NW::ActiveGameData& a, int round) {
    // The game's types must be spelled out because a round number gives the compiler nothing to
    // deduce them from. They have to be the same list that MagnetGameData uses.
    return a.GetRoundData<QV_MAGNET_ARGS>(round);
}
inline AsteroidGameData AsteroidRound(const NW::ActiveGameData& a, int round) {
    return a.GetRoundData<QV_ASTEROID_ARGS>(round);
}

// Returns the whole file as one string. A file that cannot be opened throws with its name, so the
// test reports the missing fixture instead of a puzzling parse error.
inline std::string ReadFixture(const std::string& name) {
    // Binary mode keeps the bytes as stored, with no line-ending translation on Windows.
    std::ifstream in(std::string(QUORVEL_GAME_RECORDS_FIXTURES) + "/" + name, std::ios::binary);
    if (!in) throw std::runtime_error("missing fixture " + name);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A reply read through the envelope, as the request pipeline reads it.
template <typename T>
T ReadReply(const std::string& fixtureName) {
    // T appears only in the return type here, so callers must name the record explicitly.
    return NW::ApiDataCustomJsonConverter<T>::ReadJson(ReadFixture(fixtureName));
}

// Wraps a bare value in a minimal envelope, for replies short enough to write in the test.
template <typename T>
T ReadData(const std::string& dataJson) {
    // The text is pasted in unescaped, so it must already be valid JSON: 5 gives {"data":5}, while
    // a string needs its own quotes. A record's own "data" field therefore ends up at the path
    // data.data.
    return NW::ApiDataCustomJsonConverter<T>::ReadJson("{\"data\":" + dataJson + "}");
}

}  // namespace GameRecordTests
