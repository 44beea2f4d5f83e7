#pragma once
// Hostile answers on demand: the next replies of a path are sent with a body
// no sound server would send (cut short, not JSON, fields of the wrong type
// or missing, numbers out of range, huge texts, texts holding rich-text
// markup or control characters), so a client's handling of them can be
// walked. The status and headers of the reply stay as the route made them.
//
// A rule is "PATH=MODE[:FIELD][,COUNT]": PATH an endpoint path (the API
// prefix may be given) or "*" for every path; FIELD limits the change to the
// values of keys of that name (or names: "a|b"), anywhere in the reply; COUNT replies, or every
// reply without it. Rules are taken in the order given; the first one with
// replies left applies.

#include <httplib.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Quorvel::LocalServer {

struct GarbleRule {
    std::string path;
    std::string mode;
    std::string field;  // empty: every value the mode changes
    std::optional<int> count;
};

class Garbler {
public:
    // The modes, as named in a rule.
    static const std::vector<std::string>& Modes();
    // Reads a rule; on a bad one returns nothing and says why in `error`.
    static std::optional<GarbleRule> ParseRule(const std::string& text, std::string& error);
    // `body` as `mode` garbles it (`field` as in a rule). A body that is not
    // JSON (a picture) is cut, or replaced by the not-JSON page, whatever the
    // mode; with a field named it is left as it is.
    static std::string Garbled(const std::string& body, const std::string& mode, const std::string& field);

    // Rule paths given with `apiPrefix` are matched without it.
    Garbler(const std::vector<std::string>& rules, std::string apiPrefix);

    // Garbles the reply of `path` when a rule with replies left applies,
    // using one of them; says whether it did.
    bool Apply(const std::string& path, httplib::Response& res);

    // The developer route POST /local/garble: {"rule": "PATH=MODE..."} adds a
    // rule while serving, {"clear": true} drops them all. Answers `res`.
    void HandleRoute(const httplib::Request& req, httplib::Response& res);
    static constexpr const char* ROUTE = "/local/garble";

    // Adds a rule while serving (a test in the same process).
    void Add(GarbleRule rule);

private:
    std::string prefix;
    std::mutex mutex;
    std::vector<GarbleRule> rules;
};

}  // namespace Quorvel::LocalServer
