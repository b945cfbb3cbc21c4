// sortaval-headless [--history FILE] [--seed N] [SCRIPT]: the program on an off-screen
// desktop, driven by a script from SCRIPT or standard input.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "host/ScriptRunner.h"
#include "platform/file/ProgramStart.h"
#include "platform/file/WholeFile.h"

namespace {

// Goes to standard output when asked for with --help, and to standard error after a bad command
// line.
constexpr const char* kUsage =
    "usage: sortaval-headless [--history FILE] [--seed N] [SCRIPT]\n"
    "Runs Sortaval on an off-screen 640 x 480 desktop from a script (SCRIPT, or standard\n"
    "input), one command a line:\n"
    "  click X Y | press X Y | release X Y | move X Y   the mouse, in screen pixels\n"
    "  key K          Tab, Return, KP_Enter, space, Escape, BackSpace, Left, Right, Up,\n"
    "                 Down, Alt, F1, F4, F10, F11, F12, a letter or a digit; Shift+K and\n"
    "                 Alt+K hold Shift or Alt (Shift+Tab, Alt+F4)\n"
    "  button \"TEXT\"  click the push button with that text in the front window\n"
    "  menu \"A\" \"B\"   choose B from the front window's menu A (and deeper)\n"
    "  shot FILE.png  write the screen as a PNG\n"
    "  state          print the shared state as one line of JSON\n"
    "  wait           wait for the figures still being computed (shot and state wait too)\n"
    "Options:\n"
    "  --history FILE  the draw history to read and save to (else the user's store)\n"
    "  --seed N        a fixed seed for the random numbers\n"
    "  --help          show this help and exit\n"
    "  --version       show the version and exit\n"
    "The exit status is 0 when the whole script ran, 1 when a line failed.\n";

// Status 2 marks a command line that cannot be used, apart from the 0 and 1 that tell how the
// script went.
int Usage() {
    std::cerr << kUsage;
    return 2;
}

// Every path that writes to standard output returns through here; the errors reported in main
// return 2 directly.
int Finish(int status) {
    return plat::FinishStandardOutput("sortaval-headless", status);
}

}  // namespace

int main(int argc, char** argv) {
    plat::StartProgram("sortaval-headless");
    sortaval::RunOptions options;
    const char* scriptPath = nullptr;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help") {
            std::cout << kUsage;
            return Finish(0);
        }
        if (arg == "--version") {
            std::cout << "sortaval-headless " SORTAVAL_VERSION "\n";
            return Finish(0);
        }
        // Counts only when a value follows. The ++i takes that value, so the loop does not read it
        // as an argument of its own, even if it starts with a dash.
        if (arg == "--history" && i + 1 < argc) {
            options.historyFile = argv[++i];
        } else if (arg == "--seed" && i + 1 < argc) {
            try {
                // Throws when the text does not start with a number, as with "abc", or when the
                // number is too large for the type.
                options.seed = std::stoull(argv[++i]);
            } catch (...) {
                std::cerr << "sortaval-headless: --seed needs a whole number\n";
                return 2;
            }
        } else if (!scriptPath && (arg == "-" || arg.rfind('-', 0) != 0)) {
            // A lone "-" counts as a script too and stands for standard input, so a second script
            // after it is refused.
            scriptPath = argv[i];
        } else {
            // Two cases end here: an argument starting with a dash is an unknown option, and any
            // other is a second script.
            std::cerr << "sortaval-headless: "
                      << (arg.rfind('-', 0) == 0 && arg != "-" ? "unknown option '"
                                                               : "one script only, not also '")
                      << arg << "'\n";
            return Usage();
        }
    }
    if (scriptPath && std::string(scriptPath) != "-") {
        options.scriptName = scriptPath;
        std::error_code ec;
        // Checked first because on Linux a directory can be opened for reading and fails only at
        // the first read. With ec given, a missing path does not throw but yields false, and the
        // open below reports it.
        if (std::filesystem::is_directory(scriptPath, ec)) {
            std::cerr << "sortaval-headless: " << scriptPath << " is a directory, not a script\n";
            return 2;
        }
        std::ifstream script(scriptPath);
        if (!script) {
            // errno still holds the reason from the failed open.
            std::cerr << "sortaval-headless: cannot read " << scriptPath << ": "
                      << std::strerror(errno) << "\n";
            return 2;
        }
        return Finish(sortaval::RunHeadless(script, options, std::cout, std::cerr));
    }
    // Reached with no script named or with "-"; scriptName then keeps its default.
    return Finish(sortaval::RunHeadless(std::cin, options, std::cout, std::cerr));
}
