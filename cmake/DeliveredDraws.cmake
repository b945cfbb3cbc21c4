# Writes OUT, a C++ table of the draws in CSV (index,date,n1..n6 or index,n1..n6), so that the
# programs know the draws they are delivered with.
file(STRINGS "${CSV}" lines)
set(rows "")
set(count 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^[ \t]*([0-9]+),([0-9-]+,)?[ \t]*([0-9]+),[ \t]*([0-9]+),[ \t]*([0-9]+),[ \t]*([0-9]+),[ \t]*([0-9]+),[ \t]*([0-9]+)[ \t\r]*$")
    if(NOT CMAKE_MATCH_1 EQUAL count)
      message(FATAL_ERROR "${CSV}: draw ${count} expected, found index ${CMAKE_MATCH_1}")
    endif()
    string(APPEND rows "    {${CMAKE_MATCH_3}, ${CMAKE_MATCH_4}, ${CMAKE_MATCH_5}, ${CMAKE_MATCH_6}, ${CMAKE_MATCH_7}, ${CMAKE_MATCH_8}},\n")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
file(WRITE "${OUT}.new" "// Made by cmake/DeliveredDraws.cmake from data/history.csv.
#include \"history/DeliveredHistory.h\"

namespace sortaval {

const DrawRecord kDeliveredDraws[] = {
${rows}};
const int kDeliveredDrawCount = ${count};

}  // namespace sortaval
")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
