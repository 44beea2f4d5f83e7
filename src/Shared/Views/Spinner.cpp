/*
 * Subtracts Speed times the unscaled frame time each frame; a 0.1 s frame at 270 turns it 27
 * degrees.
 */
#include "src/Shared/Views/Spinner.h"

#include "engine/core/Runtime.h"
#include "engine/scene/Transform.h"

namespace Quorvel::Common::Views {

void Spinner::Update() {
    auto& t = GetTransform();
    t.SetLocalRotation(t.LocalRotation() - Speed * static_cast<float>(Engine::Time::UnscaledDeltaTime()));
}

}  // namespace Quorvel::Common::Views
