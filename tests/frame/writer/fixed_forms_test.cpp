// The fixed-width forms write their common values straight from the
// numbers (cents from a decimal's units, dates from the calendar, the days
// of date columns from their digits) instead of through the runtime's
// pictures. Each is checked here against the picture's own result over a
// table of values at every scale, sign and width, the refusals included.
#include "frame/writer/export_forms.h"
#include "frame/writer/fixed_forms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolv {
namespace {

// What the picture route gives an amount in `width`: its text, or "refused"
// where the form refuses it.
std::string centsByPicture(const Decimal& amount, int width) {
  const std::string text = format(amount.rounded(2) * Decimal(100), "n0" + std::to_string(width));
  if (text.find('#') != std::string::npos || charLength(text) != static_cast<size_t>(width)) return "refused";
  return text;
}

std::string centsNow(const Decimal& amount, int width) {
  try {
    return centsWithSign(amount, width, "El importe");
  } catch (const ValueRefused&) {
    return "refused";
  }
}

TEST(FixedFormsTest, CentsAreThePicturesAtEveryScaleSignAndWidth) {
  std::vector<Decimal> amounts;
  const char* digits = "98765432109876543210";
  for (int whole = 0; whole <= 16; ++whole) {
    for (int scale = 0; scale <= 5; ++scale) {
      std::string text = whole == 0 ? "0" : std::string(digits, static_cast<size_t>(whole));
      if (scale > 0) text += "." + std::string("50500").substr(0, static_cast<size_t>(scale));
      amounts.push_back(Decimal::parse(text));
      amounts.push_back(Decimal::parse("-" + text));
    }
  }
  // Halves of a cent, which round away from zero, and the values at a width's edge.
  for (const char* text : {"0.005", "-0.005", "0.004", "-0.004", "0.995", "-0.995", "9.999", "-9.999",
                           "99999999999.99", "999999999999.99", "9999999999999.99", "-999999999999.99",
                           "-9999999999999.99", "0.01", "-0.01", "0"})
    amounts.push_back(Decimal::parse(text));
  // Declared decimals as the record buffers hold them.
  for (const char* text : {"1234.5", "-1234.5", "0", "1"}) {
    Decimal declared(15, 2);
    declared.assign(Decimal::parse(text));
    amounts.push_back(declared);
  }
  for (const Decimal& amount : amounts)
    for (int width : {2, 3, 6, 11, 14, 15, 16, 20})
      EXPECT_EQ(centsNow(amount, width), centsByPicture(amount, width)) << amount.toString() << " in " << width;
}

TEST(FixedFormsTest, DateDigitsAreThePicturesOverTheCalendar) {
  std::vector<DayNumber> days = {0, -1, 1, 2, 3, 4, 5, makeDate(12, 31, 9999), makeDate(12, 31, 9999) + 1,
                                 makeDate(12, 31, 9999) + 400};
  for (int year : {1801, 1900, 2000, 2023, 2024, 2100, 9999})
    for (int month = 1; month <= 12; ++month)
      for (int day : {1, 28, 29, 30, 31}) days.push_back(makeDate(month, day, year));
  for (DayNumber d : days) {
    EXPECT_EQ(dateDigits(d), d == 0 ? std::string("00000000") : format(int64_t{d}, "d12")) << d;
    EXPECT_EQ(dateDigitsOrBlanks(d), format(int64_t{d}, "D12")) << d;
  }
}

TEST(FixedFormsTest, DateColumnsReadAsThePictureReadsThem) {
  const char* texts[] = {"2024-03-05", "2024-02-29", "2023-02-29", "2024-02-30", "2024-13-01", "2024-00-10",
                         "2024-01-00", "1801-01-01", "1800-12-31", "9999-12-31", "0000-01-01", "2024-12-31",
                         " 2024-03-05", "2024-03-05 00:00:00", "2024-03-05 00:00:00.000", "2024-3-5",
                         "2024/03/05", "abcd-ef-gh", "2024-03-0x", "", "          ", "20240305"};
  for (const char* text : texts) EXPECT_EQ(columnDate(text), deformatDate(text, "d10-")) << '"' << text << '"';
}

}  // namespace
}  // namespace tolv
