// What every results file read gives, whatever its bytes: problems, each with a message and a
// sound place, or draws that a store can hold: valid records, by index, each once, without
// gaps. Aborts otherwise, for libFuzzer to keep the input.
#pragma once
#include <cstdlib>

#include "history/ResultsFile.h"

namespace sortaval::fuzz {

inline void CheckTable(const ResultsTable& table) {
    for (const ResultsProblem& p : table.problems)
        if (p.text.empty() || p.line < 0 || p.column < 0 || (p.line > 0 && p.column < 1))
            std::abort();
    if (!table.problems.empty()) {
        if (FormatProblems("fuzz", table.problems).empty()) std::abort();
        return;
    }
    if (table.draws.empty()) std::abort();
    for (std::size_t i = 0; i < table.draws.size(); ++i) {
        const ResultsDraw& d = table.draws[i];
        if (!IsValidRecord(d.numbers) || d.index < 0 || d.index >= kMaxDrawCount || d.line < 1)
            std::abort();
        if (i > 0 && d.index != table.draws[i - 1].index + 1) std::abort();
    }
}

}  // namespace sortaval::fuzz
