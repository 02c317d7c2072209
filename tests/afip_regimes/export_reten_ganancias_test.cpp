// Export:Reten_Ganancias run as a person runs it: the date kind, the
// exporters' box, the range and the type filter; the lines of
// "Reten_Ganacias.txt" read back whole, in both layouts.
#include "afip_regimes/export_reten_ganancias.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "tests/afip_regimes/withholding_export_fixture.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv {
namespace {

using namespace regimes_testing;

const std::string kFile = "Reten_Ganacias.txt";
// The name has 26 characters, so fit() pads it with four blanks to the 30 of field 18.
const std::string kCompany = fit("Distribuidora del Sur S.A.", 30);

// Field n (1-based) of a line.
std::string field(const std::string& line, size_t n) {
  // Columns are cut by the full layout, so this suits full lines. The exporters' shorter line is
  // compared whole instead.
  return testing::column(line, ganancias::kFullLine, n);
}

// A payment order of 1234.00 on 4 March, in the VAT period of 5 March.
Voucher payment(int32_t id, int32_t number = 123) {
  // The voucher date (4 March) and the VAT period (5 March) differ on purpose from the dates the
  // tests give the withholding, so a date in the file shows which column it came from.
  return {.idTrans = id, .type = "OP", .number = number, .date = makeDate(3, 4, 2024), .periodoIva = kMarch5,
          .total = "1234"};
}

// runGanancias() opens a fresh procedure, plays the user's actions and starts the run unless told
// otherwise. The tests then read the file through field() or certificates(). Entries that the
// procedure remembers can still pass from one run to the next within a test.
class ExportRetenGananciasTest : public WithholdingExportTest {
 protected:
  void runGanancias(const std::function<void(ScriptedUser&)>& actions = range(), bool start = true) {
    ExportRetenGanancias procedure;
    run(procedure, actions, start);
  }
  std::vector<std::string> fileLines() const { return WithholdingExportTest::fileLines(kFile); }
  // Field 17 (the certificate number) of every line, as a number, sorted.
  std::vector<long> certificates() const {
    std::vector<long> found;
    // Converting to a number drops the zero filling: "00000000004567" becomes 4567. std::stol
    // throws on a field without digits, which fails the test.
    for (const std::string& line : fileLines()) found.push_back(std::stol(field(line, 17)));
    std::sort(found.begin(), found.end());
    return found;
  }
  static std::function<void(ScriptedUser&)> exporters(const std::function<void(ScriptedUser&)>& more = {}) {
    // The extra actions are captured by value because the returned function outlives this call.
    return range(kMarch1, kMarch31, [more](ScriptedUser& user) {
      user.set("Loc:Formato_Exportadores", "1");
      // Calling an empty std::function throws, so the default argument has to be tested first.
      if (more) more(user);
    });
  }
};

TEST_F(ExportRetenGananciasTest, TheWidthsAddUpToBothLayouts) {
  using namespace ganancias;
  EXPECT_EQ(kFullLine.length(), kFullLength);
  EXPECT_EQ(kExporterLine.length(), kExporterLength);
  // This length supports the 533-character cut in the next test. If the fixed text changes, both
  // numbers have to move together.
  EXPECT_EQ(fixedStatement().size(), 534u);
}

TEST_F(ExportRetenGananciasTest, TheFullLineCarriesEveryFieldInItsForm) {
  // One withholding whose amounts, dates and numbers all differ, so a value written in the wrong
  // field shows up in the whole-line comparison.
  addVoucher(payment(1));
  addLine({.idTrans = 1, .type = "GAN", .nro = "4567", .date = makeDate(3, 20, 2024), .importe = "1234.5",
           .base = "10000"});
  runGanancias();

  // Without a date kind the range is the VAT period, field 2 the
  // withholding's date and field 9 the voucher's.
  const std::string expected = "06" "20/03/2024" + zeroFilled("123", 16) + "0000000001234,00" "0217" "078" "1"
                               "00000010000,00" "04/03/2024" "01" "0" "00000001234,50" "000,00" +
                               std::string(10, ' ') + "80" + zeroFilled("30708451238", 20) + zeroFilled("4567", 14) +
                               kCompany + "0" "00000000000" "00000000000";
  // Checks the hand-built line first: its 22 fields must add up to 198 characters. A miscounted
  // literal then stops the test here instead of looking like a wrong export.
  ASSERT_EQ(expected.size(), ganancias::kFullLength);
  EXPECT_EQ(fileLines(), std::vector<std::string>{expected});
  EXPECT_EQ(readFileBytes(outputFile(kFile))->size(), ganancias::kFullLength + 2);

  // The last of the 534 characters is cut off and the conditions are appended after it, beginning
  // with their own blank. Period and order come last, after the fixed conditions.
  const std::string whole = ganancias::fixedStatement().substr(0, 533) +
                            " AND C.Periodo_Iva >= '20240301' AND C.Periodo_Iva < '20240401' ORDER BY "
                            "C.Fecha,C.COMPROBANTE_NRO";
  EXPECT_EQ(GLO_QUERY, whole);
  // The run also leaves the finished statement on the clipboard, with the same text as GLO_QUERY.
  EXPECT_EQ(clipboard(), whole);
  EXPECT_TRUE(boxes("Error").empty());
  EXPECT_EQ(boxes("Apertura de Archivo").size(), 1u);
  EXPECT_EQ(GLOBALRESPONSE, kRequestCompleted);
}

TEST_F(ExportRetenGananciasTest, TheExportersBoxGivesTheFirstSeventeenFields) {
  addVoucher(payment(1));
  addLine({.idTrans = 1, .type = "GAN", .nro = "4567", .date = makeDate(3, 20, 2024), .importe = "1234.5",
           .base = "10000"});
  runGanancias(exporters());

  const std::string expected = "06" "20/03/2024" + zeroFilled("123", 16) + "0000000001234,00" "0217" "078" "1"
                               "00000010000,00" "04/03/2024" "01" "0" "00000001234,50" "000,00" +
                               std::string(10, ' ') + "80" + zeroFilled("30708451238", 20) + zeroFilled("4567", 14);
  // Dropping the company name, the one-character field and the two eleven-character fields takes
  // 30 + 1 + 11 + 11 = 53 from 198, leaving 145.
  ASSERT_EQ(expected.size(), ganancias::kExporterLength);
  EXPECT_EQ(fileLines(), std::vector<std::string>{expected});
}

TEST_F(ExportRetenGananciasTest, TheDateKindChoosesTheRangeAndBothDates) {
  addVoucher(payment(1));
  addLine({.idTrans = 1, .type = "GAN", .nro = "1", .date = makeDate(3, 20, 2024), .importe = "1"});
  // The date of 2 April lies outside the range, but the voucher's VAT period is 5 March. The line
  // is therefore written under kind "C" and left out under "R".
  addLine({.idTrans = 1, .type = "GAN", .nro = "2", .date = makeDate(4, 2, 2024), .importe = "1"});
  struct Case {
    const char* kind;
    std::vector<long> certificates;
    const char* field2;
    const char* field9;
  } cases[] = {
      {"C", {1, 2}, "04/03/2024", "04/03/2024"},  // the VAT period: both lines, the voucher's date twice
      {"R", {1}, "20/03/2024", "20/03/2024"},     // the withholding's date: only March's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    runGanancias(range(kMarch1, kMarch31, [&](ScriptedUser& user) { user.set("Loc:FechaTipo", c.kind); }));
    EXPECT_EQ(certificates(), c.certificates);
    const std::vector<std::string> written = fileLines();
    ASSERT_FALSE(written.empty());
    // Both lines belong to one voucher, so their order in the file is not relied on. Comparing
    // field 17 as text gives numeric order because it is zero-filled to a fixed width.
    const std::string first = *std::min_element(written.begin(), written.end(), [](auto& a, auto& b) {
      return field(a, 17) < field(b, 17);
    });
    EXPECT_EQ(field(first, 2), c.field2);
    EXPECT_EQ(field(first, 9), c.field9);
  }
}

TEST_F(ExportRetenGananciasTest, OnlyWithholdingsOfPaymentVouchersWithAKnownSupplierAppear) {
  // The certificate numbers encode the case: the first digit is the voucher, the second the line.
  // The expected 11, 12 and 21 thus tell at once which combination got through.
  addVoucher(payment(1));
  addLine({.idTrans = 1, .type = "GAN", .nro = "11", .importe = "1"});
  addLine({.idTrans = 1, .type = "SUSS", .nro = "12", .importe = "1"});  // another tax: still "0217"
  addLine({.idTrans = 1, .type = "PIVA", .nro = "13", .importe = "1"});  // a perception: never
  Voucher reversal = payment(2);
  // A reversing type is still included: certificate 21 is among the expected ones.
  reversal.type = "OPR";
  addVoucher(reversal);
  addLine({.idTrans = 2, .type = "GAN", .nro = "21", .importe = "1"});
  Voucher cancelled = payment(3);
  cancelled.state = 3;
  addVoucher(cancelled);
  addLine({.idTrans = 3, .type = "GAN", .nro = "31", .importe = "1"});
  Voucher purchase = payment(4);
  purchase.type = "FC";  // does not move the payments book
  addVoucher(purchase);
  addLine({.idTrans = 4, .type = "GAN", .nro = "41", .importe = "1"});
  Voucher stranger = payment(5);
  stranger.supplier = 99;  // not in Proveedores
  addVoucher(stranger);
  addLine({.idTrans = 5, .type = "GAN", .nro = "51", .importe = "1"});
  runGanancias();

  EXPECT_EQ(certificates(), (std::vector<long>{11, 12, 21}));
  for (const std::string& line : fileLines()) {
    EXPECT_EQ(field(line, 5), "0217");
    EXPECT_EQ(field(line, 4), "0000000001234,00");  // each line repeats the voucher's total
  }
}

TEST_F(ExportRetenGananciasTest, AmountsNumbersAndCodesTakeTheirFixedForms) {
  addWithholdingType("GAN3", "R", "G", "7");
  // Field 1 keeps the first two characters, so "123" is written as "12" and is not refused.
  addType("OPX", "123", 1, 0, "CENTRAL");  // a voucher-type code of three characters
  Voucher v = payment(1, 1234567);
  v.type = "OPX";
  v.cuit = "20-12345678-6";
  addVoucher(v);
  // The certificate has exactly 14 digits, the most field 17 can take. The base of 0.5 shows that
  // amounts below one keep their zeros: "00000000000,50".
  addLine({.idTrans = 1, .type = "GAN3", .nro = "12345678901234", .importe = "12345678.9", .base = "0.5"});
  // The name is longer than field 18 and is cut to 30 characters, ending after "Sur". Unlike a
  // number that is too long, it does not stop the run.
  execute("UPDATE Empresas SET Razon_Social = 'Compañía Distribuidora del Sur del Litoral S.A.'");
  runGanancias();

  ASSERT_EQ(fileLines().size(), 1u);
  const std::string line = fileLines()[0];
  // Length is counted in characters, because an accented letter may take more than one byte.
  // Counting bytes could make this line look too long.
  EXPECT_EQ(charLength(line), ganancias::kFullLength);
  EXPECT_EQ(field(line, 1), "12");
  EXPECT_EQ(field(line, 3), zeroFilled("1234567", 16));
  EXPECT_EQ(field(line, 6), "007");
  EXPECT_EQ(field(line, 8), "00000000000,50");
  EXPECT_EQ(field(line, 11), "1");
  EXPECT_EQ(field(line, 12), "00012345678,90");
  // The hyphens are removed before filling: eleven digits preceded by nine zeros.
  EXPECT_EQ(field(line, 16), zeroFilled("20123456786", 20));
  EXPECT_EQ(field(line, 17), "12345678901234");
  EXPECT_EQ(field(line, 18), "Compañía Distribuidora del Sur");
}

TEST_F(ExportRetenGananciasTest, AValueThatCannotTakeItsFormStopsTheRun) {
  struct Case {
    const char* what;
    std::string code, importe, nro;
    const char* reason;
  } cases[] = {
      {"negative amount", "78", "-10", "1", "El importe -10.00 es negativo"},
      {"fifteen-digit certificate", "78", "1", "123456789012345", "El número de certificado 123456789012345 no cabe"},
      {"code that is no number", "7A", "1", "1", "El código tributario del tipo de retención \"7A\" no es un número"},
      {"four-digit code", "1234", "1", "1", "El código tributario del tipo de retención 1234 no cabe en 3 dígitos"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share voucher id 1 and type GAN, so the rows are removed and the code is set anew
    // each time. Each case then has one wrong value.
    execute("DELETE FROM Cbtes_Reten");
    execute("DELETE FROM Cbtes");
    execute("UPDATE Cbtes_Reten_Tipos SET Id_Tributario = '" + c.code + "' WHERE Id_Tipo_Reten = 'GAN'");
    addVoucher(payment(1));
    addLine({.idTrans = 1, .type = "GAN", .nro = c.nro, .importe = c.importe});
    runGanancias();
    std::vector<std::string> errors = boxes("Error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Comprobante 123 del 04/03/2024 (CUIT 30708451238, retención Nro ", 0), 0u)
        << errors[0];
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Reten_Ganacias.txt quedó incompleto y se eliminó."), std::string::npos) << errors[0];
    EXPECT_TRUE(boxes("Apertura de Archivo").empty());
    EXPECT_EQ(GLOBALRESPONSE, kRequestCancelled);
    // nullopt means there is no file, where an empty list would mean a file without lines. A
    // refused value must leave nothing that could be taken for a finished export.
    EXPECT_EQ(lines(kFile), std::nullopt);
  }
}

TEST_F(ExportRetenGananciasTest, TheTypesAndTheBusinessUnitNarrowTheStatement) {
  addVoucher(payment(1));
  addLine({.idTrans = 1, .type = "GAN", .nro = "1", .importe = "1"});
  // Each unwanted line fails a different condition: this one the chosen type, certificate 3 the
  // business unit of its voucher type. Only certificate 1 meets both.
  addLine({.idTrans = 1, .type = "SUSS", .nro = "2", .importe = "1"});
  Voucher north = payment(2);
  north.type = "OPN";
  addVoucher(north);
  addLine({.idTrans = 2, .type = "GAN", .nro = "3", .importe = "1"});

  GLO_ID_UNID_NEGOCIO = "CENTRAL";
  ExportRetenGanancias procedure;
  run(procedure, range(kMarch1, kMarch31, [](ScriptedUser& user) {
        user.set("Loc:FiltrarTipo", "1").press("?Filtrar").pickRow("GAN").set("Loc:FiltrarTipo", "0");
      }));
  EXPECT_EQ(certificates(), std::vector<long>{1});
  // The added conditions have a fixed order: types, then unit, then period. The ids enter as a
  // quoted list.
  EXPECT_NE(GLO_QUERY.find("C.ID_ESTADO_CBTE <> 3 AND T.Id_Tipo_Reten IN('GAN') AND K.Id_Unid_Negocio = 'CENTRAL' "
                           "AND C.Periodo_Iva >= '20240301'"),
            std::string::npos)
      << GLO_QUERY;
}

TEST_F(ExportRetenGananciasTest, TheWindowKeepsItsTitleAndEnablesAcrecentamientoWithTheExportersBox) {
  // Opened with no actions and not started, which shows the controls as the user first finds them.
  ExportRetenGanancias closed;
  run(closed, {}, false);
  Window& w = closed.window();
  EXPECT_EQ(w.caption(), ganancias::kTitle);
  EXPECT_FALSE(w.control(closed.AcrecentamientoGroup).enabled);
  EXPECT_FALSE(w.control(closed.controlNamed("?Loc:Acrecentamiento")).enabled);
  EXPECT_FALSE(w.control(closed.TypeButton).enabled);

  ExportRetenGanancias ticked;
  run(ticked, [](ScriptedUser& user) { user.set("Loc:Formato_Exportadores", "1"); }, false);
  EXPECT_TRUE(ticked.window().control(ticked.AcrecentamientoGroup).enabled);
  EXPECT_TRUE(ticked.window().control(ticked.controlNamed("?Loc:Acrecentamiento")).enabled);
}

TEST_F(ExportRetenGananciasTest, TheDateKindAndAcrecentamientoAreRememberedAndAFullRunSavesZero) {
  ExportRetenGanancias first;
  run(first, [](ScriptedUser& user) {
    // The exporters' box is ticked first because it enables the entry for Loc:Acrecentamiento. The
    // window is closed without a run, and the values are kept all the same.
    user.set("Loc:FechaTipo", "R").set("Loc:Formato_Exportadores", "1").set("Loc:Acrecentamiento", "3");
  }, false);
  ExportRetenGanancias second;
  run(second, {}, false);
  EXPECT_EQ(second.Loc_FechaTipo, "R");
  EXPECT_EQ(second.Loc_Acrecentamiento, "3");
  EXPECT_EQ(second.Loc_Formato_Exportadores, "");  // not remembered: the full layout again

  // A full run writes "0" in field 19 whatever the entry held, and keeps it.
  addVoucher(payment(1));
  // The line's own date is in March as well, so it is selected even if the remembered date kind
  // "R" applies to this run.
  addLine({.idTrans = 1, .type = "GAN", .nro = "1", .date = makeDate(3, 20, 2024), .importe = "1"});
  runGanancias();
  ASSERT_EQ(fileLines().size(), 1u);
  EXPECT_EQ(field(fileLines()[0], 19), "0");
  ExportRetenGanancias third;
  run(third, {}, false);
  // The run replaced the remembered "3", so the next opening finds "0".
  EXPECT_EQ(third.Loc_Acrecentamiento, "0");
}

}  // namespace
}  // namespace tolv
