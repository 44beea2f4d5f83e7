#pragma once
// Fixture of the render tests of the widgets: a headless 540 x 960 screen
// under a canvas, pixel readers in the canvas's units (y up), and Save,
// which writes the frame to a PNG in the temporary folder for a look by eye.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "tests/src/Shared/Components/ComponentsTestSupport.h"

namespace ComponentsTests {

struct RenderTest : ComponentsTest {
    Engine::GameObject* canvas = nullptr;
    RenderTest() {
        Engine::Renderer::Init({.headless = true, .width = 540, .height = 960});
        canvas = Engine::GameObject::Create<Engine::RectTransform>("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        canvas->AddComponent<Engine::CanvasScaler>();
    }
    ~RenderTest() override {
        if (canvas && canvas->IsAlive()) Engine::GameObject::DestroyImmediate(canvas);
        Engine::Renderer::Shutdown();
    }
    void Save(const char* name) {
        Engine::Canvas::ForceUpdateCanvases();
        const std::string path = (std::filesystem::temp_directory_path() / name).string();
        EXPECT_TRUE(Engine::Renderer::SavePng(path));
        std::cout << "frame: " << path << "\n";
    }
    // The pixel `fraction` of the way from the centre of `rt` to its edge,
    // `degrees` clockwise from the top.
    static Engine::Color32 PixelOn(const Engine::RectTransform& rt, float degrees, float fraction) {
        const auto r = rt.WorldRect();
        const float rad = degrees * Engine::Mathf::Deg2Rad;
        const float x = r.x + r.width / 2 + fraction * r.width / 2 * std::sin(rad);
        const float y = r.y + r.height / 2 + fraction * r.height / 2 * std::cos(rad);
        return Engine::Renderer::ReadPixel(static_cast<int>(x), 960 - static_cast<int>(y));
    }
    // The pixel at (fx, fy) halves of `rt` from its centre, y up.
    static Engine::Color32 PixelAt(const Engine::RectTransform& rt, float fx, float fy) {
        const auto r = rt.WorldRect();
        const float x = r.x + r.width / 2 * (1 + fx);
        const float y = r.y + r.height / 2 * (1 + fy);
        return Engine::Renderer::ReadPixel(static_cast<int>(x), 960 - static_cast<int>(y));
    }
    static const Engine::RectTransform& RectOf(const Engine::Component& c) {
        return *c.GetGameObject().GetTransformAs<Engine::RectTransform>();
    }
    // Pixels above `level` in every channel inside `rt`, between the
    // heights fy0 and fy1 (halves of `rt` from its centre, y up).
    static int LightPixels(const Engine::RectTransform& rt, int level, float fy0 = -1, float fy1 = 1) {
        const auto r = rt.WorldRect();
        const int top = static_cast<int>(r.y + r.height / 2 * (1 + fy1));
        int count = 0;
        for (int y = static_cast<int>(r.y + r.height / 2 * (1 + fy0)); y < top; ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
                const auto p = Engine::Renderer::ReadPixel(x, 960 - y);
                if (p.r > level && p.g > level && p.b > level) ++count;
            }
        return count;
    }
    // The brightest pixel inside `rt` between the heights fy0 and fy1.
    static Engine::Color32 Brightest(const Engine::RectTransform& rt, float fy0, float fy1) {
        const auto r = rt.WorldRect();
        Engine::Color32 best{0, 0, 0, 255};
        for (int y = static_cast<int>(r.y + r.height / 2 * (1 + fy0));
             y < static_cast<int>(r.y + r.height / 2 * (1 + fy1)); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
                const auto p = Engine::Renderer::ReadPixel(x, 960 - y);
                if (p.r + p.g + p.b > best.r + best.g + best.b) best = p;
            }
        return best;
    }
    static bool Same(Engine::Color32 pixel, Engine::Color c) {
        const auto want = Engine::Color32::From(c);
        return pixel.r == want.r && pixel.g == want.g && pixel.b == want.b;
    }
};

}  // namespace ComponentsTests
