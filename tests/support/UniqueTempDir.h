#pragma once
// A new, empty folder of this test's own under the temporary directory.
// Process ids come round again on a busy machine and std::rand() starts from
// the same seed in every process, so names made of those two can meet a
// folder an earlier test process left behind; mkdtemp never does.

#include <stdlib.h>

#include <cerrno>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace TestSupport {

inline std::filesystem::path UniqueTempDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    return pattern;
}

}  // namespace TestSupport
