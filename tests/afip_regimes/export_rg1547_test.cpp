// Export:RG1547 run as a person runs it: the range typed or chosen in the
// date-range window, the voucher-type filter, the start button; the lines of
// "Detalle.txt" read back whole and field by field.
#include "afip_regimes/export_rg1547.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "platform/datalib.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/valores.h"
#include "platform/dictionary/valores_mov.h"
#include "platform/runtime.h"
#include "stand_in/runtime/window/scripted_user.h"
#include "tests/afip_regimes/withholding_export_fixture.h"

namespace tolv {
namespace {

using namespace regimes_testing;

const std::string kFile = "Detalle.txt";

// A payment voucher: a row of the shared fixture; payment() gives what a
// case leaves out.
using Payment = testing::VoucherRow;

// A value (a cheque) that a payment moves.
struct Cheque {
  int32_t id = 1;
  int32_t idTrans = 1;
  int16_t tipo = 1;
  int32_t nro = 87654321;
  std::string cuit = "20123456786";
  int16_t cuenta = 1;
  std::string importe = "1500.00";
};

// Field n (1-based) of a line.
std::string field(const std::string& line, size_t n) {
  long start = 1;
  for (size_t i = 0; i + 1 < n; ++i) start += rg1547::kLine[i].width;
  return sub(line, start, rg1547::kLine[n - 1].width);
}

// The payment types of the withholding fixture (OP moves the payments book,
// OPR the other way, FC does not) with the value tables around them.
class ExportRg1547Test : public WithholdingExportTest {
 protected:
  void SetUp() override {
    WithholdingExportTest::SetUp();
    execute("INSERT INTO Valores_Tipos (Id_Tipo_Val, Id_Tributario) VALUES (1, '01'), (2, '02')");
    execute("INSERT INTO Valores_Monedas (Id_Moneda, Id_Tributario) VALUES ('PES', 'PES'), ('DOL', 'DOL')");
    execute("INSERT INTO Cbtes_Cond_Pago (Id_Cond_Pago, Id_Tributario) VALUES (1, '1'), (2, '2')");
    execute("INSERT INTO Bancos (Id_Banco, Cuit) VALUES (7, '30500010912')");
    // Account 1 is of bank 7; account 2 names a bank that is not there.
    execute("INSERT INTO Bancos_Ctas (Id_Cta_Banco, Id_Banco) VALUES (1, 7), (2, 99)");
  }

  // The payment these tests start from, for what a case leaves out: payment
  // order 1234 (transaction 1) of March 5th (its VAT period too) in state
  // 10, payment condition 1, in pesos, to Ferretería Los Andes S.R.L.
  // (30708451238), for 1500.00.
  static Payment payment(const Payment& v) {
    return testing::completed(v, {.idTrans = 1, .type = "OP", .number = 1234, .date = kMarch5, .periodoIva = kMarch5,
                                  .state = 10, .currency = "PES", .cuit = "30708451238",
                                  .name = "Ferretería Los Andes S.R.L.", .total = "1500.00", .condPago = 1});
  }
  static void addPayment(const Payment& v) { ProcedureTest::addVoucher(payment(v)); }
  // The value and its movement on the voucher.
  static void addCheque(const Cheque& v) {
    ACCESS_VALORES.Clear();
    VAL.Id_Valor = v.id;
    VAL.Id_Trans = v.idTrans;
    VAL.Id_Tipo_Val = v.tipo;
    VAL.Valor_Nro = v.nro;
    VAL.Cuit = v.cuit;
    VAL.Id_Cta_Banco = v.cuenta;
    VAL.Importe = Decimal::parse(v.importe);
    ASSERT_EQ(ACCESS_VALORES.Insert(), 0);
    ACCESS_VALORES_MOV.Clear();
    VALM.Id_Valor = v.id;
    VALM.Id_Trans = v.idTrans;
    VALM.Nro_Linea = 1;
    ASSERT_EQ(ACCESS_VALORES_MOV.Insert(), 0);
  }
  static void clearPayments() {
    for (const char* table : {"Cbtes", "Valores", "Valores_Mov"}) execute(std::string("DELETE FROM ") + table);
  }

  // One call over March with the user's further actions.
  void runRg1547(const std::function<void(ScriptedUser&)>& more = {}) {
    ExportRg1547 procedure;
    runRg1547(procedure, more);
  }
  void runRg1547(ExportRg1547& procedure, const std::function<void(ScriptedUser&)>& more = {}) {
    run(procedure, range(kMarch1, kMarch31, more));
  }

  std::vector<std::string> fileLines() const { return WithholdingExportTest::fileLines(kFile); }
  // Field n of every line, without its blanks.
  std::vector<std::string> column(size_t n) const {
    std::vector<std::string> found;
    for (const std::string& line : fileLines()) found.push_back(trim(field(line, n)));
    return found;
  }
};

TEST(Rg1547Line, TheFieldsFillTheLineOf152Characters) {
  const size_t total = std::accumulate(rg1547::kLine.begin(), rg1547::kLine.end(), size_t{0},
                                       [](size_t sum, const RecordField& f) { return sum + f.width; });
  EXPECT_EQ(total, rg1547::kLineLength);
}

TEST_F(ExportRg1547Test, AValueOfAPaymentGivesItsLine) {
  addPayment({});
  addCheque({});
  runRg1547();

  EXPECT_EQ(GLO_QUERY,
            " SELECT C.Fecha,T.Id_Tributario,V.Valor_Nro,V.Cuit,V.Importe,B.Cuit,CP.Id_Tributario,C.Cuit,"
            " C.Destinatario,CT.Id_Tributario,C.Comprobante_Nro,C.Imp_Total,VM.Id_Tributario  FROM Valores_Mov M,"
            " Valores_Tipos T, Valores V, Valores_Monedas VM, Bancos_Ctas BC LEFT OUTER JOIN Bancos B ON B.Id_Banco"
            " = Bc.Id_Banco,  Cbtes_Tipos CT, Cbtes C LEFT OUTER JOIN Cbtes_Cond_Pago CP ON CP.Id_Cond_Pago ="
            " C.Id_Cond_Pago  WHERE C.Id_Trans = M.Id_Trans AND V.Id_Valor = M.Id_Valor AND T.Id_Tipo_Val ="
            " V.id_Tipo_Val AND BC.Id_Cta_Banco = V.Id_Cta_Banco AND CT.Id_Tipo_Cbte = C.Id_Tipo_Cbte AND"
            " VM.Id_Moneda = C.Id_Moneda AND C.Id_Estado_Cbte <> 3 AND CT.Compromete_Pagos IN (1,-1)  AND"
            " C.Periodo_Iva >= '20240301' AND C.Periodo_Iva < '20240401' ORDER BY C.Fecha,V.Importe");
  const std::string expected = std::string("05032024") + "01" + fit("", 22) + "87654321" + "20123456786" +
                               "        1500.00" + "30500010912" + " 1" + "30708451238" +
                               fit("Ferretería Los Andes S.R.L.", 30) + "06" + "        1234" +
                               "        1500.00" + "PES";
  ASSERT_EQ(charLength(expected), rg1547::kLineLength);
  EXPECT_EQ(fileLines(), std::vector<std::string>{expected});
  // Code page 1252 on disk: the accented letter is one byte.
  EXPECT_EQ(readFileBytes(outputFile(kFile))->size(), rg1547::kLineLength + 2);
  EXPECT_TRUE(boxes("Error").empty());
  EXPECT_EQ(boxes("Apertura de Archivo").size(), 1u);
  EXPECT_EQ(GLOBALRESPONSE, kRequestCompleted);
}

TEST_F(ExportRg1547Test, EachValueMovementOfAQualifyingPaymentGivesALineByDateAndAmount) {
  // Voucher number tells which one a line belongs to.
  addPayment({.idTrans = 1, .number = 1, .date = makeDate(3, 9, 2024)});
  addCheque({.id = 1, .idTrans = 1, .importe = "300.00"});
  addCheque({.id = 2, .idTrans = 1, .importe = "200.00"});
  addCheque({.id = 3, .idTrans = 1, .importe = "250.00"});
  // Dated earlier: its value comes first whatever its amount.
  addPayment({.idTrans = 2, .type = "OPR", .number = 2, .date = makeDate(3, 2, 2024)});
  addCheque({.id = 4, .idTrans = 2, .importe = "900.00"});
  // The last day of the range is in it; the day after is not.
  addPayment({.idTrans = 3, .number = 3, .periodoIva = kMarch31});
  addCheque({.id = 5, .idTrans = 3});
  addPayment({.idTrans = 4, .number = 4, .periodoIva = makeDate(4, 1, 2024)});
  addCheque({.id = 6, .idTrans = 4});
  addPayment({.idTrans = 5, .number = 5, .periodoIva = makeDate(2, 29, 2024)});
  addCheque({.id = 7, .idTrans = 5});
  // Cancelled, and of a type that does not move the payments book.
  addPayment({.idTrans = 6, .number = 6, .state = 3});
  addCheque({.id = 8, .idTrans = 6});
  addPayment({.idTrans = 7, .type = "FC", .number = 7});
  addCheque({.id = 9, .idTrans = 7});
  // A value without a bank account gives no line.
  addPayment({.idTrans = 8, .number = 8});
  addCheque({.id = 10, .idTrans = 8, .cuenta = 0});
  runRg1547();

  EXPECT_EQ(column(11), (std::vector<std::string>{"2", "3", "1", "1", "1"}));
  EXPECT_EQ(column(5), (std::vector<std::string>{"900.00", "1500.00", "200.00", "250.00", "300.00"}));
  EXPECT_EQ(column(1), (std::vector<std::string>{"02032024", "05032024", "09032024", "09032024", "09032024"}));
  // Every line repeats its voucher: type code, counterparty, total, currency.
  EXPECT_EQ(column(10), (std::vector<std::string>{"07", "06", "06", "06", "06"}));
  EXPECT_EQ(column(12), std::vector<std::string>(5, "1500.00"));
  EXPECT_EQ(column(13), std::vector<std::string>(5, "PES"));
}

TEST_F(ExportRg1547Test, ColumnsStandInTheirFieldsAsTheDatabaseGivesThem) {
  struct Case {
    const char* what;
    Payment voucher;
    Cheque value;
    size_t n;
    std::string expected;  // the field as written
  } cases[] = {
      {"a bank account without its bank", {}, {.cuenta = 2}, 6, std::string(11, ' ')},
      {"a voucher without a payment condition", {.condPago = 0}, {}, 7, "  "},
      {"a value without a CUIT", {}, {.cuit = ""}, 4, std::string(11, ' ')},
      {"a CUIT with hyphens", {}, {.cuit = "20-12345678-6"}, 4, "20123456786"},
      {"the voucher's CUIT with hyphens", {.cuit = "30-70845123-8"}, {}, 8, "30708451238"},
      {"a negative amount", {}, {.importe = "-12.50"}, 5, "         -12.50"},
      {"the widest amount", {}, {.importe = "999999999999.99"}, 5, "999999999999.99"},
      {"a name longer than 30", {.name = std::string(28, 'N') + "ÑÁRRAGA S.A."}, {}, 9,
       std::string(28, 'N') + "ÑÁ"},
      {"the other currency", {.currency = "DOL"}, {}, 13, "DOL"},
      {"the payment condition", {.condPago = 2}, {}, 7, " 2"},
      {"the value's type", {}, {.tipo = 2}, 2, "02"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearPayments();
    addPayment(c.voucher);
    addCheque(c.value);
    runRg1547();
    std::vector<std::string> lines = fileLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(charLength(lines[0]), rg1547::kLineLength);
    EXPECT_EQ(field(lines[0], c.n), c.expected);
  }
}

TEST_F(ExportRg1547Test, AValueTooWideForItsFieldStopsTheRunInsteadOfBeingCut) {
  struct Case {
    const char* what;
    Payment voucher;
    Cheque value;
    std::string reason;
  } cases[] = {
      {"an amount of 16 characters", {}, {.importe = "1000000000000.00"},
       "El importe del valor \"1000000000000.00\" no cabe en 15 caracteres"},
      {"a total of 16 characters", {.total = "-999999999999.99"}, {},
       "El total del comprobante \"-999999999999.99\" no cabe en 15 caracteres"},
      {"a CUIT that is no CUIT", {}, {.cuit = "20-12345678-6 bis"},
       "El CUIT del valor \"20123456786 bis\" no cabe en 11 caracteres"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearPayments();
    // A good line first: the file is left incomplete, removed and not offered.
    addPayment({.idTrans = 1, .number = 1, .date = kMarch1});
    addCheque({.id = 1, .idTrans = 1});
    Payment v = c.voucher;
    v.idTrans = 2, v.number = 4321;
    addPayment(v);
    Cheque value = c.value;
    value.id = 2, value.idTrans = 2;
    addCheque(value);
    runRg1547();
    EXPECT_EQ(boxes("Error"), std::vector<std::string>{"Comprobante 4321 del 05/03/2024: " + c.reason +
                                                         ".|El archivo " + mapPath(temp_ + "\\Norvalis\\Detalle.txt") +
                                                         " quedó incompleto y se eliminó."});
    EXPECT_FALSE(fileExists(temp_ + "\\Norvalis\\Detalle.txt"));
    EXPECT_TRUE(boxes("Apertura de Archivo").empty());
    EXPECT_EQ(GLOBALRESPONSE, kRequestCancelled);
  }
}

TEST_F(ExportRg1547Test, AStatementTheDatabaseRefusesIsToldNotTakenForAnEmptyPeriod) {
  addPayment({});
  addCheque({});
  execute("DROP TABLE Valores_Tipos");
  runRg1547();
  std::vector<std::string> errors = boxes("Error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("No se pudieron leer los valores de los comprobantes de pagos.|", 0), 0u) << errors[0];
  EXPECT_TRUE(boxes("Apertura de Archivo").empty());
  EXPECT_EQ(GLOBALRESPONSE, kRequestCancelled);
}

TEST_F(ExportRg1547Test, ARangeWithoutChequesWritesAnEmptyFileAndEndsNormally) {
  addPayment({.periodoIva = makeDate(5, 1, 2024)});
  addCheque({});
  runRg1547();
  EXPECT_EQ(fileLines(), std::vector<std::string>{});
  EXPECT_TRUE(boxes("Error").empty());
  EXPECT_EQ(boxes("Apertura de Archivo").size(), 1u);
  EXPECT_EQ(GLOBALRESPONSE, kRequestCompleted);
}

TEST_F(ExportRg1547Test, TheChosenTypesRestrictEveryRunUntilChosenAgain) {
  addPayment({.idTrans = 1, .number = 1});
  addCheque({.id = 1, .idTrans = 1, .importe = "100.00"});
  addPayment({.idTrans = 2, .type = "OPR", .number = 2});
  addCheque({.id = 2, .idTrans = 2, .importe = "200.00"});
  addPayment({.idTrans = 3, .type = "OPN", .number = 3});
  addCheque({.id = 3, .idTrans = 3, .importe = "300.00"});

  ExportRg1547 procedure;
  // The button starts disabled: the check box enables it.
  runRg1547(procedure, [](ScriptedUser& user) {
    user.press("?Loc:FiltrarTipo").press("?Filtrar").pickRow("OPN").pickRow("OPR");
  });
  EXPECT_EQ(procedure.TypeCondition, "IN('OPN','OPR')");
  EXPECT_NE(GLO_QUERY.find(" AND C.Periodo_Iva < '20240401' AND C.Id_Tipo_Cbte IN('OPN','OPR') ORDER BY"),
            std::string::npos)
      << GLO_QUERY;
  EXPECT_EQ(column(11), (std::vector<std::string>{"2", "3"}));
  // The picker offers only the types that move the payments book.
  for (const TranscriptEntry& e : user_.transcript())
    if (e.kind == TranscriptEntry::Kind::Pick) {
      EXPECT_EQ(e.caption, "CBTES_TIPOS:ELEGIRCONTAG");
    }

  // Clearing the check box only disables the button: the types still count.
  ExportRg1547 cleared;
  runRg1547(cleared, [](ScriptedUser& user) {
    user.press("?Loc:FiltrarTipo").press("?Filtrar").pickRow("OPN").press("?Loc:FiltrarTipo");
  });
  EXPECT_EQ(column(11), (std::vector<std::string>{"3"}));
  EXPECT_FALSE(cleared.window().control(ExportRg1547::kTypeButton).enabled);

  // Choosing again and tagging nothing removes the restriction.
  ExportRg1547 again;
  runRg1547(again, [](ScriptedUser& user) {
    user.press("?Loc:FiltrarTipo").press("?Filtrar").pickRow("OPN").press("?Filtrar").pickRow("no such type");
  });
  EXPECT_EQ(again.TypeCondition, "");
  EXPECT_EQ(column(11), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(ExportRg1547Test, ThePickerListsOnlyPaymentTypes) {
  // A type that does not move the payments book cannot be tagged.
  addPayment({.idTrans = 1, .number = 1});
  addCheque({.id = 1, .idTrans = 1});
  ExportRg1547 procedure;
  runRg1547(procedure, [](ScriptedUser& user) { user.press("?Loc:FiltrarTipo").press("?Filtrar").pickRow("FC"); });
  EXPECT_EQ(procedure.TypeCondition, "");
  EXPECT_EQ(column(11), (std::vector<std::string>{"1"}));
}

TEST_F(ExportRg1547Test, TheDateRangeWindowFillsTheRange) {
  addPayment({.periodoIva = makeDate(2, 10, 2024)});
  addCheque({});
  ExportRg1547 procedure;
  runRg1547(procedure, [](ScriptedUser& user) {
    user.set("Loc:FechaDesde", "0").set("Loc:FechaHasta", "0").press("?RangoDeFechas");
    user.set("GLO:FECHA_DESDE", std::to_string(makeDate(2, 1, 2024)))
        .set("GLO:FECHA_HASTA", std::to_string(makeDate(2, 29, 2024)))
        .press("&Aceptar");
  });
  EXPECT_EQ(procedure.Loc_FechaDesde, makeDate(2, 1, 2024));
  EXPECT_EQ(procedure.Loc_FechaHasta, makeDate(2, 29, 2024));
  EXPECT_EQ(column(11), (std::vector<std::string>{"1234"}));
}

}  // namespace
}  // namespace tolv
