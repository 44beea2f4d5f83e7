#pragma once
// StringKey: designer data names a string constant of the code by the
// constant's name ("HOME") instead of copying its value ("HomeScreen").
// Each subclass names its constants class by overriding Lookup (a table of
// names to values); the resolved value is cached for the life of the key. A
// failed lookup writes "Error with GetString {0}" to the error log, returns
// the value unchanged (empty at first) and is tried again on the next call.

#include <optional>
#include <string>
#include <string_view>

namespace Quorvel::Common::Views {

class StringKey {
public:
    std::string Field;

    StringKey() = default;
    explicit StringKey(std::string field) : Field(std::move(field)) {}
    virtual ~StringKey() = default;

    std::string GetString();
    // How many lookups GetString has made.
    int LookupCount() const { return lookups; }

protected:
    // The value of the constant named `field` in the constants class; throws
    // when there is none. The base has no constants class.
    virtual std::optional<std::string_view> Lookup(std::string_view field) const;

private:
    std::string value;
    int lookups = 0;
};

// Names a constant of Services::BottomBarScreens.
class BottomBarScreenKey : public StringKey {
public:
    using StringKey::StringKey;

protected:
    std::optional<std::string_view> Lookup(std::string_view field) const override;
};

}  // namespace Quorvel::Common::Views
