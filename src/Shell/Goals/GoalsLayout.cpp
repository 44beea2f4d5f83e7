/*
 * Passes the goal code's layout calls on to the shared template helpers, and adds a logger for
 * stored exceptions.
 */
#include "src/Shell/Goals/GoalsLayout.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Navigation/NavigationBar.h"
#include "src/Shared/Views/TemplateLayout.h"

namespace Quorvel::Shell::Goals::Layout {

namespace Shared = Common::Views::Layout;

Engine::RectTransform* Child(Engine::GameObject* parent, const std::string& name, Engine::Vector2 position,
                             Engine::Vector2 size) {
    return &Shared::RectOf(Shared::Box(name, parent, position, size));
}

// Anchors from 0 to 1 on both axes tie the rectangle to its parent's edges, so it follows the
// parent's size.
Engine::RectTransform* Fill(Engine::GameObject* parent, const std::string& name, float inset) {
    return &Shared::RectOf(Shared::Span(name, parent, {0, 0}, {1, 1}, inset));
}

Engine::Text* Label(Engine::GameObject* parent, const std::string& name, Engine::Vector2 position,
                    Engine::Vector2 size, float fontSize, Engine::Color color) {
    return Shared::Label(parent, name, position, size, fontSize, color);
}

Engine::Image* Panel(Engine::GameObject* parent, const std::string& name, Engine::Vector2 position,
                     Engine::Vector2 size, Engine::Color color) {
    auto* image = Shared::Fill(Shared::Box(name, parent, position, size), color);
    // A plain panel must not take taps meant for what lies under it; a caller that makes a button
    // of one turns this back on.
    image->SetRaycastTarget(false);
    return image;
}

Engine::Component* BackBar(Engine::GameObject* root, Engine::GameObject* /*parent*/) {
    return Shared::BackBar(root);
}

// Rethrows to find out what the pointer holds, so `exception` must not be null, as
// std::rethrow_exception requires. Something that is not a std::exception has no text to read and
// gets a fixed phrase.
void LogException(const Common::Utils::Logger& logger, Common::Utils::Logger::Level level,
                  const std::string& message, std::exception_ptr exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        logger.Log(level, message, {Common::Utils::FormatArg(e)});
    } catch (...) {
        logger.Log(level, message + "an unknown failure", {});
    }
}

}  // namespace Quorvel::Shell::Goals::Layout
