#pragma once
// Ends a request's connection without an answer, as a server that went away
// would. The HTTP library does not hand its handlers the socket, so the
// connection is found among this process's open sockets by its two addresses
// and shut down; the library then fails to write the answer and closes it.

#include <httplib.h>

namespace Quorvel::LocalServer {

class ConnectionDropper {
public:
    // Returns false when no open socket of this process carries `req`.
    static bool Drop(const httplib::Request& req);
    // Shuts down every accepted connection on `localPort`, so that a
    // stopping server does not wait out idle keep-alive connections.
    static void DropAll(int localPort);
};

}  // namespace Quorvel::LocalServer
