/*
 * Builds the view's object tree, stamps out copies of a prototype for given items and keeps the
 * shown texts, bar and icon in step with the stored numbers. Build wires the references, CreateFor
 * clones a prototype and fills it through the setters, and Start then connects the button. The
 * setters skip references that are null, so a template may leave parts out. AnimateItemGained
 * works on the stored quantity, not on the text, and outlives a wait during which the view can be
 * destroyed.
 */
#include "src/Shared/Components/Items/ItemView.h"

#include <fmt/format.h>

#include <limits>

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGradient.h"
#include "src/Shared/Networking/Records/InventoryItem.h"
#include "src/Shared/Sequencing/FutureExtensions.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/IPrizeService.h"
#include "src/Shared/Services/TemplateAsset.h"

namespace Quorvel::Common::Components {

using Sequencing::Tasks;
using Sequencing::Extensions::Async::Async;

namespace {

// Creates a named child with a rectangle of the given size and returns that rectangle, from which
// callers reach the object to add their components.
Engine::RectTransform* Child(Engine::GameObject* parent, const std::string& objectName,
                             Engine::Vector2 position, Engine::Vector2 size) {
    auto* go = Engine::GameObject::Create<Engine::RectTransform>(objectName, parent);
    auto* rt = go->GetTransformAs<Engine::RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

// Makes a centred text on a child of its own. It takes no raycasts, so a touch on the text is left
// to the button on the root.
Engine::Text* Label(Engine::GameObject* parent, const std::string& objectName, Engine::Vector2 position,
                    Engine::Vector2 size, float fontSize) {
    auto* text = Child(parent, objectName, position, size)->GetGameObject().AddComponent<Engine::Text>();
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetFontSize(fontSize);
    text->SetRaycastTarget(false);
    // Item names come from the server and show as written.
    text->SetRichTextEnabled(false);
    return text;
}

}  // namespace

// The background, gradient, button and view component share the root object, and the other parts
// are its children. The optional particleContainer stays null here.
ItemView* ItemView::Build(Engine::GameObject* parent) {
    auto* root = Child(parent, "ItemView", {0, 0}, {300, 360});
    auto* go = &root->GetGameObject();
    go->AddComponent<Engine::Image>();
    auto* gradient = go->AddComponent<Engine::UIGradient>();
    gradient->SetColors(Engine::Color::FromRgba32(40, 50, 90), Engine::Color::FromRgba32(70, 90, 150));
    auto* touch = go->AddComponent<Engine::Button>();

    auto* iconImage = Child(go, "Icon", {0, 50}, {160, 160})->GetGameObject().AddComponent<Engine::Image>();
    iconImage->SetPreserveAspect(true);
    iconImage->SetRaycastTarget(false);
    auto* nameText = Label(go, "Name", {0, 150}, {280, 50}, 32);
    auto* quantity = Label(go, "Quantity", {0, -60}, {280, 50}, 40);

    auto* progress = Child(go, "Progress", {0, -130}, {260, 40});
    auto* progressObject = &progress->GetGameObject();
    auto* track =
        Child(progressObject, "Track", {0, 0}, {260, 24})->GetGameObject().AddComponent<Engine::Image>();
    track->SetColor(Engine::Color(0, 0, 0, 0.4f));
    track->SetRaycastTarget(false);
    auto* fill =
        Child(progressObject, "Fill", {0, 0}, {260, 24})->GetGameObject().AddComponent<Engine::Image>();
    fill->SetColor(Engine::Color::FromRgba32(90, 220, 120));
    // The bar is drawn by fill amount at a fixed 260 width, so SetFillAmount(0.5) shows half of it
    // without resizing the rectangle.
    fill->SetType(Engine::ImageType::Filled);
    fill->SetFillMethod(Engine::FillMethod::Horizontal);
    fill->SetFillAmount(0);
    fill->SetRaycastTarget(false);
    auto* parts = Child(progressObject, "Parts Icon", {-150, 0}, {40, 40})
                      ->GetGameObject()
                      .AddComponent<Engine::Image>();
    parts->SetRaycastTarget(false);
    auto* progressLabel = Label(progressObject, "Progress Text", {0, 0}, {260, 40}, 24);
    // The bar starts hidden, and a fractional item turns it on through SetProgressEnabled or
    // SetProgress.
    progressObject->SetActive(false);

    // Sits on the same spot as the parts icon: the progress object is at (0, -130) and the icon at
    // (-150, 0) inside it, giving (-150, -130). As a child of the root it stays active while the
    // progress object is hidden.
    auto* target = Child(go, "Parts Target", {-150, -130}, {10, 10});

    auto* self = go->AddComponent<ItemView>();
    self->name = nameText;
    self->quantityText = quantity;
    self->progressContainer = progressObject;
    self->progressText = progressLabel;
    self->progressFill = fill;
    self->icon = iconImage;
    self->partsIcon = parts;
    self->backgroud = gradient;
    self->button = touch;
    self->PartsFlyerTarget = target;
    return self;
}

void ItemView::RegisterTemplate() {
    Engine::Templates::Register(TEMPLATE_KEY,
                                [](Engine::GameObject* parent) { return &Build(parent)->GetGameObject(); });
}

ItemView* ItemView::CreateFor(const ItemView& prototype, Engine::GameObject* parent,
                              const Networking::InventoryItem& item, std::shared_ptr<Engine::Sprite> icon,
                              bool enableButton) {
    // An item without a display name gets an empty one.
    return CreateFor(prototype, parent, item.DisplayName().value_or(std::string()), item.Quantity(),
                     std::move(icon), item.IsFractional(), enableButton);
}

ItemView* ItemView::CreateFor(const ItemView& prototype, Engine::GameObject* parent, const std::string& name,
                              std::int64_t quantity, std::shared_ptr<Engine::Sprite> icon, bool isFractional,
                              bool enableButton) {
    // The prototype itself is only read, and everything below is set on the new instance.
    auto* view =
        Services::TemplateAsset::Instantiate(prototype.GetGameObject(), parent)->GetComponent<ItemView>();
    view->SetName(name);
    view->SetIcon(std::move(icon));
    // Without a prize service the parts icon keeps the sprite it was cloned with.
    if (auto prizes = Services::ServiceLocator::Get<Services::IPrizeService>(); prizes && view->partsIcon)
        view->partsIcon->SetSprite(prizes->GetSpriteForItemParts());
    view->SetProgressEnabled(isFractional);
    // A fractional quantity of 1075 becomes 10 whole items and a progress of 75, while a plain
    // item shows 1075 as it is.
    if (isFractional) {
        view->SetQuantity(quantity / 100);
        view->SetProgress(quantity % 100);
    } else {
        view->SetQuantity(quantity);
    }
    // Start reads this flag once, so it has to be set before Start runs. Passing false leaves the
    // value the clone came with.
    if (enableButton) view->ButtonEnabled = true;
    return view;
}

std::string ItemView::Name() const {
    return name ? name->GetText() : std::string();
}

void ItemView::SetName(const std::string& value) {
    if (name) name->SetText(value);
}

std::shared_ptr<Engine::Sprite> ItemView::Icon() const {
    return icon ? icon->GetSprite() : nullptr;
}

void ItemView::SetIcon(std::shared_ptr<Engine::Sprite> sprite) {
    if (icon) icon->SetSprite(std::move(sprite));
}

float ItemView::FillAmount() const {
    return progressFill ? progressFill->FillAmount() : 0;
}

void ItemView::SetFillAmount(float value) {
    if (progressFill) progressFill->SetFillAmount(value);
}

bool ItemView::ProgressEnabled() const {
    return progressContainer && progressContainer->ActiveSelf();
}

void ItemView::SetProgressEnabled(bool value) {
    if (progressContainer) progressContainer->SetActive(value);
}

// The number is stored even without a text to show it, because AnimateItemGained adds to the
// stored value.
void ItemView::SetQuantity(std::int64_t value) {
    quantity_ = value;
    if (quantityText) quantityText->SetText(fmt::format("{}", value));
}

// Also shows the progress object, so a caller that wants it hidden must call
// SetProgressEnabled(false) afterwards. A value of 75 gives "75/100" and a fill of 0.75.
void ItemView::SetProgress(std::int64_t value) {
    SetProgressEnabled(true);
    progress_ = value;
    if (progressText) progressText->SetText(fmt::format("{0}/100", value));
    SetFillAmount(static_cast<float>(value) / 100.0f);
}

// The increment counts in the units of the stored quantity, whole items for a fractional view, and
// the progress is left alone. Without a background there is no colour change to wait for, and the
// quantity is updated directly.
Engine::Task<void> ItemView::AnimateItemGained(std::int64_t increment) {
    // Taken before the wait, since `this` may no longer be valid when the coroutine resumes.
    Engine::Ref<ItemView> self(this);
    if (particleContainer) particleContainer->SetActive(true);
    if (backgroud)
        co_await Async(Tasks::GradientTo(*backgroud, {gainedItemTopColor, gainedItemBottomColor}, 0.15f));
    // The view may have gone while the background turned.
    if (auto* view = self.Get()) {
        std::int64_t quantity = 0;
        // A sum that does not fit is held at the nearest limit: 10 added to a quantity 5 below the
        // maximum gives the maximum, not a wrapped negative number.
        if (__builtin_add_overflow(view->Quantity(), increment, &quantity))
            quantity = increment > 0 ? std::numeric_limits<std::int64_t>::max()
                                     : std::numeric_limits<std::int64_t>::min();
        view->SetQuantity(quantity);
    }
}

// Calling an empty std::function throws, so a click without a handler is dropped here.
void ItemView::HandleClicked() {
    if (OnButtonClicked) OnButtonClicked();
}

// A disabled button is made non-interactive and gets no subscription. Changing ButtonEnabled after
// this has no effect on the button.
void ItemView::Start() {
    if (!button) return;
    button->SetInteractable(ButtonEnabled);
    if (ButtonEnabled) click_ = button->OnClick().Add([this] { HandleClicked(); });
}

// Both the caller's handler and the click subscription, whose lambda captures this view, are let
// go here so that neither outlives it.
void ItemView::OnDestroy() {
    OnButtonClicked = nullptr;
    click_.Reset();
}

}  // namespace Quorvel::Common::Components
