/*
 * Registers one mock data provider for each tutorial under a string key; each call creates fresh
 * provider instances and hands them over as shared pointers.
 */
#include "src/Games/Feldcrank/Tutorial/MagnetTutorial.h"

#include <memory>

#include "src/Games/Feldcrank/Tutorial/Tutorial1MockProvider.h"
#include "src/Games/Feldcrank/Tutorial/Tutorial2MockProvider.h"

namespace Quorvel::Games::MagnetGame {

void AddTutorialMockProviders(::Quorvel::Common::Networking::MockData::MockDataService& mockData) {
    mockData.AddBuiltInProvider("Tutorial1", std::make_shared<Tutorial1MockProvider>());
    mockData.AddBuiltInProvider("Tutorial2", std::make_shared<Tutorial2MockProvider>());
}

}  // namespace Quorvel::Games::MagnetGame
