// A fixture that runs Reg_Info_Vtas_Compras_csv as a person does, against a
// fresh database in a fresh current folder: one company, two branches, sales
// and purchases voucher types (one of them without its AFIP code, one of
// another business unit), VAT categories, a currency, a client, suppliers
// and vouchers made from a small description. The files are read back from
// TEMP\Norvalis (or the current folder), each line split into its quoted
// values.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "afip_info/reg_info_vtas_compras_csv.h"
#include "platform/datalib.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/proveedores.h"
#include "platform/runtime.h"
#include "platform/siblings.h"
#include "stand_in/runtime/window/scripted_user.h"
#include "tests/frame/procedure_test_fixture.h"
#include "tests/frame/sql_rows.h"

namespace tolv::regime::testing {

inline const DayNumber kMarch1 = makeDate(3, 1, 2024);
inline const DayNumber kMarch10 = makeDate(3, 10, 2024);
inline const DayNumber kMarch31 = makeDate(3, 31, 2024);
inline const std::string kZeros15(15, '0');

// A 15-character amount form for a number of cents.
inline std::string amount(int64_t cents) { return ::tolv::testing::zeroFilled(std::to_string(cents), 15); }

using Voucher = ::tolv::testing::VoucherRow;

// The widths of the layouts' fields, field 1 first.
inline const auto kSalesWidths = ::tolv::testing::widths(kSalesLine);
inline const auto kPurchaseWidths = ::tolv::testing::widths(kPurchaseLine);
inline const auto kSalesRateWidths = ::tolv::testing::widths(kSalesRateLine);
inline const auto kPurchaseRateWidths = ::tolv::testing::widths(kPurchaseRateLine);
inline const auto kDispatchRateWidths = ::tolv::testing::widths(kDispatchRateLine);

// The voucher these tests start from: a sale of 100.00 plus 21.00 of VAT at
// 21 % to client 1 on March 10th, booked in March, due on April 9th, in pesos.
inline Voucher usualVoucher() {
  return {.type = "FA",
          .date = kMarch10,
          .periodoIva = kMarch1,
          .imputacion = makeDate(3, 12, 2024),
          .due = makeDate(4, 9, 2024),
          .state = 16,
          .branch = 1,
          .client = 1,
          .vat = "RI",
          .currency = "PES",
          .cuit = "30708451238",
          .name = "Ferretería Los Andes S.R.L.",
          .porcIva = "21",
          .gravado = "100.00",
          .iva = "21.00",
          .total = "121.00",
          .rate = "1"};
}

// A purchase as the fixture's suppliers send them.
inline Voucher purchase(int32_t idTrans, int32_t number) {
  Voucher v = usualVoucher();
  v.idTrans = idTrans, v.number = number, v.type = "FAC", v.supplier = 2, v.client = 0, v.branch = 7;
  v.cuit = "30500010912", v.name = "Molinos del Plata S.A.";
  return v;
}

class RegInfoCsvTest : public ProcedureTest {
 protected:
  void SetUp() override {
    ProcedureTest::SetUp();
    tagSet(kVoucherTypeTagSet).clear();
    tagSet(kSupplierTagSet).clear();
    addCompany("Distribuidora del Sur S.A.", "30712345671");
    addBranch(1, 3);
    addBranch(2, 12);
    // Sales types.
    addType("FA", "01", 1, 0, 1);
    addType("NCA", "03", -1, 0, 1);
    addType("FB", "06", 1, 0, 1);
    addType("TK", "82", 1, 0, 1);
    addType("FE", "201", 1, 0, 1);
    addType("FX", "", 1, 0, 1);     // no AFIP code
    addType("RM", "91", 1, 0, 0);   // moves no tax book
    addType("FO", "01", 1, 0, 1, "OTRA");
    // Purchases types.
    addType("FAC", "01", 0, 1, 1);
    addType("FBC", "06", 0, 1, 1);
    addType("FCC", "11", 0, 1, 1);
    addType("NCC", "03", 0, -1, 1);
    addVat("RI", "80");
    addVat("CF", "96");
    addCurrency("PES", "PES");
    addCurrency("DOL", "DOL");
    addClient(1, "12345678");
    addClient(2, "5");
    addSupplier(1, "Varios", "");
    addSupplier(2, "Molinos del Plata S.A.", "30500010912");
    addSupplier(3, "Aceitera del Oeste S.R.L.", "30600020933");
  }

  void TearDown() override {
    tagSet(kVoucherTypeTagSet).clear();
    tagSet(kSupplierTagSet).clear();
    ProcedureTest::TearDown();
  }

  static void addType(const std::string& id, const std::string& afip, int16_t sales, int16_t purchases,
                      int16_t taxes, const std::string& unit = "") {
    addVoucherType({.id = id, .description = id, .afip = afip, .unit = unit, .sales = sales, .purchases = purchases,
                    .taxes = taxes});
  }
  // A client of this fixture is known by its document number.
  void addClient(int32_t id, const std::string& document) {
    ACCESS_CLIENTES.Clear();
    CLI.Id_Cliente = id;
    CLI.Doc_Nro = Decimal::parse(document);
    ASSERT_EQ(ACCESS_CLIENTES.Insert(), 0);
  }
  void addSupplier(int32_t id, const std::string& name, const std::string& cuit) {
    ACCESS_PROVEEDORES.Clear();
    PROVE.Id_Proveedor = id;
    PROVE.Razon_Social = name;
    PROVE.Cuit = cuit;
    ASSERT_EQ(ACCESS_PROVEEDORES.Insert(), 0);
  }
  // A perception type of a kind ("I" internal taxes, "B" gross income);
  // addPerception gives a voucher one of its perceptions.
  static void addPerceptionType(const std::string& id, const std::string& kind) {
    addRetentionType({.id = id, .tipo = "P", .origen = "N", .kind = kind});
  }
  using Settings = std::vector<std::pair<std::string, std::string>>;

  // One run: the process, the range and the user's further settings, then
  // the start button.
  void run(const std::string& process, const Settings& more = {}, DayNumber from = kMarch1, DayNumber to = kMarch31) {
    RegInfoVtasComprasCsv procedure;
    runWith(procedure, process, more, from, to);
  }
  void runWith(RegInfoVtasComprasCsv& procedure, const std::string& process, const Settings& more = {},
               DayNumber from = kMarch1, DayNumber to = kMarch31) {
    ScriptedUser script = scriptFor(process, from, to);
    for (const auto& [name, value] : more) script.set(name, value);
    script.press("?Pause");
    play(procedure, script);
  }
  // A script that chooses the process and the range; the test adds the rest.
  static ScriptedUser scriptFor(const std::string& process, DayNumber from = kMarch1, DayNumber to = kMarch31) {
    ScriptedUser script;
    if (!process.empty()) script.set("Loc:Tipo_Proceso", process);
    typeRange(script, from, to);
    return script;
  }
  // The file's lines without their line ends.
  static std::vector<std::string> linesOf(const std::string& path) {
    return readLines(path).value_or(std::vector<std::string>{});
  }
  std::vector<std::string> lines(const std::string& name) const { return linesOf(outputFile(name)); }

  // A delimited line's values: each one between double quotes, exactly as
  // wide as its column, the values separated by ";". The values come back
  // as written (with their padding).
  template <size_t N>
  static std::vector<std::string> values(const std::string& line, const std::array<uint16_t, N>& widths) {
    std::vector<std::string> found;
    size_t pos = 0;
    for (size_t i = 0; i < N; ++i) {
      if (i > 0) {
        EXPECT_EQ(line.substr(pos, 1), ";") << "before value " << i + 1 << " of " << line;
        ++pos;
      }
      EXPECT_EQ(line.substr(pos, 1), "\"") << "value " << i + 1 << " of " << line;
      size_t close = line.find('"', pos + 1);
      if (close == std::string::npos) {
        ADD_FAILURE() << "value " << i + 1 << " is not closed in " << line;
        return found;
      }
      std::string value = line.substr(pos + 1, close - pos - 1);
      EXPECT_EQ(charLength(value), widths[i]) << "value " << i + 1 << " of " << line;
      found.push_back(value);
      pos = close + 1;
    }
    EXPECT_EQ(pos, line.size()) << "more than " << N << " values in " << line;
    return found;
  }
  // Value n (1-based) of every line of a file.
  template <size_t N>
  std::vector<std::vector<std::string>> table(const std::string& name, const std::array<uint16_t, N>& widths) const {
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : lines(name)) rows.push_back(values(line, widths));
    return rows;
  }
  auto sales() const { return table(std::string(kSalesFile), kSalesWidths); }
  auto salesRates() const { return table(std::string(kSalesRatesFile), kSalesRateWidths); }
  auto purchases() const { return table(std::string(kPurchasesFile), kPurchaseWidths); }
  auto purchaseRates() const { return table(std::string(kPurchaseRatesFile), kPurchaseRateWidths); }
};

}  // namespace tolv::regime::testing
