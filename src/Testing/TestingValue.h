#pragma once
// The developer values of the test options: a value has a unique registry
// key, a label shown to the developer and the kind of field that edits it.
// ITestingValueOf<T> reads and writes a value of T; INestedTestingValue
// groups child values; ITestingAction adds a button that runs an action.
// (C++ cannot name a class and a class template alike, so the typed value
// interface is ITestingValueOf<T>.)

#include <memory>
#include <string>
#include <vector>

namespace Quorvel::Testing {

enum class FieldType { None = 0, Integer = 1, Boolean = 2, String = 3, Nested = 4, Float = 5 };

class ITestingValue {
public:
    virtual ~ITestingValue() = default;
    virtual std::string Key() const = 0;
    virtual std::string Label() const = 0;
    virtual Testing::FieldType FieldType() const = 0;
};

template <typename T>
class ITestingValueOf : public virtual ITestingValue {
public:
    virtual T Value() const = 0;
    virtual void SetValue(T value) = 0;
};

class INestedTestingValue : public virtual ITestingValue {
public:
    virtual std::vector<std::shared_ptr<ITestingValue>> Children() const = 0;
};

class ITestingAction : public virtual ITestingValue {
public:
    virtual std::string ButtonLabel() const = 0;
    virtual void OnClicked() = 0;
};

}  // namespace Quorvel::Testing
