// Dates of results files in their published forms, the order of day and month decided from a
// whole column of them (history layer, the model: it stands on no other layer).
#include "history/ResultsDate.h"

#include <tuple>

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "history/Calendar.h"
#include "history/DrawHistory.h"

namespace sortaval {

namespace text {

// Lowers byte by byte, so the result has as many bytes as s.
std::string ToLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = Lower(c);
    return out;
}

// The lengths are compared first, which keeps the shared index inside both texts and settles most
// unequal pairs early.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Digits only: a sign, blank or point makes it false. After a false, value may hold a part of the
// number: "12x" leaves 12, while an empty or too long text leaves it untouched.
bool ParseWhole(std::string_view s, int& value) {
    // Nine digits at most, since 999999999 still fits a 32-bit int and ten digits may not.
    if (s.empty() || s.size() > 9) return false;
    value = 0;
    for (char c : s) {
        if (!IsDigit(c)) return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// The lead byte tells how many bytes must follow, and each of those must have the form 10xxxxxx.
// "ä" as C3 A4 passes; a Windows-1252 "ä" before an "r" (E4 72) fails, which is how the callers
// tell the two encodings apart. Empty and plain ASCII texts pass.
bool IsUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t follow = 0;
        if (c < 0x80)
            follow = 0;
        else if (c >= 0xC2 && c <= 0xDF)
            follow = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            follow = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            follow = 3;
        else
            return false;
        // A character cut off at the end is refused here, before the loop below reads past the
        // text.
        if (follow > 0 && i + follow >= s.size()) return false;
        for (std::size_t k = 1; k <= follow; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += follow + 1;
    }
    return true;
}

namespace {

// The characters of Windows-1252 at 0x80..0x9F (0 where it has none).
constexpr std::array<char16_t, 32> kWindows1252High{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Three bytes are enough because AsUtf8 passes only single bytes, 16-bit table entries and 0xFFFD,
// all below 0x10000. 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

// The encoding is decided for the whole text: one malformed sequence makes every byte a
// Windows-1252 character. The result can therefore be longer than s.
std::string AsUtf8(std::string_view s) {
    if (IsUtf8(s)) return std::string(s);
    std::string out;
    for (const char byte : s) {
        const auto c = static_cast<unsigned char>(byte);
        // Outside 0x80..0x9F a Windows-1252 byte equals its code point, so only that range needs
        // the table. A byte with no character there becomes U+FFFD, and the output stays valid
        // UTF-8.
        char32_t u = c;
        if (c >= 0x80 && c <= 0x9F)
            u = kWindows1252High[c - 0x80] != 0 ? kWindows1252High[c - 0x80] : 0xFFFD;
        AppendUtf8(out, u);
    }
    return out;
}

// Converts before it cuts, so the limit of 40 counts UTF-8 bytes, with the dots but without the
// two quotes.
std::string Quoted(std::string_view s) {
    constexpr std::size_t kShown = 40;
    std::string utf8 = AsUtf8(s);
    if (utf8.size() > kShown) {
        // The cut starts at byte 37 to leave room for the dots, then steps back while it points at
        // a continuation byte. A character is thus dropped whole and never split.
        std::size_t cut = kShown - 3;
        while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) --cut;
        utf8.resize(cut);
        utf8 += "...";
    }
    std::string out;
    out.reserve(utf8.size() + 2);
    out += '"';
    out += utf8;
    out += '"';
    return out;
}

}  // namespace text

using text::EqualsNoCase;
using text::IsAlpha;
using text::IsDigit;
using text::IsUtf8;
using text::Lower;
using text::ParseWhole;
using text::Quoted;
using text::Trim;

namespace {

constexpr const char* kDateForms = "write dates as 1997-02-19, 02/19/1997 or Feb 19, 1997";

// A word of a date in lower case, with the accents of the Latin languages dropped (févr. ->
// fevr, März -> marz), from UTF-8 or from one byte a character (Windows-1252); a trailing dot
// is dropped too.
std::string FoldedWord(std::string_view word) {
    // DateWords leaves the dot of an abbreviation on its word; without this step "Feb." would
    // match no name.
    if (!word.empty() && word.back() == '.') word.remove_suffix(1);
    // Latin-1 0xC0..0xFF without their accents, in lower case ('*' where none fits).
    static constexpr std::string_view kFolded =
        "aaaaaa*ceeeeiiii*nooooo*ouuuuy**aaaaaa*ceeeeiiii*nooooo*ouuuuy*y";
    // Decided for the word as a whole, so a file in either encoding finds the same month.
    const bool utf8 = IsUtf8(word);
    std::string out;
    for (std::size_t i = 0; i < word.size(); ++i) {
        auto c = static_cast<unsigned char>(word[i]);
        if (c < 0x80) {
            out += Lower(static_cast<char>(c));
            continue;
        }
        if (utf8) {
            // U+00C0..U+00FF are written in UTF-8 as C3 and one more byte. Another lead byte gives
            // an empty word, which matches no name.
            if (c != 0xC3 || i + 1 >= word.size()) return {};  // no letter of these languages
            // The low six bits of the second byte are the offset from 0xC0: C3 A4 gives 0xE4, the
            // same value a Windows-1252 "ä" has, so both encodings share the table below.
            c = static_cast<unsigned char>(0xC0 + (static_cast<unsigned char>(word[++i]) & 0x3F));
        }
        // The lower bound also protects the table index, as single bytes 0x80..0xBF come this way
        // too.
        if (c < 0xC0 || kFolded[c - 0xC0] == '*') return {};
        out += kFolded[c - 0xC0];
    }
    return out;
}

// The months' names in English, French, German, Spanish, Italian and Portuguese, without
// accents.
constexpr std::array<std::string_view, 12 * 6> kMonthNames{
    "january",   "february",  "march",      "april",    "may",       "june",      "july",
    "august",    "september", "october",    "november", "december",  "janvier",   "fevrier",
    "mars",      "avril",     "mai",        "juin",     "juillet",   "aout",      "septembre",
    "octobre",   "novembre",  "decembre",   "januar",   "februar",   "marz",      "april",
    "mai",       "juni",      "juli",       "august",   "september", "oktober",   "november",
    "dezember",  "enero",     "febrero",    "marzo",    "abril",     "mayo",      "junio",
    "julio",     "agosto",    "septiembre", "octubre",  "noviembre", "diciembre", "gennaio",
    "febbraio",  "marzo",     "aprile",     "maggio",   "giugno",    "luglio",    "agosto",
    "settembre", "ottobre",   "novembre",   "dicembre", "janeiro",   "fevereiro", "marco",
    "abril",     "maio",      "junho",      "julho",    "agosto",    "setembro",  "outubro",
    "novembro",  "dezembro"};

// The weekdays' names in the same languages, Sunday first; Portuguese names its weekdays by
// number ("quarta-feira").
constexpr std::array<std::string_view, 7 * 6> kWeekdayNames{
    "sunday",   "monday",  "tuesday",  "wednesday", "thursday",   "friday",   "saturday",
    "dimanche", "lundi",   "mardi",    "mercredi",  "jeudi",      "vendredi", "samedi",
    "sonntag",  "montag",  "dienstag", "mittwoch",  "donnerstag", "freitag",  "samstag",
    "domingo",  "lunes",   "martes",   "miercoles", "jueves",     "viernes",  "sabado",
    "domenica", "lunedi",  "martedi",  "mercoledi", "giovedi",    "venerdi",  "sabato",
    "domingo",  "segunda", "terca",    "quarta",    "quinta",     "sexta",    "sabado"};

// The entry (0-based, modulo count) whose name is the word, or of which the word is the start
// of at least three letters ("févr.", "Sept", "Okt"), when every name it starts means the same;
// else -1.
int NameIndex(std::string_view folded, const std::string_view* names, std::size_t size,
              std::size_t count) {
    // An empty word, FoldedWord's answer for what it cannot fold, would otherwise be a start of
    // every name.
    if (folded.empty()) return -1;
    int found = -1;
    // A full name is accepted at once, before the rules for abbreviations. The index modulo count
    // drops the language: "mars" is entry 14 and gives 2, as "march" does.
    for (std::size_t i = 0; i < size; ++i)
        if (names[i] == folded) return static_cast<int>(i % count);
    if (folded.size() < 3) return -1;
    for (std::size_t i = 0; i < size; ++i) {
        if (!names[i].starts_with(folded)) continue;
        const int entry = static_cast<int>(i % count);
        // Names of several languages may share a start as long as they mean the same: "mar" begins
        // march, mars, marz, marzo and marco, all entry 2. "jui" begins both juin and juillet, so
        // it is refused.
        if (found >= 0 && found != entry) return -1;
        found = entry;
    }
    return found;
}

// Month 1..12 of a name or its abbreviation (a trailing dot allowed), else 0.
int MonthOfName(std::string_view word) {
    // Adding 1 turns the entries 0..11 into months and the -1 of an unknown name into 0.
    return NameIndex(FoldedWord(word), kMonthNames.data(), kMonthNames.size(), 12) + 1;
}

// Weekday 0..6 of a name or its abbreviation, also the two letters German writes (Mi, Sa),
// else -1.
int WeekdayOfName(std::string_view word) {
    const std::string folded = FoldedWord(word);
    // These need a list of their own because NameIndex refuses fewer than three letters. They
    // stand Sunday first, so the position is the weekday, as it is in kWeekdayNames.
    constexpr std::array<std::string_view, 7> kTwoLetters{"so", "mo", "di", "mi", "do", "fr", "sa"};
    for (std::size_t d = 0; d < kTwoLetters.size(); ++d)
        if (folded == kTwoLetters[d]) return static_cast<int>(d);
    return NameIndex(folded, kWeekdayNames.data(), kWeekdayNames.size(), 7);
}

// Words between the parts of a date ("19 de febrero de 1997").
bool IsFillerWord(std::string_view word) {
    // "feira" is here because DateWords splits "quarta-feira" at the dash; dropping it leaves the
    // one word that kWeekdayNames knows.
    return EqualsNoCase(word, "de") || EqualsNoCase(word, "del") || EqualsNoCase(word, "feira");
}

// Splits text into words of letters and of digits, dropping spaces, commas, dots, dashes and
// slashes between them (19-Feb-1997). Letters are ASCII ones and any byte above 0x7F, of which
// the words' folding keeps the Latin languages' letters.
bool IsWordLetter(char c) {
    return IsAlpha(c) || static_cast<unsigned char>(c) >= 0x80;
}

// A word also ends where letters meet digits, so "19Feb97" gives three words. "19 de febrero de
// 1997" gives 19, febrero and 1997. The words are views into text and must not outlive it.
std::vector<std::string_view> DateWords(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (IsWordLetter(c) || IsDigit(c)) {
            const bool alpha = IsWordLetter(c);
            std::size_t end = i;
            while (end < text.size() && (alpha ? IsWordLetter(text[end]) : IsDigit(text[end])))
                ++end;
            // Only a word of letters keeps its dot. After digits the dot is a separator, as in
            // "19. Februar 1997".
            if (alpha && end < text.size() && text[end] == '.') ++end;
            const std::string_view word = text.substr(i, end - i);
            if (!alpha || !IsFillerWord(word)) words.push_back(word);
            i = end;
        } else if (c == ' ' || c == ',' || c == '\t' || c == '-' || c == '/' || c == '.') {
            ++i;
        } else {
            // One foreign character discards all the words found so far, so ParseWordDate sees
            // none and refuses the text instead of reading a date out of a longer phrase.
            return {};
        }
    }
    return words;
}

// Two-digit years: 90..99 are the game's first decade, 00..89 this century.
int FullYear(int year, std::size_t digits) {
    // 97 becomes 1997 and 05 becomes 2005. The number of digits decides, not the value, so a year
    // written with four digits stays as it is.
    if (digits == 2) return year >= 90 ? 1900 + year : 2000 + year;
    return year;
}

bool CheckDate(std::string_view text, const CalendarDate& date, std::string& problem) {
    // The month is checked before the day because the checks below use it to look up its length
    // and its name.
    if (date.month < 1 || date.month > 12) {
        problem = "the date " + Quoted(text) + " has no month " + std::to_string(date.month);
        return false;
    }
    // The year matters for February: day 29 passes in 1996 and fails in 1997, where the problem
    // tells of 28 days.
    if (date.day < 1 || date.day > MonthLength(date.month, date.year)) {
        problem = "the date " + Quoted(text) + " is not a date: " + MonthNames[date.month] + " " +
                  std::to_string(date.year) + " has " +
                  std::to_string(MonthLength(date.month, date.year)) + " days";
        return false;
    }
    return true;
}

// Only dayFirst swaps the parts. fromColumn reads month first, a provisional reading until
// DateColumnOrder has decided.
CalendarDate InOrder(const DateForm& form, DateOrder order) {
    return order == DateOrder::dayFirst ? CalendarDate{form.year, form.second, form.first}
                                        : CalendarDate{form.year, form.first, form.second};
}

// A numeric date whose order is open, in the given order; when it fails and the order was
// asked for, the problem says what the other order would read.
std::optional<CalendarDate> OpenDate(std::string_view text, const DateForm& form, DateOrder order,
                                     std::string& problem) {
    const CalendarDate date = InOrder(form, order);
    if (CheckDate(text, date, problem)) return date;
    const DateOrder other =
        order == DateOrder::dayFirst ? DateOrder::monthFirst : DateOrder::dayFirst;
    const CalendarDate otherDate = InOrder(form, other);
    // The hint is added only when the other order would give a real date, and it names the order
    // in force. Read day first, 02/19/1997 has no month 19, so the problem goes on to say how
    // --day-first reads dates. Under fromColumn no order was asked for, so nothing is added.
    if (order != DateOrder::fromColumn &&
        IsCalendarDate(otherDate.year, otherDate.month, otherDate.day))
        problem += order == DateOrder::dayFirst ? "; --day-first reads dates as 19/02/1997"
                                                : "; --month-first reads dates as 02/19/1997";
    return std::nullopt;
}

// Nothing with problem still empty means the text has another form, and Parse goes on to try
// words. Nothing with problem set means a numeric date that does not exist, and that message
// stands.
std::optional<CalendarDate> ParseNumericDate(std::string_view text, DateOrder order,
                                             std::string& problem, DateForm& form) {
    std::array<std::string_view, 3> parts;
    std::size_t count = 0;
    std::size_t start = 0;
    char separator = 0;
    // The loop runs one step past the end so that the last part is closed by the same code as the
    // parts before a separator.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && IsDigit(text[i])) continue;
        if (i < text.size()) {
            const char c = text[i];
            if (c != '-' && c != '/' && c != '.') return std::nullopt;
            // One separator for the whole date: 19-02/1997 is refused.
            if (separator != 0 && c != separator) return std::nullopt;
            separator = c;
        }
        // Refuses a fourth part before it would be stored outside parts, and an empty part, as in
        // "02//1997" or after a trailing separator.
        if (count == 3 || i == start) return std::nullopt;
        parts[count++] = text.substr(start, i - start);
        start = i + 1;
    }
    if (count == 1 && parts[0].size() == 8) {  // 19970219; an amount of money as often
        int year = 0, month = 0, day = 0;
        ParseWhole(parts[0].substr(0, 4), year);
        ParseWhole(parts[0].substr(4, 2), month);
        ParseWhole(parts[0].substr(6, 2), day);
        // Fails without a problem, since eight digits may be a plain number: 50000000 has month 0
        // and is then no date at all, not a wrong one.
        if (!IsCalendarDate(year, month, day)) return std::nullopt;
        return CalendarDate{year, month, day};
    }
    if (count != 3) return std::nullopt;
    int a = 0, b = 0, c = 0;
    if (!ParseWhole(parts[0], a) || !ParseWhole(parts[1], b) || !ParseWhole(parts[2], c))
        return std::nullopt;
    // Four digits in front fix the order, so form is left as Parse reset it and the date has no
    // say in the column's order.
    if (parts[0].size() == 4) {  // year first: 1997-02-19, 1997/02/19
        if (parts[1].size() > 2 || parts[2].size() > 2) return std::nullopt;
        const CalendarDate date{a, b, c};
        // The problem set here keeps 1997-02-30 a date with a mistake, rather than a text that is
        // no date.
        if (!CheckDate(text, date, problem)) return std::nullopt;
        return date;
    }
    if (parts[0].size() > 2 || parts[1].size() > 2 ||
        (parts[2].size() != 4 && parts[2].size() != 2))
        return std::nullopt;
    // Filled before the order is applied, so it is there even when the reading fails. 19/02/1997
    // under fromColumn fails month first, yet its 19 tells DateColumnOrder that the column is day
    // first.
    form = {true, a, b, FullYear(c, parts[2].size()), separator == '.'};
    return OpenDate(text, form, order, problem);
}

std::optional<CalendarDate> ParseWordDate(std::string_view text, std::string& problem) {
    std::vector<std::string_view> words = DateWords(text);
    int weekday = -1;
    // A fourth word is accepted only in front and only as a weekday; once it is removed, the three
    // words left are read as without it.
    if (words.size() == 4) {
        weekday = WeekdayOfName(words[0]);
        if (weekday < 0) return std::nullopt;
        words.erase(words.begin());
    }
    if (words.size() != 3) return std::nullopt;
    // The month's name may come first (Feb 19, 1997) or second (19 February 1997); the year is
    // last in both. The first order is assumed here and corrected below.
    int day = 0, year = 0, month = MonthOfName(words[0]);
    std::string_view dayWord = words[1], yearWord = words[2];
    if (month == 0) {  // 19 February 1997, 19-Feb-97
        month = MonthOfName(words[1]);
        dayWord = words[0];
    }
    // The lengths keep year and day apart: in "1997 Feb 19" the word taken for the day has four
    // digits, so the text is refused without a problem.
    if (month == 0 || dayWord.size() > 2 || !ParseWhole(dayWord, day) ||
        (yearWord.size() != 4 && yearWord.size() != 2) || !ParseWhole(yearWord, year))
        return std::nullopt;
    const CalendarDate date{FullYear(year, yearWord.size()), month, day};
    if (!CheckDate(text, date, problem)) return std::nullopt;
    // Runs after CheckDate, so the weekday is worked out for a real date only. "Sat 19 Feb 1997"
    // is refused because that day was a Wednesday.
    if (weekday >= 0 && WeekdayOf(date.year, date.month, date.day) != weekday) {
        problem = "the date " + Quoted(text) + " names a " + WeekdayNames[weekday] + ", but " +
                  IsoDate(date.year, date.month, date.day) + " is a " +
                  WeekdayNames[WeekdayOf(date.year, date.month, date.day)];
        return std::nullopt;
    }
    return date;
}

// The date without a time of day after it, as spreadsheets and results services write dates:
// "2/19/1997 12:00:00 AM", "1997-02-19 00:00", "1997-02-19T20:00:00Z",
// "1997-02-19T00:00:00+01:00". The date stays as written, whatever the offset.
std::string_view WithoutTime(std::string_view text) {
    // AM or PM is taken off a copy. Each early return below gives back the whole text, so a text
    // whose end is no time loses nothing.
    std::string_view rest = text;
    if (rest.size() > 2 && (EqualsNoCase(rest.substr(rest.size() - 2), "AM") ||
                            EqualsNoCase(rest.substr(rest.size() - 2), "PM")))
        rest = Trim(rest.substr(0, rest.size() - 2));
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos) return text;
    // Searches backwards from the first colon, so the date itself may hold spaces: "Feb 19, 1997
    // 20:00" is split before the 20.
    const std::size_t start = rest.find_last_of(" T", colon);
    if (start == std::string_view::npos || start == 0) return text;
    std::string_view time = rest.substr(start + 1);
    if (!time.empty() && (time.back() == 'Z' || time.back() == 'z')) {
        time.remove_suffix(1);
    } else if (const std::size_t sign = time.find_first_of("+-"); sign != std::string_view::npos) {
        // An offset has at most five characters after its sign, enough for 01:00 and 0100. Only
        // digits and colons are accepted, and the value is then dropped.
        const std::string_view offset = time.substr(sign + 1);
        if (offset.empty() || offset.size() > 5 ||
            std::any_of(offset.begin(), offset.end(),
                        [](char c) { return !IsDigit(c) && c != ':'; }))
            return text;
        time = time.substr(0, sign);
    }
    if (time.empty()) return text;
    // Anything else in the time, such as a letter, means that the colon belonged to some other
    // text.
    for (const char c : time)
        if (!IsDigit(c) && c != ':' && c != '.') return text;
    return Trim(rest.substr(0, start));
}

// A weekday's name before a numeric date ("Sat 1/27/1990", "Mi, 19.02.1997"): the weekday,
// and text set to the date after it; else -1 and text as it is.
int LeadingWeekday(std::string_view& text) {
    // The text is changed only at the very end, so each return of -1 leaves it whole for
    // ParseWordDate.
    std::size_t end = 0;
    while (end < text.size() && IsWordLetter(text[end])) ++end;
    if (end == 0) return -1;
    const int weekday = WeekdayOfName(text.substr(0, end));
    if (weekday < 0) return -1;
    std::size_t at = end;
    if (at < text.size() && text[at] == '.') ++at;
    while (at < text.size() && (text[at] == ' ' || text[at] == ',' || text[at] == '\t')) ++at;
    // At least one dot, blank or comma must follow the name and then a digit, so "Sat1/27/1990" is
    // not split.
    if (at == end || at >= text.size() || !IsDigit(text[at])) return -1;
    // A day before a month's name is a word date: "Sat 15 Feb 1997".
    for (std::size_t i = at; i < text.size(); ++i)
        if (IsWordLetter(text[i])) return -1;
    text = text.substr(at);
    return weekday;
}

// The date, or nothing with problem set; shaped tells whether the text had a date's form.
std::optional<CalendarDate> Parse(std::string_view text, DateOrder order, std::string& problem,
                                  DateForm& form, bool& shaped) {
    // The trimmed text is kept for the messages, which then quote the date together with its time.
    const std::string_view given = Trim(text);
    text = WithoutTime(given);
    problem.clear();
    form = {};
    // Assumed until every form has failed without a problem. A date of a known form with a wrong
    // day or month therefore still counts as shaped.
    shaped = true;
    // The two most common forms, read directly: 1997-02-19 and 02/19/1997.
    auto digits = [&](std::size_t at, std::size_t count) {
        // A character that is no digit gives -1, which the callers below check before they use the
        // number.
        int value = 0;
        for (std::size_t i = at; i < at + count; ++i) {
            if (!IsDigit(text[i])) return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    // The direct readings only ever succeed. When one fails, control falls through to the full
    // parsers, which find the same fault again and word the problem.
    if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
        const CalendarDate iso{digits(0, 4), digits(5, 2), digits(8, 2)};
        if (iso.year >= 0 && iso.month >= 0 && iso.day >= 0 &&
            IsCalendarDate(iso.year, iso.month, iso.day))
            return iso;
    } else if (text.size() == 10 &&
               ((text[2] == '/' && text[5] == '/') || (text[2] == '.' && text[5] == '.'))) {
        const int a = digits(0, 2), b = digits(3, 2), year = digits(6, 4);
        if (a >= 0 && b >= 0 && year >= 0) {
            // Set even when the order in force gives no date, for the same use by DateColumnOrder
            // as in ParseNumericDate.
            form = {true, a, b, year, text[2] == '.'};
            const CalendarDate date = InOrder(form, order);
            if (IsCalendarDate(date.year, date.month, date.day)) return date;
        }
    }
    std::optional<CalendarDate> date;
    std::string_view numeric = text;
    // Works on a copy: text keeps its weekday, which ParseWordDate checks by itself when the date
    // turns out to be written in words.
    const int weekday = LeadingWeekday(numeric);
    if (!numeric.empty() && IsDigit(numeric.front()))
        date = ParseNumericDate(numeric, order, problem, form);
    if (date && weekday >= 0 && WeekdayOf(date->year, date->month, date->day) != weekday) {
        problem = "the date " + Quoted(given) + " names a " + WeekdayNames[weekday] + ", but " +
                  IsoDate(date->year, date->month, date->day) + " is a " +
                  WeekdayNames[WeekdayOf(date->year, date->month, date->day)];
        return std::nullopt;
    }
    // Words are tried only when the numeric reading left no problem; otherwise its precise message
    // would be replaced by a vaguer one.
    if (!date && problem.empty()) date = ParseWordDate(text, problem);
    // Neither parser recognised the form. This is the one place where shaped becomes false.
    if (!date && problem.empty()) {
        shaped = false;
        problem = text.empty() ? std::string("the date is missing")
                               : "the date " + Quoted(given) + " is not a date; " + kDateForms;
    }
    return date;
}

}  // namespace

// The form is reported whether or not a date comes back, so a caller gathering a column's order
// can pass it on after a failure too. A null form is allowed.
std::optional<CalendarDate> ParseResultsDate(std::string_view text, DateOrder order,
                                             std::string& problem, DateForm* form) {
    DateForm ignored;
    bool shaped = false;
    return Parse(text, order, problem, form != nullptr ? *form : ignored, shaped);
}

bool LooksLikeDate(std::string_view text) {
    // Whole numbers other than 19970219 are no dates: cheaply known, as most cells are them.
    text = Trim(text);
    // Every form needs a digit, so headings and empty cells end here without being parsed.
    if (std::none_of(text.begin(), text.end(), IsDigit)) return false;
    // Eight digits are the one whole number that may be a date, so "49" or "1997" stops here.
    if (text.size() != 8 && std::all_of(text.begin(), text.end(), IsDigit)) return false;
    std::string problem;
    DateForm form;
    bool shaped = false;
    // A mistaken date counts as well: 1997-02-30 gives no date but is shaped, and so is
    // 19/02/1997, which fails in the provisional month-first reading.
    if (Parse(text, DateOrder::fromColumn, problem, form, shaped) || shaped) return true;
    return false;
}

// Abbreviations count as the two lookups accept them: "Sept" and "Mi" do, "ma" does not.
bool NamesMonthOrWeekday(std::string_view word) {
    return MonthOfName(word) > 0 || WeekdayOfName(word) >= 0;
}

// Gives an index from 0 to kMaxDrawCount - 1, or -1 with the reason in problem. problem is left
// alone on success.
int DrawIndexOfResultsDate(const CalendarDate& date, std::string& problem) {
    const int index = DrawIndexOfDate(date.year, date.month, date.day);
    if (index >= 0 && index < kMaxDrawCount) return index;
    const std::string iso = IsoDate(date.year, date.month, date.day);
    // Tested before the other reasons because such a date is a draw day, only beyond what a store
    // holds.
    if (index >= kMaxDrawCount) {
        problem = "the date " + iso + " is after " + IsoDateOfDraw(kMaxDrawCount - 1) +
                  ", the last of the " + std::to_string(kMaxDrawCount) + " draws a store can hold";
        return -1;
    }
    const int weekday = WeekdayOf(date.year, date.month, date.day);
    // ISO dates compare as text in the order of time, since IsoDate pads year, month and day with
    // zeros.
    if (iso < "1990-01-27")
        problem = "the date " + iso + " is before the first draw, Saturday 1990-01-27";
    else if (weekday == 3)
        problem =
            "the date " + iso + " is not a draw day: until 1990-10-20 draws were on Saturdays only";
    else
        problem = "the date " + iso + " is not a draw day: draws are on Wednesdays and Saturdays";
    return -1;
}

namespace {

// The order a date given alone is read in: fromColumn decides it from the date itself, as a
// column of that one date would.
DateOrder OrderOfOneDate(std::string_view text, DateOrder order, std::string& problem) {
    if (order != DateOrder::fromColumn) return order;
    DateForm form;
    // Only the form is wanted, so the result is ignored. A problem left here does no harm: both
    // callers parse the text again, and Parse clears it first.
    ParseResultsDate(text, DateOrder::fromColumn, problem, &form);
    DateColumnOrder column;
    column.Add(form, 1, text);
    // 19.02.1997 gives dayFirst by its 19, and 05.02.1997 by its dots. A text with no open order
    // is ignored by Add, and the answer is month first.
    return column.Decided();
}

}  // namespace

// Accepts only a date on which a draw of the store was held; DrawIndexNearGivenDate is the lenient
// counterpart, which moves to a neighbouring draw.
int DrawIndexOfGivenDate(std::string_view text, DateOrder order, int drawCount,
                         std::string& problem) {
    order = OrderOfOneDate(text, order, problem);
    const std::optional<CalendarDate> date = ParseResultsDate(text, order, problem);
    if (!date) return -1;
    const int index = DrawIndexOfResultsDate(*date, problem);
    if (index < 0) return -1;
    // The draw exists in the game's calendar, but the store's draws end at drawCount - 1.
    if (index >= drawCount) {
        problem = "the date " + IsoDateOfDraw(index) + " is after the store's latest draw, " +
                  IsoDateOfDraw(drawCount - 1);
        return -1;
    }
    return index;
}

// Nothing means failure, with problem set, while -1 is a valid answer: no draw lies on or before
// the date. The index is not compared with the number of draws in a store, so that is left to the
// caller. date is set as soon as the text could be read.
std::optional<int> DrawIndexNearGivenDate(std::string_view text, DateOrder order, DateBound bound,
                                          CalendarDate& date, std::string& problem) {
    order = OrderOfOneDate(text, order, problem);
    const std::optional<CalendarDate> given = ParseResultsDate(text, order, problem);
    if (!given) return std::nullopt;
    date = *given;
    const auto before = [](const CalendarDate& a, const CalendarDate& b) {
        return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
    };
    const DrawDate first = DateOfDraw(0);
    const CalendarDate firstDraw{first.year, first.month, first.day};
    // Handled apart because the search below covers only a week, and the date may lie years before
    // the first draw.
    if (before(date, firstDraw)) return bound == DateBound::onOrAfter ? 0 : -1;
    // Draws are never more than a week apart: the bound is within seven days of the date.
    CalendarDate d = date;
    // Step 0 tries the date itself. From Thursday 1997-02-20, onOrAfter reaches Saturday 02-22 at
    // step 2, and the other bound reaches Wednesday 02-19 at step 1.
    for (int step = 0; step <= 7; ++step) {
        const int index = DrawIndexOfDate(d.year, d.month, d.day);
        if (index >= 0) return index;
        if (bound == DateBound::onOrAfter) {
            // The day carries into the month and the month into the year: 1997-12-31 is followed
            // by 1998-01-01.
            if (++d.day > MonthLength(d.month, d.year)) {
                d.day = 1;
                if (++d.month > 12) {
                    d.month = 1;
                    ++d.year;
                }
            }
        } else if (--d.day < 1) {
            if (--d.month < 1) {
                d.month = 12;
                --d.year;
            }
            // The month is stepped back first, because the new day is the length of the earlier
            // month: 1997-03-01 becomes 1997-02-28.
            d.day = MonthLength(d.month, d.year);
        }
    }
    problem = "no draw near " + std::string(text);
    return std::nullopt;
}

namespace {

// An open date may be impossible in one of its orders, so the calendar is asked before a draw is
// looked up.
bool IsDrawDay(const CalendarDate& date) {
    if (!IsCalendarDate(date.year, date.month, date.day)) return false;
    const int index = DrawIndexOfDate(date.year, date.month, date.day);
    return index >= 0 && index < kMaxDrawCount;
}

}  // namespace

// Rows are counted in two kinds: those whose numbers allow one order only, and open ones, which
// merely gather hints. Dates with a fixed order, such as ISO ones, are ignored.
void DateColumnOrder::Add(const DateForm& form, int line, std::string_view text) {
    if (!form.orderOpen) return;
    // A number above 12 cannot be a month, so it must be the day, provided the other one can be a
    // month.
    const bool firstIsDay = form.first > 12 && form.second >= 1 && form.second <= 12;
    const bool secondIsDay = form.second > 12 && form.first >= 1 && form.first <= 12;
    if (firstIsDay) {
        // Only the first such row is kept as the example that ContradictionOf quotes; later rows
        // just raise the count.
        if (dayFirstRows_++ == 0) dayFirstExample_ = {line, std::string(Trim(text)), {}};
        return;
    }
    if (secondIsDay) {
        if (monthFirstRows_++ == 0) monthFirstExample_ = {line, std::string(Trim(text)), {}};
        return;
    }
    // No month either way, one date either way, or the order known already.
    if (form.first > 12 || form.first == form.second || Decisive()) return;
    // The first open date is kept together with its month-first reading, the one that Note
    // reports.
    if (!open_) {
        const CalendarDate date = InOrder(form, DateOrder::monthFirst);
        openExample_ = {line, std::string(Trim(text)), IsoDate(date.year, date.month, date.day)};
    }
    open_ = true;
    dotted_ |= form.dotted;
    // Stays true only while every open date so far is a draw day in this order. 02/05/1997 is
    // Wednesday 5 February month first but Friday 2 May day first, so it rules out day first.
    if (monthFirstDrawDays_) monthFirstDrawDays_ = IsDrawDay(InOrder(form, DateOrder::monthFirst));
    if (dayFirstDrawDays_) dayFirstDrawDays_ = IsDrawDay(InOrder(form, DateOrder::dayFirst));
}

DateOrder DateColumnOrder::Decided() const {
    // Rows with only one possible order outweigh all hints, and the larger count wins. On a tie
    // the column is read month first.
    if (dayFirstRows_ > 0 || monthFirstRows_ > 0)
        return dayFirstRows_ > monthFirstRows_ ? DateOrder::dayFirst : DateOrder::monthFirst;
    if (!open_) return DateOrder::monthFirst;
    // Dots come before the draw days: a dotted open date makes the column day first whatever the
    // calendar says.
    if (dotted_) return DateOrder::dayFirst;
    // The calendar decides only when it speaks for day first alone. If both orders fit, or neither
    // does, month first stays.
    if (dayFirstDrawDays_ && !monthFirstDrawDays_) return DateOrder::dayFirst;
    return DateOrder::monthFirst;
}

// Meant for a row that reads only in the order the column did not take. The quoted example is the
// first row of the winning order, so at least one such row must have been added.
std::string DateColumnOrder::ContradictionOf(std::string_view text) const {
    const bool dayFirst = Decided() == DateOrder::dayFirst;
    const Example& other = dayFirst ? dayFirstExample_ : monthFirstExample_;
    return "the date " + Quoted(Trim(text)) + " reads only " +
           (dayFirst ? "month first" : "day first") + ", but the date " + Quoted(other.text) +
           " on line " + std::to_string(other.line) + " reads only " +
           (dayFirst ? "day first" : "month first") +
           "; write every date of the column in the same order";
}

// Speaks up only when the order was a pure guess: no row settled it, no date had dots and both
// readings hit draw days throughout. 01/11/1997 is such a date, as both 11 January and 1 November
// were Saturdays.
std::string DateColumnOrder::Note() const {
    if (!open_ || dayFirstRows_ > 0 || monthFirstRows_ > 0 || dotted_ || !dayFirstDrawDays_ ||
        !monthFirstDrawDays_)
        return {};
    return "read the dates month first (" + openExample_.text + " on line " +
           std::to_string(openExample_.line) + " as " + openExample_.iso +
           "): every date is a draw day either way; for dates written day first add --day-first";
}

// The zero padding is what DrawIndexOfResultsDate relies on when it compares dates as text.
std::string IsoDate(int year, int month, int day) {
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

std::string IsoDateOfDraw(int index) {
    const DrawDate date = DateOfDraw(index);
    return IsoDate(date.year, date.month, date.day);
}

std::string DayOfDraw(int index) {
    return std::string(WeekdayNames[DateOfDraw(index).weekday]) + " " + IsoDateOfDraw(index);
}

}  // namespace sortaval
