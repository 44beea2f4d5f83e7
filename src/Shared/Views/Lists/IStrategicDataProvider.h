#pragma once
// A list's data source that can re-read its data.

#include "src/Shared/Views/Lists/VirtualScroll.h"

namespace Quorvel::Common::Views {

class IStrategicDataProvider : public VirtualScroll::IDataProvider {
public:
    virtual void Refresh() = 0;
};

}  // namespace Quorvel::Common::Views
