// libFuzzer target: any bytes given to the results reader give problems, each with a message,
// or draws that a store can hold: valid records, by index, each once, without gaps.
#include <string_view>

#include "ResultsChecks.h"
#include "history/ResultsFile.h"

using namespace sortaval;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const DateOrder order :
         {DateOrder::fromColumn, DateOrder::monthFirst, DateOrder::dayFirst}) {
        fuzz::CheckTable(ReadResults(text, {order}));
    }
    return 0;
}
