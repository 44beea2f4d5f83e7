/*
 * Builds small scroll views and records what a recycling list does with them. The fixture's
 * constructor registers a row template and loads it, and the list builder takes its row from
 * there, so the two steps have to come before a list is made. A list then asks the provider for
 * its count and data; the provider notes the index in its own record and in the row, which lets a
 * test compare what was asked for with what is on show. Scrolling is done by moving the content
 * rectangle and running a frame, without pointer input.
 */
#pragma once
// Recycling lists on the views fixture's headless canvas: a row template
// ("TestRow", 100 high), a provider that counts what the list asks of it,
// and builders for a vertical list, a paged area of full-width pages and a
// vertical page holding a horizontal nested row.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "src/Shared/Services/TemplateAsset.h"
#include "src/Shared/Views/Lists/NestedScrollRect.h"
#include "src/Shared/Views/Lists/PaginatedScrollRect.h"
#include "src/Shared/Views/Lists/VirtualScroll.h"
#include "tests/src/Shared/Views/ViewsFixture.h"

namespace ViewsTest {

class TestRow : public VirtualItem {
public:
    // Stays at -1 until the provider fills the row, so a row that was made but not given data can
    // be told from one showing index 0.
    int shown = -1;
    int recycled = 0;
    Engine::Ref<Engine::Text> label;
    void Recycle() override { ++recycled; }
};

class CountingProvider : public VirtualScroll::IDataProvider {
public:
    int count = 0;
    // Starts as true, so a fresh provider reports data that has not been read yet. The flag
    // changes through SetIsDataModified; altering count alone leaves it as it was.
    bool modified = true;
    int inits = 0;
    std::vector<int> asked;
    bool IsDataModified() const override { return modified; }
    void SetIsDataModified(bool value) override { modified = value; }
    int Count() override { return count; }
    void InitItem(Engine::GameObject&) override { ++inits; }
    void SetData(int index, Engine::GameObject& item) override {
        // The index is recorded before the row is looked up, so a request counts even for an item
        // without a TestRow. Indices are kept in the order of the requests, repeats included:
        // filling row 3 twice leaves 3 in the list twice.
        asked.push_back(index);
        if (auto* row = item.GetComponent<TestRow>()) {
            row->shown = index;
            if (row->label) row->label->SetText("Row " + std::to_string(index));
        }
    }
};

class ListsFixture : public ViewsFixture {
protected:
    static constexpr float ROW_HEIGHT = 100;
    std::shared_ptr<Services::TemplateAsset> rowTemplate;

    ListsFixture() {
        // Registration has to precede the Load below, which asks for the template by this name.
        // The lambda needs no capture, since ROW_HEIGHT is a static constant.
        Engine::Templates::Register("TestRow", [](Engine::GameObject* parent) {
            auto* go = Engine::GameObject::Create<Engine::RectTransform>("TestRow", parent);
            go->GetTransformAs<Engine::RectTransform>()->SetSizeDelta({600, ROW_HEIGHT});
            go->AddComponent<Engine::Image>()->SetColor(Engine::Color::FromRgba32(60, 90, 150));
            auto* text = Engine::GameObject::Create<Engine::RectTransform>("Label", go);
            text->GetTransformAs<Engine::RectTransform>()->Stretch();
            auto* label = text->AddComponent<Engine::Text>();
            label->SetFontSize(40);
            label->SetRaycastTarget(false);
            go->AddComponent<TestRow>()->label = label;
            return go;
        });
        rowTemplate = Services::TemplateAsset::Load("TestRow");
    }

    // A list area `height` high on the canvas, scrolling `vertical`ly or
    // horizontally, with its content under its own rectangle.
    template <typename TScroll = Engine::ScrollRect, typename TList = VirtualScroll>
    TList* MakeList(bool vertical = true, float height = 960, Engine::GameObject* parent = nullptr) {
        auto* go = Engine::GameObject::Create<Engine::RectTransform>("List", parent ? parent : canvasObject);
        auto& rect = *go->GetTransformAs<Engine::RectTransform>();
        rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect.SetSizeDelta({vertical ? 600.0f : 1080.0f, height});
        go->AddComponent<Engine::Image>()->SetColor(Engine::Color::FromRgba32(20, 20, 30));
        go->AddComponent<Engine::RectMask>();
        auto* content = Engine::GameObject::Create<Engine::RectTransform>("Content", go);
        auto& c = *content->GetTransformAs<Engine::RectTransform>();
        // The content is pinned to the edge the list starts from and stretched across the other
        // axis. A vertical one hangs from the top, so a positive y moves later rows into view; a
        // horizontal one starts at the left and needs a negative x. The zero size leaves the
        // length along the scroll axis to be set later.
        if (vertical) {
            c.SetAnchors({0, 1}, {1, 1});
            c.SetPivot({0.5f, 1});
            c.SetSizeDelta({0, 0});
        } else {
            c.SetAnchors({0, 0}, {0, 1});
            c.SetPivot({0, 0.5f});
            c.SetSizeDelta({0, 0});
        }
        auto* scroll = go->AddComponent<TScroll>();
        scroll->SetContent(&c);
        scroll->SetViewport(&rect);
        scroll->SetHorizontal(!vertical);
        scroll->SetVertical(vertical);
        scroll->SetInertia(false);
        // The data provider and the list's Axis are not set here and are left to the caller;
        // ScrollTo reads Axis to choose the coordinate it moves.
        auto* list = go->AddComponent<TList>();
        list->ScrollRect = scroll;
        list->ItemTemplate = rowTemplate->Component<VirtualItem>();
        return list;
    }

    static Engine::RectTransform& ContentOf(VirtualScroll& list) { return *list.ScrollRect->Content(); }

    // Moves the list's content to `y` (vertical) and lets the area report it.
    void ScrollTo(VirtualScroll& list, float along) {
        auto& c = ContentOf(list);
        Engine::Vector2 p = c.AnchoredPosition();
        // An offset of 250 puts a vertical list's content at y = 250, with two and a half rows of
        // 100 above the viewport, and a horizontal list's content at x = -250. The other
        // coordinate is kept.
        if (list.Axis == VirtualScroll::ScrollAxis::Vertical) {
            p.y = along;
        } else {
            p.x = -along;
        }
        c.SetAnchoredPosition(p);
        Frames(1);
    }

    // A full-screen paged area of `pages` pages, each the width of the screen.
    PaginatedScrollRect* MakePages(int pages) {
        auto* go = Stretched("Pages");
        go->AddComponent<Engine::Image>()->SetColor(Engine::Color::FromRgba32(10, 10, 20));
        auto* content = Engine::GameObject::Create<Engine::RectTransform>("Content", go);
        auto& c = *content->GetTransformAs<Engine::RectTransform>();
        c.SetAnchors({0, 0}, {0, 1});
        c.SetPivot({0, 0.5f});
        auto* row = content->AddComponent<Engine::HorizontalLayoutGroup>();
        // With child control and expansion off, the pages keep the 1080 by 1920 given below, and
        // the fitter makes the content as wide as their sum: three pages give 3240.
        row->SetChildControlWidth(false);
        row->SetChildControlHeight(false);
        row->SetChildForceExpandWidth(false);
        row->SetChildForceExpandHeight(false);
        content->AddComponent<Engine::ContentSizeFitter>()->SetHorizontalFit(Engine::FitMode::PreferredSize);
        for (int i = 0; i < pages; ++i) {
            auto* page =
                Engine::GameObject::Create<Engine::RectTransform>("Page" + std::to_string(i), content);
            page->GetTransformAs<Engine::RectTransform>()->SetSizeDelta({1080, 1920});
            // The red part tells the pages apart. It is cut to a byte, so it rises to 240 at page
            // 6 and wraps to 24 at page 7.
            page->AddComponent<Engine::Image>()->SetColor(
                Engine::Color::FromRgba32(static_cast<std::uint8_t>(40 * i), 100, 160));
            page->AddComponent<Engine::LayoutElement>()->SetPreferredWidth(1080);
        }
        auto* scroll = go->AddComponent<PaginatedScrollRect>();
        scroll->SetContent(&c);
        scroll->SetViewport(go->GetTransformAs<Engine::RectTransform>());
        scroll->SetInertia(false);
        scroll->SetMovementType(Engine::MovementType::Clamped);
        return scroll;
    }
};

}  // namespace ViewsTest
