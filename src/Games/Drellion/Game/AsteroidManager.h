#pragma once
// AsteroidManager: the field of the asteroid game. A fixed pool of asteroids
// (made once in Init), a row map (entry r: the asteroid in row r) and the
// asteroids scrolling off below row 0. SetTargetPositionForAsteroids maps
// the round's list onto rows: entry i is the asteroid that stood in row i
// before a scroll of `rowsMovingDown` rows (or, on a first move, the one
// that comes in from above to land in row i).
//
// The pool is a hard limit that the field never overruns: an entry past the
// pool, or one that needs a new asteroid when none is free, is left out with
// a warning; a null entry places nothing (an asteroid standing in its row
// scrolls away with the rest). Rows count up from row 0 (the ship's home,
// rowEndPos); columns split into the player's half and the opponent's.

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "src/Games/Drellion/Game/Asteroid.h"
#include "src/Games/Drellion/Records/AsteroidPrizeData.h"
#include "src/Shared/List.h"
#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Games::AsteroidGame {

class AsteroidManager : public Engine::Component {
public:
    template <typename T = Quorvel::Common::Sequencing::Future>
    using FutureRef = Quorvel::Common::Sequencing::FutureRef<T>;
    using Entries = Quorvel::List<std::shared_ptr<AsteroidPrizeData>>;

    int asteroidPoolSize = 0;
    int numberOfRows = 0;
    // Key of the asteroid's object template.
    std::string asteroidTemplate;
    float distanceBetweenRows = 0;
    Engine::Ref<Engine::Transform> rowStartPos;
    Engine::Ref<Engine::Transform> rowEndPos;
    std::vector<Engine::Ref<Engine::Transform>> columnLocations;
    std::vector<int> playerCols, opponentCols;
    float timeAsteroidMoveOneRow = 0.3f;
    float secondsMoveAsteroidsOffScreen = 1;
    // The looks every asteroid of the pool takes (Init hands them out).
    std::shared_ptr<const AsteroidSO> sharedLook;
    // Draws a column index below `count`; a test can fix the draws.
    std::function<int(int count)> drawIndex;

    // Builds the pool and the column split; throws when the field has fewer
    // than two rows or columns (the row height divides by rows − 1).
    void Init();
    // Maps `count` entries of `asteroidData` from `first` onto rows (above).
    void SetTargetPositionForAsteroids(const Entries& asteroidData, int rowsMovingDown, bool isFirstMove,
                                       std::size_t first = 0);
    FutureRef<> MoveAsteroidsDown(int distanceToMove);
    void SetAsteroidsToTargetPosition();
    FutureRef<> MoveAllAsteroidsOffScreen();
    void ResetUsableAsteroids();
    void ResetAllAsteroids();
    void Reconnect(const Entries& currentAsteroids, int distanceTraveled, int roundNumber, std::size_t first = 0);
    Asteroid* GetAsteroidAtRow(int row) const;
    // World height of the asteroid now in that row; the row's own height when
    // the row is empty.
    float GetRowPosition(int rowPosition) const;
    float RowHeight(int row) const;
    std::vector<Asteroid*> GetAsteroids(int startRow, int numberOfIndicies) const;
    int SelectColumn(bool isPlayers);
    static PrizeTypes ParseAsteroidType(const std::optional<std::string>& type);
    Engine::Transform* BottomRow() const { return rowEndPos.Get(); }

    // For tests and the manager: what the pool and the lists hold now.
    int FreeCount() const { return topIndex + 1; }
    int OffScreenCount() const { return offscreenCount; }
    const std::vector<Engine::Ref<Asteroid>>& RowMap() const { return usedAsteroids; }
    std::vector<Asteroid*> OffScreenAsteroids() const;

protected:
    bool WantsUpdate() const override { return false; }

private:
    std::vector<Engine::Ref<Asteroid>> openAsteroids;
    int topIndex = -1;
    std::vector<Engine::Ref<Asteroid>> usedAsteroids;
    std::vector<Engine::Ref<Asteroid>> dataCopier;
    std::vector<Engine::Ref<Asteroid>> offScreenAsteroids;
    int offscreenCount = 0;
    Engine::Ref<Asteroid> previousAsteroid;
    std::mt19937 random{20260527u};
    // Calls `f` with every asteroid of the row map, then every one scrolling off.
    template <typename F>
    void ForEachMoving(F&& f) const {
        for (const auto& a : usedAsteroids)
            if (a) f(*a.Get());
        for (int i = 0; i < offscreenCount; ++i)
            if (auto* a = offScreenAsteroids[static_cast<std::size_t>(i)].Get()) f(*a);
    }
    // The moves of one scroll, gathered here so a round's scroll reuses the
    // list's buffer.
    std::vector<FutureRef<>> moves;
    FutureRef<> AllMoves();
    void AddOffScreen(Asteroid& asteroid);
};

}  // namespace Quorvel::Games::AsteroidGame
