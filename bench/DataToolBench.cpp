// The data tool on a results file of 30,000 draws as a results site publishes it (newest first,
// month-first dates, the numbers in the order drawn): reading it alone (also with day-first
// dates, which are read twice, and with the columns found by content), importing it into a new
// image, and appending it to a store that holds the first 20,000 draws. Import and append
// include the crash-safe save with its flushes. The reader's peak_bytes is the most memory it
// held: about the draws' worth, also for 60 MB of empty lines. The same draws are read from a
// .xlsx workbook and from a JSON array.
#include <benchmark/benchmark.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "DataCommands.h"
#include "TempDir.h"
#include "history/Calendar.h"
#include "history/DrawHistory.h"
#include "history/HistoryStore.h"
#include "history/ResultsFile.h"

namespace {

using namespace sortaval;

constexpr int kFileDraws = 30000;
// Has to stay below kFileDraws: the constructor cuts the draws down to this many, and the 10,000
// left over are what an append finds new.
constexpr int kStoreDraws = 20000;

// The inputs of all the benchmarks here, built once from one seeded run of draws, so that each
// format carries the same dates and numbers and the timings can be compared.
struct Fixture {
    bench::TempDir temp;
    // Copies temp's path, so temp must stay declared above it: members are initialised in the
    // order of declaration.
    std::filesystem::path dir = temp.path;
    std::filesystem::path results;  // the 30,000 draws
    std::filesystem::path store;    // the first 20,000 of them
    std::string text;
    std::string dayFirstText;  // the same draws, day first under a German header
    std::string workbook;      // the same draws as Excel saves them in a .xlsx
    std::string json;          // and as a results service's JSON array

    // Called from the constructor, so it may use only what is set by then: it reads dir and takes
    // the draws as an argument.
    std::string Workbook(const std::vector<DrawRecord>& draws) const;
    // Counts in years that begin in March, which puts a leap day at a year's very end. For
    // 2000-03-01: y 2000, era 5, yoe 0, doy 0, doe 0, so 5 * 146097 - 719468 + 25569 = 36586.
    static long DaysSince1899December30(const DrawDate& d) {
        // Days from civil, as in the reader: 1970-01-01 is day 25569 of the 1900 system.
        const int y = d.month <= 2 ? d.year - 1 : d.year;
        const int era = y / 400;
        const int yoe = y - era * 400;
        // Days since 1 March, the month counted from March as 0: April gives (153 * 1 + 2) / 5 =
        // 31, January (153 * 10 + 2) / 5 = 306.
        const int doy = (153 * (d.month + (d.month > 2 ? -3 : 9)) + 2) / 5 + d.day - 1;
        const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return static_cast<long>(era) * 146097 + doe - 719468 + 25569;
    }

    Fixture() {
        std::mt19937 random(2026);
        std::array<std::uint8_t, 44> numbers;
        // The array holds 1 to 44 once each and is only ever reordered, so its first six are
        // always six different numbers.
        for (std::size_t n = 0; n < numbers.size(); ++n)
            numbers[n] = static_cast<std::uint8_t>(n + 1);
        std::vector<DrawRecord> draws(kFileDraws);
        std::vector<std::string> lines(kFileDraws);
        // Index 0 is the oldest draw. The line is printed before the sort, so the text keeps the
        // shuffled order while the record gets the six numbers ascending.
        for (std::size_t i = 0; i < draws.size(); ++i) {
            std::shuffle(numbers.begin(), numbers.end(), random);
            const DrawDate d = DateOfDraw(static_cast<int>(i));
            char line[64];
            std::snprintf(line, sizeof line, "%02d/%02d/%04d,%d %d %d %d %d %d", d.month, d.day,
                          d.year, numbers[0], numbers[1], numbers[2], numbers[3], numbers[4],
                          numbers[5]);
            lines[i] = line;
            std::sort(numbers.begin(), numbers.begin() + 6);
            std::copy_n(numbers.begin(), 6, draws[i].begin());
        }
        dayFirstText = "Nr;Ziehungsdatum;1.;2.;3.;4.;5.;6.\n";
        // Counts down from 29999 to 0, so the newest draw comes first, numbered 30000. These
        // numbers come from the sorted records, not in the order drawn as in text.
        for (int i = kFileDraws; i-- > 0;) {
            const DrawDate d = DateOfDraw(i);
            const DrawRecord& n = draws[static_cast<std::size_t>(i)];
            char line[64];
            std::snprintf(line, sizeof line, "%d;%02d.%02d.%04d;%d;%d;%d;%d;%d;%d\n", i + 1, d.day,
                          d.month, d.year, n[0], n[1], n[2], n[3], n[4], n[5]);
            dayFirstText += line;
        }
        text = "Draw Date,Winning Numbers\n";
        for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
            text += *line;
            text += '\n';
        }
        workbook = Workbook(draws);
        json.push_back('[');
        for (int i = kFileDraws; i-- > 0;) {
            const DrawRecord& n = draws[static_cast<std::size_t>(i)];
            char item[128];
            // The separator goes before an item, not after it: the first one written is the
            // newest, i + 1 == kFileDraws, and gets no comma, so the array ends without a stray
            // one.
            std::snprintf(item, sizeof item,
                          "%s\n{\"drawDate\": \"%s\", \"numbers\": [%d, %d, %d, %d, %d, %d]}",
                          i + 1 == kFileDraws ? "" : ",", IsoDateOfDraw(i).c_str(), n[0], n[1],
                          n[2], n[3], n[4], n[5]);
            json += item;
        }
        json += "]\n";
        results = dir / "results.csv";
        std::ofstream(results, std::ios::binary) << text;
        store = dir / "store.dat";
        std::string error;
        // Must follow the workbook and the JSON, which need all 30,000 draws. Cutting the end off
        // leaves the oldest 20,000, as the records run oldest first.
        draws.resize(kStoreDraws);
        HistoryStore::Save(store, DrawHistory::FromDraws(draws, error).value(), error);
    }
};

// A workbook of one sheet as Excel writes it: the header's strings shared, dates as serial day
// numbers in the built-in date format, one number a cell; zipped with libzip.
std::string Fixture::Workbook(const std::vector<DrawRecord>& draws) const {
    // A cell with t="s" holds an index into the shared strings, so 0 to 6 here must match the
    // order of the entries in xl/sharedStrings.xml below.
    std::string sheet =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet "
        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData><row "
        "r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" "
        "t=\"s\"><v>2</v></c><c r=\"D1\" t=\"s\"><v>3</v></c><c r=\"E1\" t=\"s\"><v>4</v></c><c "
        "r=\"F1\" t=\"s\"><v>5</v></c><c r=\"G1\" t=\"s\"><v>6</v></c></row>";
    for (std::size_t i = 0; i < draws.size(); ++i) {
        const DrawDate d = DateOfDraw(static_cast<int>(i));
        const int serial = DrawIndexOfDate(d.year, d.month, d.day) >= 0
                               ? static_cast<int>(DaysSince1899December30(d))
                               : 0;
        // Row 1 is the header, so draw 0 stands in row 2 and the last one in row 30001. The sheet
        // runs oldest first, unlike the other inputs.
        const int r = static_cast<int>(i) + 2;
        const DrawRecord& n = draws[i];
        char row[512];
        // s="1" picks the second xf of xl/styles.xml, number format 14, which is what marks the
        // serial as a date. A row comes to about 220 characters, well within the buffer.
        std::snprintf(
            row, sizeof row,
            "<row r=\"%d\"><c r=\"A%d\" s=\"1\"><v>%d</v></c><c r=\"B%d\"><v>%d</v></c><c "
            "r=\"C%d\"><v>%d</v></c><c r=\"D%d\"><v>%d</v></c><c r=\"E%d\"><v>%d</v></c><c "
            "r=\"F%d\"><v>%d</v></c><c r=\"G%d\"><v>%d</v></c></row>",
            r, r, serial, r, n[0], r, n[1], r, n[2], r, n[3], r, n[4], r, n[5]);
        sheet += row;
    }
    sheet += "</sheetData></worksheet>";
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    // Pairs of a path in the archive and its content. The workbook names its sheet by rId1, which
    // the relationships part resolves to worksheets/sheet1.xml, so the id and the path must agree
    // across the parts.
    const std::string parts[][2] = {
        {"xl/workbook.xml",
         "<workbook xmlns=\"" + main +
             "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
             "relationships\"><sheets><sheet name=\"Draws\" sheetId=\"1\" "
             "r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
         "relationships\"><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
         "worksheet\"/></Relationships>"},
        {"xl/styles.xml", "<styleSheet xmlns=\"" + main +
                              "\"><cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf "
                              "numFmtId=\"14\"/></cellXfs></styleSheet>"},
        {"xl/sharedStrings.xml",
         "<sst xmlns=\"" + main +
             "\"><si><t>Draw Date</t></si><si><t>Ball 1</t></si><si><t>Ball "
             "2</t></si><si><t>Ball 3</t></si><si><t>Ball "
             "4</t></si><si><t>Ball 5</t></si><si><t>Ball 6</t></si></sst>"},
        {"xl/worksheets/sheet1.xml", sheet},
    };
    const std::filesystem::path file = dir / "results.xlsx";
    int error = 0;
    zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (const auto& part : parts) {
        // The last argument 0 leaves the buffer with the caller: libzip neither copies nor frees
        // it, and reads it only in zip_close. The parts must therefore live until then.
        zip_source_t* source = zip_source_buffer(zip, part[1].data(), part[1].size(), 0);
        zip_file_add(zip, part[0].c_str(), source, ZIP_FL_OVERWRITE);
    }
    // The archive is written here, so the file can be read back only after this call.
    zip_close(zip);
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Built on the first call. The benchmarks call it before their loops, so making the fixture is not
// timed.
Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

// Times ReadResults on bytes in memory. An expected count of 0 also allows problems to be
// reported; otherwise a single problem or a missing draw fails the benchmark.
void ReadText(benchmark::State& state, const std::string& text, std::size_t draws) {
    std::int64_t mark = 0;
    // Sets the mark once the input is already held, so that its memory does not count towards the
    // reader's peak.
    bench::PeakHeldBytesSince(mark);
    std::int64_t peak = 0;
    for (auto _ : state) {
        ResultsTable table = ReadResults(text);
        if (table.draws.size() != draws || (draws > 0 && !table.problems.empty()))
            state.SkipWithError("the file was not read as expected");
        benchmark::DoNotOptimize(table);
        state.PauseTiming();
        // The table is still alive when the mark is set anew, so later iterations of a file with
        // draws measure from a higher base; the maximum keeps the first one's full figure.
        peak = std::max(peak, bench::PeakHeldBytesSince(mark));
        state.ResumeTiming();
    }
    state.counters["peak_bytes"] = static_cast<double>(peak);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_Read30000DrawResultsFile(benchmark::State& state) {
    ReadText(state, Data().text, kFileDraws);
}
BENCHMARK(BM_Read30000DrawResultsFile)->Unit(benchmark::kMillisecond);

void BM_Read30000DrawsDayFirstByContent(benchmark::State& state) {
    ReadText(state, Data().dayFirstText, kFileDraws);
}
BENCHMARK(BM_Read30000DrawsDayFirstByContent)->Unit(benchmark::kMillisecond);

void BM_Read30000DrawWorkbook(benchmark::State& state) {
    // ReadResults gets no file name, only the bytes. The throughput counts the zipped size, not
    // that of the XML inside.
    ReadText(state, Data().workbook, kFileDraws);
}
BENCHMARK(BM_Read30000DrawWorkbook)->Unit(benchmark::kMillisecond);

void BM_Read30000DrawJson(benchmark::State& state) {
    ReadText(state, Data().json, kFileDraws);
}
BENCHMARK(BM_Read30000DrawJson)->Unit(benchmark::kMillisecond);

// Within the 64 MB the data tool reads, a file of nothing but line ends.
void BM_Read60MBOfEmptyLines(benchmark::State& state) {
    // 60 * 1,048,576 = 62,914,560 line ends. Static, because the library may call the function
    // several times to settle the iteration count.
    static const std::string text(60u << 20, '\n');
    ReadText(state, text, 0);
}
BENCHMARK(BM_Read60MBOfEmptyLines)->Unit(benchmark::kMillisecond);

void BM_Import30000DrawResultsFile(benchmark::State& state) {
    const Fixture& f = Data();
    const std::filesystem::path image = f.dir / "imported.dat";
    for (auto _ : state) {
        std::ostringstream out, err;
        if (datatool::Import({f.results.string(), image, true, false, false, ""}, out, err) != 0)
            state.SkipWithError(err.str().c_str());
    }
}
BENCHMARK(BM_Import30000DrawResultsFile)->Unit(benchmark::kMillisecond);

void BM_Append30000DrawResultsFile(benchmark::State& state) {
    const Fixture& f = Data();
    const std::filesystem::path image = f.dir / "appended.dat";
    for (auto _ : state) {
        state.PauseTiming();
        // Puts the 20,000 draws back untimed before each append; without it the second iteration
        // would find all the draws already stored. The image is left from the iteration before,
        // hence overwrite_existing.
        std::filesystem::copy_file(f.store, image,
                                   std::filesystem::copy_options::overwrite_existing);
        state.ResumeTiming();
        std::ostringstream out, err;
        if (datatool::Append({f.results.string(), image, false, false, false, ""}, out, err) != 0)
            state.SkipWithError(err.str().c_str());
    }
}
BENCHMARK(BM_Append30000DrawResultsFile)->Unit(benchmark::kMillisecond);

}  // namespace
