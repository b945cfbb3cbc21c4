// sortaval-data: converts between the draw history image and a CSV table, and checks an image.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "history/Calendar.h"
#include "history/DrawHistory.h"
#include "history/HistoryStore.h"
#include "history/StoreLocation.h"
#include "history/StoreLock.h"

using namespace sortaval;

namespace {

constexpr const char* kCsvHeader = "index,date,n1,n2,n3,n4,n5,n6";

int Usage() {
    std::cerr << "usage: sortaval-data import CSV IMAGE    build IMAGE from a table of draws\n"
                 "       sortaval-data export IMAGE [CSV]  write the draws of IMAGE as a table\n"
                 "       sortaval-data check IMAGE         check IMAGE and summarise it\n"
                 "Table rows are index,date,n1,n2,n3,n4,n5,n6 (date YYYY-MM-DD) or\n"
                 "index,n1,n2,n3,n4,n5,n6, indices from 0 in order, numbers ascending.\n";
    return 2;
}

int Fail(const std::string& message) {
    std::cerr << "sortaval-data: " << message << "\n";
    return 1;
}

std::string IsoDate(const DrawDate& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool ParseInt(std::string_view text, long& value) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(Trim(line.substr(start, comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return fields;
}

// The problem with one table row for draw expectedIndex, or an empty string when it is sound.
std::string ParseRow(std::string_view line, int expectedIndex, DrawRecord& record) {
    const std::vector<std::string_view> fields = SplitFields(line);
    if (fields.size() != 7 && fields.size() != 8)
        return "expected index,date,n1,n2,n3,n4,n5,n6 or index,n1,n2,n3,n4,n5,n6, found " +
               std::to_string(fields.size()) + " fields";
    long index = 0;
    if (!ParseInt(fields[0], index) || index < 0)
        return "the index \"" + std::string(fields[0]) + "\" is not a whole number";
    if (index != expectedIndex)
        return "the index is " + std::to_string(index) + ", expected " +
               std::to_string(expectedIndex) + " (indices run 0, 1, 2, ... without gaps)";
    const std::size_t first = fields.size() - 6;
    if (fields.size() == 8) {
        const std::string expected = IsoDate(DateOfDraw(expectedIndex));
        if (fields[1] != expected) {
            const DrawDate date = DateOfDraw(expectedIndex);
            return "the date \"" + std::string(fields[1]) + "\" is not the date of draw " +
                   std::to_string(expectedIndex) + ", " + WeekdayNames[date.weekday] + " " +
                   expected;
        }
    }
    for (std::size_t k = 0; k < 6; ++k) {
        const std::string_view field = fields[first + k];
        long number = 0;
        if (!ParseInt(field, number))
            return "number " + std::to_string(k + 1) + " \"" + std::string(field) +
                   "\" is not a whole number";
        if (number < 1 || number > 44)
            return "number " + std::to_string(k + 1) + " is " + std::to_string(number) +
                   ", outside 1..44";
        record[k] = static_cast<std::uint8_t>(number);
    }
    for (std::size_t k = 1; k < 6; ++k) {
        if (record[k] == record[k - 1])
            return "the number " + std::to_string(record[k]) +
                   " appears twice; a draw has six different numbers";
        if (record[k] < record[k - 1])
            return "the numbers are not in ascending order (" + std::to_string(record[k - 1]) +
                   " before " + std::to_string(record[k]) + "); write them smallest first";
    }
    return {};
}

int Import(const std::string& csvFile, const std::string& imageFile) {
    // The image is locked before anything is read, so that a running program's store is
    // refused at once and nothing is written.
    const WritableStore image = OpenForWriting(imageFile, true);
    if (!image.Ready()) return Fail(image.error);
    std::ifstream in(csvFile, std::ios::binary);
    if (!in) return Fail("cannot open " + csvFile + ": " + std::strerror(errno));
    std::vector<DrawRecord> draws;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        const std::string_view text = Trim(line);
        if (text.empty()) continue;
        if (lineNumber == 1 && text.substr(0, 6) == "index,") continue;
        if (draws.size() == static_cast<std::size_t>(kMaxDrawCount))
            return Fail(csvFile + ":" + std::to_string(lineNumber) + ": more than " +
                        std::to_string(kMaxDrawCount) + " draws, the most a history can hold");
        DrawRecord record{};
        const std::string problem = ParseRow(text, static_cast<int>(draws.size()), record);
        if (!problem.empty())
            return Fail(csvFile + ":" + std::to_string(lineNumber) + ": " + problem);
        draws.push_back(record);
    }
    if (in.bad()) return Fail("cannot read " + csvFile + ": " + std::strerror(errno));
    if (draws.size() < static_cast<std::size_t>(kRingSlots))
        return Fail(csvFile + ": " + std::to_string(draws.size()) +
                    " draws; a history needs at least 208");
    std::string error;
    const std::optional<DrawHistory> history = DrawHistory::FromDraws(draws, error);
    if (!history) return Fail(csvFile + ": " + error);
    if (!HistoryStore::Save(image.file, *history, error)) return Fail(error);
    return 0;
}

std::string Table(const DrawHistory& history) {
    std::string table = std::string(kCsvHeader) + "\n";
    for (int i = 0; i < history.DrawCount(); ++i) {
        table += std::to_string(i) + "," + IsoDate(DateOfDraw(i));
        for (const std::uint8_t n : history.Archive(i)) {
            table += ',';
            table += std::to_string(n);
        }
        table += "\n";
    }
    return table;
}

int Export(const std::string& imageFile, const std::string* csvFile) {
    std::string error;
    const std::optional<DrawHistory> history = HistoryStore::Load(imageFile, error);
    if (!history) return Fail(error);
    const std::string table = Table(*history);
    if (csvFile == nullptr) {
        std::cout << table << std::flush;
        return std::cout ? 0 : Fail("cannot write the table to standard output");
    }
    const std::string refused = RefusePlainFile(*csvFile, true);
    if (!refused.empty()) return Fail(refused);
    std::error_code ec;
    if (std::filesystem::equivalent(imageFile, *csvFile, ec))
        return Fail(*csvFile + " is the image itself; write the table to another file.");
    std::FILE* out = std::fopen(csvFile->c_str(), "wb");
    if (out == nullptr) return Fail("cannot create " + *csvFile + ": " + std::strerror(errno));
    const bool written = std::fwrite(table.data(), 1, table.size(), out) == table.size();
    const int err = errno;
    if (std::fclose(out) != 0 || !written)
        return Fail("cannot write " + *csvFile + ": " + std::strerror(written ? errno : err));
    return 0;
}

int Check(const std::string& imageFile) {
    std::string error;
    const std::optional<DrawHistory> history = HistoryStore::Load(imageFile, error);
    if (!history) return Fail(error);
    const int count = history->DrawCount();
    std::cout << imageFile << ": " << count << " draws, " << IsoDate(DateOfDraw(0)) << " to "
              << IsoDate(DateOfDraw(count - 1)) << "; latest in ring slot " << history->LatestSlot()
              << " after " << history->RingTurns() << " turns of the ring\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "import") return Import(args[1], args[2]);
    if (args.size() == 2 && args[0] == "export") return Export(args[1], nullptr);
    if (args.size() == 3 && args[0] == "export") return Export(args[1], &args[2]);
    if (args.size() == 2 && args[0] == "check") return Check(args[1]);
    return Usage();
}
