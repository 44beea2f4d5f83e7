#pragma once
// GradientButton: a coloured button over a two-colour gradient with a text
// label. Its colour sets have three entries: [0] the first gradient colour,
// [1] the second, [2] the label colour. SetColors derives the pressed and
// disabled sets without repainting; they show at the next pointer event or
// interactive change.
//
// Waiting: while Waiting() is set the button takes no clicks and its canvas
// group fades to WaitAlpha. Leaving the waiting state fades the group back
// and gives the button back the interactive state it had when the wait
// began (or the one asked for by SetInteractive during the wait). The fade
// is the button's own: a new one replaces it, a hidden button takes the
// fade's end alpha at once, a destroyed one stops it.

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Buttons/ColorButton.h"
#include "src/Shared/Components/Effects/MultiColorGradient.h"
#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Common::Components {

class GradientButton : public ColorButton<MultiColorGradient> {
public:
    // Builds the button (gradient background, label, canvas group) under
    // `parent`.
    static GradientButton* Create(Engine::GameObject* parent, const std::string& name);

    Engine::Text* label = nullptr;
    float bottomPressedDarkness = 0.03f;
    float WaitTransitionDuration = 0.1f;
    float WaitAlpha = 0.5f;

    Engine::CanvasGroup* CanvasGroup() const { return canvasGroup.Get(); }
    void SetCanvasGroup(Engine::CanvasGroup* group) { canvasGroup = group; }

    std::string Label() const override { return label ? label->GetText() : std::string(); }
    void SetLabel(const std::string& value) override {
        if (label) label->SetText(value);
    }

    // Needs three entries; fewer change nothing.
    void SetColors(const ButtonColors& colors) override;
    void ApplyColors(const ButtonColors& colors) override;

    bool Waiting() const { return waiting; }
    void SetWaiting(bool value);

protected:
    void Start() override;
    void ApplyInteractive(bool value) override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void FadeTo(float alpha);
    // Ends the fade; `toItsEnd` leaves the alpha it was going to.
    void StopFade(bool toItsEnd);

    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    float originalAlpha = 1;
    bool waiting = false;
    bool interactiveAfterWait = true;
    float fadeTarget = 1;
    Sequencing::FutureRef<> fade;
};

}  // namespace Quorvel::Common::Components
