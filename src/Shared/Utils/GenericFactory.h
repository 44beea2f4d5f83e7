#pragma once
// A per-type pool of objects of a base class: Get hands out an idle object of
// the concrete type (or makes one), Return keeps it for reuse while its type's
// queue holds fewer than Capacity. Only types that were asked for with Get are
// pooled. The caller resets an object before returning it.
//
// Get<TDerived>(objectType) names the concrete type at run time. C++ cannot
// make an object of a type known only by its identity, so a concrete type
// must be known to the factory first: Register<T>() (or any Get<T>() of it)
// records how to make one with its constructor without arguments.

#include <concepts>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace Quorvel::Common {

template <typename TBase>
class GenericFactory {
public:
    int Capacity = 10;

    template <typename TDerived>
        requires std::derived_from<TDerived, TBase> && std::default_initializable<TDerived>
    std::unique_ptr<TDerived> Get() {
            Register<TDerived>();
            auto& queue = typeMap[typeid(TDerived)];
            if (!queue.empty()) {
                std::unique_ptr<TBase> idle = std::move(queue.front());
                queue.pop_front();
                return std::unique_ptr<TDerived>(static_cast<TDerived*>(idle.release()));
        }
        return std::make_unique<TDerived>();
    }

    // An object of the concrete type `objectType`, handed out as a TDerived:
    // an idle one of that type, or a new one. Fails with std::invalid_argument
    // when the type was never registered, and with std::bad_cast when it is
    // not a TDerived.
    template <typename TDerived>
    requires std::derived_from<TDerived, TBase> std::unique_ptr<TDerived> Get(std::type_index objectType) {
        auto maker = makers.find(objectType);
        if (maker == makers.end()) {
            throw std::invalid_argument(std::string("No constructor known for type ") + objectType.name());
        }
        auto& queue = typeMap[objectType];
        std::unique_ptr<TBase> object;
        if (!queue.empty()) {
            object = std::move(queue.front());
            queue.pop_front();
        } else {
            object = maker->second();
        }
        auto* typed = dynamic_cast<TDerived*>(object.get());
        if (!typed) {
            Return(std::move(object));
            throw std::bad_cast();
        }
        object.release();
        return std::unique_ptr<TDerived>(typed);
    }

    // Makes `TConcrete` known to Get(objectType).
    template <typename TConcrete>
    requires std::derived_from<TConcrete, TBase> && std::default_initializable<TConcrete>
    void Register() {
        makers.try_emplace(typeid(TConcrete),
                           [] { return std::unique_ptr<TBase>(std::make_unique<TConcrete>()); });
    }

    void Return(std::unique_ptr<TBase> someObject) {
        if (!someObject) return;
        auto found = typeMap.find(typeid(*someObject));
        if (found == typeMap.end() || static_cast<int>(found->second.size()) >= Capacity) return;  // dropped
        found->second.push_back(std::move(someObject));
    }

    template <typename TDerived>
    void Clear() {
        typeMap.erase(typeid(TDerived));
    }
    void Clear() { typeMap.clear(); }

    std::size_t IdleCount(std::type_index type) const {
        auto found = typeMap.find(type);
        return found == typeMap.end() ? 0 : found->second.size();
    }

private:
    std::map<std::type_index, std::deque<std::unique_ptr<TBase>>> typeMap;
    std::map<std::type_index, std::function<std::unique_ptr<TBase>()>> makers;
};

}  // namespace Quorvel::Common
