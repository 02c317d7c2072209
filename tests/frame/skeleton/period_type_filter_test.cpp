// The period and type-filter window of the withholding exports, through a
// probe that writes the first column of every row of a statement of its
// own: a complete run offers the file, a statement that cannot be read or
// a value refused on the way is told and the file is not offered, and the
// type list chosen with the button outlives the check box.
#include "frame/skeleton/period_type_filter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/siblings.h"
#include "stand_in/runtime/window/scripted_user.h"
#include "tests/frame/procedure_test_fixture.h"

namespace tolv {
namespace {

const std::string kFile = "Probe_Periodo.txt";
const std::string kUnread = "No se pudieron leer las líneas del período.|";

class ProbeExport : public PeriodTypeFilterExport {
 public:
  explicit ProbeExport(std::string statement)
      : PeriodTypeFilterExport("Export:Probe_Periodo", "RETEN_IB$PROGRESSWINDOW", kUnread),
        statement_(std::move(statement)) {
    DefaultOutputName = ".\\" + kFile;
  }
  void AddColumns() override { addColumn(VarRef::text(value_), "", 0, "T", "L", 0); }
  uint8_t TakeRecord() override {
    return forEachRow(
        statement_,
        [&] {
          value_ = SQL.COL(1);
          if (value_ == "666") throw ValueRefused("El número 666 no se escribe");
          writeLine(0);
        },
        [&] { return "Línea " + value_; });
  }

 private:
  std::string statement_;
  std::string value_;
};

class PeriodTypeFilterTest : public ProcedureTest {
 protected:
  void SetUp() override {
    ProcedureTest::SetUp();
    tagSet(kWithholdingTypeTagSet).clear();
    addCompany();
    addRetentionType({.id = "IBBA", .tipo = "R", .kind = "B", .code = "902"});
    addRetentionType({.id = "IBCF", .tipo = "R", .kind = "B", .code = "901"});
  }
  void TearDown() override {
    tagSet(kWithholdingTypeTagSet).clear();  // the thread's tag sets outlive a test
    ProcedureTest::TearDown();
  }
  std::vector<std::string> written() const {
    return readLines(outputFile(kFile)).value_or(std::vector<std::string>{"(no file)"});
  }
};

TEST_F(PeriodTypeFilterTest, ARunWritesEveryRowOrTellsWhyTheFileIsIncomplete) {
  struct Case {
    const char* what;
    std::string statement;
    std::vector<std::string> lines;
    std::string box;  // the start of the "Error" box; "" when there is none
  } cases[] = {
      {"every row", "SELECT '1' UNION ALL SELECT '2'", {"1", "2"}, ""},
      {"no row is an empty file", "SELECT '1' WHERE 1 = 0", {}, ""},
      // A failed run leaves no file that could pass for a complete one.
      {"a statement the database refuses", "SELECT x FROM no_such_table", {"(no file)"}, kUnread},
      {"a value refused on the way", "SELECT '1' UNION ALL SELECT '666' UNION ALL SELECT '3'", {"(no file)"},
       "Línea 666: El número 666 no se escribe.|El archivo "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProbeExport probe(c.statement);
    run(probe);
    EXPECT_EQ(written(), c.lines);
    const std::vector<std::string> errors = boxes();
    const size_t offered = boxEntries(user_, "Apertura de Archivo").size();
    if (c.box.empty()) {
      EXPECT_TRUE(errors.empty());
      EXPECT_EQ(offered, 1u);
    } else {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_EQ(errors[0].substr(0, c.box.size()), c.box);
      EXPECT_EQ(offered, 0u);  // an incomplete file is never offered
    }
  }
  ProbeExport refused("SELECT '666'");
  run(refused);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_NE(boxes()[0].find(" quedó incompleto y se eliminó."), std::string::npos) << boxes()[0];
}

TEST_F(PeriodTypeFilterTest, TheTypeListIsChosenWithTheButtonAndOutlivesTheCheckBox) {
  struct Case {
    const char* what;
    std::function<void(ScriptedUser&)> choose;
    std::string list;
  } cases[] = {
      {"one type", [](ScriptedUser& u) { u.set("Loc:FiltrarTipo", "1").press("?Filtrar").pickRow("IBCF"); },
       "IN('IBCF')"},
      {"the box cleared after the choice",
       [](ScriptedUser& u) {
         u.set("Loc:FiltrarTipo", "1").press("?Filtrar").pickRow("IBCF").set("Loc:FiltrarTipo", "0");
       },
       "IN('IBCF')"},
      {"nothing tagged the second time",
       [](ScriptedUser& u) {
         u.set("Loc:FiltrarTipo", "1").press("?Filtrar").pickRow("IBCF").press("?Filtrar").pickRow("(ninguno)");
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tagSet(kWithholdingTypeTagSet).clear();
    ProbeExport probe("SELECT '1'");
    ASSERT_TRUE(run(probe, c.choose));
    EXPECT_EQ(probe.ChosenTypes, c.list);
  }
}

}  // namespace
}  // namespace tolv
