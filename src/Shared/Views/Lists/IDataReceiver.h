#pragma once
// A recycled cell that can show one T.

namespace Quorvel::Common::Views {

template <typename T>
class IDataReceiver {
public:
    virtual ~IDataReceiver() = default;
    virtual void SetData(const T& data) = 0;
};

}  // namespace Quorvel::Common::Views
