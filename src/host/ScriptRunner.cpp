// The headless host: the desktop fed from a script, its pictures written as PNG files (host layer,
// the programs: on the app and every layer below).
#include "host/ScriptRunner.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <sstream>

#include "app/AnalyzerApplication.h"
#include "shell/AnalyzerState.h"
#include "history/DeliveredHistory.h"
#include "history/StoreGuard.h"
#include "history/StoreLocation.h"
#include "history/StoreSession.h"
#include "host/ClampToScreen.h"
#include "host/KeyNames.h"
#include "screens/ChanceWindow.h"
#include "platform/gdi/Png.h"

namespace sortaval {

namespace {

// Turns script lines into desktop input, pulled one event at a time by WaitInput. It hands out
// queued events first, then runs the next step of a menu command, and reads another line when both
// queues are empty. Execute finds the line's row in kCommands, whose function queues events or
// steps, or writes a result directly. A failure sets failed_, which ends the input for good.
// RunHeadless opens the store and installs the history before the application runs, then lets
// ProgramEnded look for unrun lines before it picks the exit status.
std::string Trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Integer halves: left 10 and right 31 give x = 20.
plat::Point Center(plat::Rect r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Puts a backslash before a quote or a backslash, so the text a"b comes out as "a\"b".
std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// The cast makes small integer types come out as numbers, not characters; an empty range gives [].
template <class Range>
std::string Array(const Range& values) {
    std::string out = "[";
    bool first = true;
    for (auto v : values) {
        if (!first) out += ",";
        out += std::to_string(static_cast<int>(v));
        first = false;
    }
    return out + "]";
}

}  // namespace

// A quote opens a quoted word only at a word's start: a"b is one word with the quote in it, while
// "a"b splits into a and b. Two quotes with nothing between them still make a word, an empty one.
std::optional<std::vector<std::string>> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        std::string word;
        if (line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"') {
                // The escaped character is skipped over as a possible end: in "a\" the last quote
                // belongs to the word, which then has no closing quote. A backslash that ends the
                // line has nothing to take and stays itself.
                if (line[i] == '\\' && i + 1 < line.size()) ++i;
                word += line[i++];
            }
            if (i == line.size()) return std::nullopt;  // no closing quote
            ++i;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                word += line[i++];
        }
        words.push_back(word);
    }
    return words;
}

// std::from_chars takes a leading minus but no plus sign or blank: "-5" gives -5, "+5" nothing.
std::optional<int> ParseInt(const std::string& word) {
    int value = 0;
    const char* end = word.data() + word.size();
    const auto [stop, ec] = std::from_chars(word.data(), end, value);
    // A stop before the end means that something follows the digits, as in "10x", where it stops
    // at the x.
    if (ec != std::errc() || stop != end || word.empty()) return std::nullopt;
    return value;
}

std::string StateJson() {
    const AnalyzerState& s = State();
    const RecentDraws& recent = Recent();
    std::ostringstream o;
    o << "{\"currentScreen\":" << s.currentScreen << ",\"testedNumber\":" << s.testedNumber
      << ",\"timePeriod\":" << s.timePeriod << ",\"selectedDraw\":" << s.selectedDraw
      << ",\"drawCount\":" << s.drawCount << ",\"latestSlot\":" << s.latestSlot
      << ",\"ringTurns\":" << s.ringTurns << ",\"randomSet\":" << Array(s.randomSet)
      << ",\"dateText\":" << Quote(s.dateText) << ",\"dateCountText\":" << Quote(s.dateCountText)
      << ",\"drawLimit\":" << s.drawLimit << ",\"selectedRow\":" << s.selectedRow
      << ",\"entryDrawCount\":" << s.entryDrawCount << ",\"entryNumbers\":" << Array(s.entryNumbers)
      << ",\"entryInvalid\":" << s.entryInvalid << ",\"entryClickX\":" << s.entryClickX
      << ",\"entryClickY\":" << s.entryClickY << ",\"conjunctionClickX\":" << s.conjunctionClickX
      << ",\"patternClickY\":" << s.patternClickY << ",\"recentDrawsRow1\":" << Array(recent.Row(1))
      << ",\"recentDrawsRow208\":" << Array(recent.Row(208))
      << ",\"recentDrawsRow209\":" << Array(recent.Row(kNewDrawRow))
      << ",\"chanceView\":" << s.chanceView << ",\"chanceTicket\":" << Array(s.chanceTicket)
      << ",\"chanceFigures\":{";
    bool first = true;
    // The figures' own keys become the members of an inner object, which is {} when there are
    // none; the two braces written after the loop close it and the whole.
    for (const ShownFigure& f : ChanceFiguresShown()) {
        o << (first ? "" : ",") << Quote(f.key) << ":" << Quote(f.text);
        first = false;
    }
    o << "}}";
    return o.str();
}

// Keeps references, so the desktop and the three streams must outlive the host.
ScriptHost::ScriptHost(plat::Desktop& desktop, std::istream& script, std::ostream& out,
                       std::ostream& err)
    : desktop_(desktop), script_(script), out_(out), err_(err) {}

bool ScriptHost::SavePicture(const plat::Surface& frame, const std::string& path,
                             std::string& error) {
    return plat::WritePng(frame, path, error);
}

// Returns false so that a command can fail with a single return. Nothing sets failed_ back, so
// WaitInput gives no further event after it.
bool ScriptHost::Fail(const std::string& message) {
    err_ << "line " << lineNo_ << ": " << message << "\n";
    failed_ = true;
    return false;
}

// WaitInput hands the two out in separate calls, so the press is processed before the release is
// given.
void ScriptHost::Click(plat::Point p) {
    pending_.push_back({plat::InputEvent::Type::MouseDown, p});
    pending_.push_back({plat::InputEvent::Type::MouseUp, p});
}

namespace {

// Far longer than any command, a picture's file name and all.
constexpr std::size_t kMaxLineLength = 8192;

}  // namespace

bool ScriptHost::NextLine(std::string& line) {
    // Read a character at a time up to the limit, so that a line without an end (a stream of
    // zeros, say) is refused before it fills the memory.
    line.clear();
    // Tells a last line without a newline from the end of the script: "wait" with no newline gives
    // true, and the call after it false.
    bool any = false;
    char c = 0;
    while (script_.get(c)) {
        any = true;
        if (c == '\n') return true;
        // A line of exactly 8192 characters passes; one more is refused. The callers count a line
        // only after success, so it is counted here for the message to name the right one.
        if (line.size() == kMaxLineLength) {
            ++lineNo_;
            Fail("the line has more than " + std::to_string(kMaxLineLength) + " characters");
            return false;
        }
        line.push_back(c);
    }
    // The plain end of the script sets eofbit and failbit but not badbit. Fail is not called, as
    // RunHeadless writes its own message for a read error; what was read of the broken line is
    // dropped.
    if (script_.bad()) {
        readError_ = true;
        failed_ = true;
        return false;
    }
    return any;
}

// Does nothing after a failure or when the script was read to its end. Otherwise it reads on past
// blank lines and comments, and the first command found makes the run fail.
void ScriptHost::ProgramEnded() {
    if (failed_ || finished_) return;
    std::string line;
    while (NextLine(line)) {
        ++lineNo_;
        if (!Trim(line).empty() && Trim(line)[0] != '#') {
            Fail("the program has ended before this command");
            return;
        }
    }
    if (!readError_) finished_ = true;
}

bool ScriptHost::WaitInput(plat::InputEvent& event) {
    for (;;) {
        if (failed_) return false;
        // Events come before steps and lines, so whatever a command queued is used up before
        // anything new is started.
        if (!pending_.empty()) {
            event = pending_.front();
            pending_.pop_front();
            return true;
        }
        if (!steps_.empty()) {
            // Taken off the queue before it runs. On failure the remaining steps are dropped,
            // since they count on the menu this one should have opened.
            auto step = std::move(steps_.front());
            steps_.pop_front();
            if (!step()) {
                steps_.clear();
                return false;
            }
            // Back to the top, where the click the step has just queued is handed out; the next
            // step waits for a later call.
            continue;
        }
        std::string line;
        // A held line was counted when it was read, so lineNo_ stays as it is and an error still
        // names that line.
        if (held_) {
            line = std::move(*held_);
            held_.reset();
        } else {
            if (!NextLine(line)) {
                if (!readError_) finished_ = true;
                return false;
            }
            ++lineNo_;
        }
        // A picture, the state or a wait shows the finished figures of the work under way:
        // the line waits for them, and the program runs each result as it comes.
        if (ShowsResults(line) && desktop_.Posts().Busy()) {
            desktop_.Posts().WaitUntilPostedOrIdle();
            // The Wake event returns control to the desktop, which can then run what was posted.
            // The next call takes the line up again and repeats the test, so it may be held
            // several times before Busy is false.
            held_ = std::move(line);
            event = {plat::InputEvent::Type::Wake};
            return true;
        }
        // A line that queues nothing, such as a comment or a wait, simply leads to the next one.
        if (!Execute(line)) return false;
    }
}

// A line that cannot be split, or whose command is unknown, gives false: it goes straight to
// Execute, which reports the error without waiting.
bool ScriptHost::ShowsResults(const std::string& line) {
    const std::optional<std::vector<std::string>> words = SplitWords(line);
    if (!words || words->empty()) return false;
    const Command* command = Find(words->front());
    return command && command->showsResults;
}

// Gives "usage: click X Y", or just "usage: wait" where no words follow the name.
bool ScriptHost::Usage(const Command& c) {
    std::string usage("usage: ");
    usage.append(c.name);
    if (!c.usage.empty()) {
        usage.push_back(' ');
        usage.append(c.usage);
    }
    return Fail(usage);
}

bool ScriptHost::Mouse(const Words& w, const Command& c, plat::InputEvent::Type type) {
    // The command's name is the first word, so X and Y make three.
    if (w.size() != 3) return Usage(c);
    const std::optional<int> x = ParseInt(w[1]);
    const std::optional<int> y = ParseInt(w[2]);
    if (!x || !y) return Usage(c);
    pending_.push_back({type, ClampToScreen({*x, *y})});
    return true;
}

// The script's commands, one row each: the name, the words that follow it, whether it waits
// for the work under way on other threads (and shows its results), and what it does.
const ScriptHost::Command ScriptHost::kCommands[] = {
    {"click", "X Y", false,
     [](ScriptHost& h, const Words& w, const Command& c) {
         if (!h.Mouse(w, c, plat::InputEvent::Type::MouseDown)) return false;
         // The release copies the point of the press just queued, which has already been through
         // ClampToScreen, so both fall on the same spot.
         h.pending_.push_back({plat::InputEvent::Type::MouseUp, h.pending_.back().pos});
         return true;
     }},
    {"press", "X Y", false,
     [](ScriptHost& h, const Words& w, const Command& c) {
         return h.Mouse(w, c, plat::InputEvent::Type::MouseDown);
     }},
    {"release", "X Y", false,
     [](ScriptHost& h, const Words& w, const Command& c) {
         return h.Mouse(w, c, plat::InputEvent::Type::MouseUp);
     }},
    {"move", "X Y", false,
     [](ScriptHost& h, const Words& w, const Command& c) {
         return h.Mouse(w, c, plat::InputEvent::Type::MouseMove);
     }},
    {"key", "K", false,
     [](ScriptHost& h, const Words& w, const Command& c) {
         if (w.size() != 2) return h.Usage(c);
         const std::optional<plat::InputEvent> e = ScriptKeyPress(w[1]);
         if (!e) return h.Fail("unknown key " + w[1]);
         h.pending_.push_back(*e);
         return true;
     }},
    {"button", "\"TEXT\"", false,
     [](ScriptHost& h, const Words& w, const Command& c) {
         if (w.size() != 2) return h.Usage(c);
         plat::Window* front = h.desktop_.FrontWindow();
         if (!front) return h.Fail("no window");
         for (const auto& b : front->Children()) {
             // The text must match exactly, blanks included, unlike the menu command, which trims
             // both sides. The first match wins.
             if (b->IsPushButton() && b->Text() == w[1] && !b->IsDestroyed()) {
                 // The client origin of the front window is added to the button's rectangle before
                 // its centre is clicked.
                 h.Click(Center(b->WindowRect().Offset(front->ClientOrigin())));
                 return true;
             }
         }
         return h.Fail("no button \"" + w[1] + "\" in the front window");
     }},
    {"menu", "\"A\" \"B\" ...", false,
     [](ScriptHost& h, const Words& w, const Command& c) {
         if (w.size() < 2) return h.Usage(c);
         plat::Window* front = h.desktop_.FrontWindow();
         if (!front || !front->GetMenu()) return h.Fail("the front window has no menu");
         const auto& bar = front->GetMenu()->Bar();
         // Stays -1 without a match. The loop runs through the whole bar, so of two menus with the
         // same text the later is taken.
         int index = -1;
         for (int i = 0; i < static_cast<int>(bar.size()); ++i)
             if (Trim(bar[i].text) == Trim(w[1])) index = i;
         if (index < 0) return h.Fail("no menu \"" + w[1] + "\"");
         h.Click(Center(h.desktop_.MenuBarItemRect(front, index)));
         // Each item once the menu before it is open.
         for (std::size_t k = 2; k < w.size(); ++k) {
             // The word is copied into the step, because the list of words is gone once Execute
             // returns, before the step runs. The host is captured by reference and owns the
             // queue, so it outlives the step.
             h.steps_.push_back([&h, want = w[k]]() {
                 const auto* items = h.desktop_.OpenPopupItems();
                 // Reached when the click before opened no menu, for instance on an item that has
                 // no submenu.
                 if (!items) return h.Fail("no open menu for \"" + want + "\"");
                 for (int i = 0; i < static_cast<int>(items->size()); ++i) {
                     if (Trim((*items)[i].text) == Trim(want)) {
                         h.Click(Center(h.desktop_.OpenPopupItemRect(i)));
                         return true;
                     }
                 }
                 return h.Fail("no menu item \"" + want + "\"");
             });
         }
         return true;
     }},
    {"shot", "FILE.png", true,
     [](ScriptHost& h, const Words& w, const Command& c) {
         if (w.size() != 2) return h.Usage(c);
         std::string error = RefuseStoreTarget(w[1], "a picture is written to a new file");
         // A refusal skips WritePng altogether, so the file is not touched; otherwise WritePng
         // fills in error itself.
         if (!error.empty() || !plat::WritePng(h.desktop_.Framebuffer(), w[1], error))
             return h.Fail(error);
         return true;
     }},
    // Done once the work under way has come in (WaitInput).
    {"wait", "", true,
     [](ScriptHost& h, const Words& w, const Command& c) { return w.size() == 1 || h.Usage(c); }},
    {"state", "", true,
     [](ScriptHost& h, const Words&, const Command&) {
         // Cleared first so that the message gives a system reason only if this write set one. The
         // flush brings a failed write to light at this line of the script rather than later.
         errno = 0;
         h.out_ << StateJson() << "\n";
         h.out_.flush();
         if (h.out_) return true;
         return h.Fail(std::string("cannot write standard output") +
                       (errno != 0 ? std::string(": ") + std::strerror(errno) : ""));
     }},
};

// An exact match, case included. The pointer leads into the static table, so it stays valid.
const ScriptHost::Command* ScriptHost::Find(std::string_view name) {
    for (const Command& c : kCommands)
        if (c.name == name) return &c;
    return nullptr;
}

bool ScriptHost::Execute(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t\r");
    // The # counts only as the first character that is not blank; further on it is part of a word.
    if (first == std::string::npos || line[first] == '#') return true;  // blank, or a comment
    const std::optional<Words> words = SplitWords(line);
    if (!words) return Fail("a quoted word has no closing quote");
    // There is a first word, as the line was found to hold a character that is not blank.
    const Command* command = Find(words->front());
    if (!command) return Fail("unknown command " + words->front());
    return command->run(*this, *words, *command);
}

int RunHeadless(std::istream& script, const RunOptions& options, std::ostream& out,
                std::ostream& err) {
    // The runner may save, so it holds the store's lock for the whole run like the program.
    StoreSession session = options.historyFile ? OpenStoreFile(*options.historyFile)
                                               : OpenUserStore(ProgramDirectory());
    if (!session.Ready()) {
        err << "sortaval-headless: " << session.Error() << "\n";
        return 1;
    }
    // Made before the history is moved out of the session below.
    const std::string notice =
        session.createdFromDelivered ? DeliveredHistoryNotice(*session.history) : "";
    // The state is shared across the process, so values from an earlier run are cleared before the
    // history is installed.
    State() = AnalyzerState{};
    InstallHistory(std::move(*session.history), session.store.file);
    if (options.seed) SetFixedSeed(*options.seed);

    // Declared before the host, which keeps a reference to it, and so destroyed after it.
    plat::Desktop desktop;
    ScriptHost host(desktop, script, out, err);
    AnalyzerApplication app(desktop, host);
    app.SetStartNotice(notice);
    app.Run();
    // Must come before the status is chosen: a command left unrun sets failed_ and turns 0 into 1.
    host.ProgramEnded();
    // Tested before Failed, because a read error sets both flags and would otherwise give 1
    // instead of 2.
    if (host.ReadError()) {
        err << "sortaval-headless: cannot read " << options.scriptName << " after line "
            << host.LinesRead() << "\n";
        return 2;
    }
    return host.Failed() ? 1 : 0;
}

}  // namespace sortaval
