#pragma once

namespace Quorvel::Common::Views {

// Marker of the components that object pools hand out.
class IPooledObject {
public:
    virtual ~IPooledObject() = default;
};

}  // namespace Quorvel::Common::Views
