#pragma once

namespace Quorvel::Common::Views {

// Marker of the view stacks (ViewManager<T>).
class IViewManager {
public:
    virtual ~IViewManager() = default;
};

}  // namespace Quorvel::Common::Views
