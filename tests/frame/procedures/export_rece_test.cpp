// Export:RECE run as a person runs it: dates set, the start button pressed,
// against a fresh database per test with one company, its branches, voucher
// types, VAT categories and a client; the file's lines are read back field by
// field, and the batch and the vouchers' marks from the database.
#include "frame/procedures/export_rece.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "frame/lifetime/user_vars.h"
#include "frame/writer/fixed_forms.h"
#include "platform/datalib.h"
#include "platform/runtime.h"
#include "stand_in/runtime/window/scripted_user.h"
#include "tests/frame/procedure_test_fixture.h"
#include "tests/frame/sql_rows.h"

namespace tolv {
namespace {

namespace fs = std::filesystem;
using rece::kSummaryLine;
using rece::kVoucherLine;

const DayNumber kMarch1 = makeDate(3, 1, 2024);
const DayNumber kMarch31 = makeDate(3, 31, 2024);

// Field n (1-based) of a line of the file.
std::string voucherField(const std::string& line, size_t n) { return testing::column(line, kVoucherLine, n); }
std::string summaryField(const std::string& line, size_t n) { return testing::column(line, kSummaryLine, n); }

// An amount field read back in cents (its sign kept).
int64_t cents(const std::string& amount) { return std::stoll(amount); }

struct Voucher {
  int32_t idTrans = 0;
  std::string type = "FA";
  int32_t number = 0;
  DayNumber date = makeDate(3, 10, 2024);
  int16_t state = 16;
  int32_t client = 1;
  std::string vat = "RI";
  std::string cuit = "30708451238";
  std::string name = "Ferretería Los Andes S.R.L.";
  std::string gravado = "100.00", gravado2 = "0", gravado3 = "0";
  std::string iva = "21.00", iva2 = "0", iva3 = "0";
  std::string noGravado = "0", exento = "0";
  std::string total = "121.00";
  std::string rate = "1";
  DayNumber due = makeDate(4, 9, 2024);
};

class ExportReceTest : public ProcedureTest {
 protected:
  void SetUp() override {
    ProcedureTest::SetUp();
    addCompany();
    addBranch(1, 3);
    addType("FA", "01", 1, 1);
    addType("NCA", "03", 1, -1);
    addType("RC", "", 1, 0);
    for (auto [id, code] : std::vector<std::pair<std::string, std::string>>{
             {"RI", "01"}, {"EX", "04"}, {"NC", "07"}, {"DN", "96"}, {"CE", "09"}, {"SC", ""}})
      addVat(id, code);
    addClient(1, "30708451238");
  }

  static void addType(const std::string& id, const std::string& afip, int16_t branch, int16_t sales) {
    addVoucherType({.id = id, .afip = afip, .branch = branch, .sales = sales});
  }

  // One run of the procedure for the range, with the user's further settings.
  void run(DayNumber from = kMarch1, DayNumber to = kMarch31, const std::vector<std::pair<std::string, std::string>>& more = {}) {
    ExportRece procedure;
    runWith(procedure, from, to, more);
  }
  void runWith(ExportRece& procedure, DayNumber from, DayNumber to,
               const std::vector<std::pair<std::string, std::string>>& more = {}) {
    ProcedureTest::run(procedure, [&](ScriptedUser& user) {
      typeRange(user, from, to);
      for (const auto& [name, value] : more) user.set(name, value);
    });
  }

  std::string outputFile() const { return ProcedureTest::outputFile("Facturas_Autorizacion.txt"); }

  // The file's lines, without their line ends.
  std::vector<std::string> lines() const { return readLines(outputFile()).value_or(std::vector<std::string>{}); }

  static std::vector<std::string> batches() {
    return sqlRows("SELECT Lote, Descripcion, Id_Tipo_Con, Id_Lote_Tipo, Fecha, Fecha_Desde, Fecha_Hasta, Cantidad, Importe"
                " FROM Cbtes_Lotes ORDER BY Lote");
  }
  // Each voucher as "Id_Trans:Lote".
  static std::vector<std::string> marks() { return sqlRows("SELECT Id_Trans, Lote FROM Cbtes ORDER BY Id_Trans"); }
};

// ---------------------------------------------------------------- the file, the batch, the marks

TEST_F(ExportReceTest, ThreeVouchersGiveThreeLinesASummaryABatchAndTheirMarks) {
  Voucher a;
  a.idTrans = 1, a.number = 7;
  Voucher b;
  b.idTrans = 2, b.number = 5, b.gravado = "2000.00", b.iva = "420.00", b.total = "2450.50", b.noGravado = "30.50";
  Voucher c;
  c.idTrans = 3, c.type = "NCA", c.number = 2, c.date = kMarch31, c.gravado = "50.00", c.iva = "10.50",
  c.exento = "9.99", c.total = "70.49";
  for (const Voucher& v : {a, b, c}) addVoucher(v);
  // Left out: another state, a date outside the range, a type outside the sales book.
  Voucher authorised = a;
  authorised.idTrans = 4, authorised.number = 8, authorised.state = 10;
  Voucher april = a;
  april.idTrans = 5, april.number = 9, april.date = makeDate(4, 1, 2024);
  Voucher receipt = a;
  receipt.idTrans = 6, receipt.type = "RC", receipt.number = 10;
  for (const Voucher& v : {authorised, april, receipt}) addVoucher(v);

  run();

  EXPECT_EQ(GLO_QUERY,
            " SELECT C.Fecha,K.Id_Tributario,S.Sucursal_Nro,C.COMPROBANTE_NRO,K.Compromete_Factura,"
            "k.Compromete_Factura,   C.Id_Iva,C.Cuit,C.Destinatario,C.Imp_IVA,C.Imp_IVA2,C.Imp_IVA3,C.Imp_Gravado,"
            "C.Imp_Gravado2,C.Imp_Gravado3,  C.Imp_Exento,C.IMP_TOTAL,C.Imp_NoGravado,c.Fecha_Venc, C.ID_TRANS, "
            "L.cuit FROM Cbtes C,  Cbtes_Tipos K, Clientes L, Empresas_Suc S  WHERE  C.Id_Tipo_Cbte =  "
            "K.Id_Tipo_Cbte  AND K.Id_Sucursal = S.Id_Sucursal AND C.ID_cliente = L.Id_Cliente  AND "
            "C.ID_ESTADO_CBTE = 16  AND k.Compromete_Factura in (1,-1)  AND C.FECHA >= '20240301' AND "
            "C.FECHA < '20240401' ORDER BY K.Id_Tributario,C.COMPROBANTE_NRO");
  std::vector<std::string> file = lines();
  ASSERT_EQ(file.size(), 4u);
  for (const std::string& line : file) EXPECT_EQ(charLength(line), rece::kLineLength) << line;
  // By the type's AFIP code, then by number.
  std::vector<std::string> numbers;
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(voucherField(file[i], 1), "1");
    numbers.push_back(voucherField(file[i], 6));
  }
  EXPECT_EQ(numbers, (std::vector<std::string>{"00000005", "00000007", "00000002"}));
  EXPECT_EQ(voucherField(file[0], 11), fit("Ferretería Los Andes S.R.L.", 30));

  const std::string& summary = file[3];
  EXPECT_EQ(summaryField(summary, 1), "2");
  EXPECT_EQ(sub(summary, 21, 8), "00000003");  // positions 21 to 28
  EXPECT_EQ(summaryField(summary, 2), "202403");
  EXPECT_EQ(summaryField(summary, 6), "30712345671");  // the company's CUIT, read by its digits
  // Each total is the sum of the lines' amounts: total, non-taxed, taxed, VAT, exempt.
  const std::pair<size_t, size_t> totalled[] = {{12, 8}, {13, 9}, {14, 10}, {15, 11}, {17, 13}};
  for (auto [lineField, summaryFieldNo] : totalled) {
    int64_t sum = 0;
    for (size_t i = 0; i < 3; ++i) sum += cents(voucherField(file[i], lineField));
    EXPECT_EQ(cents(summaryField(summary, summaryFieldNo)), sum) << "voucher field " << lineField;
  }
  EXPECT_EQ(summaryField(summary, 8), "000000000264199");  // 121.00 + 2450.50 + 70.49
  EXPECT_EQ(summaryField(summary, 18), std::string(61, '0') + "*");

  EXPECT_EQ(batches(), (std::vector<std::string>{
                           "20240331|SOLICITUD AUTORIZACION R.E.C.E.: 20240331|3|2|2024-04-02|2024-03-01|2024-03-31|"
                           "3.00|2641.99"}));
  EXPECT_EQ(marks(), (std::vector<std::string>{"1|20240331", "2|20240331", "3|20240331", "4|", "5|", "6|"}));
  EXPECT_EQ(boxes("Apertura de Archivo").size(), 1u);
  EXPECT_EQ(GLOBALRESPONSE, kRequestCompleted);
}

TEST_F(ExportReceTest, ARangeWithoutVouchersWritesOnlyTheSummaryAndNoBatch) {
  Voucher february;
  february.idTrans = 1, february.number = 1, february.date = makeDate(2, 29, 2024);
  addVoucher(february);
  run();

  const std::string zeros(15, '0');
  std::string expected = "2" "000000" + std::string(13, ' ') + "00000000" + std::string(17, ' ') + "30712345671" +
                         std::string(22, ' ');
  for (int i = 0; i < 10; ++i) expected += zeros;
  expected += std::string(61, '0') + "*";
  EXPECT_EQ(lines(), (std::vector<std::string>{expected}));
  EXPECT_TRUE(batches().empty());
  EXPECT_EQ(marks(), (std::vector<std::string>{"1|"}));
}

TEST_F(ExportReceTest, TheBuyersDocumentFollowsTheVatCategory) {
  addClient(2, "30708451238");
  struct Case {
    std::string vat, voucherCuit;
    std::string field9, field10;
  } cases[] = {
      {"NC", "20123456786", "07", "00012345678"},    // 07: the document number inside the CUIT
      {"DN", "20123456786", "96", "00012345678"},
      {"RI", "20123456786", "01", "20123456786"},    // the CUIT unchanged
      {"CE", "55000002207", "09", "55000002207"},
      {"SC", "20123456786", "  ", "20123456786"},    // a blank code
      {"ZZ", "20123456786", "  ", "20123456786"},    // a category that does not exist
      {"RI", "", "01", "30708451238"},               // no CUIT on the voucher: the client's
      {"NC", "", "07", "00070845123"},
      {"NC", "20-12345678-6", "07", "00012345678"},  // written with hyphens: read by its digits
      {"RI", "20-12345678-6", "01", "20123456786"},
  };
  int32_t n = 0;
  for (const Case& c : cases) {
    Voucher v;
    v.idTrans = ++n, v.number = n, v.client = 2, v.vat = c.vat, v.cuit = c.voucherCuit;
    addVoucher(v);
  }
  run();

  std::vector<std::string> file = lines();
  ASSERT_EQ(file.size(), std::size(cases) + 1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].vat + " " + cases[i].voucherCuit);
    EXPECT_EQ(voucherField(file[i], 9), cases[i].field9);
    EXPECT_EQ(voucherField(file[i], 10), cases[i].field10);
  }
}

TEST_F(ExportReceTest, NumbersAndAmountsInTheirForms) {
  addBranch(2, 12345);
  addType("FA5", "01", 2, 1);
  struct Case {
    Voucher v;
    std::string total, noGravado, gravado, iva, exento;
  };
  auto voucher = [](int32_t id, std::string rate, std::string gravado, std::string iva, std::string total) {
    Voucher v;
    v.idTrans = id, v.number = id, v.rate = rate, v.gravado = gravado, v.iva = iva, v.total = total;
    return v;
  };
  std::vector<Case> cases = {
      // A foreign currency at 3: every amount converted, the total their sum, whatever is stored.
      {voucher(1, "3", "100.00", "21.00", "999.00"), "000000000036300", "000000000000000", "000000000030000",
       "000000000006300", "000000000000000"},
      // In pesos the stored total stands.
      {voucher(2, "1", "100.00", "21.00", "130.00"), "000000000013000", "000000000000000", "000000000010000",
       "000000000002100", "000000000000000"},
      // Products round to 2 decimals, half away from zero: 0.33 x 1.5 = 0.495.
      {voucher(3, "1.5", "0.33", "0", "0.33"), "000000000000050", "000000000000000", "000000000000050",
       "000000000000000", "000000000000000"},
      // No rate found: nothing converts.
      {voucher(4, "0", "100.00", "21.00", "121.00"), "000000000000000", "000000000000000", "000000000000000",
       "000000000000000", "000000000000000"},
  };
  Voucher three = voucher(5, "2", "10.00", "2.10", "0");
  three.gravado2 = "20.00", three.gravado3 = "30.00", three.iva2 = "2.10", three.iva3 = "1.00";
  three.noGravado = "1.25", three.exento = "4.00";
  cases.push_back({three, "000000000014090", "000000000000250", "000000000012000", "000000000001040",
                   "000000000000800"});
  Voucher big = voucher(123456789, "1", "-100.00", "-21.00", "-121.00");
  big.type = "FA5";
  cases.push_back({big, "-00000000012100", "000000000000000", "-00000000010000", "-00000000002100",
                   "000000000000000"});
  for (const Case& c : cases) addVoucher(c.v);
  run();

  std::vector<std::string> file = lines();
  ASSERT_EQ(file.size(), cases.size() + 1);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].v.idTrans);
    EXPECT_EQ(voucherField(file[i], 12), cases[i].total);
    EXPECT_EQ(voucherField(file[i], 13), cases[i].noGravado);
    EXPECT_EQ(voucherField(file[i], 14), cases[i].gravado);
    EXPECT_EQ(voucherField(file[i], 15), cases[i].iva);
    EXPECT_EQ(voucherField(file[i], 17), cases[i].exento);
  }
  // Point of sale 12345 and number 123456789 keep their last digits.
  EXPECT_EQ(voucherField(file[5], 5), "2345");
  EXPECT_EQ(voucherField(file[5], 6), "23456789");
  EXPECT_EQ(voucherField(file[5], 7), "23456789");
  EXPECT_EQ(voucherField(file[0], 5), "0003");
  EXPECT_EQ(voucherField(file[0], 6), "00000001");
}

// Each line shows the amounts that the voucher's rate, read by its id into
// the column's declared decimals, gives: whatever the rate stored (none,
// many decimals, more than the column keeps).
TEST_F(ExportReceTest, EachLineConvertsByTheRateReadByTheVouchersId) {
  const char* rates[] = {"1", "3", "1.5", "0.3333", "0.33335", "1234.56789", "0.0001", "0.00004", "350.25", "0"};
  int32_t id = 0;
  for (const char* rate : rates) {
    Voucher v;
    v.idTrans = ++id, v.number = id, v.rate = rate, v.gravado = "1234.57", v.iva = "259.26", v.total = "1493.83";
    addVoucher(v);
  }
  Voucher none;
  none.idTrans = ++id, none.number = id;
  addVoucher(none);
  execute("UPDATE Cbtes SET Cotizacion = NULL WHERE Id_Trans = " + std::to_string(id));
  // Vouchers the statement leaves out do not disturb the others' rates.
  Voucher other = none;
  other.idTrans = ++id, other.number = id, other.state = 10, other.rate = "7";
  addVoucher(other);
  run();

  std::vector<std::string> file = lines();
  ASSERT_EQ(file.size(), static_cast<size_t>(id));  // every voucher in state 16 and the summary
  for (size_t i = 0; i + 1 < file.size(); ++i) {
    const int32_t voucher = static_cast<int32_t>(longFromText(voucherField(file[i], 6)));
    SCOPED_TRACE(voucher);
    Decimal rate = CBT2.Cotizacion;
    rate.assign(numberFromText(
        SQL.FETCH(1, "SELECT Cotizacion FROM Cbtes WHERE ID_TRANS = ?", {db::Value(int64_t{voucher})})));
    Decimal gravado(15, 2);
    gravado = numberFromText(sqlRows("SELECT Imp_Gravado FROM Cbtes WHERE Id_Trans = " + std::to_string(voucher))[0]) * rate;
    EXPECT_EQ(voucherField(file[i], 14), centsWithSign(gravado, 15));
  }
}

TEST_F(ExportReceTest, TheOptionsShowInTheirFieldsAndAreRemembered) {
  Voucher v;
  v.idTrans = 1, v.number = 1, v.date = makeDate(3, 5, 2024), v.due = makeDate(3, 20, 2024);
  addVoucher(v);
  Voucher noDue = v;
  noDue.idTrans = 2, noDue.number = 2, noDue.due = 0;
  addVoucher(noDue);

  struct Case {
    std::vector<std::pair<std::string, std::string>> settings;
    std::string f2, f22, f23, f25;
  } cases[] = {
      {{}, "00000000", "00000000", "00000000", "      "},
      {{{"Loc:Informar_fecha", "1"},
        {"Loc:Completar_Ceros_Desde", "1"},
        {"Loc:Periodo_Desde", std::to_string(makeDate(2, 1, 2024))},
        {"Loc:Periodo_Hasta", std::to_string(makeDate(2, 29, 2024))}},
       "20240305", "20240201", "20240229", "000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.f2);
    ExportRece procedure;
    runWith(procedure, kMarch1, kMarch31, c.settings);
    std::vector<std::string> file = lines();
    ASSERT_EQ(file.size(), 3u);
    EXPECT_EQ(voucherField(file[0], 2), c.f2);
    EXPECT_EQ(voucherField(file[0], 22), c.f22);
    EXPECT_EQ(voucherField(file[0], 23), c.f23);
    EXPECT_EQ(voucherField(file[0], 24), "20240320");
    EXPECT_EQ(voucherField(file[1], 24), "00000000");  // no due date
    EXPECT_EQ(voucherField(file[0], 25), c.f25);
    EXPECT_EQ(FetchUserVar("Export:RECE", "Loc:Fecha_Desde"), c.f22);
    EXPECT_EQ(FetchUserVar("Export:RECE", "Loc:Fecha_Hasta"), c.f23);
  }
  EXPECT_EQ(FetchUserVar("Export:RECE", "Loc:Informar_fecha"), "1");
  EXPECT_EQ(FetchUserVar("Export:RECE", "Loc:Completar_Ceros_Desde"), "1");
  // The next call starts from them; the dates start empty.
  ExportRece next;
  user_ = ScriptedUser();
  {
    UserScope scope(user_);
    runProcedure([&] { next.Run(); });
  }
  EXPECT_EQ(next.Loc_Informar_fecha, 1);
  EXPECT_EQ(next.Loc_Completar_Ceros_Desde, 1);
  EXPECT_EQ(next.Loc_Periodo_Desde, 0);
  EXPECT_EQ(next.Loc_FechaDesde, 0);
}

TEST_F(ExportReceTest, TheCalendarButtonsFillTheirOwnTwoDates) {
  Voucher v;
  v.idTrans = 1, v.number = 1;
  addVoucher(v);
  // Button 5 gives the vouchers' range, button 15 the service period; each
  // through the date-range window, where the user types the two dates.
  user_ = ScriptedUser();
  user_.press("5").set("GLO:FECHA_DESDE", "2024-03-01").set("GLO:FECHA_HASTA", "2024-03-31").press("&Aceptar");
  ExportRece first;
  user_.press("15").set("GLO:FECHA_DESDE", "2024-02-01").set("GLO:FECHA_HASTA", "2024-02-29").press("&Aceptar");
  user_.press("?Pause");
  {
    UserScope scope(user_);
    runProcedure([&] { first.Run(); });
  }
  EXPECT_EQ(first.Loc_FechaDesde, kMarch1);
  EXPECT_EQ(first.Loc_FechaHasta, kMarch31);
  std::vector<std::string> file = lines();
  ASSERT_EQ(file.size(), 2u);
  EXPECT_EQ(voucherField(file[0], 22), "20240201");
  EXPECT_EQ(voucherField(file[0], 23), "20240229");
}

TEST_F(ExportReceTest, TotalsHoldTheFifteenDigitsOfTheirFields) {
  // Beyond 999,999,999.99 the totals go on adding.
  for (int32_t n = 1; n <= 2; ++n) {
    Voucher v;
    v.idTrans = n, v.number = n, v.gravado = "600000000.00", v.iva = "0", v.total = "600000000.00";
    addVoucher(v);
  }
  run();
  std::vector<std::string> file = lines();
  ASSERT_EQ(file.size(), 3u);
  EXPECT_EQ(summaryField(file[2], 8), "000120000000000");
  EXPECT_EQ(summaryField(file[2], 10), "000120000000000");
  EXPECT_EQ(batches().size(), 1u);
}

TEST_F(ExportReceTest, AnAmountTooLongForItsFieldPostsNothing) {
  Voucher v;
  v.idTrans = 1, v.number = 1, v.gravado = "7000000000000.00", v.rate = "2", v.total = "0";
  addVoucher(v);
  run();
  std::vector<std::string> errors = boxes("Error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("15 caracteres"), std::string::npos) << errors[0];
  EXPECT_TRUE(batches().empty());
  EXPECT_EQ(marks(), (std::vector<std::string>{"1|"}));
}

// ---------------------------------------------------------------- the batch number

TEST_F(ExportReceTest, ASecondRequestForTheSameLastDateTakesTheTimeInItsNumber) {
  Voucher v;
  v.idTrans = 1, v.number = 1;
  addVoucher(v);
  run();
  run();
  EXPECT_EQ(lines().size(), 2u);
  std::vector<std::string> numbers;
  for (const std::string& row : batches()) numbers.push_back(row.substr(0, row.find('|')));
  EXPECT_EQ(numbers, (std::vector<std::string>{"20240331", "20240331-10:30:00"}));
  EXPECT_EQ(marks(), (std::vector<std::string>{"1|20240331-10:30:00"}));

  // A third one within the same second cannot take a number: nothing is
  // written and the vouchers keep the batch they had.
  run();
  EXPECT_EQ(fileText(outputFile()), "");
  EXPECT_EQ(batches().size(), 2u);
  EXPECT_EQ(marks(), (std::vector<std::string>{"1|20240331-10:30:00"}));
}

// ---------------------------------------------------------------- failures

TEST_F(ExportReceTest, AnOutputFileThatCannotBeOpenedPostsNothing) {
  Voucher v;
  v.idTrans = 1, v.number = 1;
  addVoucher(v);
  // TEMP names a file, so the folder under it cannot be made.
  ASSERT_EQ(writeFileBytes(folder_.string() + "/ocupado", "x"), 0);
  setEnvVar("TEMP", folder_.string() + "/ocupado");
  run();

  std::vector<std::string> errors = boxes("Error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Facturas_Autorizacion.txt"), std::string::npos) << errors[0];
  EXPECT_TRUE(batches().empty());
  EXPECT_EQ(marks(), (std::vector<std::string>{"1|"}));
}

// A day the calendar does not hold (the last days of 1800, typed as day
// numbers) would have been the empty literal, and the range would have lost
// its start.
TEST_F(ExportReceTest, ADayOutsideTheCalendarStopsTheRunInsteadOfDroppingTheBound) {
  for (DayNumber from : {DayNumber{1}, DayNumber{3}}) {
    SCOPED_TRACE(from);
    Voucher early;
    early.idTrans = 1, early.number = 1, early.date = makeDate(1, 10, 2020);
    execute("DELETE FROM Cbtes");
    addVoucher(early);
    run(from, kMarch31);
    std::vector<std::string> stops;
    for (const TranscriptEntry& e : user_.transcript())
      if (e.kind == TranscriptEntry::Kind::Stop) stops.push_back(e.text);
    EXPECT_EQ(stops, (std::vector<std::string>{"El día número " + std::to_string(from) +
                                               " no es una fecha del calendario (años 1801 a 9999): no puede limitar "
                                               "la consulta y el proceso se detiene."}));
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(batches().empty());
    EXPECT_EQ(marks(), (std::vector<std::string>{"1|"}));
  }
}

TEST_F(ExportReceTest, AFileThatRefusesItsLinesPostsNothing) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  // A few lines stay in the file's buffer until the end; many fail on the way.
  for (int32_t vouchers : {3, 40}) {
    SCOPED_TRACE(vouchers);
    execute("DELETE FROM Cbtes");
    for (int32_t n = 1; n <= vouchers; ++n) {
      Voucher v;
      v.idTrans = n, v.number = n;
      addVoucher(v);
    }
    ExportRece procedure;
    procedure.DefaultOutputName = "/dev/full";
    procedure.WriterOptions.deleteFirst = 0;
    runWith(procedure, kMarch1, kMarch31);

    std::vector<std::string> errors = boxes("Error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/dev/full"), std::string::npos) << errors[0];
    EXPECT_TRUE(boxes("Apertura de Archivo").empty());
    EXPECT_TRUE(batches().empty());
    EXPECT_EQ(sqlRows("SELECT COUNT(*) FROM Cbtes WHERE Lote <> ''"), (std::vector<std::string>{"0"}));
    EXPECT_EQ(GLOBALRESPONSE, kRequestCancelled);
  }
}

TEST_F(ExportReceTest, AStatementThatCannotBeReadIsToldAndPostsNothing) {
  Voucher v;
  v.idTrans = 1, v.number = 1;
  addVoucher(v);
  // Without the clients' table the voucher statement cannot run: that must
  // not pass for a range without vouchers.
  execute("DROP TABLE Clientes");
  run();

  std::vector<std::string> errors = boxes("Error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("No se pudieron leer los comprobantes"), std::string::npos) << errors[0];
  EXPECT_TRUE(boxes("Apertura de Archivo").empty());
  EXPECT_EQ(GLOBALRESPONSE, kRequestCancelled);
  EXPECT_TRUE(lines().empty());
  EXPECT_TRUE(batches().empty());
  EXPECT_EQ(marks(), (std::vector<std::string>{"1|"}));
}

TEST_F(ExportReceTest, AMarkThatFailsUndoesTheBatchAndEveryMark) {
  for (int32_t n = 1; n <= 3; ++n) {
    Voucher v;
    v.idTrans = n, v.number = n;
    addVoucher(v);
  }
  // The second voucher cannot be marked.
  std::shared_ptr<db::Connection> connection = threadConnection();
  std::unique_ptr<db::Statement> trigger =
      connection->prepare("CREATE TRIGGER no_mark BEFORE UPDATE OF Lote ON Cbtes WHEN NEW.Id_Trans = 2"
                          " BEGIN SELECT RAISE(ABORT, 'bloqueado'); END");
  ASSERT_NE(trigger, nullptr) << connection->lastError().message;
  trigger->step();
  ASSERT_FALSE(trigger->failed()) << trigger->error().message;
  run();

  // The file was written whole, but it does not stand for a batch: it goes.
  EXPECT_FALSE(fileExists(outputFile()));
  std::vector<std::string> errors = boxes("Error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("20240331"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("|El archivo " + mapPath(outputFile()) + " se eliminó."), std::string::npos) << errors[0];
  EXPECT_TRUE(batches().empty());
  EXPECT_EQ(marks(), (std::vector<std::string>{"1|", "2|", "3|"}));
}

// ---------------------------------------------------------------- the forms

TEST(ExportReceForms, EachLineTypeIs290Characters) {
  EXPECT_EQ(kVoucherLine.length(), 290u);
  EXPECT_EQ(kSummaryLine.length(), 290u);
}

TEST(ExportReceForms, AmountsAndDocumentCodes) {
  const std::pair<const char*, const char*> amounts[] = {
      {"1234.56", "000000000123456"}, {"-1234.56", "-00000000123456"}, {"0", "000000000000000"},
      {"0.005", "000000000000001"},   {"9999999999999.99", "999999999999999"},
  };
  for (auto [value, form] : amounts) EXPECT_EQ(centsWithSign(Decimal::parse(value), 15), form) << value;
  const std::pair<const char*, const char*> codes[] = {{"80", "80"}, {"96", "96"}, {"07", "96"}, {"09", "09"},
                                                       {"01", "80"}, {"", "80"},   {"7", "80"}};
  for (auto [vat, code] : codes) EXPECT_EQ(rece::documentCode(vat), code) << vat;
}

}  // namespace
}  // namespace tolv
