// A new batch's number: the typed one while it is free, then the time of day
// and a counter, always within the number's 20 characters, looked up again
// each time.
#include "frame/data/batch_number.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/datalib.h"
#include "platform/runtime.h"
#include "tests/frame/service_test_fixture.h"

namespace tolv {
namespace {

class BatchNumberTest : public ServiceTest {
 protected:
  static void addBatch(const std::string& number) {
    ASSERT_EQ(SQL.EXEC("INSERT INTO Cbtes_Lotes (Lote) VALUES (?)", {db::Value(number)}), 0) << number;
  }
  const TimeNumber kTen = makeTime(10, 30, 5);
};

TEST_F(BatchNumberTest, TheSuffixAlwaysFitsAndACounterFollowsWhenItIsTaken) {
  struct Case {
    const char* what;
    std::string typed;
    std::vector<std::string> existing;
    std::string chosen;
  } cases[] = {
      {"free", "AFIP-0324  ", {}, "AFIP-0324"},
      {"taken", "AFIP-0324", {"AFIP-0324"}, "AFIP-0324-10:30:05"},
      {"taken, with blanks", "AFIP 03", {"afip 03 "}, "AFIP 03-10:30:05"},
      {"twelve characters", "LOTE-MARZO24", {"LOTE-MARZO24"}, "LOTE-MARZO2-10:30:05"},
      {"twenty characters", "ABCDEFGHIJKLMNOPQRST", {"ABCDEFGHIJKLMNOPQRST"}, "ABCDEFGHIJK-10:30:05"},
      {"the cut number taken too", "ABCDEFGHIJKLMNOPQRSX", {"ABCDEFGHIJKLMNOPQRSX", "ABCDEFGHIJK-10:30:05"},
       "ABCDEFGHI-10:30:05-2"},
      {"the time taken twice", "L1", {"L1", "L1-10:30:05", "L1-10:30:05-2"}, "L1-10:30:05-3"},
      {"blank", "", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(SQL.EXEC("DELETE FROM Cbtes_Lotes"), 0);
    for (const std::string& number : c.existing) addBatch(number);
    std::optional<std::string> chosen = freeBatchNumber(c.typed, kTen);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, c.chosen);
    EXPECT_LE(chosen->size(), kBatchNumberLength);
    // The number chosen is free: a batch can be added with it.
    addBatch(*chosen);
  }
}

}  // namespace
}  // namespace tolv
