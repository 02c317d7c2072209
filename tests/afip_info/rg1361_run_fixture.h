// A fixture that runs Export:RG_1361_2002 as a person does, against a fresh
// database in a fresh current folder: one company, two branches, sales and
// purchases voucher types, VAT categories and currencies with and without
// their AFIP codes, and vouchers made from a small description. The files
// are read back from the current folder, line by line.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "afip_info/export_rg1361.h"
#include "platform/datalib.h"
#include "platform/runtime.h"
#include "stand_in/runtime/window/scripted_user.h"
#include "tests/frame/procedure_test_fixture.h"

namespace tolv::rg1361::testing {

inline const DayNumber kMarch1 = makeDate(3, 1, 2024);
inline const DayNumber kMarch10 = makeDate(3, 10, 2024);
inline const DayNumber kMarch31 = makeDate(3, 31, 2024);

using ::tolv::testing::column;
inline std::string voucherColumn(const std::string& line, size_t n) { return column(line, kVoucherLine, n); }
inline std::string totalsColumn(const std::string& line, size_t n) { return column(line, kTotalsLine, n); }

// A 15-character amount for a number of cents.
inline std::string amount(int64_t cents) { return ::tolv::testing::zeroFilled(std::to_string(cents), 15); }
inline const std::string kZeros15(15, '0');

using Voucher = ::tolv::testing::VoucherRow;

// The voucher these tests start from: a sale of 100.00 plus 21.00 of VAT to
// the fixture's counterparty on March 10th, in pesos.
inline Voucher usualVoucher() {
  return {.type = "FA",
          .date = kMarch10,
          .periodoIva = kMarch10,
          .state = 16,
          .branch = 1,
          .vat = "RI",
          .currency = "PES",
          .cuit = "30708451238",
          .name = "Ferretería Los Andes S.R.L.",
          .gravado = "100.00",
          .iva = "21.00",
          .total = "121.00",
          .rate = "1"};
}

// The user's settings: the mode, the period (March 2024) and the range.
struct RunOptions {
  std::string tipo = "R";
  DayNumber periodo = kMarch1;
  DayNumber desde = kMarch1;
  DayNumber hasta = kMarch31;
};

class Rg1361RunTest : public ProcedureTest {
 protected:
  void SetUp() override {
    ProcedureTest::SetUp();
    addCompany();
    addBranch(1, 3);
    addBranch(2, 12);
    // id, AFIP code, sales book, purchases book, tax books
    addType("FA", "01", 1, 0, 1);
    addType("NCA", "03", -1, 0, 1);
    addType("FB", "06", 1, 0, 1);
    addType("TF", "83", 1, 0, 1, 1);  // issued by a fiscal printer
    addType("SX", "", 1, 0, 1);       // no AFIP code
    addType("RC", "01", 1, 0, 0);     // moves no tax book
    addType("FC", "01", 0, 1, 1);
    addType("NCC", "03", 0, -1, 1);
    addType("CX", "", 0, 1, 1);
    addVat("RI", "01");
    addVat("CF", "05");
    addVat("SC", "");
    addCurrency("PES", "PES");
    addCurrency("DOL", "DOL");
    addCurrency("XXX", "");
  }

  // id, AFIP code, sales book, purchases book, tax books, fiscal printer
  static void addType(const std::string& id, const std::string& afip, int16_t sales, int16_t purchases,
                      int16_t taxes, uint8_t fiscalPrinter = 0) {
    addVoucherType({.id = id, .description = "Tipo " + id, .afip = afip, .sales = sales, .purchases = purchases,
                    .taxes = taxes, .fiscalPrinter = fiscalPrinter});
  }
  // A perception type: 'P' or 'R', origin, tax kind, AFIP code.
  static void addPerceptionType(const std::string& id, const std::string& tipo, const std::string& origen,
                                const std::string& kind, const std::string& code = "901") {
    addRetentionType(
        {.id = id, .description = "Percepción " + id, .tipo = tipo, .origen = origen, .kind = kind, .code = code});
  }

  using Options = RunOptions;

  // A call of the procedure with the user's actions before the start
  // button; start = false leaves the button alone (the user closes).
  void run(const Options& options = {}, const std::function<void(ScriptedUser&)>& before = {}, bool start = true) {
    user_ = ScriptedUser();
    if (!options.tipo.empty()) user_.set("Loc:Tipo", options.tipo);
    if (options.periodo != 0) user_.set("Loc:Periodo", std::to_string(options.periodo));
    if (options.desde != 0) user_.set("Loc:FechaDesde", std::to_string(options.desde));
    if (options.hasta != 0) user_.set("Loc:FechaHasta", std::to_string(options.hasta));
    if (before) before(user_);
    if (start) user_.press("?Pause");
    UserScope scope(user_);
    Export_RG_1361_2002();
  }

  // A file's lines (in the current folder unless the name has a folder),
  // without their CR LF; nullopt when the file does not exist.
  static std::optional<std::vector<std::string>> lines(const std::string& name) { return readLines(name); }
  std::vector<std::string> fileLines(const std::string& name) const {
    auto found = lines(name);
    EXPECT_TRUE(found.has_value()) << name << " was not written";
    return found.value_or(std::vector<std::string>{});
  }
};

}  // namespace tolv::rg1361::testing
