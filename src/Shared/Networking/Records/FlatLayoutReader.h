#pragma once
// Readers shared by the mini-games' flat data layouts (the snake_case
// "player_info" / "opponent_info" / "game_config" records).

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <cstdint>
#include <string_view>

#include "src/Shared/List.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/JsonConvert.h"
#include "src/Shared/Networking/JsonReadException.h"

namespace Quorvel::Common::Networking {

class FlatLayoutReader {
public:
    // The array of integers under key; an absent key (or JSON null) gives no list.
    template <typename Int = std::int32_t>
    static Quorvel::List<Int> IntArray(const boost::json::object& section, std::string_view key) {
        try {
            return INetworkObjectExtension::JsonArrayConverter<Int>(section.if_contains(key));
        } catch (JsonReadException& e) {
            e.PrependKey(key);
            throw;
        }
    }

    // Appends one entry per element of the array under key: a fresh entry,
    // reset, then read by its own FromJson. Nothing is appended when the
    // array is absent or empty.
    template <typename T>
    static void AppendEntries(const boost::json::object& section, std::string_view key,
                              Quorvel::List<T>& list) {
        const boost::json::value* array = section.if_contains(key);
        if (!INetworkObjectExtension::HasValues(array)) return;
        if (!array->is_array()) {
            JsonReadException e("expected an array, got " + JsonConvert::KindOf(*array));
            e.PrependKey(key);
            throw e;
        }
        const auto& a = array->get_array();
        for (std::size_t i = 0; i < a.size(); ++i) {
            T entry{};
            entry.ResetState();
            InKey(key, [&] { AtIndex(i, [&] { entry.FromJson(&a[i]); }); });
            list.Add(std::move(entry));
        }
    }

    // Empties a list in place, or makes a new empty one when there is none.
    template <typename T>
    static void Empty(Quorvel::List<T>& list) {
        if (list.IsNull()) {
            list = Quorvel::List<T>::Empty();
        } else {
            list.Clear();
        }
    }
};

}  // namespace Quorvel::Common::Networking
