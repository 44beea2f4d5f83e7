/*
 * Keeps a fixed set of asteroids circulating between a stack of free ones, a map of rows and a
 * list of those leaving below the field. A scroll takes three steps in order:
 * SetTargetPositionForAsteroids assigns entries to asteroids and rewrites the row map at once,
 * MoveAsteroidsDown or SetAsteroidsToTargetPosition brings the objects to their targets, and
 * ResetUsableAsteroids then frees those that left. Init must come first, since it sizes the lists
 * that the other methods index. Pushes onto the free stack rely on an asteroid being in just one
 * of the three places at a time.
 */
#include "src/Games/Drellion/Game/AsteroidManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Games::AsteroidGame {

using Quorvel::Common::Sequencing::Tasks;

namespace {
// Rows an asteroid leaving the field travels past the bottom edge.
constexpr int OFF_SCREEN_EXTRA_ROWS = 4;
}  // namespace

void AsteroidManager::Init() {
    if (numberOfRows < 2)
        throw std::invalid_argument("The asteroid field needs at least two rows, not " +
                                    std::to_string(numberOfRows) + ".");
    if (columnLocations.size() < 2)
        throw std::invalid_argument("The asteroid field needs at least two columns, one on each side.");
    if (!rowStartPos || !rowEndPos)
        throw std::invalid_argument("The asteroid field has no top or bottom row.");
    // A negative pool size counts as zero. topIndex then starts at -1, which marks an empty stack,
    // and the field places nothing.
    const auto size = static_cast<std::size_t>(std::max(0, asteroidPoolSize));
    openAsteroids.assign(size, nullptr);
    usedAsteroids.assign(size, nullptr);
    dataCopier.assign(size, nullptr);
    offScreenAsteroids.assign(size, nullptr);
    offscreenCount = 0;
    topIndex = static_cast<int>(size) - 1;
    previousAsteroid = nullptr;
    for (std::size_t i = 0; i < size; ++i) {
        Engine::GameObject* go = Engine::Templates::Instantiate(asteroidTemplate, &GetGameObject());
        auto* asteroid = go ? go->GetComponent<Asteroid>() : nullptr;
        if (!asteroid) throw std::runtime_error("Asteroid template " + asteroidTemplate + " not found.");
        if (sharedLook) asteroid->SharedData = sharedLook;
        asteroid->SetEnabled(false);
        openAsteroids[i] = asteroid;
    }
    // The top and bottom rows sit on the two anchors, so five rows have four gaps: with the top at
    // 8 and the bottom at 0, rows are 2 apart.
    distanceBetweenRows =
        (rowStartPos->Position().y - rowEndPos->Position().y) / static_cast<float>(numberOfRows - 1);
    const int n = static_cast<int>(columnLocations.size());
    playerCols.clear();
    opponentCols.clear();
    // With an odd number of columns the extra one goes to the opponent: five columns give 0 and 1
    // to the player and 2, 3 and 4 to the opponent. Two or more columns leave neither side empty.
    for (int c = 0; c < n; ++c) (c < n / 2 ? playerCols : opponentCols).push_back(c);
}

// Rows outside the field work too, which the off-screen targets depend on: with the bottom at 0
// and rows 2 apart, row -5 lies at -10.
float AsteroidManager::RowHeight(int row) const {
    return rowEndPos->Position().y + distanceBetweenRows * static_cast<float>(row);
}

// Asteroids wait here, still enabled, until ResetUsableAsteroids; they must stay out of the free
// stack while they are moving away, or a new entry could take one in mid-scroll.
void AsteroidManager::AddOffScreen(Asteroid& asteroid) {
    if (offscreenCount >= static_cast<int>(offScreenAsteroids.size())) {
        Engine::Log::Warning(
            "The asteroid field's off-screen list is full; an asteroid goes back to the pool.");
        asteroid.SetEnabled(false);
        if (topIndex + 1 < static_cast<int>(openAsteroids.size()))
            openAsteroids[static_cast<std::size_t>(++topIndex)] = &asteroid;
        return;
    }
    offScreenAsteroids[static_cast<std::size_t>(offscreenCount++)] = &asteroid;
}

void AsteroidManager::SetTargetPositionForAsteroids(const Entries& asteroidData, int rowsMovingDown,
                                                    bool isFirstMove, std::size_t first) {
    const int pool = static_cast<int>(usedAsteroids.size());
    // A scroll moves rows down, and past the pool's height every asteroid has
    // left the field: keeping it there keeps each row below in range.
    if (rowsMovingDown < 0 || rowsMovingDown > pool) {
        Engine::Log::Warning(fmt::format("The asteroid field cannot scroll {} rows; it scrolls {}.",
                                         rowsMovingDown, std::clamp(rowsMovingDown, 0, pool)));
        rowsMovingDown = std::clamp(rowsMovingDown, 0, pool);
    }
    // When `first` lies past the end of the list the total is negative, so the placing loop does
    // not run and every standing asteroid is sent off below.
    const int total =
        asteroidData.IsNull() ? 0 : static_cast<int>(asteroidData.Count()) - static_cast<int>(first);
    if (total > pool)
        Engine::Log::Warning(
            fmt::format("The asteroid list has {} entries for a pool of {}; the field places the first {}.",
                        total, pool, pool));
    // Marks the old rows whose asteroid was taken over by an entry; the later pass sends the
    // unmarked ones away.
    std::vector<bool> reused(static_cast<std::size_t>(pool), false);
    bool warnedEmptyPool = false;
    for (int i = 0; i < std::min(total, pool); ++i) {
        const auto& entry = asteroidData[first + static_cast<std::size_t>(i)];
        if (!entry) continue;  // a null entry places nothing in its row
        Asteroid* asteroid = usedAsteroids[static_cast<std::size_t>(i)].Get();
        int column = 0;
        if (asteroid) {
            reused[static_cast<std::size_t>(i)] = true;
            column = asteroid->Column;
        } else {
            // Skips just this entry instead of ending the loop, because a higher row may still
            // hold an asteroid that needs no free one.
            if (topIndex < 0) {
                if (!warnedEmptyPool)
                    Engine::Log::Warning(fmt::format(
                        "The asteroid pool is empty; row {} and the empty rows above it stay empty.", i));
                warnedEmptyPool = true;
                continue;
            }
            asteroid = openAsteroids[static_cast<std::size_t>(topIndex)].Get();
            openAsteroids[static_cast<std::size_t>(topIndex--)] = nullptr;
            asteroid->ResetState();
            column = SelectColumn(entry->IsYours);
        }
        // In a scroll of 2 rows, entry 5 starts in row 5 and lands in row 3, while entry 1 would
        // land in row -1 and is pushed on to row -5. On a first move entry 5 starts in row 7 and
        // lands in row 5.
        int targetRow = isFirstMove ? i : i - rowsMovingDown;
        const int startRow = isFirstMove ? i + rowsMovingDown : i;
        // Set only after the column is chosen, so that SelectColumn compares with the entry placed
        // before this one. Reused asteroids count as well, which keeps a new one out of the column
        // of the asteroid placed just before it.
        previousAsteroid = asteroid;
        if (targetRow < 0) {
            targetRow -= OFF_SCREEN_EXTRA_ROWS;
            AddOffScreen(*asteroid);
        } else {
            // The new map is built to the side because the pass over leftover asteroids still has
            // to read the old one by old row.
            dataCopier[static_cast<std::size_t>(targetRow)] = asteroid;
        }
        const float x = columnLocations[static_cast<std::size_t>(column)]->Position().x;
        asteroid->SetAsteroidData(x, RowHeight(targetRow), targetRow, column, RowHeight(startRow),
                                  entry->IsYours, entry->Value, ParseAsteroidType(entry->Type));
    }
    // An asteroid that no entry took (a null entry, or a list shorter than the
    // field) scrolls away below the field and goes back to the pool with the rest.
    for (int r = 0; r < pool; ++r) {
        Asteroid* left = usedAsteroids[static_cast<std::size_t>(r)].Get();
        if (!left || reused[static_cast<std::size_t>(r)]) continue;
        // The cap at -1 sends even a high asteroid below the field: in a scroll of 2, row 5 gives
        // min(3, -1) - 4 = -5, not row 3.
        const int targetRow = std::min(r - rowsMovingDown, -1) - OFF_SCREEN_EXTRA_ROWS;
        left->Row = targetRow;
        left->targetPosition = {left->targetPosition.x, RowHeight(targetRow), 0};
        AddOffScreen(*left);
    }
    // Takes over the new map and empties the side list, so no asteroid of this scroll turns up in
    // the next one. Those that left are now held by the off-screen list alone.
    for (int r = 0; r < pool; ++r) {
        usedAsteroids[static_cast<std::size_t>(r)] = dataCopier[static_cast<std::size_t>(r)];
        dataCopier[static_cast<std::size_t>(r)] = nullptr;
    }
}

std::vector<Asteroid*> AsteroidManager::OffScreenAsteroids() const {
    std::vector<Asteroid*> all;
    for (int i = 0; i < offscreenCount; ++i)
        if (auto* a = offScreenAsteroids[static_cast<std::size_t>(i)].Get()) all.push_back(a);
    return all;
}

AsteroidManager::FutureRef<> AsteroidManager::AllMoves() {
    auto all = Tasks::All();
    all->SetSubTasks(moves);
    moves.clear();
    return all;
}

// All asteroids share one duration that grows with the distance: at 0.3 seconds a row, 3 rows take
// 0.9 seconds. The targets must have been set beforehand.
AsteroidManager::FutureRef<> AsteroidManager::MoveAsteroidsDown(int distanceToMove) {
    moves.clear();
    const float seconds = timeAsteroidMoveOneRow * static_cast<float>(distanceToMove);
    ForEachMoving([&](Asteroid& a) { moves.push_back(a.MoveAsteroidDownTask(seconds)); });
    return AllMoves();
}

void AsteroidManager::SetAsteroidsToTargetPosition() {
    ForEachMoving([](Asteroid& a) { a.SetAsteroidPosition(); });
}

// Only starts the moves: the row map and the off-screen list stay as they are until
// ResetAllAsteroids returns the asteroids to the stack.
AsteroidManager::FutureRef<> AsteroidManager::MoveAllAsteroidsOffScreen() {
    moves.clear();
    ForEachMoving([&](Asteroid& a) {
        moves.push_back(a.MoveAsteoridOffScreenTask(secondsMoveAsteroidsOffScreen, -800));
    });
    return AllMoves();
}

// Call this once the scroll has ended, since it disables the asteroids that left. Without it
// between scrolls, the free stack would run dry as the off-screen list fills.
void AsteroidManager::ResetUsableAsteroids() {
    for (int i = 0; i < offscreenCount; ++i) {
        Engine::Ref<Asteroid> a = offScreenAsteroids[static_cast<std::size_t>(i)];
        offScreenAsteroids[static_cast<std::size_t>(i)] = nullptr;
        if (!a) continue;
        a->SetEnabled(false);
        openAsteroids[static_cast<std::size_t>(++topIndex)] = a;
    }
    offscreenCount = 0;
}

void AsteroidManager::ResetAllAsteroids() {
    for (auto& slot : usedAsteroids) {
        if (!slot) continue;
        slot->SetEnabled(false);
        openAsteroids[static_cast<std::size_t>(++topIndex)] = slot;
        slot = nullptr;
    }
    ResetUsableAsteroids();
}

// Everything goes back to the pool first, so each placed entry takes a free asteroid and a newly
// drawn column. The field then stands as it would after the scroll, with no animation.
void AsteroidManager::Reconnect(const Entries& currentAsteroids, int distanceTraveled, int roundNumber,
                                std::size_t first) {
    ResetAllAsteroids();
    previousAsteroid = nullptr;
    SetTargetPositionForAsteroids(currentAsteroids, distanceTraveled, roundNumber == 1, first);
    SetAsteroidsToTargetPosition();
}

Asteroid* AsteroidManager::GetAsteroidAtRow(int row) const {
    if (row < 0 || row >= static_cast<int>(usedAsteroids.size())) return nullptr;
    return usedAsteroids[static_cast<std::size_t>(row)].Get();
}

float AsteroidManager::GetRowPosition(int rowPosition) const {
    if (Asteroid* a = GetAsteroidAtRow(rowPosition)) return a->GetGameObject().GetTransform().Position().y;
    return RowHeight(rowPosition);
}

// Keeps a null for an empty or out-of-range row, so element k is always row startRow + k.
std::vector<Asteroid*> AsteroidManager::GetAsteroids(int startRow, int numberOfIndicies) const {
    std::vector<Asteroid*> out;
    for (int r = startRow; r < startRow + numberOfIndicies; ++r) out.push_back(GetAsteroidAtRow(r));
    return out;
}

int AsteroidManager::SelectColumn(bool isPlayers) {
    const auto& side = isPlayers ? playerCols : opponentCols;
    if (side.empty()) return 0;
    auto draw = [&] {
        const int count = static_cast<int>(side.size());
        // The result is clamped below because a supplied drawIndex may return a number outside the
        // side.
        const int k =
            drawIndex ? drawIndex(count) : static_cast<int>(random() % static_cast<unsigned>(count));
        return side[static_cast<std::size_t>(std::clamp(k, 0, count - 1))];
    };
    int column = draw();
    // Redraws are bounded: a draw that keeps repeating itself takes the next column of the side.
    for (int tries = 0; side.size() > 1 && previousAsteroid && column == previousAsteroid->Column; ++tries) {
        // After 16 redraws the next column is taken, wrapping at the end: in a side of 2, 3 and 4,
        // a stuck 4 becomes 2.
        if (tries == 16) {
            const auto at = std::find(side.begin(), side.end(), column) - side.begin();
            return side[static_cast<std::size_t>(at + 1) % side.size()];
        }
        column = draw();
    }
    return column;
}

// A missing type equals neither string and so gives None, as does any unknown or differently cased
// one.
PrizeTypes AsteroidManager::ParseAsteroidType(const std::optional<std::string>& type) {
    if (type == "tokens") return PrizeTypes::Token;
    if (type == "fuel") return PrizeTypes::Fuel;
    return PrizeTypes::None;
}

}  // namespace Quorvel::Games::AsteroidGame
