#pragma once
// The test overlays: developer widgets placed over screens. TestOverlayBase
// is the root of every one of them (the option widgets of the test options
// menu and the feature overlays); TestOptionBase is an option widget that
// shows one developer value and may carry the action button added for it;
// TestValueOverlay<T> edits a value of T.

#include "engine/core/Object.h"
#include "src/Shared/Sequencing/Components/QuorvelComponent.h"

namespace Quorvel::Testing {

class TestActionOverlay;

class TestOverlayBase : public Common::Components::QuorvelComponent {
public:
    ~TestOverlayBase() override = 0;
};

inline TestOverlayBase::~TestOverlayBase() = default;

class TestOptionBase : public TestOverlayBase {
public:
    ~TestOptionBase() override = 0;
    // The action button added for this widget's value, if any.
    Engine::Ref<TestActionOverlay> Action;
};

inline TestOptionBase::~TestOptionBase() = default;

template <typename T>
class TestValueOverlay : public TestOptionBase {
public:
    ~TestValueOverlay() override = 0;
};

template <typename T>
TestValueOverlay<T>::~TestValueOverlay() = default;

}  // namespace Quorvel::Testing
