// libFuzzer target: any bytes given to the results reader give problems, each with a message,
// or draws that a store can hold: valid records, by index, each once, without gaps.
#include <cstdlib>
#include <string_view>

#include "history/ResultsFile.h"

using namespace sortaval;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const DateOrder order :
         {DateOrder::fromColumn, DateOrder::monthFirst, DateOrder::dayFirst}) {
        const ResultsTable table = ReadResults(text, {order});
        for (const ResultsProblem& p : table.problems)
            if (p.text.empty() || p.line < 0 || p.column < 0 || (p.line > 0 && p.column < 1))
                std::abort();
        if (!table.problems.empty()) {
            if (FormatProblems("fuzz", table.problems).empty()) std::abort();
            continue;
        }
        if (table.draws.empty()) std::abort();
        for (std::size_t i = 0; i < table.draws.size(); ++i) {
            const ResultsDraw& d = table.draws[i];
            if (!IsValidRecord(d.numbers) || d.index < 0 || d.index >= kMaxDrawCount || d.line < 1)
                std::abort();
            if (i > 0 && d.index != table.draws[i - 1].index + 1) std::abort();
        }
    }
    return 0;
}
