#pragma once
// Member-name conversion of the members that are objects shared by reference
// (std::shared_ptr) and may be absent: the players and rounds of the game
// records and the game's own state, move and result objects. JsonConvert
// fills plain members; a record with such members takes their keys in its
// ReadMemberOverride and converts them here.
//
//   - JSON null gives no object;
//   - an object gives a new T (its constructor's values) filled by member name;
//   - anything else fails, naming where.

#include <boost/json/value.hpp>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "src/Shared/List.h"
#include "src/Shared/Networking/JsonConvert.h"
#include "src/Shared/Networking/JsonReadException.h"

namespace Quorvel::Common::Networking {

class SharedRecordConvert {
public:
    template <typename T>
    static std::shared_ptr<T> ToShared(const boost::json::value& v) {
        if (v.is_null()) return nullptr;
        auto record = std::make_shared<T>();
        JsonConvert::FillByMemberName(*record, v);
        return record;
    }

    // An array of objects; JSON null gives no list, a null element no object.
    template <typename T>
    static Quorvel::List<std::shared_ptr<T>> ToSharedList(const boost::json::value& v) {
        if (v.is_null()) return nullptr;
        if (!v.is_array()) throw JsonReadException("expected an array, got " + JsonConvert::KindOf(v));
        const auto& a = v.get_array();
        std::vector<std::shared_ptr<T>> items;
        items.reserve(a.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            AtIndex(i, [&] { items.push_back(ToShared<T>(a[i])); });
        }
        return Quorvel::List<std::shared_ptr<T>>(std::move(items));
    }

    // The entry at index of a list that must hold it: an absent list, an index
    // out of range or an absent entry is an index failure naming `what`.
    template <typename T>
    static const std::shared_ptr<T>& At(const Quorvel::List<std::shared_ptr<T>>& list, long long index,
                                        const char* what) {
        if (list.IsNull()) throw std::out_of_range(std::string(what) + ": there is no list");
        if (index < 0 || static_cast<std::size_t>(index) >= list.Count()) {
            throw std::out_of_range(std::string(what) + ": index " + std::to_string(index) +
                                    " is outside 0.." +
                                    std::to_string(static_cast<long long>(list.Count()) - 1));
        }
        const auto& entry = list[static_cast<std::size_t>(index)];
        if (!entry)
            throw std::out_of_range(std::string(what) + ": entry " + std::to_string(index) + " is null");
        return entry;
    }
};

}  // namespace Quorvel::Common::Networking
