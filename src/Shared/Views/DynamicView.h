#pragma once
// DynamicView<TModel>: the base of small panels bound to a model record,
// which redraw (ModelUpdated) each time a model is set. A scene component,
// not a view: it is placed inside a screen's template.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Quorvel::Common::Views {

// Marks the records that dynamic views are bound to.
class IDynamicViewModel {
public:
    virtual ~IDynamicViewModel() = default;
};

// Marks the controllers of dynamic views.
template <typename TState>
class IDynamicViewController {
public:
    virtual ~IDynamicViewController() = default;
};

template <typename TModel>
class DynamicView : public Engine::Component {
public:
    TModel Model{};

    // Stores the model, then redraws.
    virtual void SetModel(TModel model) {
        Model = std::move(model);
        ModelUpdated();
    }
    virtual void ModelUpdated() = 0;

    void SetActive(bool active) { GetGameObject().SetActive(active); }
};

}  // namespace Quorvel::Common::Views
