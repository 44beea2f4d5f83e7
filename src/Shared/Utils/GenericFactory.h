#pragma once
// A per-type pool of objects of a base class: Get hands out an idle object of
// the concrete type (or makes one), Return keeps it for reuse while its type's
// queue holds fewer than Capacity. Only types that were asked for with Get are
// pooled. The caller resets an object before returning it.

#include <concepts>
#include <deque>
#include <map>
#include <memory>
#include <typeindex>

namespace Quorvel::Common {

template <typename TBase>
class GenericFactory {
public:
    int Capacity = 10;

    template <typename TDerived>
        requires std::derived_from<TDerived, TBase> && std::default_initializable<TDerived>
    std::unique_ptr<TDerived> Get() {
        auto& queue = typeMap[typeid(TDerived)];
        if (!queue.empty()) {
            std::unique_ptr<TBase> idle = std::move(queue.front());
            queue.pop_front();
            return std::unique_ptr<TDerived>(static_cast<TDerived*>(idle.release()));
        }
        return std::make_unique<TDerived>();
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
};

}  // namespace Quorvel::Common
