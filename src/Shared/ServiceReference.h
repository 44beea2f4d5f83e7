#pragma once
// ServiceReference<T>: a lazy handle to a service, kept in a field instead of
// calling ServiceLocator::Get each time. Until it holds a service every read
// asks the container again (and an unbound read warns and yields null); once
// it holds one it never asks again, even if the binding is later removed.

#include <memory>

#include "src/Shared/ServiceLocator.h"

namespace Quorvel::Common::Services {

template <typename T>
class ServiceReference {
public:
    ServiceReference() = default;

    std::shared_ptr<T> Service() const {
        if (!service_) service_ = ServiceLocator::Get<T>();
        return service_;
    }
    T* operator->() const { return Service().get(); }

private:
    mutable std::shared_ptr<T> service_;
};

}  // namespace Quorvel::Common::Services
