// sortaval-headless [--history FILE] [--seed N] [SCRIPT]: the program on an off-screen
// desktop, driven by a script from SCRIPT or standard input.
#include <fstream>
#include <iostream>

#include "host/ScriptRunner.h"

int main(int argc, char** argv) {
    sortaval::RunOptions options;
    const char* scriptPath = nullptr;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--history" && i + 1 < argc) {
            options.historyFile = argv[++i];
        } else if (arg == "--seed" && i + 1 < argc) {
            try {
                options.seed = std::stoull(argv[++i]);
            } catch (...) {
                std::cerr << "sortaval-headless: --seed needs a whole number\n";
                return 2;
            }
        } else if (!scriptPath && arg.rfind("--", 0) != 0) {
            scriptPath = argv[i];
        } else {
            std::cerr << "usage: sortaval-headless [--history FILE] [--seed N] [SCRIPT]\n";
            return 2;
        }
    }
    if (scriptPath) {
        std::ifstream script(scriptPath);
        if (!script) {
            std::cerr << "sortaval-headless: cannot read " << scriptPath << "\n";
            return 2;
        }
        return sortaval::RunHeadless(script, options, std::cout, std::cerr);
    }
    return sortaval::RunHeadless(std::cin, options, std::cout, std::cerr);
}
