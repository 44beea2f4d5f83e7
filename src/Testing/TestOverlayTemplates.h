#pragma once
// TestOverlayTemplates: the object templates of the test overlays (the option
// widgets, the action button and the three feature overlays) that the asset
// "TestingContainerProvider" names, and the start-up registration of the
// developer values and of that asset.

namespace Quorvel::Testing {

class TestOverlayTemplates {
public:
    static constexpr const char* BOOLEAN = "Testing/TestBooleanOverlay";
    static constexpr const char* INTEGER = "Testing/TestIntegerOverlay";
    static constexpr const char* FLOAT = "Testing/TestFloatOverlay";
    static constexpr const char* STRING = "Testing/TestStringOverlay";
    static constexpr const char* LABEL = "Testing/TestLabelOverlay";
    static constexpr const char* NESTED = "Testing/TestNestedOverlay";
    static constexpr const char* ACTION = "Testing/TestActionOverlay";
    static constexpr const char* GOAL_INFO_CARD = "Testing/GoalInfoCardTestOverlay";
    static constexpr const char* ARCADE_SCREEN = "Testing/ArcadeScreenTestOverlay";
    static constexpr const char* GAME = "Testing/GameTestOverlay";

    // Registers the templates, then runs TestValues::Init and
    // TestingContainerProvider::Init.
    static void Register();
};

}  // namespace Quorvel::Testing
