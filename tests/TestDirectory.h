// Fresh directories for a test's files (tests only), removed when the test program ends.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace sortaval::testing {

// A new, empty directory named prefix-PID-N in the system's temporary directory; it goes, with
// everything in it, when the test program ends.
inline std::filesystem::path FreshTestDirectory(const std::string& prefix) {
    struct Cleanup {
        std::vector<std::filesystem::path> dirs;
        ~Cleanup() {
            std::error_code ec;
            for (const auto& d : dirs) std::filesystem::remove_all(d, ec);
        }
    };
    static Cleanup cleanup;
    static int counter = 0;
    auto dir = std::filesystem::temp_directory_path() /
               (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir);
    cleanup.dirs.push_back(dir);
    return dir;
}

}  // namespace sortaval::testing
