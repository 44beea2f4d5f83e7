/*
 * Keeps header fields in a vector in arrival order and finds them by scanning it with a comparison
 * that ignores case. Texts replaced by Set, or dropped by Clear and the destructor, are handed to
 * StringRecycler so their room can be used again.
 */
#include "engine/net/HttpHeaders.h"

#include <algorithm>
#include <cctype>

#include "engine/core/StringRecycler.h"

namespace Engine {

namespace {
void GiveBack(HttpHeaders::Field& field) {
    StringRecycler::Give(std::move(field.first));
    StringRecycler::Give(std::move(field.second));
}
}  // namespace

HttpHeaders::~HttpHeaders() {
    for (auto& field : fields_) GiveBack(field);
}

HttpHeaders& HttpHeaders::operator=(HttpHeaders&& other) noexcept {
    if (this != &other) {
        // The old texts are given back first; the vector's own move would just destroy them.
        Clear();
        fields_ = std::move(other.fields_);
    }
    return *this;
}

void HttpHeaders::Clear() {
    for (auto& field : fields_) GiveBack(field);
    fields_.clear();
}

bool HttpHeaders::NameEquals(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads b for the length of a. The casts
    // matter: tolower is undefined for negative char values other than EOF.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::optional<std::string> HttpHeaders::Get(std::string_view name) const {
    if (const std::string* value = Find(name)) return *value;
    return std::nullopt;
}

// The pointer leads into the list, so adding, setting or removing fields can leave it dangling.
const std::string* HttpHeaders::Find(std::string_view name) const {
    for (const auto& [n, v] : fields_) {
        if (NameEquals(n, name)) return &v;
    }
    return nullptr;
}

void HttpHeaders::Add(std::string name, std::string value) {
    // Requests and replies carry a handful of fields: one allocation, not a
    // doubling for each.
    if (fields_.capacity() == 0) fields_.reserve(8);
    fields_.emplace_back(std::move(name), std::move(value));
}

void HttpHeaders::Set(std::string name, std::string value) {
    auto it = std::find_if(fields_.begin(), fields_.end(),
                           [&](const Field& f) { return NameEquals(f.first, name); });
    if (it == fields_.end()) {
        Add(std::move(name), std::move(value));
        return;
    }
    StringRecycler::Give(std::move(it->first));
    StringRecycler::Give(std::move(it->second));
    it->first = std::move(name);
    it->second = std::move(value);
    auto keep = it - fields_.begin();
    auto& key = fields_[keep].first;
    std::size_t i = 0;
    // Drops later fields of the same name and spares index keep. As keep is the first match,
    // nothing up to it moves, and key stays valid during the erase. With fields A, X, B, x and
    // Set("X"), keep is 1 and index 3 goes.
    std::erase_if(fields_, [&](const Field& f) {
        return i++ != static_cast<std::size_t>(keep) && NameEquals(f.first, key);
    });
}

void HttpHeaders::Remove(std::string_view name) {
    std::erase_if(fields_, [&](const Field& f) { return NameEquals(f.first, name); });
}

}  // namespace Engine
