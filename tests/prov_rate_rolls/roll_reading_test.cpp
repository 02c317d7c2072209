// Reading a roll without a window: rates as the rolls write them, the cells
// of the earlier Buenos Aires City layout, and the roll list's search.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "prov_rate_rolls/caba_rate_roll_ant211221.h"
#include "prov_rate_rolls/client_side_rates.h"
#include "prov_rate_rolls/prov_rate_rolls_common.h"

namespace tolv {
namespace {

TEST(RollRateTest, ReadsPointAndCommaDecimalsAndRefusesWhatIsNoRate) {
  struct Case {
    const char* text;
    std::optional<int32_t> hundredths;
  };
  const std::vector<Case> cases = {
      {"1.5", 150},       {"1,50", 150},     {" 3 ", 300},        {"0", 0},          {"", 0},
      {"   ", 0},         {".75", 75},       {"2.", 200},         {"1.505", 151},    {"1.504", 150},
      {"0,005", 1},       {"99999.99", 9999999}, {"99999.995", std::nullopt}, {"100000", std::nullopt},
      {"-1", std::nullopt}, {"+1", std::nullopt}, {"1.2.3", std::nullopt}, {"1,2.3", std::nullopt},
      {"1 5", std::nullopt}, {"abc", std::nullopt}, {".", std::nullopt}, {"1e2", std::nullopt},
      {"00000000000000000001.25", 125},
  };
  for (const Case& c : cases) EXPECT_EQ(readRollRate(c.text), c.hundredths) << '"' << c.text << '"';
}

TEST(CabaCellsTest, SemicolonsEndCellsAndQuotesAreDropped) {
  struct Case {
    const char* line;
    std::vector<std::string> cells;
  };
  const std::vector<Case> cases = {
      {"a;b;c", {"a", "b", "c"}},
      {"", {""}},
      {";", {"", ""}},
      {"\"a;b\";c", {"a", "b", "c"}},
      {"\"1,50\"; x ;", {"1,50", " x ", ""}},
      {"a\"\"b", {"ab"}},
  };
  RollCells cells;
  cells.split("left;over;from;before;x;y", false);
  for (const Case& c : cases) {
    cells.split(c.line, false);
    std::vector<std::string> got;
    for (size_t i = 0; i < cells.size(); ++i) got.emplace_back(cells[i]);
    EXPECT_EQ(got, c.cells) << c.line;
  }
}

TEST(CabaLineTest, ReadsTheCuitAndBothRates) {
  RollCells cells;
  RollLine line;
  std::string problem;
  const std::string record = "01112021;01122021;31122021;20123456786;D;S;N;1,50;0,75;00;00;PEREZ JUAN" +
                             std::string(40, ' ');
  ASSERT_TRUE(readCabaAnt211221Line(record, true, cells, line, problem)) << problem;
  EXPECT_TRUE(line.data);
  EXPECT_EQ(line.cuit, "20123456786");
  EXPECT_EQ(line.percepcion, 150);
  EXPECT_EQ(line.retencion, 75);
  // Only cells 4, 8 and 9 are read: a line may end after the ninth.
  ASSERT_TRUE(readCabaAnt211221Line("1;2;3;20123456786;5;6;7;2;3", false, cells, line, problem)) << problem;
  EXPECT_EQ(line.percepcion, 200);
  EXPECT_EQ(line.retencion, 300);

  // A blank line and a heading read as nobody, with rates 0, and are no data
  // lines; a heading is only the roll's first line, and only when it is no
  // data line: a first line with a rate but a bad CUIT is refused.
  struct Case {
    const char* record;
    bool firstLine;
    bool read;
    const char* cuit;
  };
  const std::vector<Case> cases = {
      {"     ", false, true, "0"},
      {"Padrón de alícuotas", true, true, "0"},
      {"Pub;Desde;Hasta;CUIT;T;A;C;Percepcion;Retencion", true, true, "CUIT"},
      {"Pub;Desde;Hasta;CUIT;T;A;C;Percepcion;Retencion", false, false, ""},
      {"1;2;3;20123456786;5;6;7;x;3", true, false, ""},
      {"Padrón de alícuotas", false, false, ""},
      {"1;2;3;2O123456786;5;6;7;1,50;3", true, false, ""},
      {"1;2;3;CUIT;5;6;7;Percepcion;1,00", true, false, ""},
  };
  for (const Case& c : cases) {
    problem.clear();
    line.percepcion = line.retencion = 99;
    bool read = readCabaAnt211221Line(c.record, c.firstLine, cells, line, problem);
    EXPECT_EQ(read, c.read) << c.record << " " << problem;
    if (!read) {
      EXPECT_FALSE(problem.empty()) << c.record;
      continue;
    }
    EXPECT_EQ(line.cuit, c.cuit) << c.record;
    EXPECT_FALSE(line.data) << c.record;
    EXPECT_EQ(line.percepcion, 0) << c.record;
    EXPECT_EQ(line.retencion, 0) << c.record;
  }
}

TEST(RollListTest, SearchesTheFirstThirteenCharactersWithoutTrailingBlanks) {
  RollList roll;
  roll.add("30712345671", 100, 200);
  roll.add("20123456786  ", 150, 0);
  roll.add("27333333338ABCD", 300, 0);  // the key keeps 13 characters
  roll.add(" 20444444449", 400, 0);
  roll.add("30712345671", 110, 220);     // the last line of a CUIT is the one found
  roll.add("20-55555555-5", 500, 0);
  roll.add("2055555555Ñ", 600, 0);        // a character beyond ASCII is one character
  roll.sort();
  ASSERT_EQ(roll.size(), 7u);

  struct Case {
    const char* cuit;
    int32_t percepcion;  // -1: not found
  };
  const std::vector<Case> cases = {
      {"30712345671", 110},   {"20123456786", 150},   {"20123456786   ", 150}, {"27333333338AB", 300},
      {"27333333338ABXYZ", 300}, {"27333333338A", -1}, {"20444444449", -1},    {" 20444444449", 400},
      {"20-55555555-5", 500}, {"20555555555", -1},    {"2055555555Ñ", 600},    {"", -1},
  };
  for (const Case& c : cases) {
    const RollList::Entry* entry = roll.find(c.cuit);
    if (c.percepcion < 0) {
      EXPECT_EQ(entry, nullptr) << c.cuit;
    } else {
      ASSERT_NE(entry, nullptr) << c.cuit;
      EXPECT_EQ(entry->percepcion, c.percepcion) << c.cuit;
    }
  }
  EXPECT_EQ(rateOf(150).toString(), "1.50");
  // The copy stores the rate as a real straight from its hundredths: the
  // same real as the decimal's, for every rate a roll can hold.
  for (int32_t hundredths = 0; hundredths <= 9999999; ++hundredths)
    ASSERT_EQ(rateReal(hundredths), rateOf(hundredths).toDouble()) << hundredths;
  roll.clear();
  EXPECT_TRUE(roll.empty());
  EXPECT_EQ(roll.find("30712345671"), nullptr);
}

// A run keeps only its parties' lines: the CUITs wanted are listed, cut to
// the key as the search cuts them, and no other line is, among many.
TEST(RollListTest, KeepsTheLinesOfTheWantedCuitsOnly) {
  RollList roll;
  std::set<std::string> wanted;
  for (int64_t i = 0; i < 3000; ++i) {
    const std::string cuit = std::to_string(20000000000LL + i * 7919);
    roll.want(i % 3 == 0 ? cuit + "  " : cuit);  // the key has no trailing blanks
    wanted.insert(cuit);
  }
  roll.want("27333333338ABCD");  // the key keeps 13 characters
  roll.want("2055555555Ñ");
  roll.keepWanted();
  size_t listed = 0;
  for (int64_t i = 0; i < 60000; ++i) {
    const std::string cuit = std::to_string(20000000000LL + i * 1583);
    roll.add(cuit, 100, 200);
    listed += wanted.count(cuit);
  }
  for (const char* other : {"27333333338ABXY", "2055555555Ñ", "2055555555N", "27333333338A"}) roll.add(other, 300, 400);
  roll.sort();
  EXPECT_GT(listed, 0u);
  EXPECT_EQ(roll.size(), listed + 2);
  for (int64_t i = 0; i < 60000; ++i) {
    const std::string cuit = std::to_string(20000000000LL + i * 1583);
    EXPECT_EQ(roll.find(cuit) != nullptr, wanted.count(cuit) == 1) << cuit;
  }
  EXPECT_NE(roll.find("27333333338AB"), nullptr);
  EXPECT_NE(roll.find("2055555555Ñ"), nullptr);
  EXPECT_EQ(roll.find("2055555555N"), nullptr);
}

}  // namespace
}  // namespace tolv
