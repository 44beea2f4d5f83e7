/*
 * Rewrites reply bodies into broken ones according to rules. A rule arrives as text through the
 * constructor or the POST route, is checked by ParseRule and stored by Add; Apply picks the first
 * rule that fits a path, spends one of its replies and swaps the body for what Garbled makes of
 * it. Garbled parses the body, changes the tree through recursive walks and serializes it again,
 * so the modes other than "cut" and "notjson" turn JSON into JSON that still parses. The mutex
 * guards the rule list alone: the rewriting, which can build 10 MiB texts, runs after it is
 * released.
 */
#include "tools/localserver/Garble.h"

#include <fmt/format.h>

#include <algorithm>
#include <boost/json.hpp>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>

#include "tools/localserver/ApiReply.h"

namespace Quorvel::LocalServer {

namespace json = boost::json;

namespace {

constexpr std::size_t LONG_TEXT_BYTES = 10 * 1024 * 1024;
constexpr const char* NOT_JSON = "<html><body><h1>502 Bad Gateway</h1><p>upstream sent <b>nothing</b></p></body></html>";
// Tags of the client's rich text, one left open, and a '<' that opens nothing.
constexpr const char* MARKUP_BEFORE = "<color=red><b><size=300>";
constexpr const char* MARKUP_AFTER = "</b><br><sprite=0><link=\"x\">link <i>open < tag";
// A NUL, bell, escape sequence, tab, CR, LF, right-to-left override and DEL.
const std::string CONTROL_CHARS = std::string("\0\x01\x07\x1b[31m\t\r\n", 10) + "\u202e" + "\x7f";

// Whether `key` is one of the names of `field` ("a|b|c").
bool Named(std::string_view key, std::string_view field) {
    // With "id|name" and the key "name", the first pass compares "id" and drops three characters,
    // the second compares the rest and matches. Names must match exactly, case included, and an
    // empty field names nothing.
    while (!field.empty()) {
        const std::size_t bar = field.find('|');
        if (field.substr(0, bar) == key) return true;
        if (bar == std::string_view::npos) break;
        field.remove_prefix(bar + 1);
    }
    return false;
}

// Calls `change` on each value of the reply the rule reaches: with `field`,
// the values of keys of that name (anywhere, containers included); without,
// every leaf (text, number, bool, null).
void EachValue(json::value& v, const std::string& field, const std::function<void(json::value&)>& change) {
    // A value whose key matches is handed over whole and not walked further, so `change` may
    // replace a container without the walk touching its old members. For the field "id", {"id":
    // [1, 2]} gives one call with the array, not two with the numbers.
    if (auto* o = v.if_object()) {
        for (auto& kv : *o) {
            if (!field.empty() && Named(kv.key(), field))
                change(kv.value());
            else
                EachValue(kv.value(), field, change);
        }
    } else if (auto* a = v.if_array()) {
        for (auto& e : *a) EachValue(e, field, change);
    } else if (field.empty()) {
        // With a field named, a leaf gets here only when its key did not match, so it stays as it
        // is.
        change(v);
    }
}

// Each kind becomes a value of another kind. The object and array cases are met only with a field
// named, because EachValue walks into containers otherwise.
void WrongType(json::value& v) {
    switch (v.kind()) {
        case json::kind::string:
            v = 12345;
            break;
        case json::kind::int64:
        case json::kind::uint64:
        case json::kind::double_:
            v = "12345";
            break;
        case json::kind::bool_:
            v = "yes";
            break;
        case json::kind::null:
            v = json::array{1, 2};
            break;
        case json::kind::object:
            v = "an object was here";
            break;
        case json::kind::array:
            v = json::object{{"length", 3}};
            break;
    }
}

void Negative(json::value& v) {
    if (v.is_int64()) {
        const std::int64_t n = v.get_int64();
        // 5 becomes -5001 and 0 becomes -1000001. Values that are not numbers pass through this
        // function unchanged.
        v = n > 0 ? -n * 1000 - 1 : n - 1000001;
    } else if (v.is_uint64()) {
        // The remainder is below 1000000, so the cast cannot overflow, and the final -1 keeps the
        // result below zero even for a remainder of 0.
        v = -static_cast<std::int64_t>(v.get_uint64() % 1000000) - 1;
    } else if (v.is_double()) {
        v = -1e9 - v.get_double();
    }
}

// Integers stay integers and doubles stay doubles, so a client meets a range problem here and not
// a type problem. 1e308 is still finite and can be written as JSON.
void Huge(json::value& v) {
    if (v.is_int64() || v.is_uint64())
        v = std::numeric_limits<std::int64_t>::max();
    else if (v.is_double())
        v = 1e308;
}

std::string Repeated(const std::string& text, std::size_t length) {
    // An empty unit would never fill `out` and the loop below would not end, so one letter takes
    // its place.
    const std::string unit = text.empty() ? "W" : text;
    std::string out;
    // The last append is cut to fit, so the result has exactly `length` bytes: "abc" to 7 gives
    // "abcabca".
    out.reserve(length);
    while (out.size() < length) out.append(unit, 0, std::min(unit.size(), length - out.size()));
    return out;
}

// Counts through EachValue so that the number agrees with the texts the "long" mode will reach.
std::size_t CountTexts(json::value& v, const std::string& field) {
    std::size_t n = 0;
    EachValue(v, field, [&](json::value& x) { n += x.is_string() ? 1 : 0; });
    return n;
}

}  // namespace

const std::vector<std::string>& Garbler::Modes() {
    // ParseRule accepts just these names. A mode added here needs a branch in Garbled too, or the
    // body is only parsed and written out again.
    static const std::vector<std::string> modes = {"cut",  "notjson", "wrongtype", "missing", "negative",
                                                   "huge", "long",    "markup",    "control"};
    return modes;
}

std::optional<GarbleRule> Garbler::ParseRule(const std::string& text, std::string& error) {
    // The first '=' ends the path, the first ',' after it starts the count, and a ':' in what
    // remains starts the field. "/users=missing:id|name,2" gives the path "/users", mode
    // "missing", field "id|name" and count 2.
    const std::size_t eq = text.find('=');
    GarbleRule rule;
    if (eq != std::string::npos) rule.path = text.substr(0, eq);
    if (eq == std::string::npos || rule.path.empty() ||
        (rule.path != "*" && (rule.path[0] != '/' || rule.path.find_first_of("?# \t") != std::string::npos))) {
        error = "--garble takes PATH=MODE[:FIELD][,COUNT], PATH starting with '/' or '*', not '" + text + "'";
        return std::nullopt;
    }
    std::string rest = text.substr(eq + 1);
    const std::size_t comma = rest.find(',');
    if (comma != std::string::npos) {
        const std::string count = rest.substr(comma + 1);
        int n = 0;
        auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), n);
        // from_chars stops at the first character it cannot use, so the test of `end` is what
        // refuses "2x". A number too large for an int sets `ec`.
        if (count.empty() || ec != std::errc() || end != count.data() + count.size() || n < 1) {
            error = "--garble takes a positive COUNT, not '" + text + "'";
            return std::nullopt;
        }
        rule.count = n;
        rest.erase(comma);
    }
    const std::size_t colon = rest.find(':');
    rule.mode = rest.substr(0, colon);
    if (colon != std::string::npos) rule.field = rest.substr(colon + 1);
    bool known = false;
    for (const auto& m : Modes()) known = known || m == rule.mode;
    // "cut:" is refused, so leaving the field out is the one way to ask for no field.
    if (!known || (colon != std::string::npos && rule.field.empty())) {
        std::string names;
        for (const auto& m : Modes()) names += (names.empty() ? "" : ", ") + m;
        error = "--garble takes a MODE of " + names + " (with an optional :FIELD), not '" + text + "'";
        return std::nullopt;
    }
    return rule;
}

std::string Garbler::Garbled(const std::string& body, const std::string& mode, const std::string& field) {
    // This page does not depend on the body, so it is returned before any parsing, whatever the
    // field.
    if (mode == "notjson") return NOT_JSON;
    json::error_code ec;
    json::value v = json::parse(body, ec);
    // "cut" needs the parse as well, though not its value: the result tells whether a named field
    // protects the body.
    if (mode == "cut" || ec) {
        // A body that is not JSON (a picture) holds no field to change.
        if (ec && !field.empty()) return body;
        if (ec && mode != "cut") return NOT_JSON;
        // Mid-record: past the opening, before the end.
        return body.substr(0, body.size() / 2 + (body.size() > 2 ? 1 : 0));
    }
    if (mode == "wrongtype") {
        EachValue(v, field, WrongType);
    } else if (mode == "missing") {
        if (field.empty()) {
            // Every record loses its fields: the reply's data is left empty.
            if (auto* o = v.if_object()) {
                // Arrays keep their length while the objects in them are emptied: [{"id": 1},
                // {"id": 2}] becomes [{}, {}]. It is a std::function so that it can call itself.
                std::function<void(json::value&)> clear = [&](json::value& x) {
                    if (auto* xo = x.if_object())
                        xo->clear();
                    else if (auto* xa = x.if_array())
                        for (auto& e : *xa) clear(e);
                };
                if (auto* d = o->if_contains("data")) clear(*d);
                if (auto* e = o->if_contains("error")) clear(*e);
            }
        } else {
            // EachValue passes a value without its container, so it cannot erase a key; this walk
            // goes over the objects itself.
            std::function<void(json::value&)> drop = [&](json::value& x) {
                if (auto* xo = x.if_object()) {
                    // erase invalidates the iterator, so the loop goes on from the one it returns
                    // and steps forward only when the member stays.
                    for (auto it = xo->begin(); it != xo->end();) {
                        if (Named(it->key(), field))
                            it = xo->erase(it);
                        else
                            drop((it++)->value());
                    }
                } else if (auto* xa = x.if_array()) {
                    for (auto& e : *xa) drop(e);
                }
            };
            drop(v);
        }
    } else if (mode == "negative") {
        EachValue(v, field, Negative);
    } else if (mode == "huge") {
        EachValue(v, field, Huge);
    } else if (mode == "long") {
        // Each text reached grows to 10 MiB with a field named, or all of
        // them share 10 MiB (1 KiB at least each) without one.
        const std::size_t texts = CountTexts(v, field);
        // Four texts get 2621440 bytes each. The inner max avoids a division by zero when the
        // reply holds no text at all.
        const std::size_t each =
            field.empty() ? std::max<std::size_t>(LONG_TEXT_BYTES / std::max<std::size_t>(texts, 1), 1024)
                          : LONG_TEXT_BYTES;
        EachValue(v, field, [&](json::value& x) {
            if (x.is_string()) x = Repeated(std::string(x.get_string()), each);
        });
    } else if (mode == "markup") {
        EachValue(v, field, [](json::value& x) {
            if (x.is_string()) x = std::string(MARKUP_BEFORE) + std::string(x.get_string()) + MARKUP_AFTER;
        });
    } else if (mode == "control") {
        // The serializer escapes these characters, so the reply remains valid JSON and the client
        // meets them after decoding.
        EachValue(v, field, [](json::value& x) {
            if (x.is_string()) x = std::string(x.get_string()) + CONTROL_CHARS;
        });
    }
    return json::serialize(v);
}

Garbler::Garbler(const std::vector<std::string>& texts, std::string apiPrefix) : prefix(std::move(apiPrefix)) {
    for (const auto& text : texts) {
        std::string error;
        if (auto rule = ParseRule(text, error)) Add(std::move(*rule));
    }
}

void Garbler::Add(GarbleRule rule) {
    // With the prefix "/api", "/api/users" is stored as "/users", while "/apix/users" stays whole
    // because the next character must be '/'. The size test comes first so that this character
    // exists.
    if (!prefix.empty() && rule.path.size() > prefix.size() && rule.path.compare(0, prefix.size(), prefix) == 0 &&
        rule.path[prefix.size()] == '/')
        rule.path.erase(0, prefix.size());
    std::lock_guard lock(mutex);
    rules.push_back(std::move(rule));
}

bool Garbler::Apply(const std::string& path, httplib::Response& res) {
    std::string mode, field;
    {
        // Choosing a rule and spending its count happen under one lock, so two replies at once
        // cannot both take the last one. Mode and field are copied because a clear may drop the
        // rule once the lock is gone.
        std::lock_guard lock(mutex);
        for (GarbleRule& rule : rules) {
            if (rule.path != path && rule.path != "*") continue;
            // A spent rule stays in the list and is passed over: after "/a=cut,1" and "/a=long"
            // the first reply is cut and later ones are long.
            if (rule.count && *rule.count == 0) continue;
            if (rule.count) --*rule.count;
            mode = rule.mode;
            field = rule.field;
            break;
        }
    }
    if (mode.empty()) return false;
    const std::string type = mode == "notjson" ? "text/html" : res.get_header_value("Content-Type");
    res.set_content(Garbled(res.body, mode, field), type.empty() ? "application/json" : type);
    std::fprintf(stderr, "garbled %s (%s%s%s)\n", path.c_str(), mode.c_str(), field.empty() ? "" : ":",
                 field.c_str());
    return true;
}

void Garbler::HandleRoute(const httplib::Request& req, httplib::Response& res) {
    if (req.method != "POST") {
        ApiReply::Failure(res, 405, ErrCode::Error, fmt::format("{} takes POST.", ROUTE));
        return;
    }
    json::error_code ec;
    json::value body = json::parse(req.body, ec);
    // A body that does not parse or is not an object leaves `o` null, which ends in the 400 below.
    const json::object* o = ec ? nullptr : body.if_object();
    // Only a literal true clears. It is looked at first, so a rule in the same body is then
    // ignored.
    if (o && o->contains("clear") && o->at("clear") == true) {
        std::lock_guard lock(mutex);
        rules.clear();
        ApiReply::Data(res, json::object{});
        return;
    }
    const json::value* text = o ? o->if_contains("rule") : nullptr;
    if (!text || !text->is_string()) {
        ApiReply::Failure(res, 400, ErrCode::Error, "The body takes \"rule\" (PATH=MODE[:FIELD][,COUNT]) or \"clear\".");
        return;
    }
    std::string error;
    auto rule = ParseRule(std::string(text->get_string()), error);
    if (!rule) {
        ApiReply::Failure(res, 400, ErrCode::Error, error);
        return;
    }
    Add(std::move(*rule));
    ApiReply::Data(res, json::object{});
}

}  // namespace Quorvel::LocalServer
