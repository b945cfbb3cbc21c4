// A directory of the benchmark's own under /tmp, removed with everything in it when the object
// goes. `path` is empty when the directory could not be made.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace bench {

struct TempDir {
    TempDir() {
        std::string name = "/tmp/sortaval-bench-XXXXXX";
        if (::mkdtemp(name.data()) != nullptr) path = name;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::filesystem::path path;
};

}  // namespace bench
