#pragma once
// A copy of the local server's data folder that a test edits before it
// starts the server on it (LocalServerOptions::dataDir = Path()); the copy
// is removed with the object.

#include <unistd.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "support/LocalServerProcess.h"

namespace TestSupport {

class ServerDataCopy {
public:
    ServerDataCopy() {
        dir = std::filesystem::temp_directory_path() /
              ("server-data-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir);
        std::filesystem::copy(Quorvel::TestSupport::LocalServerProcess::DataDir(), dir,
                              std::filesystem::copy_options::recursive);
    }
    ~ServerDataCopy() { std::filesystem::remove_all(dir); }
    ServerDataCopy(const ServerDataCopy&) = delete;
    ServerDataCopy& operator=(const ServerDataCopy&) = delete;

    boost::json::value Read(const std::string& file) const {
        std::ifstream in(dir / file);
        std::stringstream text;
        text << in.rdbuf();
        return boost::json::parse(text.str());
    }
    void Write(const std::string& file, const boost::json::value& value) const {
        std::ofstream(dir / file) << boost::json::serialize(value);
    }
    void Edit(const std::string& file, const std::function<void(boost::json::value&)>& edit) const {
        auto v = Read(file);
        edit(v);
        Write(file, v);
    }
    std::string Path() const { return dir.string(); }

private:
    std::filesystem::path dir;
    static inline int counter = 0;
};

}  // namespace TestSupport
