#pragma once
// A headless renderer, the virtual clock and one screen canvas of the
// reference size (1080 x 1920 units) on a 540 x 960 target (scale 0.5),
// with helpers to place UI objects in canvas units and to touch them.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/TestHost.h"
#include "engine/render/AssetLocator.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace UiTest {

struct UiFixture : ::testing::Test {
    Engine::TestHost host;
    Engine::GameObject* canvasObject = nullptr;
    Engine::Canvas* canvas = nullptr;

    UiFixture() {
        Engine::Renderer::Init({.headless = true, .width = 540, .height = 960});
        Engine::EventSystem::Reset();
        canvasObject = Engine::GameObject::Create<Engine::RectTransform>("Canvas");
        canvas = canvasObject->AddComponent<Engine::Canvas>();
        canvasObject->AddComponent<Engine::CanvasScaler>();
        canvasObject->AddComponent<Engine::GraphicRaycaster>();
        Engine::Canvas::ForceUpdateCanvases();
    }
    ~UiFixture() override { Engine::EventSystem::Reset(); }

    // A child rectangle pinned by its centre at (x, y) from the parent's
    // lower-left corner, in canvas units.
    static Engine::RectTransform* Box(Engine::GameObject* parent, const std::string& name, float x, float y,
                                      float w, float h) {
        auto* go = Engine::GameObject::Create<Engine::RectTransform>(name, parent);
        auto* rt = go->GetTransformAs<Engine::RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetAnchoredPosition({x, y});
        rt->SetSizeDelta({w, h});
        return rt;
    }
    static Engine::Image* ImageBox(Engine::GameObject* parent, const std::string& name, float x, float y,
                                   float w, float h, Engine::Color color) {
        auto* rt = Box(parent, name, x, y, w, h);
        auto* img = rt->GetGameObject().AddComponent<Engine::Image>();
        img->SetColor(color);
        return img;
    }
    // Canvas units to screen pixels (y up).
    Engine::Vector2 Screen(float x, float y) const { return {x * 0.5f, y * 0.5f}; }
    static std::string Asset(const std::string& rel) { return Engine::AssetLocator::Resolve(rel); }
};

}  // namespace UiTest
