#pragma once
// ReplyOrder: the order in which this client asked the server for things.
//
// Replies can come back in another order than their requests went out (a
// slow answer overtaken by a later one). Each request takes the next number
// just before it is sent (Ask); while its reply is read into records, that
// number is the one being read (Reading), so a record read from it can keep
// how new it is (NWUser::AskedAt) and a store can refuse a record older than
// the one it holds. Numbers only grow; 0 means "not read from a reply".
// Main thread only, like the pipeline that sends and reads.

#include <cstdint>

namespace Quorvel::Common::Networking {

class ReplyOrder {
public:
    using Number = std::uint64_t;

    // The number of a request about to be sent.
    static Number Ask() { return ++State().asked; }
    // The number the last request sent took (0 before the first).
    static Number LastAsked() { return State().asked; }
    // The number of the request whose reply is being read now; 0 outside one.
    static Number Current() { return State().reading; }

    // Marks the reply of request `asked` as the one being read while it lives.
    class Reading {
    public:
        explicit Reading(Number asked) : previous(State().reading) { State().reading = asked; }
        ~Reading() { State().reading = previous; }
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;

    private:
        Number previous;
    };

private:
    struct Counters {
        Number asked = 0;
        Number reading = 0;
    };
    static Counters& State() {
        static Counters counters;
        return counters;
    }
};

}  // namespace Quorvel::Common::Networking
