/*
 * Builds the winners' strip in code: a template for one cell, and the masked scroll area that
 * holds the cells. The cell is registered under a key and instantiated by that key later, so the
 * registration has to come before a strip is filled. Create returns just the looper; its caller
 * reaches the content through the looper's scroll area and adds the cells there. The strip does
 * not move by itself here, since its scroll position is advanced from outside.
 */
#include "src/Shell/SignIn/LandingTicker.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Avatars/ProfilePictureAvatar.h"
#include "src/Shared/Views/Cells/WinningsFeedDataCell.h"
#include "src/Shared/Views/Lists/ScrollRectLooper.h"

namespace Quorvel::Shell::SignIn {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;

RectTransform* Rect(GameObject* go) {
    return go->GetTransformAs<RectTransform>();
}

// A left-aligned single-line text filling the part of the cell right of the
// avatar, between the heights yMin and yMax.
Engine::Text* Line(GameObject* cell, const std::string& name, float yMin, float yMax, float size,
                   Color color) {
    auto* go = GameObject::Create<RectTransform>(name, cell);
    auto* rt = Rect(go);
    rt->SetAnchors({0, yMin}, {1, yMax});
    // 130 is twice the avatar's offset of 65 in BuildCell; change them together, or the text runs
    // under the picture.
    rt->SetOffsetMin({130, 0});
    rt->SetOffsetMax({-24, 0});
    auto* text = go->AddComponent<Engine::Text>();
    text->SetFontSize(size);
    text->SetColor(color);
    text->SetAlignment(Engine::TextAnchor::MiddleLeft);
    text->SetRaycastTarget(false);
    text->SetWrapping(false);
    return text;
}

GameObject* BuildCell(GameObject* parent) {
    auto* go = GameObject::Create<RectTransform>(LandingTicker::CELL_TEMPLATE, parent);
    auto* rt = Rect(go);
    rt->SetAnchors({0, 0.5f}, {0, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({LandingTicker::CELL_WIDTH, LandingTicker::CELL_HEIGHT});
    go->AddComponent<Engine::Image>()->SetColor(Color::FromRgba32(44, 48, 80));
    // Takes the same constants as the rect above, so the size seen by a layout and the real one
    // cannot drift apart.
    auto* element = go->AddComponent<Engine::LayoutElement>();
    element->SetPreferredWidth(LandingTicker::CELL_WIDTH);
    element->SetPreferredHeight(LandingTicker::CELL_HEIGHT);

    auto* avatar = Common::Components::ProfilePictureAvatar::Create(go, "Avatar", 86);
    auto* pr = Rect(&avatar->GetGameObject());
    pr->SetAnchors({0, 0.5f}, {0, 0.5f});
    pr->SetAnchoredPosition({65, 0});
    avatar->SetAvatarColor(Color::FromRgba32(120, 96, 200));

    auto* cell = go->AddComponent<Common::Views::WinningsFeedDataCell>();
    cell->Avatar = avatar;
    // The page's action format may carry tags; the winner's name is escaped.
    cell->NameField = Line(go, "Name", 0.45f, 1, 40, Color::White());
    cell->NameField->SetRichTextEnabled(true);
    cell->TimestampText = Line(go, "Time", 0, 0.45f, 30, Color::FromRgba32(209, 97, 235));
    // Tags in the page's time format would show as plain characters here, unlike in the name line.
    cell->TimestampText->SetRichTextEnabled(false);
    return go;
}

}  // namespace

void LandingTicker::RegisterCellTemplate() {
    Engine::Templates::Register(CELL_TEMPLATE, [](GameObject* parent) { return BuildCell(parent); });
}

Common::Views::ScrollRectLooper* LandingTicker::Create(GameObject* parent, float yMin, float yMax) {
    auto* go = GameObject::Create<RectTransform>("Ticker", parent);
    auto* rt = Rect(go);
    rt->SetAnchors({0, yMin}, {1, yMax});
    rt->SetSizeDelta({0, 0});
    go->AddComponent<Engine::RectMask>();
    auto* content = GameObject::Create<RectTransform>("Content", go);
    auto* c = Rect(content);
    // Pinned to the left edge at full height with no width of its own: the fitter below sets the
    // width, and the pivot at x 0 makes the content grow to the right.
    c->SetAnchors({0, 0}, {0, 1});
    c->SetPivot({0, 0.5f});
    c->SetSizeDelta({0, 0});
    auto* row = content->AddComponent<Engine::HorizontalLayoutGroup>();
    row->SetSpacing(SPACING);
    row->SetChildAlignment(Engine::TextAnchor::MiddleLeft);
    // The row only places the cells and leaves their size alone, so three cells take 3 * 760 + 2 *
    // 20 = 2320 units.
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    content->AddComponent<Engine::ContentSizeFitter>()->SetHorizontalFit(Engine::FitMode::PreferredSize);
    auto* scroll = go->AddComponent<Engine::ScrollRect>();
    scroll->SetContent(c);
    scroll->SetViewport(rt);
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);
    // Without inertia a drag leaves no momentum behind that would add to the steady motion the
    // page applies each frame.
    scroll->SetInertia(false);
    auto* looper = go->AddComponent<Common::Views::ScrollRectLooper>();
    looper->ScrollRect = scroll;
    return looper;
}

}  // namespace Quorvel::Shell::SignIn
