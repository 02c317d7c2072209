// A fixture that runs the fixed-width Reg_Info_Vtas_Compras as a person
// does, on the data of the delimited form's fixture (one company, branches,
// voucher types, VAT categories, currencies, clients, suppliers, vouchers
// made from a small description), with a few more sales types. The files
// are read back line by line, each line cut into its fields, and must be
// exactly as wide as their layout.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <string>
#include <vector>

#include "afip_info/reg_info_vtas_compras.h"
#include "tests/afip_info/reg_info_csv_fixture.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv::regime::testing {

using Fields = std::vector<std::string>;

class RegInfoFixedTest : public RegInfoCsvTest {
 protected:
  void SetUp() override {
    RegInfoCsvTest::SetUp();
    addType("T19", "19", 1, 0, 1);
    addType("T60", "60", 1, 0, 1);
    addType("T81", "81", 1, 0, 1);
  }

  // One run of the fixed-width procedure: the process, the range and the
  // user's further settings, then the start button.
  void runFixed(const std::string& process, const Settings& more = {}, DayNumber from = kMarch1,
                DayNumber to = kMarch31) {
    RegInfoVtasCompras procedure;
    ScriptedUser script = scriptFor(process, from, to);
    for (const auto& [name, value] : more) script.set(name, value);
    script.press("?Pause");
    playFixed(procedure, script);
  }
  void playFixed(RegInfoVtasCompras& procedure, ScriptedUser& script) {
    user_ = script;
    UserScope scope(user_);
    runProcedure([&] { GLOBALRESPONSE = procedure.Run(); });
  }

  // A fixed-width line cut into its fields; the line must be exactly as
  // wide as its fields.
  template <size_t N>
  static Fields fields(const std::string& line, const std::array<uint16_t, N>& widths) {
    const size_t width = std::accumulate(widths.begin(), widths.end(), size_t{0});
    EXPECT_EQ(charLength(line), width) << line;
    Fields found;
    long pos = 1;
    for (uint16_t w : widths) {
      found.push_back(sub(line, pos, w));
      pos += w;
    }
    return found;
  }
  template <size_t N>
  std::vector<Fields> fieldTable(std::string_view file, const std::array<uint16_t, N>& widths) const {
    std::vector<Fields> rows;
    for (const std::string& line : lines(std::string(file))) rows.push_back(fields(line, widths));
    return rows;
  }
  std::vector<Fields> fixedSales() const { return fieldTable(fixed::kSalesFile, kSalesWidths); }
  std::vector<Fields> fixedSalesRates() const { return fieldTable(fixed::kSalesRatesFile, kSalesRateWidths); }

  // The boxes captioned "Error", with their icons.
  std::vector<TranscriptEntry> errorBoxes() const {
    std::vector<TranscriptEntry> found;
    for (const TranscriptEntry& e : messages(user_))
      if (e.caption == "Error") found.push_back(e);
    return found;
  }
};

}  // namespace tolv::regime::testing
