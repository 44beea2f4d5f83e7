#pragma once
// DailyPrizeCellView: draws a DailyPrizeCell. It owns the cell and builds a
// gradient background, the day header, the status word, the centre amount
// or picture and a particles object; a tap on it presses the cell's button
// (which ignores taps unless the cell was given a click handler). Init
// fills the cell and shows what it decided.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "src/Shared/Components/Prizes/DailyPrizeCell.h"

namespace Engine {
class Button;
class Image;
class Text;
class UIGradient;
}  // namespace Engine

namespace Quorvel::Common::Components {

class DailyPrizeCellView : public Engine::Component {
public:
    static DailyPrizeCellView* Create(Engine::GameObject* parent, Engine::Vector2 size);

    DailyPrizeCell& Cell() { return *cell_; }
    void Init(int day, DailyPrizeCell::Status status, bool isMegajump,
              std::optional<std::int64_t> prizeAmount, std::function<void()> onClick);

    Engine::Text& Header() { return *header_; }
    Engine::Text& StatusWord() { return *status_; }
    Engine::Text& CentreText() { return *centreText_; }
    Engine::Image& CentreImage() { return *centreImage_; }
    Engine::UIGradient& Background() { return *background_; }
    Engine::GameObject& Particles() { return *particles_; }
    Engine::Button& Touch() { return *touch_; }

protected:
    void OnDestroy() override { click_.Reset(); }
    bool WantsUpdate() const override { return false; }

private:
    void Show();

    std::unique_ptr<DailyPrizeCell> cell_;
    Engine::UIGradient* background_ = nullptr;
    Engine::Text* header_ = nullptr;
    Engine::Text* status_ = nullptr;
    Engine::Text* centreText_ = nullptr;
    Engine::Image* centreImage_ = nullptr;
    Engine::GameObject* particles_ = nullptr;
    Engine::Button* touch_ = nullptr;
    Engine::Subscription click_;
};

}  // namespace Quorvel::Common::Components
