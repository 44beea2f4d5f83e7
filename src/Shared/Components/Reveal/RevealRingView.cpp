/*
 * Builds the parts of a reveal ring and keeps them in step with the RevealerRing that holds the
 * state of the sweep. Create makes the fixed parts and subscribes to the final selection; Init
 * hands the options to the ring and rebuilds the icons; RevealSelection resets the alphas and
 * starts the ring. Refresh copies the ring's state after both calls and on each LateUpdate. The
 * fade and scale tasks work on the counter, the circle's group, the selection ring's colour and
 * the burst, none of which Refresh writes, so the two do not overwrite each other.
 */
#include "src/Shared/Components/Reveal/RevealRingView.h"

#include <boost/describe/enum_from_string.hpp>
#include <cmath>

#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Colours/SharedLocalization.h"
#include "src/Shared/Components/Shapes/ShapeGraphic.h"
#include "src/Shared/Networking/Records/GameTypes.h"
#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Common::Components {

using Sequencing::Tasks;

namespace {

// No position is set here; callers that want an offset from the centre set it on the returned
// transform.
Engine::RectTransform* Centred(Engine::GameObject* parent, const std::string& name, Engine::Vector2 size) {
    auto* go = Engine::GameObject::Create<Engine::RectTransform>(name, parent);
    auto* rt = go->GetTransformAs<Engine::RectTransform>();
    rt->SetSizeDelta(size);
    return rt;
}

// An inner radius of 0 leaves no hole; Create passes 0.9 to get the thin selection ring.
ShapeGraphic* Disc(Engine::RectTransform* rt, Engine::Color color, float innerRadius = 0) {
    auto* shape = rt->GetGameObject().AddComponent<ShapeGraphic>();
    shape->SetColor(color);
    shape->SetInnerRadius(innerRadius);
    shape->SetRaycastTarget(false);
    return shape;
}

Engine::Text* Label(Engine::GameObject* parent, Engine::Vector2 size, float fontSize) {
    auto* rt = Centred(parent, "Label", size);
    auto* text = rt->GetGameObject().AddComponent<Engine::Text>();
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetFontSize(fontSize);
    text->SetRaycastTarget(false);
    return text;
}

// A key that does not resolve gives a null sprite, which is handed on to the images as it is.
std::shared_ptr<Engine::Sprite> LoadSprite(const char* key) {
    auto path = Engine::Resources::Resolve(key);
    return path ? Engine::Sprite::Load(path->string()) : nullptr;
}

Engine::Color ToColor(RingColor c) {
    return Engine::Color::FromRgba32(c.r, c.g, c.b, c.a);
}

}  // namespace

RevealRingView* RevealRingView::Create(Engine::GameObject* parent, float diameter) {
    auto* root = Centred(parent, "Reveal Ring", {diameter, diameter});
    auto* go = &root->GetGameObject();

    auto* circle = Centred(go, "Options", {diameter, diameter});
    auto* group = circle->GetGameObject().AddComponent<Engine::CanvasGroup>();

    // The selection ring: a thin ring with a bright arc at its top, turned
    // by the sweep.
    auto* ringRect = Centred(go, "Selection Ring", {diameter * 1.12f, diameter * 1.12f});
    auto* selection = Disc(ringRect, Engine::Color::FromRgba32(250, 200, 40), 0.9f);

    auto* centreRect = Centred(go, "Selected Option", {diameter * 0.5f, diameter * 0.5f});
    auto* centre = Disc(centreRect, Engine::Color::White());
    auto* pictureRect =
        Centred(&centreRect->GetGameObject(), "Picture", {diameter * 0.22f, diameter * 0.22f});
    // The picture sits above the middle of the centre disc and the name below it. For a diameter
    // of 400 the picture is 88 across and centred 24 up, and the label is centred 52 down.
    pictureRect->SetAnchoredPosition({0, diameter * 0.06f});
    auto* picture = pictureRect->GetGameObject().AddComponent<Engine::Image>();
    picture->SetPreserveAspect(true);
    picture->SetRaycastTarget(false);
    auto* centreLabel =
        Label(&centreRect->GetGameObject(), {diameter * 0.5f, diameter * 0.2f}, diameter * 0.05f);
    // The names come from the caller's list and show as written.
    centreLabel->SetRichTextEnabled(false);
    centreLabel->SetColor(Engine::Color::FromRgba32(30, 30, 50));
    centreLabel->GetGameObject().GetTransformAs<Engine::RectTransform>()->SetAnchoredPosition(
        {0, -diameter * 0.13f});

    auto* burstRect = Centred(go, "Final Selection", {diameter * 0.6f, diameter * 0.6f});
    // The burst starts fully clear and inactive; ShowFinalSelection switches it on and fades it up
    // from there.
    auto* burst = Disc(burstRect, Engine::Color(1, 1, 1, 0));
    burstRect->GetGameObject().SetActive(false);

    auto* counter = Label(go, {diameter * 1.4f, diameter * 0.12f}, diameter * 0.06f);
    // The offset clears the selection ring. For a diameter of 400 that ring reaches 224 below the
    // centre, while the counter is 48 high, centred at 280, and so starts at 256.
    counter->GetGameObject().GetTransformAs<Engine::RectTransform>()->SetAnchoredPosition(
        {0, -diameter * 0.7f});
    counter->SetRichTextEnabled(false);

    auto* self = go->AddComponent<RevealRingView>();
    self->ring_ = std::make_unique<RevealerRing>();
    self->radius_ = diameter / 2;
    self->circle_ = &circle->GetGameObject();
    self->circleGroup_ = group;
    self->selectionRing_ = selection;
    // The final fade lowers the alpha of the live colour, so the full colour is kept for
    // RevealSelection to put back.
    self->selectionRingOriginalColor = selection->GetColor();
    self->centre_ = centre;
    self->centreLabel_ = centreLabel;
    self->centrePicture_ = picture;
    self->optionSprite_ = LoadSprite(OPTION_SPRITE);
    self->lockedSprite_ = LoadSprite(LOCKED_SPRITE);
    self->counter_ = counter;
    self->burst_ = burst;
    // The resting scale is read before any burst has run; each burst grows from it and returns to
    // it.
    self->finalSelectionScale = burstRect->LocalScale();
    self->final_ = self->ring_->OnFinalSelection.Add([self] { self->ShowFinalSelection(); });
    return self;
}

void RevealRingView::Init(const std::vector<std::string>& options) {
    // The ring takes the options first, because the icon count, tints and counter text below are
    // all read from it.
    ring_->Init(options);
    // The old icons are destroyed as objects before the list is cleared; clearing alone would drop
    // the pointers and leave the pictures on the circle.
    for (auto* icon : icons_) Engine::GameObject::Destroy(&icon->GetGameObject());
    icons_.clear();
    const int n = static_cast<int>(ring_->Icons().size());
    const float step = n > 0 ? 360.0f / static_cast<float>(n) : 0;
    // Icons shrink once there are too many for half the radius. With a radius of 200, four options
    // give min(100, 130) = 100 and ten give min(100, 52) = 52. Zero options skip the division.
    const float size = n > 0 ? std::min(radius_ * 0.5f, radius_ * 2.6f / static_cast<float>(n)) : 0;
    for (int i = 0; i < n; ++i) {
        auto* rt = Centred(circle_, "Option " + std::to_string(i), {size, size});
        // Option 0 at the top, option i at i * step clockwise from it.
        const float r = step * static_cast<float>(i) * Engine::Mathf::Deg2Rad;
        // Sine goes to x and cosine to y, which makes the angle start at the top. With four
        // options and a radius of 200, option 1 is at 90 degrees and lands at (160, 0), on the
        // right.
        rt->SetAnchoredPosition({radius_ * 0.8f * std::sin(r), radius_ * 0.8f * std::cos(r)});
        auto* icon = rt->GetGameObject().AddComponent<Engine::Image>();
        icon->SetSprite(optionSprite_);
        icon->SetPreserveAspect(true);
        icon->SetRaycastTarget(false);
        icon->SetColor(ToColor(ring_->Icons()[static_cast<std::size_t>(i)].color));
        icons_.push_back(icon);
    }
    // The arc is one step wide and centred on the top, where option 0 sits: four options give a
    // start of -45 and a width of 90. Refresh then turns the whole ring to follow the sweep. With
    // no options the arc is a full circle.
    selectionRing_->SetSector(-step / 2, n > 0 ? step : 360);
    counter_->SetText(ring_->UnlockedText());
    Refresh();
}

void RevealRingView::RevealSelection(int index, std::function<void()> onComplete, bool immediate) {
    // The counter starts clear so that its fade, which lasts as long as the ring's highlight,
    // begins from nothing.
    counter_->SetColor(Engine::Color(1, 1, 1, 0));
    circleGroup_->SetAlpha(1);
    selectionRing_->SetColor(selectionRingOriginalColor);
    if (immediate) {
        counter_->GetGameObject().SetActive(false);
        circle_->SetActive(false);
    } else {
        (void)Tasks::Fade(*counter_, 1, ring_->highlightDuration);
    }
    // The ring starts only after the alphas are restored, so the fades of the final selection
    // begin from full values.
    ring_->RevealSelection(index, std::move(onComplete), immediate);
    // Draws the starting state now, without waiting for the next LateUpdate.
    Refresh();
}

// The burst's timings are matched: 0.3 to fade in plus 1 to fade out equals the 1.3 it spends
// growing, so it is clear again when the scale task ends and switches it off. Change one and the
// others must follow.
void RevealRingView::ShowFinalSelection() {
    auto& burstObject = burst_->GetGameObject();
    burstObject.SetActive(true);
    // The callbacks run later, when the burst may already be destroyed. They hold this reference
    // and test it, and do not capture the view.
    Engine::Ref<Engine::Graphic> burst(burst_);
    (void)Tasks::Fade(*burst_, 0.5f, 0.3f)->Then([burst] {
        if (auto* b = burst.Get()) (void)Tasks::Fade(*b, 0, 1);
    });
    // A local copy lets the callback restore the scale without reading a member of the view.
    const Engine::Vector3 rest = finalSelectionScale;
    (void)Tasks::Scale(burstObject.GetTransform(), rest * 1.5f, 1.3f)->Then([burst, rest] {
        auto* b = burst.Get();
        if (!b) return;
        b->GetGameObject().SetActive(false);
        // Without this the next burst would start at 1.5 times its size and show no growth.
        b->GetTransform().SetLocalScale(rest);
    });
    (void)Tasks::Fade(*circleGroup_, 0, 0.5f);
    (void)Tasks::Fade(*selectionRing_, 0, 0.5f);
    (void)Tasks::Fade(*counter_, 0, 0.5f);
}

void RevealRingView::LateUpdate() {
    Refresh();
}

void RevealRingView::OnDestroy() {
    // The handler captures the view, so it is dropped when the view is destroyed.
    final_.Reset();
}

std::string RevealRingView::DisplayTitle(const std::string& option) const {
    if (option == ring_->lockedOptionSprite) return {};
    Games::Common::GameTypes game = Games::Common::GameTypes::Unknown;
    // The option must match the name of a GameTypes enumerator exactly; other text gives an empty
    // title.
    if (!boost::describe::enum_from_string(option.c_str(), game)) return {};
    return Games::Common::SharedLocalization::GetLocalizedGameTitle(game);
}

void RevealRingView::Refresh() {
    const auto& icons = ring_->Icons();
    // The ring can be given new options through Ring() without the icons being rebuilt, so the
    // loop stops at the shorter of the two lists.
    for (std::size_t i = 0; i < icons_.size() && i < icons.size(); ++i) {
        icons_[i]->SetColor(ToColor(icons[i].color));
        icons_[i]->GetTransform().SetLocalScale({icons[i].scale, icons[i].scale, 1});
    }
    selectionRing_->GetTransform().SetLocalRotation(ring_->SelectionRingAngle());
    // With no options there is no selection to ask for, and the centre keeps its last look.
    if (ring_->Options().empty()) return;
    const Engine::Color colour = ToColor(ring_->SelectedColor());
    centre_->SetColor(colour);
    const float s = ring_->SelectedScale();
    centre_->GetTransform().SetLocalScale({s, s, 1});
    // The game's display title; a placeholder's padlock needs no words.
    const std::string title = DisplayTitle(ring_->Selected());
    // Text and picture are set only when they differ, since this runs every frame and the
    // selection often stays the same between frames.
    if (centreLabel_->GetText() != title) centreLabel_->SetText(title);
    // The picture fades with the centre image; a placeholder shows the lock.
    const auto& picture = ring_->Selected() == ring_->lockedOptionSprite ? lockedSprite_ : optionSprite_;
    if (centrePicture_->GetSprite() != picture) centrePicture_->SetSprite(picture);
    Engine::Color tint = colour;
    // An unlocked option's picture keeps its own tint and takes only the alpha of the centre
    // colour, so it fades with the disc without taking its hue. The padlock uses the centre colour
    // unchanged.
    if (ring_->Selected() != ring_->lockedOptionSprite) {
        tint = ToColor(ring_->unlockedColor);
        tint.a = colour.a;
    }
    centrePicture_->SetColor(tint);
}

}  // namespace Quorvel::Common::Components
