#pragma once
// The failure of reading a record from JSON: text that is not JSON (or is cut
// short, or nests too deeply), a value of the wrong kind, a number out of
// range, a text that does not convert. Message() names where in the reply the
// fault lies ("data.sessions[2].score") and why, so the request pipeline can
// wrap it in a NetworkException as it stands.

#include <string>
#include <string_view>

#include "src/Shared/Utils/QuorvelException.h"

namespace Quorvel::Common::Networking {

class JsonReadException : public QuorvelException {
public:
    explicit JsonReadException(std::string reason) : reason_(std::move(reason)) { Rebuild(); }

    const std::string& Reason() const { return reason_; }
    // Dotted path of keys and [indexes] from the top of the reply; empty at the top.
    const std::string& Path() const { return path_; }

    // Readers call these while the failure travels out, innermost first.
    void PrependKey(std::string_view key) { Prepend(key, path_.empty() || path_.front() == '[' ? "" : "."); }
    void PrependIndex(std::size_t index) {
        std::string segment(1, '[');
        segment += std::to_string(index);
        segment += ']';
        Prepend(segment, path_.empty() || path_.front() == '[' ? "" : ".");
    }

private:
    void Prepend(std::string_view segment, std::string_view separator) {
        std::string p;
        p.reserve(segment.size() + separator.size() + path_.size());
        p.append(segment).append(separator).append(path_);
        path_ = std::move(p);
        Rebuild();
    }
    void Rebuild() {
        message_ = path_.empty() ? "Cannot read JSON: " + reason_
                                 : "Cannot read JSON at \"" + path_ + "\": " + reason_;
        data_.Set("JsonPath", path_);
    }
    std::string reason_;
    std::string path_;
};

// Runs read() and names key (or index) in the path of any read failure that
// comes out of it; the one way a reader adds where it was to a failure.
template <typename Read>
decltype(auto) InKey(std::string_view key, Read&& read) {
    try {
        return read();
    } catch (JsonReadException& e) {
        e.PrependKey(key);
        throw;
    }
}
template <typename Read>
decltype(auto) AtIndex(std::size_t index, Read&& read) {
    try {
        return read();
    } catch (JsonReadException& e) {
        e.PrependIndex(index);
        throw;
    }
}

}  // namespace Quorvel::Common::Networking
