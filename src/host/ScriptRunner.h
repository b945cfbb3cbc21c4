// The headless host: the desktop fed from a script, its pictures written as PNG files (host layer,
// the programs: on the app and every layer below).
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/user/Desktop.h"
#include "platform/user/Input.h"

namespace sortaval {

// The headless host: feeds the desktop from a script, one command a line (click, press,
// release, move, key, button, menu, shot, state, wait). Each command's input is handed over
// only after the previous one was processed and painted; shot, state and wait first wait for
// the work under way on other threads and run its results.
class ScriptHost : public plat::Host {
public:
    ScriptHost(plat::Desktop& desktop, std::istream& script, std::ostream& out, std::ostream& err);

    bool WaitInput(plat::InputEvent& event) override;
    void Present(const plat::Surface&, std::span<const plat::Rect>) override {}
    bool SavePicture(const plat::Surface& frame, const std::string& path,
                     std::string& error) override;

    bool Failed() const { return failed_; }
    // Whether reading the script failed (which is not taken as its end), and the number of
    // lines read before.
    bool ReadError() const { return readError_; }
    int LinesRead() const { return lineNo_; }
    // Whether every line was read (false if the program ended before the script did).
    bool Finished() const { return finished_; }
    // Call when the program has ended: reports script lines left unrun.
    void ProgramEnded();

private:
    using Words = std::vector<std::string>;
    // A command of the script: one row of kCommands (ScriptRunner.cpp).
    struct Command {
        std::string_view name;
        std::string_view usage;  // the words after the name, for the message on a misuse
        bool showsResults;       // waits for the work under way first
        bool (*run)(ScriptHost& host, const Words& words, const Command& self);
    };
    static const Command kCommands[];
    static const Command* Find(std::string_view name);
    bool Usage(const Command& command);
    // A mouse event of a type at the point the words give (X Y).
    bool Mouse(const Words& words, const Command& command, plat::InputEvent::Type type);
    bool Execute(const std::string& line);
    // Whether the line waits for the work under way elsewhere (shot, state, wait).
    static bool ShowsResults(const std::string& line);
    // The script's next line; false at its end or on a read error.
    bool NextLine(std::string& line);
    bool Fail(const std::string& message);
    void Click(plat::Point p);

    plat::Desktop& desktop_;
    std::istream& script_;
    std::ostream& out_;
    std::ostream& err_;
    int lineNo_ = 0;
    bool failed_ = false;
    bool finished_ = false;
    bool readError_ = false;
    std::deque<plat::InputEvent> pending_;
    std::optional<std::string> held_;  // a line read that waits for work under way
    // Steps of a multi-step command, each run after the previous one was processed.
    std::deque<std::function<bool()>> steps_;
};

// One line of JSON with the shared state.
std::string StateJson();

struct RunOptions {
    std::optional<std::string> historyFile;
    std::optional<std::uint64_t> seed;
    std::string scriptName = "standard input";  // for the message on a read error
};

// Runs the program headless on script; returns the exit status: 0 when the whole script ran,
// 1 when a line failed or the store cannot be used, 2 when the script could not be read.
int RunHeadless(std::istream& script, const RunOptions& options, std::ostream& out,
                std::ostream& err);

// Splits a script line into words; double-quoted words may hold spaces, and a backslash in
// them takes the next character as it is. Nothing when a quote is not closed.
std::optional<std::vector<std::string>> SplitWords(const std::string& line);
// The whole word as a decimal int: nothing for "10x", "", or a number out of range.
std::optional<int> ParseInt(const std::string& word);

}  // namespace sortaval
