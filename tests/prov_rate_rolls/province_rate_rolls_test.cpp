// The provinces' rolls through their windows: each fixture roll in
// tests/fixtures/ is written in its province's layout with matching clients
// and suppliers, CUITs the database lacks, a client stored with dashes, two
// clients with one CUIT, a heading where the roll has one and the
// province's skip marks. The rate rows, the roll's copy and the counters
// are read back; one bad line in the middle of any roll leaves everything
// as it was and names the file and the line.
#include "prov_rate_rolls/province_rate_rolls.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/prov_rate_rolls/rate_roll_fixture.h"

namespace tolv {
namespace {

using Rows = std::vector<std::string>;

void sqlExec(const std::string& statement) {
  SQLODBCCLASS query;
  ASSERT_EQ(query.EXEC(statement), 0) << query.LastError().engineMessage;
}

std::string fixture(const std::string& name) { return std::string(TOLV_SOURCE_DIR) + "/tests/fixtures/" + name; }

class ProvinceRateRollsTest : public RateRollTest {
 protected:
  void SetUp() override {
    RateRollTest::SetUp();
    addClient(1, "20123456786");
    addClient(2, "30712345671");
    addClient(5, "30712345671");    // a second client with the same CUIT
    addClient(3, "20-12345678-6");  // stored with dashes
    addClient(4, "27999999990");    // not in any roll
    addSupplier(7, "30712345671");
    addSupplier(8, "33500000009");
    addSupplier(9, "20000000001");
  }

  template <class Procedure>
  Procedure& run(Procedure& procedure, const std::string& roll, const std::function<void(ScriptedUser&)>& options,
                 const std::string& perception = "PIBCABA", const std::string& withholding = "RIBCABA") {
    ScriptedUser script;
    script.set("Loc:Id_Tipo_Reten", perception).set("Loc:Id_Tipo_Reten_P", withholding).set("Loc:Archivo", roll);
    if (options) options(script);
    script.press("&Procesar");
    play(procedure, script);
    return procedure;
  }

  static void expectCounters(const ClientSideRateWindow& w, int read, int inserted, int updated) {
    EXPECT_EQ(w.Loc_Leidos, read);
    EXPECT_EQ(w.Loc_Nuevos, inserted);
    EXPECT_EQ(w.Loc_Existentes, updated);
  }
};

TEST_F(ProvinceRateRollsTest, FormosaReplacesTheRatesOfItsCellsAndLeavesOutTheLinesMarkedSi) {
  addSupplierRate(8, "RIBCABA", "5");
  addClientRate(4, "PIBARBA", "2");
  FormosaRateRoll procedure;
  run(procedure, fixture("formosa_padron.csv"), {});
  EXPECT_EQ(procedure.Loc_TipoImportacion, 1);
  // The perception from the seventh cell, the withholding from the sixth;
  // "SI" left 33500000009 out, "Si" did not leave 20000000001 out.
  EXPECT_EQ(clientRates(), (Rows{"1|PIBCABA|2.5000|0.00000", "2|PIBCABA|3.0000|0.00000", "4|PIBARBA|2.0000|0.00000",
                                 "5|PIBCABA|3.0000|0.00000"}));
  EXPECT_EQ(supplierRates(), (Rows{"7|RIBCABA|0.7500|0.00000", "9|RIBCABA|0.5000|0.00000"}));
  EXPECT_TRUE(padronRows().empty());
  expectCounters(procedure, 6, 5, 0);
  EXPECT_TRUE(procedure.window().isClosed());
}

TEST_F(ProvinceRateRollsTest, SaltaListsMembersWithoutRatesAndReadsQuotedCells) {
  addClientRate(4, "PIBCABA", "9");  // not listed: removed
  SaltaRateRoll procedure;
  run(procedure, fixture("salta_padron.txt"), [](ScriptedUser& u) { u.set("LOC:CoefCM", "0.12345"); });
  // "PEREZ; JUAN" is one cell, so "EXCEPTO" (not an exclusion), "ex " and
  // "nrp" are read in their own cells.
  EXPECT_EQ(clientRates(), (Rows{"1|PIBCABA|0.0000|0.00000", "2|PIBCABA|0.0000|0.00000", "5|PIBCABA|0.0000|0.00000"}));
  EXPECT_EQ(supplierRates(), (Rows{"7|RIBCABA|0.0000|0.00000"}));
  expectCounters(procedure, 6, 4, 0);
  EXPECT_EQ(sqlCount("SELECT COUNT(*) FROM Seg_Usuarios_Var WHERE Variable = 'LOC:CoefCM' AND Valor = '0.12345'"), 1);
}

TEST(SaltaCells, AQuotedSeparatorBelongsToItsCell) {
  std::vector<std::string> cells;
  splitRollCells("\"20123456786\";\"a;b\";\"EX\";x;\"NRP\"", true, cells);
  EXPECT_EQ(cells, (std::vector<std::string>{"20123456786", "a;b", "EX", "x", "NRP"}));
  splitRollCells("1;\"a;b\";c", false, cells);
  EXPECT_EQ(cells, (std::vector<std::string>{"1", "a", "b", "c"}));
}

TEST_F(ProvinceRateRollsTest, TucumanRatesAreHalvedUnlessClAndCoefficientsKeepTheRates) {
  addClientRate(1, "PIBCABA", "9");
  TucumanRateRoll rates;
  run(rates, fixture("tucuman_alicuotas.txt"), [](ScriptedUser& u) { u.set("Loc:TipoImportacion", "1"); });
  // 3.75 halved, "CL" 3.00 whole, "E" left 33500000009 out, "e" and "cl" did not.
  EXPECT_EQ(clientRates(), (Rows{"1|PIBCABA|1.8750|0.00000", "2|PIBCABA|3.0000|0.00000", "5|PIBCABA|3.0000|0.00000"}));
  EXPECT_EQ(supplierRates(), (Rows{"7|RIBCABA|3.0000|0.00000", "9|RIBCABA|1.0000|0.00000"}));
  expectCounters(rates, 6, 5, 0);

  sqlExec("UPDATE Clientes_Reten SET Porc = 2.5 WHERE ID_Cliente = 1");
  sqlExec("UPDATE Clientes_Reten SET Coeficiente = 0.5 WHERE ID_Cliente = 2");
  TucumanRateRoll coefficients;
  run(coefficients, fixture("tucuman_coeficientes.txt"), [](ScriptedUser& u) { u.set("Loc:TipoImportacion", "2"); });
  // Nothing removed and no rate changed: 0.1234 into the row of client 1,
  // 0 is 1 in an existing client row, 0 in a supplier row.
  EXPECT_EQ(clientRates(), (Rows{"1|PIBCABA|2.5000|0.12340", "2|PIBCABA|3.0000|1.00000", "5|PIBCABA|3.0000|1.00000"}));
  EXPECT_EQ(supplierRates(), (Rows{"7|RIBCABA|3.0000|0.00000", "8|RIBCABA|0.0000|0.50000", "9|RIBCABA|1.0000|0.00000"}));
  expectCounters(coefficients, 3, 1, 4);
}

TEST_F(ProvinceRateRollsTest, TucumanWithoutAKindReadsNothing) {
  addClientRate(1, "PIBCABA", "9");
  TucumanRateRoll procedure;
  run(procedure, fixture("tucuman_alicuotas.txt"), {});
  EXPECT_EQ(clientRates(), (Rows{"1|PIBCABA|9.0000|0.00000"}));
  EXPECT_EQ(boxes("Proceso"), (std::vector<std::string>{"Fin de Importación"}));
  EXPECT_TRUE(procedure.window().isClosed());
}

TEST_F(ProvinceRateRollsTest, ArbaEarlierLayoutAppliesTheChosenSideWithTheChosenLineEnd) {
  addSupplierRate(8, "RIBCABA", "5");
  ArbaRateRollAnt211215 perceptions;
  // The fixture's lines end in a line feed alone.
  run(perceptions, fixture("arba_ant211215.txt"),
      [](ScriptedUser& u) { u.set("Loc:Tipo_Padron", "P").set("Loc:FinRegistro", "2"); });
  // "2,75" at 48-51 is 2.75; a rate of 0 is written; suppliers untouched.
  EXPECT_EQ(clientRates(), (Rows{"1|PIBCABA|2.7500|0.00000", "2|PIBCABA|0.0000|0.00000", "5|PIBCABA|0.0000|0.00000"}));
  EXPECT_EQ(supplierRates(), (Rows{"8|RIBCABA|5.0000|0.00000"}));
  expectCounters(perceptions, 4, 3, 0);
  // Every line copied once per code given.
  EXPECT_EQ(sqlCount("SELECT COUNT(*) FROM Ar_Padron_IIBB WHERE Id_Tipo_Reten = 'PIBCABA'"), 4);
  EXPECT_EQ(sqlCount("SELECT COUNT(*) FROM Ar_Padron_IIBB WHERE Id_Tipo_Reten = 'RIBCABA'"), 4);

  ArbaRateRollAnt211215 withholdings;
  run(withholdings, fixture("arba_ant211215.txt"),
      [](ScriptedUser& u) { u.set("Loc:Tipo_Padron", "R").set("Loc:FinRegistro", "2"); });
  // "R" and the small "p" are withholding rates; the "P" lines give 0.
  EXPECT_EQ(supplierRates(), (Rows{"7|RIBCABA|0.0000|0.00000", "8|RIBCABA|1.5000|0.00000", "9|RIBCABA|0.5000|0.00000"}));
  EXPECT_EQ(clientRates().size(), 3u);
  EXPECT_EQ(sqlCount("SELECT COUNT(*) FROM Ar_Padron_IIBB WHERE Id_Tipo_Reten = 'PIBCABA'"), 8);
}

TEST_F(ProvinceRateRollsTest, BaCityModesExclusionsHighRiskAndInitialise) {
  addClientRate(2, "PIBCABA", "4");
  addClientRate(4, "PIBCABA", "8.8");  // not listed: kept
  addSupplierRate(7, "RIBCABA", "3");
  BaRateRoll exclusions;
  run(exclusions, fixture("ba_padron.txt"), [](ScriptedUser& u) { u.set("Loc:Padron_Exclusiones", "E"); });
  // "B" at 42 deletes the rows of 30712345671; a small "b" is no mark.
  EXPECT_EQ(clientRates(), (Rows{"1|PIBCABA|1.5000|0.00000", "4|PIBCABA|8.8000|0.00000"}));
  EXPECT_EQ(supplierRates(), (Rows{"8|RIBCABA|1.7500|0.00000"}));
  expectCounters(exclusions, 3, 2, 3);
  EXPECT_EQ(padronRows().size(), 6u);

  BaRateRoll highRisk;
  // The window stays open after the end box: the second run in it gives
  // the same rows, by updates.
  run(highRisk, fixture("ba_padron.txt"),
      [](ScriptedUser& u) { u.set("Loc:Padron_Exclusiones", "A").press("&Procesar"); });
  EXPECT_EQ(boxes("Proceso"), (std::vector<std::string>{"Fin de Importación", "Fin de Importación"}));
  expectCounters(highRisk, 3, 0, 5);
  EXPECT_EQ(clientRates(), (Rows{"1|PIBCABA|1.5000|0.00000", "2|PIBCABA|0.0000|0.00000", "4|PIBCABA|8.8000|0.00000",
                                 "5|PIBCABA|0.0000|0.00000"}));
  EXPECT_EQ(supplierRates(), (Rows{"7|RIBCABA|0.0000|0.00000", "8|RIBCABA|1.7500|0.00000"}));
  EXPECT_EQ(padronRows().size(), 6u);  // renewed, not added to

  BaRateRoll initialise;
  run(initialise, fixture("ba_padron.txt"),
      [](ScriptedUser& u) { u.set("Loc:Padron_Exclusiones", "I").set("Loc:Porc_Gral_Ret", "3.00"); });
  EXPECT_EQ(clientRates(), (Rows{"1|PIBCABA|0.0000|0.00000", "2|PIBCABA|0.0000|0.00000", "4|PIBCABA|0.0000|0.00000",
                                 "5|PIBCABA|0.0000|0.00000"}));
  EXPECT_EQ(supplierRates(), (Rows{"7|RIBCABA|3.0000|0.00000", "8|RIBCABA|3.0000|0.00000"}));
  expectCounters(initialise, 0, 0, 0);
  EXPECT_TRUE(padronRows().empty());
}

// One roll per province with a bad second line: every rate and copy stays.
TEST_F(ProvinceRateRollsTest, ABadLineInTheMiddleChangesNothingAndIsNamed) {
  addClientRate(1, "PIBCABA", "9.9");
  addSupplierRate(8, "RIBCABA", "5");
  addPadronRow("20123456786", "PIBCABA", "9.9");
  const std::string pad(181, ' ');
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::function<void(const std::string&)> run;
  };
  const std::vector<Case> cases = {
      {"formosa", {"20123456786;A;;;;1.00;2.00", "20123456786;A;;;;uno;2.00", "30712345671;A;;;;1.00;2.00"},
       [&](const std::string& roll) { FormosaRateRoll p; run(p, roll, {}); }},
      {"salta", {"\"20123456786\";\"a\"", "\"2012345678X\";\"a\"", "\"30712345671\";\"b\""},
       [&](const std::string& roll) { SaltaRateRoll p; run(p, roll, {}); }},
      {"tucuman", {"20123456786" + pad + "3.75", "20123456786" + pad + "3,7x", "30712345671" + pad + "3.75"},
       [&](const std::string& roll) {
         TucumanRateRoll p;
         run(p, roll, [](ScriptedUser& u) { u.set("Loc:TipoImportacion", "1"); });
       }},
      {"arba", {"P" + std::string(28, ' ') + "20123456786       2,75", "P" + std::string(28, ' ') + "20123456786       a,75",
                "P" + std::string(28, ' ') + "30712345671       2,75"},
       [&](const std::string& roll) {
         ArbaRateRollAnt211215 p;
         run(p, roll, [](ScriptedUser& u) { u.set("Loc:Tipo_Padron", "P"); });
       }},
      {"ba", {std::string(27, ' ') + "20123456786       1,50 2,00", std::string(27, ' ') + "2012345678A       1,50 2,00",
              std::string(27, ' ') + "30712345671       1,50 2,00"},
       [&](const std::string& roll) { BaRateRoll p; run(p, roll, {}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    user_ = ScriptedUser();
    const std::string roll = writeRoll(std::string(c.name) + ".txt", c.lines);
    c.run(roll);
    EXPECT_EQ(clientRates(), (Rows{"1|PIBCABA|9.9000|0.00000"}));
    EXPECT_EQ(supplierRates(), (Rows{"8|RIBCABA|5.0000|0.00000"}));
    EXPECT_EQ(padronRows().size(), 1u);
    EXPECT_NE(shown().find("La línea 2 del padrón no se puede leer"), std::string::npos) << shown();
    EXPECT_NE(shown().find("Archivo: " + roll), std::string::npos) << shown();
  }
}

}  // namespace
}  // namespace tolv
