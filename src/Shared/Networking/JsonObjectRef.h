#pragma once
// The JSON object a record writes with ToJson: usually a new object that the
// record made, but a free-form body hands out its own payload, so that what
// the caller holds and what the record later empties are the same object.

#include <boost/json/object.hpp>
#include <memory>
#include <utility>

namespace Quorvel::Common::Networking {

class JsonObjectRef {
public:
    // A new empty object.
    JsonObjectRef() : JsonObjectRef(boost::json::object()) {}
    // A new object, owned by the handle.
    JsonObjectRef(boost::json::object object)  // NOLINT(google-explicit-constructor): records return objects
        : object_(std::make_shared<boost::json::object>(std::move(object))) {}
    // An object that someone else shares with the handle.
    explicit JsonObjectRef(std::shared_ptr<boost::json::object> shared) : object_(std::move(shared)) {}

    boost::json::object& Object() const { return *object_; }
    boost::json::object& operator*() const { return *object_; }
    boost::json::object* operator->() const { return object_.get(); }
    operator const boost::json::object&() const { return *object_; }  // NOLINT: serialize(record.ToJson())

    // True when both handles name the same object.
    bool SameObject(const JsonObjectRef& other) const { return object_ == other.object_; }

private:
    std::shared_ptr<boost::json::object> object_;
};

}  // namespace Quorvel::Common::Networking
