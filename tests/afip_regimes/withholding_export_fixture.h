// A fixture for the withholding exports, run as a person runs them, on the
// procedure-test fixture (a fresh database and current folder per test,
// TEMP pointing into it so that the files land in TEMP\Norvalis, a fixed
// clock, cached parameters): one company, payment and purchase
// voucher types, withholding and perception types, suppliers, and vouchers
// with their withholding lines made from a small description. The file is
// read back line by line.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/datalib.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_reten.h"
#include "platform/dictionary/cbtes_reten_tipos.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/proveedores.h"
#include "platform/runtime.h"
#include "platform/siblings.h"
#include "stand_in/runtime/window/scripted_user.h"
#include "tests/frame/procedure_test_fixture.h"

namespace tolv::regimes_testing {

inline const DayNumber kMarch1 = makeDate(3, 1, 2024);
inline const DayNumber kMarch5 = makeDate(3, 5, 2024);
inline const DayNumber kMarch31 = makeDate(3, 31, 2024);

// A voucher that carries withholding lines: a row of the shared fixture;
// paymentOrder() gives what a case leaves out.
using Voucher = testing::VoucherRow;

// One withholding or perception line of a voucher.
struct Line {
  int32_t idTrans = 0;
  std::string type = "SUSS";
  std::string nro = "0";
  DayNumber date = kMarch5;
  std::string importe = "0";
  std::string retenAnt = "0";
  std::string base = "0";
};

class WithholdingExportTest : public ProcedureTest {
 protected:
  void SetUp() override {
    ProcedureTest::SetUp();
    // The tag sets belong to the thread and outlive a test.
    for (int set : {kVoucherTypeTagSet, kWithholdingTypeTagSet, kSupplierTagSet}) tagSet(set).clear();
    GLO_ID_UNID_NEGOCIO.clear();
    GLO_FECHA_DESDE = 0;
    GLO_FECHA_HASTA = 0;
    addCompany();
    // id, AFIP code, payments book, tax books, business unit
    addType("OP", "06", 1, 0, "CENTRAL");      // a payment order
    addType("OPR", "07", -1, 0, "CENTRAL");    // its reversal
    addType("OPN", "06", 1, 0, "NORTE");       // a payment order of another unit
    addType("FC", "01", 0, 1, "CENTRAL");      // a purchase: tax books only
    addType("FCN", "01", 0, -1, "NORTE");
    addType("RC", "01", 0, 0, "CENTRAL");      // moves neither book
    // id, type, tax kind, AFIP code
    addWithholdingType("SUSS", "R", "S", "217");
    addWithholdingType("SUSS17", "R", "S", "017");
    addWithholdingType("GAN", "R", "G", "78");
    addWithholdingType("RIVA", "R", "V", "5");
    addWithholdingType("PIVA", "P", "V", "12");
    addWithholdingType("PIB", "P", "B", "901");
    addSupplier(10, "30708451238");
    addSupplier(11, "20123456786");
  }

  void TearDown() override {
    for (int set : {kVoucherTypeTagSet, kWithholdingTypeTagSet, kSupplierTagSet}) tagSet(set).clear();
    GLO_ID_UNID_NEGOCIO.clear();
    ProcedureTest::TearDown();
  }

  static void addType(const std::string& id, const std::string& afip, int16_t payments, int16_t taxes,
                      const std::string& unit) {
    ACCESS_CBTES_TIPOS.Clear();
    CBTT.Id_Tipo_Cbte = id;
    CBTT.Descripcion = "Tipo " + id;
    CBTT.Id_Tributario = afip;
    CBTT.Id_Sucursal = 3;
    CBTT.Letra = "X";
    CBTT.Id_Unid_Negocio = unit;
    CBTT.Compromete_Pagos = payments;
    CBTT.Compromete_Impuestos = taxes;
    ASSERT_EQ(ACCESS_CBTES_TIPOS.Insert(), 0);
  }
  static void addWithholdingType(const std::string& id, const std::string& tipo, const std::string& kind,
                                 const std::string& code) {
    ACCESS_CBTES_RETEN_TIPOS.Clear();
    CBTRETT.Id_Tipo_Reten = id;
    CBTRETT.Descripcion = "Tipo " + id;
    CBTRETT.Tipo = tipo;
    CBTRETT.Tipo_Imp = kind;
    CBTRETT.Id_Tributario = code;
    ASSERT_EQ(ACCESS_CBTES_RETEN_TIPOS.Insert(), 0);
  }
  static void addSupplier(int32_t id, const std::string& cuit) {
    ACCESS_PROVEEDORES.Clear();
    PROVE.Id_Proveedor = id;
    PROVE.Razon_Social = "Proveedor " + std::to_string(id);
    PROVE.Cuit = cuit;
    ASSERT_EQ(ACCESS_PROVEEDORES.Insert(), 0);
  }
  // The voucher these tests start from, for what a case leaves out: a
  // payment order ("OP") of March 5th (its VAT period too) in state 10, of
  // supplier 10 (CUIT 30708451238, named "Proveedor 10"), at branch 4.
  static Voucher paymentOrder(Voucher v) {
    v = testing::completed(v, {.type = "OP", .date = kMarch5, .periodoIva = kMarch5, .state = 10, .branch = 4,
                               .supplier = 10, .cuit = "30708451238"});
    if (v.name.empty()) v.name = "Proveedor " + std::to_string(v.supplier);
    return v;
  }
  static void addVoucher(const Voucher& v) { ProcedureTest::addVoucher(paymentOrder(v)); }
  static void addLine(const Line& l) {
    ACCESS_CBTES_RETEN.Clear();
    CBTRET.Id_Trans = l.idTrans;
    CBTRET.Id_Tipo_Reten = l.type;
    CBTRET.Nro = Decimal::parse(l.nro);
    CBTRET.Fecha = l.date;
    CBTRET.Importe = Decimal::parse(l.importe);
    CBTRET.Imp_Reten_Ant = Decimal::parse(l.retenAnt);
    CBTRET.Imp_Base_Imponible = Decimal::parse(l.base);
    ASSERT_EQ(ACCESS_CBTES_RETEN.Insert(), 0);
  }
  // The range of dates typed into the window, and more actions after it.
  static std::function<void(ScriptedUser&)> range(DayNumber from = kMarch1, DayNumber to = kMarch31,
                                                  const std::function<void(ScriptedUser&)>& more = {}) {
    return [from, to, more](ScriptedUser& user) {
      typeRange(user, from, to);
      if (more) more(user);
    };
  }

  // The file's lines without their CR LF; nullopt when there is no file.
  std::optional<std::vector<std::string>> lines(const std::string& name) const {
    return readLines(outputFile(name));
  }
  std::vector<std::string> fileLines(const std::string& name) const {
    return lines(name).value_or(std::vector<std::string>{"(no file)"});
  }
};

// `digits` zero-filled on the left to `width`.
using tolv::testing::zeroFilled;

}  // namespace tolv::regimes_testing
