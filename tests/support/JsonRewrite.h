#pragma once
// Rewriting a reply body's JSON on its way to the client, as a proxy
// between the client and the server would.

#include <boost/json.hpp>
#include <string>
#include <string_view>

namespace Quorvel::TestSupport {

// Offers every member of every object in `body`, however deep, to
// `rewrite(key, value)`, which returns whether it changed the value (a
// changed value is not looked into further; an unchanged one is). The body
// is written anew only when a member changed; one that is not JSON is left
// as it is.
template <typename Rewrite>
void RewriteJsonMembers(std::string& body, Rewrite&& rewrite) {
    namespace json = boost::json;
    json::error_code ec;
    json::value doc = json::parse(body, ec);
    if (ec) return;
    bool changed = false;
    auto walk = [&](auto& self, json::value& v) -> void {
        if (v.is_object()) {
            for (auto& [key, child] : v.as_object()) {
                if (rewrite(std::string_view(key), child))
                    changed = true;
                else
                    self(self, child);
            }
        } else if (v.is_array()) {
            for (auto& child : v.as_array()) self(self, child);
        }
    };
    walk(walk, doc);
    if (changed) body = json::serialize(doc);
}

}  // namespace Quorvel::TestSupport
