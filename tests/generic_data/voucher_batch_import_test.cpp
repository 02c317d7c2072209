// The batch imports' cutting of a line into cells, by a table of lines.
#include "generic_data/voucher_batch_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolv::voucher_batch {
namespace {

// Checks splitCells against a table of lines, each with its separator and the four cells expected
// from it, blanks filling those the line lacks.
TEST(BatchImportCells, ALineIsCutAtEverySeparatorWithQuotesDroppedAndCellsBounded) {
  // Places a two-byte UTF-8 letter at character 99. Counting characters keeps 98 + ñ + b = 100 and
  // drops the c; counting bytes would already stop after the ñ.
  const std::string longCell = std::string(98, 'a') + "ñbc";
  const struct {
    const char* what;
    std::string line;
    char separator;
    Cells cells;
  } cases[] = {
      {"trailing blanks do not count; leading and inner blanks stay", "  a ; b c ;   ", ';', {"  a ", " b c ", "", ""}},
      {"a quote protects no separator", "\"x;y\";\"\"z", ';', {"x", "y", "z", ""}},
      {"a line without a separator is one cell", "todo, junto", ';', {"todo, junto", "", "", ""}},
      {"cells past the count are ignored", "1,2,3,4,5,6", ',', {"1", "2", "3", "4"}},
      {"a cell keeps its first 100 characters", longCell + ";b", ';', {std::string(98, 'a') + "ñb", "b", "", ""}},
      {"an empty line has only blank cells", "", ';', {"", "", "", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(splitCells(c.line, c.separator, 4), c.cells) << c.what;
}

}  // namespace
}  // namespace tolv::voucher_batch
