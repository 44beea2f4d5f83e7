#pragma once
// Engine::HttpHeaders: an ordered list of HTTP header fields. Lookups ignore
// the case of the name, as HTTP does; the order of arrival is kept. The
// list's room comes from the coroutine frame pool (FramePool.h): the fields
// of a warm request or reply take no heap block for the list itself.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/FramePool.h"

namespace Engine {

class HttpHeaders {
public:
    using Field = std::pair<std::string, std::string>;

    HttpHeaders() = default;
    // The fields' texts give their room back (StringRecycler).
    ~HttpHeaders();
    HttpHeaders(const HttpHeaders&) = default;
    HttpHeaders(HttpHeaders&&) noexcept = default;
    HttpHeaders& operator=(const HttpHeaders&) = default;
    HttpHeaders& operator=(HttpHeaders&&) noexcept;

    // The value of the first field of that name.
    std::optional<std::string> Get(std::string_view name) const;
    // The same, without a copy: null when no field has that name.
    const std::string* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    // Appends a field (a name may repeat, as Set-Cookie does).
    void Add(std::string name, std::string value);
    // Replaces every field of that name with one field at the first one's place.
    void Set(std::string name, std::string value);
    void Remove(std::string_view name);
    void Clear();

    std::size_t Size() const { return fields_.size(); }
    bool Empty() const { return fields_.empty(); }
    auto begin() const { return fields_.begin(); }
    auto end() const { return fields_.end(); }

    static bool NameEquals(std::string_view a, std::string_view b);

private:
    std::vector<Field, detail::PoolAllocator<Field>> fields_;
};

}  // namespace Engine
