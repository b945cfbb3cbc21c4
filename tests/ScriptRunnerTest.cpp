// The headless runner's script: what it accepts, what it refuses with the line number, and
// input and output it has to survive.
#include <sstream>

#include "AppHarness.h"
#include "ScreenProbe.h"
#include "host/ScriptRunner.h"

namespace sortaval {
namespace {

struct Outcome {
    int status;
    std::string out, err;
};

Outcome RunScript(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out, err;
    RunOptions options;
    options.historyFile = testing::CopyOfImage().string();
    options.seed = 7;
    const int status = RunHeadless(in, options, out, err);
    return {status, out.str(), err.str()};
}

TEST(ScriptRunner, SplitsWordsAndParsesWholeNumbersOnly) {
    EXPECT_EQ(SplitWords(R"(menu "Number to Test" "a \"b\"")"),
              (std::vector<std::string>{"menu", "Number to Test", "a \"b\""}));
    EXPECT_EQ(SplitWords("  click\t1 2 "), (std::vector<std::string>{"click", "1", "2"}));
    EXPECT_EQ(SplitWords(R"(button "Exit)"), std::nullopt);
    EXPECT_EQ(SplitWords(R"(button "Exit\")"), std::nullopt);
    EXPECT_EQ(ParseInt("-2147483648"), -2147483648);
    EXPECT_EQ(ParseInt("639"), 639);
    for (const char* bad : {"10x", "x10", "", " 1", "1 ", "2147483648", "1.5", "+3"})
        EXPECT_EQ(ParseInt(bad), std::nullopt) << bad;
}

TEST(ScriptRunner, RefusesMalformedLinesNamingTheLine) {
    struct Case {
        const char* script;
        const char* message;
        long statesBefore;  // state lines run before the refused one
    };
    const Case cases[] = {
        {"state\nclick 10x 20y\nstate\n", "line 2: usage: click X Y\n", 1},
        {"move 10 20y\n", "line 1: usage: move X Y\n", 0},
        {"press 99999999999 5\n", "line 1: usage: press X Y\n", 0},
        {"# a comment with a \" in it\n\t# and another\n\nbutton \"Regression Analyses\nstate\n",
         "line 4: a quoted word has no closing quote\n", 0},
        {"menu \"Help\" \"About\n", "line 1: a quoted word has no closing quote\n", 0},
        // Each command's own usage, from its row.
        {"click 1\n", "line 1: usage: click X Y\n", 0},
        {"state\nkey\n", "line 2: usage: key K\n", 1},
        {"button\n", "line 1: usage: button \"TEXT\"\n", 0},
        {"menu\n", "line 1: usage: menu \"A\" \"B\" ...\n", 0},
        {"shot a.png b.png\n", "line 1: usage: shot FILE.png\n", 0},
        {"wait now\n", "line 1: usage: wait\n", 0},
        {"key F13\n", "line 1: unknown key F13\n", 0},
        {"state\nclik 1 2\nstate\n", "line 2: unknown command clik\n", 1},
    };
    for (const Case& c : cases) {
        const Outcome o = RunScript(c.script);
        EXPECT_EQ(o.status, 1) << c.script;
        EXPECT_EQ(o.err, c.message) << c.script;
        // Nothing after the refused line ran.
        EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), c.statesBefore) << c.script;
    }
}

TEST(ScriptRunner, PointerFarOffTheScreenIsTakenAtItsEdge) {
    // A press on the caption, then a drag to the most negative coordinate: the desktop gets
    // the screen's edge, so moving the window by the difference cannot overflow.
    const Outcome o = RunScript(
        "press 300 10\nmove -2147483648 5\nmove 2147483647 2147483647\n"
        "release -2147483648 -2147483648\nbutton \"Regression Analyses\"\nstate\n");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("\"currentScreen\":2"), std::string::npos) << o.out;
}

TEST(ScriptRunner, ShotOnAFullDeviceFailsCleanly) {
    ASSERT_TRUE(std::filesystem::is_character_file("/dev/full"))
        << "/dev/full is not the full device";
    // The shot goes to the device through a link of our own, so that a writer that removed or
    // replaced its target after a failure would take the link, never the device.
    testing::HeadlessSession session(testing::DeliveredImage());
    const std::string link = session.File("full.png");
    std::filesystem::create_symlink("/dev/full", link);
    const Outcome o = RunScript("shot " + link + "\nstate\n");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "line 1: cannot write " + link + ": No space left on device\n");
    EXPECT_EQ(o.out, "");
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    // A shot to an ordinary file is written as usual.
    EXPECT_EQ(RunScript("shot " + session.File("a.png") + "\n").status, 0);
    EXPECT_TRUE(session.Shot("a.png"));
}

// A script whose reading fails after its first line, as a disk's read error does.
class FailingScript : public std::streambuf {
public:
    explicit FailingScript(std::string first) : first_(std::move(first)) {
        setg(first_.data(), first_.data(), first_.data() + first_.size());
    }

protected:
    int_type underflow() override { throw std::ios_base::failure("read error"); }

private:
    std::string first_;
};

TEST(ScriptRunner, AReadErrorIsNoEndOfTheScript) {
    FailingScript buffer("state\n");
    std::istream in(&buffer);
    std::ostringstream out, err;
    RunOptions options;
    options.historyFile = testing::CopyOfImage().string();
    options.scriptName = "script.txt";
    EXPECT_EQ(RunHeadless(in, options, out, err), 2);
    EXPECT_EQ(err.str(), "sortaval-headless: cannot read script.txt after line 1\n");
    const std::string lines = out.str();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
}

}  // namespace
}  // namespace sortaval
