// The program's command line (host/ProgramOptions.h): the scale, help, version, and the
// words it refuses.
#include "host/ProgramOptions.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace sortaval {
namespace {

// Runs a table of command lines through ParseProgramOptions and compares the returned status, the
// scale and the first line written to each stream. No status means the program goes on, 0 that
// help or the version was printed, and 2 that a word was refused.
TEST(ProgramOptions, TheScaleHelpVersionAndWrongWords) {
    struct Case {
        std::vector<const char*> args;
        std::optional<int> status;  // nothing: the program runs
        int scale;
        std::string out;  // its first line
        std::string err;  // its first line
    };
    const std::string usage = "usage: sortaval [--scale N]";
    const std::string scaleError = "sortaval: --scale needs a whole number from 1 to 16";
    // A scale of 0 in a running case means none was given, and a repeated option keeps its last
    // value, so 1 then 3 gives 3. The range is tried at 16, 0 and 17; "+2" and "002" are refused
    // although they would read as 2.
    const Case cases[] = {
        {{}, std::nullopt, 0, "", ""},
        {{"--scale", "2"}, std::nullopt, 2, "", ""},
        {{"--scale=16"}, std::nullopt, 16, "", ""},
        {{"--scale", "1", "--scale", "3"}, std::nullopt, 3, "", ""},
        {{"--help"}, 0, 0, usage, ""},
        {{"--version"}, 0, 0, "sortaval " SORTAVAL_VERSION, ""},
        {{"--bogus"}, 2, 0, "", "sortaval: unknown option --bogus"},
        {{"-x"}, 2, 0, "", "sortaval: unknown option -x"},
        {{"--scale", "2", "history.dat"}, 2, 2, "", "sortaval: unexpected argument history.dat"},
        {{"--scale"}, 2, 0, "", scaleError},
        {{"--scale="}, 2, 0, "", scaleError},
        {{"--scale", "0"}, 2, 0, "", scaleError},
        {{"--scale", "17"}, 2, 0, "", scaleError},
        {{"--scale", "+2"}, 2, 0, "", scaleError},
        {{"--scale", "002"}, 2, 0, "", scaleError},
    };
    for (const Case& c : cases) {
        // The program's name takes argv[0], so the case's own words start at index 1.
        std::vector<const char*> argv = {"sortaval"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // Made anew for each case, so that no scale carries over from the one before.
        ProgramOptions options;
        std::ostringstream out, err;
        const std::optional<int> status =
            ParseProgramOptions(static_cast<int>(argv.size()), argv.data(), options, out, err);
        const std::string words = argv.size() > 1 ? argv[1] : "(none)";
        EXPECT_EQ(status, c.status) << words;
        // The scale is compared only when the program is to run.
        if (!status) {
            EXPECT_EQ(options.scale, c.scale) << words;
        }
        std::string outLine, errLine;
        std::istringstream outText(out.str()), errText(err.str());
        // Reading from an empty stream leaves the line empty, which matches "" in the table.
        std::getline(outText, outLine);
        std::getline(errText, errLine);
        EXPECT_EQ(outLine, c.out) << words;
        EXPECT_EQ(errLine, c.err) << words;
        // A wrong word is followed by the usage.
        if (c.err.find("unknown") != std::string::npos ||
            c.err.find("unexpected") != std::string::npos) {
            std::string next;
            // Continues in the same stream after the error line, so this reads the second line.
            std::getline(errText, next);
            EXPECT_EQ(next, usage) << words;
        }
    }
}

}  // namespace
}  // namespace sortaval
