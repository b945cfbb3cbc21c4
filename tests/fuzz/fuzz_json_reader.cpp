// libFuzzer target: JSON arrays of draws. Any bytes, given as a JSON file (an opening bracket
// put before those that do not start as one), give problems or sound draws.
#include <cstdint>
#include <string>

#include "ResultsChecks.h"

using namespace sortaval;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    if (text.empty() || (text[0] != '[' && text[0] != '{')) text.insert(0, "[");
    for (const DateOrder order :
         {DateOrder::fromColumn, DateOrder::monthFirst, DateOrder::dayFirst})
        fuzz::CheckTable(ReadResults(text, {order}));
    return 0;
}
