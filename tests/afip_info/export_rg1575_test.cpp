// Export:RG_1575_2003 run as a person runs it: the range, the type filter,
// the start button; the lines of "Ventas.txt" read back column by column,
// voucher by voucher.
#include "afip_info/export_rg1575.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "afip_info/afip_info_procedures.h"
#include "tests/afip_info/voucher_export_fixture.h"
#include "platform/dictionary/cbtes.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv {
namespace {

using namespace afip_testing;

// The path is relative here; the fixture's lines() and outputFile() turn it into the file that a
// run leaves behind.
const std::string kFile = "Ventas.txt";
// A 15-digit amount column holding nothing. Columns 16 and 28 must equal this on the lines checked
// below.
const std::string kZeros(15, '0');

// Columns count from 1, in the order of rg1575::kLine: 1 is the leading "1", 2 the date, 6 the
// voucher number, 11 the total.
std::string rgColumn(const std::string& line, size_t n) { return column(line, rg1575::kLine, n); }

// Columns 11 to 21 of a line as whole numbers (cents; column 14 the rate),
// then "/" and the VAT count: "121000 0 100000 2100 21000 0 0 0 0 0 0 /1".
std::string amounts(const std::string& line) {
  // std::stoll drops the zero fill, so "000000000121000" reads as 121000. It throws on a blank
  // column, so a test fails if an amount is left as spaces.
  std::string text;
  for (size_t n = 11; n <= 21; ++n) text += std::to_string(std::stoll(rgColumn(line, n))) + " ";
  return text + "/" + rgColumn(line, 24);
}

// A sale of 1000.00 at 21% on the given day.
Voucher sale(int32_t id, DayNumber day = kMarch5) {
  // The id doubles as the voucher number, so tests can find a voucher's lines through column 6.
  // The day is both the voucher date and the VAT period, and a test that needs them to differ
  // changes one afterwards.
  Voucher v = usualVoucher();
  v.idTrans = id, v.number = id, v.type = "FA", v.date = day, v.periodoIva = day;
  v.gravado = "1000.00", v.iva = "210.00", v.porcIva = "21", v.total = "1210.00";
  return v;
}

class ExportRg1575Test : public VoucherExportTest {
 protected:
  void SetUp() override {
    // The four kinds land in columns 18 (GAN), 19 (IB), 20 (MUN) and 21 (II). II and RIB both
    // carry "R" as second value, yet only II is exported: its last value "I" is enough, while RIB
    // differs from IB only by that "R" and is left out.
    VoucherExportTest::SetUp();
    addPerceptionType("GAN", "P", "N", "O");  // national
    addPerceptionType("IB", "P", "P", "B");   // gross income
    addPerceptionType("MUN", "P", "M", "O");  // municipal: the others
    addPerceptionType("II", "R", "N", "I");   // internal taxes, of any type
    addPerceptionType("RIB", "R", "P", "B");  // a withholding: none of them
  }

  // Each call builds a new procedure object, so nothing kept in its members passes from one run to
  // the next. With start false the actions are played but the run is not started.
  void runRg(const std::function<void(ScriptedUser&)>& actions = range(), bool start = true) {
    ExportRg1575 procedure;
    run(procedure, actions, start);
  }
  // The marker keeps a missing file apart from an empty one: an empty file gives no lines, a
  // removed one gives the single line "(no file)", which the stop tests compare against.
  std::vector<std::string> fileLines() const { return lines(kFile).value_or(std::vector<std::string>{"(no file)"}); }
  // The lines of one voucher (by its number), in file order.
  std::vector<std::string> linesOf(int32_t number) const {
    // Numbers are compared as integers because column 6 is zero-filled to 20 digits. A voucher
    // without lines gives an empty list, which is what voucher 5 expects in the amounts test.
    std::vector<std::string> found;
    for (const std::string& line : fileLines())
      if (std::stol(rgColumn(line, 6)) == number) found.push_back(line);
    return found;
  }
  std::vector<long> numbers() const {
    std::vector<long> found;
    for (const std::string& line : fileLines()) found.push_back(std::stol(rgColumn(line, 6)));
    return found;
  }
};

TEST_F(ExportRg1575Test, ASaleAtOneRateGivesOneLineOf398Characters) {
  Voucher v = sale(7);
  addVoucher(v);
  runRg();

  // The upper bound is the day after the range, compared with "<", so March 31 is included. The
  // text limits only the VAT period; the voucher date is checked apart from it, as the February
  // voucher in the range test shows.
  EXPECT_EQ(GLO_QUERY,
            " A.Periodo_Iva >= '20240301' AND A.Periodo_Iva < '20240401' AND (D.Compromete_Factura = 1 OR "
            "D.Compromete_Factura = -1) AND (D.Compromete_Impuestos = 1 OR D.Compromete_Impuestos = -1) AND "
            "A.Id_Estado_Cbte <> 3");
  const std::string number = zeroFilled("7", 20);
  // Amounts are in cents and the rate has two implied decimals: 1210.00 becomes 121000, 1000.00
  // becomes 100000 and 21 becomes 2100. The number fills both columns 6 and 7.
  const std::string expected = "1" "20240305" "01" " " "0003" + number + number + "01" "30708451238" +
                               fit("Ferretería Los Andes S.R.L.", 30) + "000000000121000" + kZeros +
                               "000000000100000" "2100" "000000000021000" + kZeros + kZeros + kZeros + kZeros +
                               kZeros + kZeros + "01" + std::string(13, ' ') + "1" " " + std::string(105, ' ') +
                               "00000000" + kZeros;
  // Checks the hand-built text itself first, so a slip in its pieces is not taken for a wrong
  // export.
  ASSERT_EQ(charLength(expected), rg1575::kLineLength);
  EXPECT_EQ(fileLines(), std::vector<std::string>{expected});
  // Counts bytes, not characters: 398 plus two for the line end. The accented letter in the
  // client's name must therefore take one byte in the file; written as UTF-8 the line would be one
  // byte longer.
  EXPECT_EQ(readFileBytes(outputFile(kFile))->size(), rg1575::kLineLength + 2);
  EXPECT_TRUE(boxes("Error").empty());
  EXPECT_EQ(boxes("Apertura de Archivo").size(), 1u);
  EXPECT_EQ(GLOBALRESPONSE, kRequestCompleted);
}

TEST_F(ExportRg1575Test, EachVoucherCarriesItsOwnAmountsOnExactlyOneLine) {
  // Two rates, and perceptions of every kind.
  Voucher twoRates = sale(1, makeDate(3, 1, 2024));
  // The total is 1000.00 + 210.00 + 500.00 + 52.50 = 1762.50. The perceptions added below are not
  // part of it.
  twoRates.gravado3 = "500.00", twoRates.iva3 = "52.50", twoRates.porcIva3 = "10.5", twoRates.total = "1762.50";
  addVoucher(twoRates);
  addPerception(1, "GAN", "3.00");
  addPerception(1, "IB", "10.00");
  addPerception(1, "IB", "5.50");
  addPerception(1, "MUN", "2.00");
  addPerception(1, "II", "4.00");
  addPerception(1, "RIB", "99.00");
  // Only an exempt amount.
  Voucher exempt = usualVoucher();
  exempt.idTrans = 2, exempt.number = 2, exempt.type = "FA", exempt.date = exempt.periodoIva = makeDate(3, 2, 2024);
  exempt.exento = "300.00", exempt.total = "300.00";
  addVoucher(exempt);
  // Taxed and exempt: the non-taxed line carries the voucher, not the slot line as well.
  Voucher taxedAndExempt = sale(3, makeDate(3, 3, 2024));
  taxedAndExempt.exento = "100.00", taxedAndExempt.total = "1310.00";
  addVoucher(taxedAndExempt);
  addPerception(3, "IB", "20.00");
  // Non-taxed and a third slot: the non-taxed line shows no slot.
  Voucher nonTaxedAndSlot3 = usualVoucher();
  nonTaxedAndSlot3.idTrans = 4, nonTaxedAndSlot3.number = 4, nonTaxedAndSlot3.type = "FA";
  nonTaxedAndSlot3.date = nonTaxedAndSlot3.periodoIva = makeDate(3, 4, 2024);
  nonTaxedAndSlot3.noGravado = "50.00", nonTaxedAndSlot3.gravado3 = "200.00", nonTaxedAndSlot3.iva3 = "42.00";
  nonTaxedAndSlot3.porcIva3 = "21", nonTaxedAndSlot3.total = "292.00";
  addVoucher(nonTaxedAndSlot3);
  // Nothing to show: no line.
  Voucher empty = usualVoucher();
  // It has a total but no net, exempt or non-taxed amount. Lines come from those amounts, so the
  // total alone produces none.
  empty.idTrans = 5, empty.number = 5, empty.type = "FA", empty.date = empty.periodoIva = makeDate(3, 6, 2024);
  empty.total = "10.00";
  addVoucher(empty);
  // A zero-rated third slot: one VAT amount, two nets.
  Voucher zeroRated = sale(6, makeDate(3, 7, 2024));
  zeroRated.gravado3 = "100.00", zeroRated.total = "1310.00";
  addVoucher(zeroRated);
  // Slots 3 and 2 only: the last one carries the voucher.
  Voucher slots32 = usualVoucher();
  slots32.idTrans = 7, slots32.number = 7, slots32.type = "FA", slots32.date = slots32.periodoIva = makeDate(3, 8, 2024);
  slots32.gravado3 = "100.00", slots32.iva3 = "21.00", slots32.porcIva3 = "21";
  slots32.gravado2 = "200.00", slots32.iva2 = "21.00", slots32.porcIva2 = "10.5", slots32.total = "342.00";
  addVoucher(slots32);
  // A credit note: positive amounts.
  Voucher credit = sale(8, makeDate(3, 9, 2024));
  credit.type = "NCA", credit.gravado = "-100.00", credit.iva = "-21.00", credit.total = "-121.00";
  addVoucher(credit);
  runRg();

  // Slot 3 is written before slots 2 and 1. The total and the perceptions appear once per voucher:
  // on the non-taxed or exempt line, which comes first if there is one, otherwise on the last slot
  // line. The count after "/" is the number of slots with VAT, but at least 1. Voucher 1 thus
  // opens with slot 3 alone and puts 176250 on slot 1, with IB as 10.00 + 5.50 = 1550.
  struct Expected {
    int32_t number;
    std::vector<std::string> lines;
  } expected[] = {
      {1, {"0 0 50000 1050 5250 0 0 0 0 0 0 /2", "176250 0 100000 2100 21000 0 0 300 1550 200 400 /2"}},
      {2, {"30000 0 0 0 0 0 30000 0 0 0 0 /1"}},
      {3, {"131000 0 0 0 0 0 10000 0 2000 0 0 /1", "0 0 100000 2100 21000 0 0 0 0 0 0 /1"}},
      {4, {"29200 5000 0 0 0 0 0 0 0 0 0 /1", "0 0 20000 2100 4200 0 0 0 0 0 0 /1"}},
      {5, {}},
      {6, {"0 0 10000 0 0 0 0 0 0 0 0 /1", "131000 0 100000 2100 21000 0 0 0 0 0 0 /1"}},
      {7, {"0 0 10000 2100 2100 0 0 0 0 0 0 /2", "34200 0 20000 1050 2100 0 0 0 0 0 0 /2"}},
      {8, {"12100 0 10000 2100 2100 0 0 0 0 0 0 /1"}},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.number);
    std::vector<std::string> found;
    for (const std::string& line : linesOf(e.number)) found.push_back(amounts(line));
    EXPECT_EQ(found, e.lines);
  }
  // These columns stay fixed whatever amounts a voucher has, so they are checked on every line
  // instead of in the table.
  for (const std::string& line : fileLines()) {
    EXPECT_EQ(charLength(line), rg1575::kLineLength);
    EXPECT_EQ(rgColumn(line, 16), kZeros);
    EXPECT_EQ(rgColumn(line, 25), " ");
    EXPECT_EQ(rgColumn(line, 28), kZeros);
  }
}

TEST_F(ExportRg1575Test, TheExchangeRateConvertsTheVoucherAmountsButNotThePerceptions) {
  Voucher v = sale(1);
  // At 2.5 the total 1220.00 becomes 3050.00, the non-taxed 10.00 becomes 25.00, the net 2500.00
  // and the VAT 525.00. The 15.50 perception stays 1550 cents, and the rate column stays 2100.
  v.rate = "2.5", v.noGravado = "10.00", v.total = "1220.00";
  addVoucher(v);
  addPerception(1, "IB", "15.50");
  runRg();

  std::vector<std::string> file = fileLines();
  ASSERT_EQ(file.size(), 2u);
  EXPECT_EQ(amounts(file[0]), "305000 2500 0 0 0 0 0 0 1550 0 0 /1");
  EXPECT_EQ(amounts(file[1]), "0 0 250000 2100 52500 0 0 0 0 0 0 /1");
}

TEST_F(ExportRg1575Test, OnlySalesWhoseDateAndVatPeriodLieInTheRangeAreWrittenInDateOrder) {
  // Vouchers are added out of date order, so the sequence 4, 2, 1, 3 can only come from sorting by
  // date (March 1, 10, 20, 31).
  addVoucher(sale(1, makeDate(3, 20, 2024)));
  Voucher printer = sale(2, makeDate(3, 10, 2024));
  printer.type = "TF";
  addVoucher(printer);
  Voucher noCode = sale(3, kMarch31);
  noCode.type = "SX";
  addVoucher(noCode);
  Voucher unknownVat = sale(4, kMarch1);  // a VAT category without its row is still written
  unknownVat.vat = "XX";
  addVoucher(unknownVat);
  Voucher cancelled = sale(5);
  cancelled.state = 3;
  addVoucher(cancelled);
  Voucher aprilPeriod = sale(6);
  // Its date, March 5, is inside the range; only the VAT period, one day past the end, excludes
  // it. Voucher 7 is the reverse case.
  aprilPeriod.periodoIva = makeDate(4, 1, 2024);
  addVoucher(aprilPeriod);
  Voucher februaryDate = sale(7, makeDate(2, 29, 2024));
  februaryDate.periodoIva = kMarch5;
  addVoucher(februaryDate);
  Voucher noTaxBook = sale(8);
  noTaxBook.type = "RC";
  addVoucher(noTaxBook);
  Voucher purchase = sale(9);
  purchase.type = "FC";
  addVoucher(purchase);
  runRg();

  EXPECT_EQ(numbers(), (std::vector<long>{4, 2, 1, 3}));
  std::vector<std::string> file = fileLines();
  ASSERT_EQ(file.size(), 4u);
  // Columns 8 and 22 both depend on the VAT category's row, so both are blank without it, and no
  // error box is shown for that.
  EXPECT_EQ(rgColumn(file[0], 8), "  ");
  EXPECT_EQ(rgColumn(file[0], 22), "  ");
  EXPECT_EQ(rgColumn(file[1], 3) + rgColumn(file[1], 4) + rgColumn(file[1], 5), "83C0012");
  EXPECT_EQ(rgColumn(file[2], 3) + rgColumn(file[2], 4) + rgColumn(file[2], 5), "01 0003");
  // A type without a tax code leaves column 3 blank and shows a box, but the line is still written
  // and the run goes on.
  EXPECT_EQ(rgColumn(file[3], 3), "  ");
  EXPECT_EQ(boxes("Error"),
            std::vector<std::string>{"Falta completar el código tributaro al tipo de cbte.|Transacción: Ventas 3"});
}

TEST_F(ExportRg1575Test, AVoucherWithoutCuitTakesItsClientsUnlessTheClientIsTheOccasionalOne) {
  struct Case {
    int32_t client;
    std::string cuit;
    std::string column9;
    bool box;
  } cases[] = {
      {1, "", "00000000000", true},             // the occasional buyer
      {2, "", "30708451238", false},            // the client's CUIT
      {3, "", "00000000000", false},            // the client's, with hyphens
      {9, "", "00000000000", true},             // a client that does not exist
      {2, "20-12345678-6", "00000000000", false},  // the voucher's own, with hyphens
      {1, "20123456786", "20123456786", false},
  };
  int32_t n = 0;
  for (const Case& c : cases) {
    ++n;
    // The day grows with the number, so the date-ordered file keeps the order of the table and
    // file[i] belongs to cases[i].
    Voucher v = sale(n, makeDate(3, n, 2024));
    v.client = c.client, v.cuit = c.cuit;
    addVoucher(v);
  }
  runRg();

  std::vector<std::string> file = fileLines();
  ASSERT_EQ(file.size(), std::size(cases));
  std::vector<std::string> expectedBoxes;
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(rgColumn(file[i], 9), cases[i].column9) << i;
    if (cases[i].box) expectedBoxes.push_back("Cuit inválido.|Transacción: Ventas " + std::to_string(i + 1));
  }
  EXPECT_EQ(boxes("Error"), expectedBoxes);
  // The client's CUIT is only shown, never stored in the voucher.
  ACCESS_CBTES.Clear();
  // Voucher 2 is the one whose line showed its client's CUIT. It is read again from the table,
  // where the field must still be empty.
  CBT.Id_Trans = 2;
  ASSERT_EQ(ACCESS_CBTES.Fetch(CBTES_Record::PORCOD), 0);
  EXPECT_EQ(CBT.Cuit, "");
}

TEST_F(ExportRg1575Test, APeriodAndTheChosenTypesSelectTheRunEvenWithTheBoxCleared) {
  addVoucher(sale(1));
  Voucher printer = sale(2);
  printer.type = "TF";
  addVoucher(printer);

  ExportRg1575 procedure;
  run(procedure, [](ScriptedUser& user) {
    // March 5 is only a day within the month; it fills the empty range with the whole of March.
    user.set("Loc:Periodo", std::to_string(kMarch5));
    user.set("Loc:FiltrarTipo", "1");
    user.press(ExportRg1575::kTypeButton);
    user.pickRow("TF").pickRow("FC");  // a purchase type is not offered
    // Clearing the box disables the button but keeps the chosen list, so TypeFilter still reaches
    // the query and voucher 1, an FA, is left out.
    user.set("Loc:FiltrarTipo", "0");
  });

  EXPECT_EQ(procedure.Loc_FechaDesde, kMarch1);
  EXPECT_EQ(procedure.Loc_FechaHasta, kMarch31);
  EXPECT_EQ(procedure.TypeFilter, "IN('TF')");
  EXPECT_NE(GLO_QUERY.find("A.Id_Estado_Cbte <> 3 AND A.Id_Tipo_Cbte IN('TF')"), std::string::npos) << GLO_QUERY;
  EXPECT_EQ(numbers(), (std::vector<long>{2}));
  EXPECT_FALSE(procedure.window().control(ExportRg1575::kTypeButton).enabled);
}

TEST_F(ExportRg1575Test, TheFileIsOfferedOnlyWhenTheRunAdvanced) {
  addVoucher(sale(1));
  runRg(range(), false);
  // An empty list, not a missing file: the file exists even though the run was not started.
  EXPECT_EQ(lines(kFile), std::vector<std::string>{});
  EXPECT_TRUE(boxes("Apertura de Archivo").empty());

  // January has no vouchers, so this run starts but writes nothing, and the file is not offered
  // either.
  runRg(range(makeDate(1, 1, 2024), makeDate(1, 31, 2024)));
  EXPECT_EQ(lines(kFile), std::vector<std::string>{});
  EXPECT_TRUE(boxes("Apertura de Archivo").empty());

  runRg();
  EXPECT_EQ(numbers(), (std::vector<long>{1}));
  EXPECT_EQ(boxes("Apertura de Archivo").size(), 1u);
}

// What cannot be read or written stops the run with its message: the file
// is removed, not offered, and the window closes as cancelled.
class ExportRg1575StopTest : public ExportRg1575Test {
 protected:
  void expectStopped(const std::string& message) {
    runRg();
    std::vector<std::string> errors = boxes("Error");
    ASSERT_EQ(errors.size(), 1u);
    // Only the beginning is compared. The messages passed in for failed reads end at "|", so
    // whatever detail follows it may vary.
    EXPECT_EQ(errors[0].rfind(message, 0), 0u) << errors[0];
    EXPECT_EQ(fileLines(), std::vector<std::string>{"(no file)"});
    EXPECT_TRUE(boxes("Apertura de Archivo").empty());
    EXPECT_EQ(GLOBALRESPONSE, kRequestCancelled);
  }
};

TEST_F(ExportRg1575StopTest, PerceptionsThatCannotBeSummed) {
  addVoucher(sale(1));
  // The voucher can still be selected; the failure comes while summing its perceptions, so the
  // message names the transaction.
  execute("DROP TABLE Cbtes_Reten");
  expectStopped("No se pudieron sumar las percepciones de la transacción: Ventas 1.|");
}

TEST_F(ExportRg1575StopTest, VouchersThatCannotBeRead) {
  addVoucher(sale(1));
  execute("DROP TABLE Cbtes_Tipos");
  expectStopped("No se pudieron leer los comprobantes de ventas.|");
}

TEST_F(ExportRg1575StopTest, AnAmountTooWideForItsColumn) {
  addVoucher(sale(1));
  Voucher huge = sale(2, makeDate(3, 20, 2024));
  // In cents this is 1000000000000000, 16 digits for a column of 15; 9999999999999.99 is the
  // largest total that fits. Voucher 1 is dated earlier and comes first, so the whole file must
  // go, not just the line that failed.
  huge.total = "10000000000000.00";
  addVoucher(huge);
  expectStopped("Un valor de la transacción: Ventas 2 no cabe en su columna del archivo.|");
}

TEST(ExportRg1575Forms, TheLineIs398CharactersAndBothExportsAreRegistered) {
  // Adds up the column widths, so a width changed in kLine without kLineLength, or the reverse,
  // fails here.
  EXPECT_EQ(std::accumulate(rg1575::kLine.begin(), rg1575::kLine.end(), size_t{0},
                            [](size_t sum, const RecordField& f) { return sum + f.width; }),
            rg1575::kLineLength);
  ProcedureRegistry registry;
  registerAfipInfoProcedures(registry);
  for (const char* name : {"Export:citi_compras", "Export:RG_1575_2003"}) {
    const ExportedEntry* entry = registry.find(name);
    // Must stop the test on null, because the entry is dereferenced next and both names are looked
    // up again below without a check.
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_EQ(entry->kind, EntryKind::Procedure);
  }
  EXPECT_EQ(registry.find("Export:citi_compras")->procedure, &Export_citi_compras);
  EXPECT_EQ(registry.find("Export:RG_1575_2003")->procedure, &Export_RG_1575_2003);
}

}  // namespace
}  // namespace tolv
