// A fixture for the CITI purchases and RG 1575/2003 sales exports, run as a
// person runs them: a fresh database and current folder per test, TEMP
// pointing into it (the files land in TEMP\Norvalis), a fixed clock, one
// company, sales and purchases voucher types, VAT categories, clients,
// perception types and vouchers made from a small description. The file is
// read back line by line and column by column.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/datalib.h"
#include "platform/runtime.h"
#include "stand_in/runtime/window/scripted_user.h"
#include "tests/frame/procedure_test_fixture.h"

namespace tolv::afip_testing {

inline const DayNumber kMarch1 = makeDate(3, 1, 2024);
inline const DayNumber kMarch5 = makeDate(3, 5, 2024);
inline const DayNumber kMarch31 = makeDate(3, 31, 2024);

using ::tolv::testing::column;
using ::tolv::testing::zeroFilled;

using Voucher = ::tolv::testing::VoucherRow;

// The voucher these tests start from: a purchase of the fixture's
// counterparty on March 5th, of client 2, without amounts, at rate 1.
inline Voucher usualVoucher() {
  return {.type = "FC",
          .date = kMarch5,
          .periodoIva = kMarch5,
          .state = 10,
          .branch = 1,
          .client = 2,
          .vat = "RI",
          .cuit = "30708451238",
          .name = "Ferretería Los Andes S.R.L.",
          .rate = "1"};
}

class VoucherExportTest : public ProcedureTest {
 protected:
  void SetUp() override {
    ProcedureTest::SetUp();
    addCompany();
    // id, AFIP code, sales book, purchases book, tax books, branch, fiscal printer
    addType("FA", "01", 1, 0, 1, 3);
    addType("NCA", "03", -1, 0, 1, 3);
    addType("TF", "83", 1, 0, 1, 12, 1);
    addType("SX", "", 1, 0, 1, 3);
    addType("RC", "01", 1, 0, 0, 3);     // moves no tax book
    addType("FC", "01", 0, 1, 1, 1);
    addType("FC6", "06", 0, 1, -1, 1);  // moves the tax books the other way
    addType("NCC", "03", 0, -1, 1, 1);  // a purchase credit note
    addType("CX", "", 0, 1, 1, 1);
    addType("GC", "01", 0, 1, 0, 1);    // a purchase that moves no tax book
    addVat("RI", "01");
    addVat("CF", "05");
    addClient(1, "");
    addClient(2, "30708451238");
    addClient(3, "20-12345678-6");
  }

  static void addType(const std::string& id, const std::string& afip, int16_t sales, int16_t purchases,
                      int16_t taxes, int16_t branch, uint8_t fiscalPrinter = 0) {
    addVoucherType({.id = id, .description = "Tipo " + id, .afip = afip, .branch = branch, .sales = sales,
                    .purchases = purchases, .taxes = taxes, .fiscalPrinter = fiscalPrinter});
  }
  // A withholding or perception type: 'P' or 'R', origin, tax kind.
  static void addPerceptionType(const std::string& id, const std::string& tipo, const std::string& origen,
                                const std::string& kind) {
    addRetentionType({.id = id, .tipo = tipo, .origen = origen, .kind = kind});
  }

  // The range of dates typed into the window.
  static std::function<void(ScriptedUser&)> range(DayNumber from = kMarch1, DayNumber to = kMarch31) {
    return [from, to](ScriptedUser& user) { typeRange(user, from, to); };
  }

  // The file's lines without their CR LF; nullopt when there is no file.
  std::optional<std::vector<std::string>> lines(const std::string& name) const { return readLines(outputFile(name)); }
};

}  // namespace tolv::afip_testing
