// Export:citi_compras run as a person runs it: the range typed or filled
// from a period, the minimum, the type filter, the start button; the lines
// of "Citi_compras.txt" read back column by column.
#include "afip_info/export_citi_compras.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "tests/afip_info/voucher_export_fixture.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv {
namespace {

using namespace afip_testing;

const std::string kFile = "Citi_compras.txt";
// The last 48 characters of a line, which the column table holds as one column, the eighth: 11
// zeros, 25 blanks and 12 zeros. With the 82 characters of columns 1 to 7 they make the 130 of the
// line.
const std::string kTail = "00000000000" + std::string(25, ' ') + "000000000000";

// Columns count from 1, in the order of citi::kLine.
std::string citiColumn(const std::string& line, size_t n) { return column(line, citi::kLine, n); }

// A purchase with 210.00 of VAT in slot 1.
Voucher purchase(int32_t id) {
  // The number equals the id, so numbers() tells which vouchers reached the file.
  Voucher v = usualVoucher();
  v.idTrans = id, v.number = id, v.gravado = "1000.00", v.iva = "210.00", v.porcIva = "21", v.total = "1210.00";
  return v;
}

// Each test stores vouchers, runs the export through a scripted user and reads the file back. Both
// runCiti() forms type the March range first; a test that needs another range, or none, calls
// run() itself.
class ExportCitiComprasTest : public VoucherExportTest {
 protected:
  // One call with the range of March and the user's further actions.
  void runCiti(const std::function<void(ScriptedUser&)>& more = {}, bool start = true) {
    // This procedure is gone when the call returns. A test that looks at the window or the filter
    // afterwards passes its own to the other form.
    ExportCitiCompras procedure;
    runCiti(procedure, more, start);
  }
  void runCiti(ExportCitiCompras& procedure, const std::function<void(ScriptedUser&)>& more = {}, bool start = true) {
    run(procedure, [&](ScriptedUser& user) {
      // The range goes in before the test's own actions, so these already find it filled.
      range()(user);
      if (more) more(user);
    }, start);
  }
  // A file that cannot be read becomes one telling line, so it never compares equal to a file
  // without lines, which gives an empty vector.
  std::vector<std::string> fileLines() const { return lines(kFile).value_or(std::vector<std::string>{"(no file)"}); }
  // Column 3 (the voucher number) of every line, as a number.
  std::vector<long> numbers() const {
    std::vector<long> found;
    // The conversion drops the leading zeros: "00000000000000000011" gives 11.
    for (const std::string& line : fileLines()) found.push_back(std::stol(citiColumn(line, 3)));
    return found;
  }
};

TEST_F(ExportCitiComprasTest, APurchaseGivesItsLineOf130Characters) {
  Voucher v = purchase(1);
  v.number = 1234, v.branch = 2;
  addVoucher(v);
  runCiti();

  // The upper bound is the day after the range's last day, compared with "<": a range to 31 March
  // gives '20240401', so a period on the 31st still counts.
  EXPECT_EQ(GLO_QUERY,
            " Select Id_trans  From Cbtes C, Cbtes_Tipos T where C.Id_Tipo_Cbte = T.Id_TIPO_Cbte  And "
            "c.Periodo_Iva >= '20240301' AND c.Periodo_Iva < '20240401' AND T.Compromete_Compras in (1)  AND "
            "T.Compromete_Impuestos in (1,-1)  AND C.Id_Estado_Cbte <> 3 ORDER BY C.Periodo_Iva");
  // Columns 1 to 8 in order: type code, branch in 4 digits, number in 20, date as day, month and
  // year, CUIT, name padded to 25, and the VAT in cents in 12 digits (210.00 gives 000000021000).
  const std::string expected = "01" "0002" "00000000000000001234" "05032024" "30708451238" +
                               fit("Ferretería Los Andes S.R.L.", 25) + "000000021000" + kTail;
  ASSERT_EQ(charLength(expected), citi::kLineLength);
  EXPECT_EQ(fileLines(), std::vector<std::string>{expected});
  // Code page 1252 on disk: the accented letter is one byte.
  EXPECT_EQ(readFileBytes(outputFile(kFile))->size(), citi::kLineLength + 2);
  EXPECT_TRUE(boxes("Error").empty());
  EXPECT_EQ(boxes("Apertura de Archivo").size(), 1u);
  EXPECT_EQ(GLOBALRESPONSE, kRequestCompleted);
}

TEST_F(ExportCitiComprasTest, TheVatTotalDecidesTheLineTheMinimumItsIdentification) {
  const std::string identified = "01" "0001" "00000000000000000007" "05032024";
  // Below the minimum, columns 1 to 4 (2 + 4 + 20 + 8 characters) are all zeros, while the CUIT,
  // the name and the amount are still written.
  const std::string anonymous = "00" "0000" + std::string(20, '0') + "00000000";
  // The minimum is held against the VAT before conversion: 210.00 at a rate of 2.5 is written as
  // 525.00, yet a minimum of 500.00 makes the line anonymous. A total of zero or less gives no
  // line whatever the minimum, as -210.00 against -500.00 shows.
  struct Case {
    const char* what;
    std::string iva, iva2, iva3, rate, minimum;
    std::string columns1to4, column7;  // column7 empty: no line
  } cases[] = {
      {"plain", "210.00", "0", "0", "1", "0", identified, "000000021000"},
      // The tests use the voucher's own currency; the amount is converted.
      {"foreign currency", "210.00", "0", "0", "2.5", "0", identified, "000000052500"},
      {"below the minimum", "210.00", "0", "0", "2.5", "500.00", anonymous, "000000052500"},
      {"at the minimum", "210.00", "0", "0", "1", "210.00", identified, "000000021000"},
      {"a cent below it", "210.00", "0", "0", "1", "210.01", anonymous, "000000021000"},
      {"three slots", "100.00", "70.00", "40.00", "1", "0", identified, "000000021000"},
      // 0.33 x 1.5 = 0.495 rounds half away from zero.
      {"rounded", "0.33", "0", "0", "1.5", "0", identified, "000000000050"},
      {"no VAT", "0", "0", "0", "1", "0", "", ""},
      {"negative VAT", "-210.00", "0", "0", "1", "-500.00", "", ""},
      {"slots that cancel out", "210.00", "-210.00", "0", "1", "0", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case stores its voucher under id 7, so the one of the case before has to go first.
    execute("DELETE FROM Cbtes");
    Voucher v = purchase(7);
    v.iva = c.iva, v.iva2 = c.iva2, v.iva3 = c.iva3, v.rate = c.rate;
    addVoucher(v);
    runCiti([&](ScriptedUser& user) { user.set("Loc:Importe_Minimo", c.minimum); });

    std::vector<std::string> file = fileLines();
    if (c.column7.empty()) {
      // The message is evaluated only when the expectation fails, that is when the file has a
      // line, so front() is never called on an empty vector.
      EXPECT_TRUE(file.empty()) << file.front();
      continue;
    }
    ASSERT_EQ(file.size(), 1u);
    // The first 34 characters are columns 1 to 4, the ones the minimum decides.
    EXPECT_EQ(sub(file[0], 1, 34), c.columns1to4);
    EXPECT_EQ(citiColumn(file[0], 5), "30708451238");
    EXPECT_EQ(citiColumn(file[0], 6), fit("Ferretería Los Andes S.R.L.", 25));
    EXPECT_EQ(citiColumn(file[0], 7), c.column7);
    EXPECT_EQ(citiColumn(file[0], 8), kTail);
  }
}

TEST_F(ExportCitiComprasTest, OnlyPurchasesOfTheVatPeriodsInTheNormalSenseAreSelectedInPeriodOrder) {
  auto voucher = [](int32_t id, const std::string& type, DayNumber period) {
    Voucher v = purchase(id);
    v.type = type, v.periodoIva = period;
    return v;
  };
  Voucher fromFebruary = voucher(1, "FC", makeDate(3, 20, 2024));
  // Only the date falls outside March; were the selection made by date, voucher 1 would be missing
  // from the list below.
  fromFebruary.date = makeDate(2, 10, 2024);  // the VAT period counts, not the date
  addVoucher(fromFebruary);
  addVoucher(voucher(2, "FC", kMarch5));
  addVoucher(voucher(3, "FC6", makeDate(3, 10, 2024)));  // tax books the other way
  addVoucher(voucher(4, "NCC", kMarch5));                 // a credit note
  Voucher cancelled = voucher(5, "FC", kMarch5);
  cancelled.state = 3;
  addVoucher(cancelled);
  // 1 April and 29 February (voucher 9) lie one day outside the range; 31 and 1 March (vouchers 10
  // and 11) are its two ends and belong to it.
  addVoucher(voucher(6, "FC", makeDate(4, 1, 2024)));
  addVoucher(voucher(7, "FA", kMarch5));  // a sale
  addVoucher(voucher(8, "GC", kMarch5));  // moves no tax book
  addVoucher(voucher(9, "FC", makeDate(2, 29, 2024)));
  addVoucher(voucher(10, "FC", kMarch31));
  addVoucher(voucher(11, "FC", kMarch1));
  runCiti();

  // Stored in another order, they come out by period: 1, 5, 10, 20 and 31 March. No two selected
  // vouchers share a period, since the ORDER BY would leave their order open.
  EXPECT_EQ(numbers(), (std::vector<long>{11, 2, 3, 1, 10}));
}

TEST_F(ExportCitiComprasTest, AMissingTypeCodeOrCuitIsShownAndTheLineStillWritten) {
  // The four periods follow one another day by day, which fixes the order of the boxes and of the
  // lines.
  Voucher noCode = purchase(1);
  noCode.type = "CX", noCode.periodoIva = makeDate(3, 1, 2024);
  Voucher noCuit = purchase(2);
  noCuit.cuit = "", noCuit.periodoIva = makeDate(3, 2, 2024);
  Voucher hyphens = purchase(3);
  hyphens.cuit = "20-12345678-6", hyphens.periodoIva = makeDate(3, 3, 2024);
  Voucher nothing = purchase(4);  // no VAT: its boxes are shown, no line written
  nothing.type = "CX", nothing.cuit = "", nothing.iva = "0", nothing.periodoIva = makeDate(3, 4, 2024);
  for (const Voucher& v : {noCode, noCuit, hyphens, nothing}) addVoucher(v);
  runCiti();

  // The type is checked before the CUIT, and both before the amount: voucher 4 shows its two boxes
  // although it has no VAT to write.
  EXPECT_EQ(boxes("Error"), (std::vector<std::string>{
                                "Falta completar el código tributaro al tipo de cbte. CX|Transacción: 1",
                                "Cuit inválido.  |Transacción: 2",
                                "Falta completar el código tributaro al tipo de cbte. CX|Transacción: 4",
                                "Cuit inválido.  |Transacción: 4",
                            }));
  for (const TranscriptEntry& box : messages(user_)) {
    if (box.caption != "Error") continue;
    EXPECT_EQ(box.icon, MessageIcon::Information);
    EXPECT_EQ(box.buttons.size(), 1u);
  }
  std::vector<std::string> file = fileLines();
  ASSERT_EQ(file.size(), 3u);
  // A missing type code leaves its two characters blank, whereas a missing CUIT is written as
  // eleven zeros.
  EXPECT_EQ(citiColumn(file[0], 1), "  ");
  EXPECT_EQ(citiColumn(file[0], 5), "30708451238");
  EXPECT_EQ(citiColumn(file[1], 1), "01");
  EXPECT_EQ(citiColumn(file[1], 5), "00000000000");
  EXPECT_EQ(citiColumn(file[2], 5), "00000000000");  // not numeric, yet no box
  // These boxes only inform: the run goes on and ends as completed.
  EXPECT_EQ(GLOBALRESPONSE, kRequestCompleted);
}

TEST_F(ExportCitiComprasTest, ALongNameIsCutToItsColumn) {
  Voucher v = purchase(1);
  v.name = "Ñandú Distribuciones Agropecuarias del Litoral";
  addVoucher(v);
  runCiti();
  std::vector<std::string> file = fileLines();
  ASSERT_EQ(file.size(), 1u);
  // Exactly 25 characters, with each accented letter counted as one.
  EXPECT_EQ(citiColumn(file[0], 6), "Ñandú Distribuciones Agro");
  EXPECT_EQ(charLength(file[0]), citi::kLineLength);
}

TEST_F(ExportCitiComprasTest, TheChosenTypesRestrictTheRunEvenWithTheBoxCleared) {
  addVoucher(purchase(1));
  Voucher other = purchase(2);
  other.type = "FC6";
  addVoucher(other);

  ExportCitiCompras procedure;
  runCiti(procedure, [](ScriptedUser& user) {
    // The button is disabled until the box is ticked, so this has to come before the press.
    user.set("Loc:FiltrarTipo", "1");
    user.press(ExportCitiCompras::kTypeButton);
    // The credit note is not offered: only types in the purchases book in the normal sense.
    user.pickRow("FC6").pickRow("NCC");
    user.set("Loc:FiltrarTipo", "0");
  });

  // The list outlives the clearing of the box, and the NCC pick left nothing in it.
  EXPECT_EQ(procedure.TypeFilter, "IN('FC6')");
  EXPECT_NE(GLO_QUERY.find("<> 3 AND T.Id_Tipo_Cbte IN('FC6') ORDER BY C.Periodo_Iva"), std::string::npos) << GLO_QUERY;
  EXPECT_EQ(numbers(), (std::vector<long>{2}));
  EXPECT_FALSE(procedure.window().control(ExportCitiCompras::kTypeButton).enabled);
}

TEST_F(ExportCitiComprasTest, TheFilterButtonStartsDisabledAndTheBoxEnablesIt) {
  ExportCitiCompras closed;
  // The last argument leaves the start button unpressed: only the window's state is tested.
  run(closed, {}, false);
  EXPECT_FALSE(closed.window().control(ExportCitiCompras::kTypeButton).enabled);
  EXPECT_TRUE(closed.TypeFilter.empty());

  ExportCitiCompras ticked;
  run(ticked, [](ScriptedUser& user) { user.set("Loc:FiltrarTipo", "1"); }, false);
  EXPECT_TRUE(ticked.window().control(ExportCitiCompras::kTypeButton).enabled);
}

TEST_F(ExportCitiComprasTest, APeriodFillsTheRangeOnlyWhileItIsEmpty) {
  Voucher february = purchase(1);
  february.periodoIva = makeDate(2, 29, 2024);
  addVoucher(february);
  addVoucher(purchase(2));

  ExportCitiCompras procedure;
  // Not runCiti(): it would fill the range first, and the period would then change nothing.
  run(procedure, [](ScriptedUser& user) {
    user.set("Loc:Periodo", std::to_string(makeDate(2, 14, 2024)));
    user.set("Loc:Periodo", std::to_string(makeDate(3, 1, 2024)));  // the range stays February
  });
  // Any day of a month stands for the whole of it: 14 February 2024 gives the 1st to the 29th.
  EXPECT_EQ(procedure.Loc_FechaDesde, makeDate(2, 1, 2024));
  EXPECT_EQ(procedure.Loc_FechaHasta, makeDate(2, 29, 2024));
  EXPECT_EQ(numbers(), (std::vector<long>{1}));
}

TEST_F(ExportCitiComprasTest, TheFileIsRewrittenAtOpenAndOfferedOnlyAfterARun) {
  ASSERT_TRUE(createDirectory(temp_ + "/Norvalis"));
  ASSERT_EQ(writeFileBytes(outputFile(kFile), "old line\r\n"), 0);
  addVoucher(purchase(1));
  runCiti({}, false);
  // The old line is gone although the run was never started: opening the window is enough to empty
  // the file.
  EXPECT_EQ(lines(kFile), std::vector<std::string>{});
  EXPECT_TRUE(boxes("Apertura de Archivo").empty());

  // A range without purchases: a file without lines, offered all the same.
  ExportCitiCompras january;
  run(january, range(makeDate(1, 1, 2024), makeDate(1, 31, 2024)));
  EXPECT_EQ(lines(kFile), std::vector<std::string>{});
  // One box over both runs, and it belongs to the second, as the first showed none.
  EXPECT_EQ(boxes("Apertura de Archivo").size(), 1u);
}

TEST_F(ExportCitiComprasTest, ASelectionThatCannotBeReadIsNotPassedOffAsAnEmptyPeriod) {
  addVoucher(purchase(1));
  // The selection joins this table, so without it the statement fails instead of finding nothing.
  execute("DROP TABLE Cbtes_Tipos");
  runCiti();

  std::vector<std::string> errors = boxes("Error");
  ASSERT_EQ(errors.size(), 1u);
  // rfind() from position 0 tests the beginning only; what follows the bar is left open.
  EXPECT_EQ(errors[0].rfind("No se pudieron leer los comprobantes de compras.|", 0), 0u) << errors[0];
  EXPECT_TRUE(boxes("Apertura de Archivo").empty());
  EXPECT_EQ(GLOBALRESPONSE, kRequestCancelled);
}

TEST_F(ExportCitiComprasTest, AnAmountTooWideForItsColumnStopsTheRun) {
  addVoucher(purchase(1));
  Voucher huge = purchase(2);
  huge.iva = "10000000000.00", huge.periodoIva = makeDate(3, 20, 2024);  // 13 digits in cents
  addVoucher(huge);
  runCiti();

  std::vector<std::string> errors = boxes("Error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("transacción 2 no cabe"), std::string::npos) << errors[0];
  EXPECT_FALSE(fileExists(outputFile(kFile))) << "an incomplete file is removed";
  EXPECT_TRUE(boxes("Apertura de Archivo").empty());
  EXPECT_EQ(GLOBALRESPONSE, kRequestCancelled);
}

TEST_F(ExportCitiComprasTest, AFileThatRefusesItsLinesIsNotOffered) {
  // This Linux device can be opened, but every write to it fails as on a full disk.
  if (!fileExists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  // One line stays in the file's buffer until the run completes; many fail on the way.
  for (int32_t vouchers : {1, 60}) {
    SCOPED_TRACE(vouchers);
    execute("DELETE FROM Cbtes");
    for (int32_t n = 1; n <= vouchers; ++n) addVoucher(purchase(n));
    ExportCitiCompras procedure;
    procedure.DefaultOutputName = "/dev/full";
    // The output is a device here, not a file to be deleted and created anew.
    procedure.WriterOptions.deleteFirst = 0;
    runCiti(procedure);

    std::vector<std::string> errors = boxes("Error");
    // One box in both cases, whether the failure comes while lines are written or only at
    // completion.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/dev/full"), std::string::npos) << errors[0];
    EXPECT_TRUE(boxes("Apertura de Archivo").empty());
    EXPECT_EQ(GLOBALRESPONSE, kRequestCancelled);
  }
}

TEST(ExportCitiComprasForms, TheLineIs130Characters) {
  // The start value sets the type of the sum, so it is a size_t like the widths. The widths are 2
  // + 4 + 20 + 8 + 11 + 25 + 12 + 48 = 130.
  EXPECT_EQ(std::accumulate(citi::kLine.begin(), citi::kLine.end(), size_t{0},
                            [](size_t sum, const RecordField& f) { return sum + f.width; }),
            citi::kLineLength);
}

}  // namespace
}  // namespace tolv
