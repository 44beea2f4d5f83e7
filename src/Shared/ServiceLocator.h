#pragma once
// ServiceLocator: the one process-wide container of services.
//
// Model. A binding maps the type under which the system asks for a service
// (an interface or a class) to its implementation type. A Singleton binding
// has one slot, keyed by the implementation type, that holds the instance once
// given or built; a Transient binding builds a new instance on each Get.
//
//     ServiceLocator::Bind<ITimeService, TimeService>(Lifecycle::Singleton);
//     ServiceLocator::Bind<IScopedExecutionService, ScopedExecutionService>(
//         Lifecycle::Singleton, Inject<ITimeService>{});        // constructor injection
//     ServiceLocator::Bind<CurrencyService>(std::make_shared<CurrencyService>());  // ready
//     auto time = ServiceLocator::Get<ITimeService>();          // built here, on first use
//
// Constructor injection: C++ cannot see constructors, so a lazily built
// binding names its constructor's parameter types with Inject<...> (or gives a
// factory); they are resolved with Get, in order, when the service is built,
// so services are built depth first. An unbound parameter is passed as null.
//
// Traps:
//  - Binding a type twice throws and keeps the first binding.
//  - Get of an unbound type logs a warning and returns null; asking for an
//    implementation class bound only under its interface finds nothing.
//    A service that is bound only some of the time (the first-time guide) is
//    asked for with TryGet, which returns null without a warning.
//  - A failed build logs "Error creating ..." and rethrows; the singleton slot
//    stays empty, so the next Get tries again.
//  - A dependency cycle fails with "ServiceLocator found a dependency cycle: A
//    -> B -> A" instead of recursing without end.
// Main thread only; no locks.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "src/Shared/Inject.h"
#include "src/Shared/Lifecycle.h"
#include "src/Shared/Utils/TypeName.h"

namespace Quorvel::Common::Services {

class ServiceLocator {
public:
    ServiceLocator() = delete;

    // Builds TImplementation with its default constructor.
    template <typename TInterface, typename TImplementation>
    static void Bind(Lifecycle lifecycle = Lifecycle::Transient) {
        CheckFits<TInterface, TImplementation>();
        static_assert(std::is_default_constructible_v<TImplementation>,
                      "ServiceLocator: give the constructor's parameters with Inject<...> or a factory");
        Bind<TInterface, TImplementation>(lifecycle, Inject<>{});
    }

    // Builds TImplementation(Get<Deps>()...), resolving the parameters in order.
    template <typename TInterface, typename TImplementation, typename... Deps>
    static void Bind(Lifecycle lifecycle, Inject<Deps...>) {
        CheckFits<TInterface, TImplementation>();
        BindErased(typeid(TInterface), typeid(TImplementation), lifecycle, [] {
            // A braced list evaluates its elements left to right.
            std::tuple<std::shared_ptr<Deps>...> args{Get<Deps>()...};
            std::shared_ptr<TInterface> made = std::apply(
                [](auto&&... a) { return std::make_shared<TImplementation>(std::move(a)...); }, std::move(args));
            return std::static_pointer_cast<void>(made);
        }, nullptr);
    }

    // Builds with a factory that resolves what it needs through Get itself.
    template <typename TInterface, typename TImplementation, typename F>
        requires std::is_invocable_r_v<std::shared_ptr<TImplementation>, F>
    static void Bind(Lifecycle lifecycle, F factory) {
        CheckFits<TInterface, TImplementation>();
        BindErased(typeid(TInterface), typeid(TImplementation), lifecycle,
                   [factory = std::move(factory)]() mutable {
                       std::shared_ptr<TInterface> made = factory();
                       return std::static_pointer_cast<void>(made);
                   },
                   nullptr);
    }

    // Binds T to the run-time type of a ready instance, as a singleton.
    template <typename T, typename TInstance>
        requires std::is_convertible_v<TInstance*, T*>
    static void Bind(std::shared_ptr<TInstance> instance) {
        if (!instance) throw std::invalid_argument("ServiceLocator cannot bind a null instance");
        std::shared_ptr<T> asT = instance;
        const std::type_info& runtime = RuntimeType(*instance);
        BindErased(typeid(T), runtime, Lifecycle::Singleton, nullptr, std::static_pointer_cast<void>(asT));
    }

    // The service bound to T, built when needed; null when T is not bound.
    template <typename T>
    static std::shared_ptr<T> Get() {
        return std::static_pointer_cast<T>(GetErased(typeid(T)));
    }

    // As Get, but an unbound T is an expected answer: null, and no warning.
    template <typename T>
    static std::shared_ptr<T> TryGet() {
        return std::static_pointer_cast<T>(GetErased(typeid(T), /*warnWhenUnbound=*/false));
    }

    // Removes the binding of T and its slot; an unbound T changes nothing.
    template <typename T>
    static void RemoveBinding() {
        RemoveErased(typeid(T));
    }

    // Drops every binding and instance (process teardown, test fixtures).
    static void Clear();

private:
    using Factory = std::function<std::shared_ptr<void>()>;

    template <typename TInterface, typename TImplementation>
    static constexpr void CheckFits() {
        static_assert(std::is_same_v<TInterface, TImplementation> || std::is_base_of_v<TInterface, TImplementation>,
                      "ServiceLocator cannot create binding: the implementation does not implement the bound type");
    }
    template <typename U>
    static const std::type_info& RuntimeType(const U& object) {
        return typeid(object);  // the dynamic type for a polymorphic U
    }

    static void BindErased(const std::type_info& bound, const std::type_info& implementation, Lifecycle lifecycle,
                           Factory make, std::shared_ptr<void> instance);
    static std::shared_ptr<void> GetErased(const std::type_info& type, bool warnWhenUnbound = true);
    static void RemoveErased(const std::type_info& type);
};

}  // namespace Quorvel::Common::Services
