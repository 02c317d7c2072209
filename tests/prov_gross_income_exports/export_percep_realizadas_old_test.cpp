// Export:Percep_IB_Realizadas_OLD run as a person runs it, on one month of
// sales with perceptions of gross income and of another tax (an invoice
// with two taxable amounts, a credit note, letters E and M, a code outside
// the earlier kind table, a rate above its type's): the whole file of each
// earlier layout line by line, and the runs that cannot finish.
#include "prov_gross_income_exports/export_percep_realizadas_old.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/prov_gross_income_exports/gross_income_fixture.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv {
namespace {

using namespace ib_testing;

class ExportPercepRealizadasOldTest : public GrossIncomeTest {
 protected:
  void SetUp() override {
    GrossIncomeTest::SetUp();
    addSalesType("FA", "01", 3, "A", 1);
    addSalesType("NCA", "03", 3, "A", -1);
    addSalesType("FE", "19", 3, "E", 1);
    addSalesType("FM", "01", 7, "M", 1);
    addSalesType("FCE", "201", 3, "A", 1);
    addRetentionType({.id = "PIVA", .tipo = "P", .kind = "V", .code = "1"});
    execute("UPDATE Cbtes_Reten_Tipos SET Porc = 3 WHERE Id_Tipo_Reten = 'PIBBA'");
    execute("UPDATE Cbtes_Reten_Tipos SET Porc = 5 WHERE Id_Tipo_Reten = 'PIVA'");

    sale({.idTrans = 1, .type = "FA", .number = 4711, .date = day(5), .vat = "RI", .cuit = "20123456789",
          .name = "José Peña", .gravado = "1000", .gravado2 = "500", .iva = "210", .iva2 = "105", .rate = "3"});
    perception(1, "PIBBA", "45", "3", "1500", day(6));
    sale({.idTrans = 2, .type = "NCA", .number = 9, .date = day(12), .vat = "EX", .cuit = "30712345678",
          .name = "Compañía Ñandú S.A. de Buenos Aires y alrededores", .gravado = "200", .iva = "42"});
    perception(2, "PIBBA", "7", "3.5", "200", day(12));
    sale({.idTrans = 3, .type = "FE", .number = 5, .date = day(14), .vat = "I", .cuit = "30500000007",
          .name = "Export Trading Ltd.", .gravado = "400", .exento = "100"});
    perception(3, "PIBBA", "18", "4.5", "400", day(14));
    sale({.idTrans = 4, .type = "FM", .number = 55, .date = day(15), .vat = "MO", .cuit = "20123456786",
          .name = "José Peña", .gravado = "300"});
    perception(4, "PIVA", "10.5", "3.5", "300", day(15));  // another tax: these layouts take it
    sale({.idTrans = 5, .type = "FCE", .number = 66, .date = day(16), .vat = "RI", .cuit = "30712345678",
          .name = "Compañía Ñandú S.A.", .gravado = "100"});
    perception(5, "PIBBA", "3", "3", "100", day(16));
    // Left out: an annulled voucher, a perception of no amount, a voucher of April.
    sale({.idTrans = 6, .type = "FA", .number = 4712, .date = day(20), .state = 3, .cuit = "20123456789",
          .gravado = "50"});
    perception(6, "PIBBA", "1", "3", "50", day(20));
    perception(1, "PIBBA", "0", "3", "1500", day(6));
    sale({.idTrans = 7, .type = "FA", .number = 4713, .date = makeDate(4, 2, 2024), .cuit = "20123456789",
          .gravado = "50"});
    perception(7, "PIBBA", "1", "3", "50", makeDate(4, 2, 2024));
  }

  static DayNumber day(int d) { return makeDate(3, d, 2024); }

  bool runDesign(int design, const std::function<void(ScriptedUser&)>& more = {}) {
    ExportPercepIBRealizadasOLD procedure;
    return run(procedure, period(kMarch1, kMarch31, [&](ScriptedUser& u) {
      u.set("Loc:Formato", std::to_string(design));
      if (more) more(u);
    }));
  }
  static std::function<void(ScriptedUser&)> set(const char* variable, const char* value) {
    return [variable, value](ScriptedUser& u) { u.set(variable, value); };
  }
};

TEST_F(ExportPercepRealizadasOldTest, TheEarlierSantaFeRecordOf161) {
  ASSERT_TRUE(runDesign(3, set("Loc:FechaTipo", "R")));
  const std::vector<std::string> lines = fileLines("Percep_IB.txt");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "206/03/202403001A000300004711    05/03/2024000001500,0032012345678919010000018100000000000,"
                      "00000000315,00000001500,0003,00000000045,00000000000,00000000045,00009");
  // A credit note like an invoice, its amounts as stored; E as B; an unknown VAT situation as 4; the exempt amount.
  EXPECT_EQ(lines[1], "212/03/202403001A000300000009    12/03/2024000000200,0033071234567819010000018300000000000,"
                      "00000000042,00000000200,0003,50000000007,00000000000,00000000007,00009");
  EXPECT_EQ(lines[2].substr(16, 1), "B");
  EXPECT_EQ(lines[2].substr(43, 12), "000000500,00");
  EXPECT_EQ(lines[2].substr(78, 1), "4");
  for (const std::string& line : lines) EXPECT_EQ(charLength(line), 161u);
  EXPECT_EQ(readFileBytes(outputFile("Percep_IB.txt"))->size(), 5u * 163);
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(offeredFile(), "Percep_IB.txt");
}

TEST_F(ExportPercepRealizadasOldTest, TheEarlierCityRecordOf185TakesInvoicesOnly) {
  ASSERT_TRUE(runDesign(1));
  const std::vector<std::string> lines = fileLines("Percep_IB.txt");
  ASSERT_EQ(lines.size(), 4u);  // no credit note
  EXPECT_EQ(lines[0], "2" "902" "05/03/2024" "01" "A" "0003" "00004711   " "05/03/2024" "000001500,00" +
                          std::string(16, ' ') + "2" "20123456789" "4" "0000000000" "1" + alignLeft("José Peña", 30) +
                          "0000000,00" "0000315,00" "000001500,00" "03,00" "000000045,00" "000000045,00");
  // Above its type's rate: 016; E as B; the exempt amount in the voucher's amount; VAT situation I as 4.
  EXPECT_EQ(lines[1].substr(0, 17), "201614/03/202401B");
  EXPECT_EQ(lines[1].substr(42, 12), "000000500,00");
  EXPECT_EQ(lines[1].substr(93, 1), "4");
  // Another tax's type gives its own code; MO is 4; the name as stored.
  EXPECT_EQ(lines[2].substr(0, 4), "21  ");
  EXPECT_EQ(lines[2].substr(93, 1), "4");
  EXPECT_NE(lines[2].find("4" + alignLeft("José Peña", 30) + "0000000,00"), std::string::npos);
  for (const std::string& line : lines) EXPECT_EQ(charLength(line), 185u);

  // By the perception's date its own date comes first; the voucher's stays.
  ASSERT_TRUE(runDesign(1, set("Loc:FechaTipo", "R")));
  EXPECT_EQ(fileLines("Percep_IB.txt")[0].substr(4, 10), "06/03/2024");
  EXPECT_EQ(fileLines("Percep_IB.txt")[0].substr(32, 10), "05/03/2024");
}

TEST_F(ExportPercepRealizadasOldTest, TheArbaRecordKnowsOnlyThePaperCodesAndKeepsTheLetterM) {
  GLO_ID_UNID_NEGOCIO = "NORTE";  // restricts nothing here
  ASSERT_TRUE(runDesign(2, set("Loc:Tipo_Operacion", "N")));
  const std::vector<std::string> expected = {
      "20-12345678-905/03/2024FA000300004711000001500,0000000045,00",
      "30-71234567-812/03/2024CA000300000009-00000200,00-0000007,00",
      "30-50000000-714/03/2024 E000300000005000000500,0000000018,00",  // code 19: no kind
      "20-12345678-615/03/2024FM000700000055000000300,0000000010,50",
      "30-71234567-816/03/2024 A000300000066000000100,0000000003,00",  // 201 is not among its codes
  };
  EXPECT_EQ(fileLines("Percep_IB.txt"), expected);
  EXPECT_EQ(GLO_QUERY.find("Id_Unid_Negocio"), std::string::npos);
  EXPECT_EQ(GLO_QUERY.find("TIPO_IMP"), std::string::npos);

  // With no operation type chosen the line ends in a blank; with Baja in B.
  ASSERT_TRUE(runDesign(2));
  EXPECT_EQ(fileLines("Percep_IB.txt")[0], expected[0] + " ");
  ASSERT_TRUE(runDesign(2, set("Loc:Tipo_Operacion", "B")));
  EXPECT_EQ(fileLines("Percep_IB.txt")[1], expected[1] + "B");
}

TEST_F(ExportPercepRealizadasOldTest, NoDesignWritesNothingAndAValueTooWideStopsTheRun) {
  ExportPercepIBRealizadasOLD procedure;
  ASSERT_TRUE(run(procedure, period()));
  EXPECT_TRUE(fileLines("Percep_IB.txt").empty());
  EXPECT_TRUE(boxes().empty());

  perception(1, "PIBBA", "1000000000", "3", "1500", day(6));
  for (int design : {1, 3}) {
    SCOPED_TRACE(design);
    ASSERT_TRUE(runDesign(design));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].rfind("Comprobante 3-4711 del 05/03/2024 (CUIT 20123456789, percepción 1000000000.00): ", 0),
              0u)
        << boxes()[0];
    EXPECT_NE(boxes()[0].find("percibido 1000000000.00 no cabe en 9 dígitos enteros.|"), std::string::npos);
    EXPECT_EQ(offeredFile(), "");
  }
}

}  // namespace
}  // namespace tolv
