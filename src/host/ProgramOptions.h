// Reads sortaval's command line into options (host layer, the programs: on the app and every layer
// below).
#pragma once
#include <optional>
#include <ostream>

namespace sortaval {

struct ProgramOptions {
    int scale = 0;  // 0: not given
};

constexpr int kMaxScale = 16;

// Reads sortaval's command line into options. Nothing when the program is to run; otherwise
// the exit status, the help, the version or the error having been written to out or err.
std::optional<int> ParseProgramOptions(int argc, const char* const* argv, ProgramOptions& options,
                                       std::ostream& out, std::ostream& err);

}  // namespace sortaval
