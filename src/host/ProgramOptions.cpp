// Reads sortaval's command line into options (host layer, the programs: on the app and every layer
// below).
#include "host/ProgramOptions.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace sortaval {

namespace {

// Walks the arguments from left to right, and the first that settles the matter ends the walk:
// --help and --version write to out and give 0, a wrong argument writes to err and gives 2. Scale
// texts go through ParseScale, whose 0 marks a refused text. A later scale replaces an earlier
// one.
constexpr const char* kUsage =
    "usage: sortaval [--scale N]\n"
    "Analyses the results of the Lotto 6/44 in a window of 640 x 480 pixels.\n"
    "  --scale N   show the window N times as large (a whole number from 1 to 16 that\n"
    "              fits the screen), now and at later starts; without it, the scale last\n"
    "              given, else the largest that fits\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and exit\n"
    "Keys: Escape leaves a screen, F1 opens its help, F11 switches to the full screen,\n"
    "F12 saves a picture of the screen.\n"
    "The scale and the window's place are kept in $XDG_CONFIG_HOME/sortaval/settings.\n";

// The scale's text: a whole number 1..16, or 0 when it is not one.
int ParseScale(const std::string& text) {
    // Two digits at most keep std::stoi within an int: "07" gives 7, "007" is refused. The cast
    // matters because std::isdigit is undefined for a negative char.
    if (text.empty() || text.size() > 2 || !std::all_of(text.begin(), text.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) != 0;
        }))
        return 0;
    const int n = std::stoi(text);
    // "0" and "17" to "99" pass the digit test and become 0 here.
    return n >= 1 && n <= kMaxScale ? n : 0;
}

}  // namespace

std::optional<int> ParseProgramOptions(int argc, const char* const* argv, ProgramOptions& options,
                                       std::ostream& out, std::ostream& err) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            out << kUsage;
            return 0;
        }
        if (arg == "--version") {
            out << "sortaval " SORTAVAL_VERSION "\n";
            return 0;
        }
        std::string value;
        // As the last word, --scale leaves value empty, which ParseScale refuses; otherwise ++i
        // takes the next word so that the loop does not read it as an option.
        if (arg == "--scale" && i + 1 < argc) {
            value = argv[++i];
        } else if (arg.rfind("--scale=", 0) == 0) {
            value = arg.substr(8);
        } else if (arg != "--scale") {
            err << "sortaval: "
                << (arg.rfind('-', 0) == 0 ? "unknown option " : "unexpected argument ") << arg
                << "\n"
                << kUsage;
            return 2;
        }
        options.scale = ParseScale(value);
        if (options.scale == 0) {
            err << "sortaval: --scale needs a whole number from 1 to " << kMaxScale << "\n";
            return 2;
        }
    }
    return std::nullopt;
}

}  // namespace sortaval
