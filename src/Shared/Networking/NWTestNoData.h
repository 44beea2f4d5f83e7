/*
 * Writes an optional phone number as a JSON object with one key, and throws on any attempt to fill
 * it from JSON.
 */
#pragma once
// A test body carrying one phone number; it is never read.

#include <optional>
#include <string>

#include "src/Shared/Networking/INetworkObject.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

struct NWTestNoData : INetworkObject {
    NWTestNoData() = default;
    explicit NWTestNoData(std::optional<std::string> phoneNumber) : PhoneNumber(std::move(phoneNumber)) {}

    void FromJson(const boost::json::value*) override {
        throw NotImplementedException("NWTestNoData.FromJson");
    }
    JsonObjectRef ToJson() const override {
        boost::json::object o;
        if (PhoneNumber) {
            o["phone"] = *PhoneNumber;
        } else {
            // A missing number becomes an explicit null, so the key is present either way;
            // ResetState leads back to this branch.
            o["phone"] = nullptr;
        }
        return o;
    }
    void ResetState() override { PhoneNumber.reset(); }

    std::optional<std::string> PhoneNumber;
};

}  // namespace Quorvel::Common::Networking
