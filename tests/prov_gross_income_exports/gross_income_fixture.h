// A fixture for the gross-income exports, run as a person runs them, on the
// procedure-test fixture (fresh folder and database, TEMP inside it, fixed
// clock, cached parameters): one company, voucher types that stand on
// receipts, purchases or payments, withholding and perception types of
// gross income and of another tax, and vouchers with their withholding
// lines made from a small description. The tag sets and the host's
// business unit and date range start empty in every test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/datalib.h"
#include "platform/dictionary/cbtes_aplica.h"
#include "platform/dictionary/cbtes_reten.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/runtime.h"
#include "platform/siblings.h"
#include "stand_in/runtime/window/scripted_user.h"
#include "tests/frame/procedure_test_fixture.h"

namespace tolv::ib_testing {

inline const DayNumber kMarch1 = makeDate(3, 1, 2024);
inline const DayNumber kMarch5 = makeDate(3, 5, 2024);
inline const DayNumber kMarch31 = makeDate(3, 31, 2024);

// The text filled with blanks to `width` characters, as a fixed-width
// field holds it.
inline std::string padded(const std::string& text, size_t width) {
  return text + std::string(width - charLength(text), ' ');
}

// A voucher that carries withholding lines: a row of the shared fixture;
// receiptVoucher() gives what a case leaves out.
using Voucher = testing::VoucherRow;

// One withholding or perception line of a voucher.
struct Line {
  int32_t idTrans = 0;
  std::string type = "IBBA";
  std::string nro = "0";
  DayNumber date = kMarch5;
  std::string importe = "0";
  std::string porc = "0";
  std::string base = "0";  // Imp_Base_Imponible
};

class GrossIncomeTest : public ProcedureTest {
 protected:
  void SetUp() override {
    ProcedureTest::SetUp();
    clearHostState();
    addCompany();
    // id, letter, receipts, purchases, payments, business unit
    addType("RC", "X", 1, 0, 0, "CENTRAL");    // a receipt
    addType("RCA", "X", -1, 0, 0, "CENTRAL");  // its reversal
    addType("FC", "B", 0, 1, 0, "CENTRAL");    // a purchase invoice
    addType("NCC", "B", 0, -1, 0, "CENTRAL");  // a purchase credit note
    addType("OP", "X", 0, 0, 1, "CENTRAL");    // a payment order: withholdings made, never suffered
    addType("RCN", "X", 1, 0, 0, "NORTE");     // a receipt of another business unit
    // id, kind ('R' withholding, 'P' perception), tax, jurisdiction
    addRetentionType({.id = "IBBA", .tipo = "R", .kind = "B", .code = "902"});
    addRetentionType({.id = "IBCF", .tipo = "R", .kind = "B", .code = "901"});
    addRetentionType({.id = "GAN", .tipo = "R", .kind = "G", .code = "78"});
    addRetentionType({.id = "PIBBA", .tipo = "P", .kind = "B", .code = "902"});
  }

  void TearDown() override {
    clearHostState();
    ProcedureTest::TearDown();
  }

  static void clearHostState() {
    // The tag sets belong to the thread and outlive a test.
    tagSet(kWithholdingTypeTagSet).clear();
    GLO_ID_UNID_NEGOCIO.clear();
    GLO_FECHA_DESDE = 0;
    GLO_FECHA_HASTA = 0;
  }

  static void addType(const std::string& id, const std::string& letter, int16_t receipts, int16_t purchases,
                      int16_t payments, const std::string& unit) {
    ACCESS_CBTES_TIPOS.Clear();
    CBTT.Id_Tipo_Cbte = id;
    CBTT.Descripcion = "Tipo " + id;
    CBTT.Letra = letter;
    CBTT.Id_Unid_Negocio = unit;
    CBTT.Compromete_Recibos = receipts;
    CBTT.Compromete_Compras = purchases;
    CBTT.Compromete_Pagos = payments;
    ASSERT_EQ(ACCESS_CBTES_TIPOS.Insert(), 0);
  }
  // The voucher these tests start from, for what a case leaves out: a
  // receipt ("RC") of March 5th (its VAT period too) in state 10, of branch
  // 2, from CUIT 30712345678.
  static Voucher receiptVoucher(const Voucher& v) {
    return testing::completed(v, {.type = "RC", .date = kMarch5, .periodoIva = kMarch5, .state = 10, .branch = 2,
                                  .cuit = "30712345678"});
  }
  static void addLine(const Line& l) {
    ACCESS_CBTES_RETEN.Clear();
    CBTRET.Id_Trans = l.idTrans;
    CBTRET.Id_Tipo_Reten = l.type;
    CBTRET.Nro = Decimal::parse(l.nro);
    CBTRET.Fecha = l.date;
    CBTRET.Importe = Decimal::parse(l.importe);
    CBTRET.Porc = Decimal::parse(l.porc);
    CBTRET.Imp_Base_Imponible = Decimal::parse(l.base);
    ASSERT_EQ(ACCESS_CBTES_RETEN.Insert(), 0);
  }

  // ---- sales with perceptions

  static void addSalesType(const std::string& id, const std::string& afip, int16_t branch, const std::string& letter,
                           int16_t sales) {
    addVoucherType({.id = id, .description = "Tipo " + id, .afip = afip, .branch = branch, .letter = letter,
                    .unit = "CENTRAL", .sales = sales, .taxes = sales});
  }
  // A sales voucher: its VAT period is its date, its state 2, its point of
  // sale 3 and its exchange rate 1 unless the row says otherwise.
  static void sale(testing::VoucherRow v) {
    v.periodoIva = v.date;
    if (v.state == 0) v.state = 2;
    if (v.branch == 0) v.branch = 3;
    if (v.rate == "0") v.rate = "1";
    addVoucher(v);
  }
  static void perception(int32_t idTrans, const std::string& type, const std::string& importe,
                         const std::string& porc, const std::string& base, DayNumber date) {
    ACCESS_CBTES_RETEN.Clear();
    CBTRET.Id_Trans = idTrans;
    CBTRET.Id_Tipo_Reten = type;
    CBTRET.Fecha = date;
    CBTRET.Importe = Decimal::parse(importe);
    CBTRET.Porc = Decimal::parse(porc);
    CBTRET.Imp_Base_Imponible = Decimal::parse(base);
    ASSERT_EQ(ACCESS_CBTES_RETEN.Insert(), 0);
  }
  static void applyTo(int32_t idTrans, int32_t receipt) {
    ACCESS_CBTES_APLICA.Clear();
    CBTAP.Id_Trans = idTrans;
    CBTAP.Id_Trans_D = receipt;
    ASSERT_EQ(ACCESS_CBTES_APLICA.Insert(), 0);
  }

  // The period typed into the window, then more of the user's actions.
  static std::function<void(ScriptedUser&)> period(DayNumber from = kMarch1, DayNumber to = kMarch31,
                                                   const std::function<void(ScriptedUser&)>& more = {}) {
    return [from, to, more](ScriptedUser& user) {
      typeRange(user, from, to);
      if (more) more(user);
    };
  }

  // The file the end box offered ("" when it offered none).
  std::string offeredFile() const {
    const std::vector<TranscriptEntry> offered = boxEntries(user_, "Apertura de Archivo");
    if (offered.empty()) return "";
    const std::string& text = offered.back().text;
    const size_t start = text.find("Archivo Generado: ") + 18;
    return text.substr(start, text.find('|', start) - start);
  }
  // The lines of a file in TEMP\Norvalis; "(no file)" when there is none.
  std::vector<std::string> fileLines(const std::string& name) const {
    return readLines(outputFile(name)).value_or(std::vector<std::string>{"(no file)"});
  }
};

}  // namespace tolv::ib_testing
