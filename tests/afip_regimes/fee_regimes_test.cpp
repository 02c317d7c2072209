// The value forms the two fee-regime files share: codes, zero-filled
// numbers, amounts in cents and split into whole part and cents, texts
// counted in characters, and the holder's identity block.
#include "afip_regimes/fee_regimes.h"

#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <string>
#include <vector>
#include "platform/dictionary/clientes.h"

namespace tolv::regimes {
namespace {

TEST(FeeForms, CodesAreTwoDigitsAndWhatIsNoNumberIsZeros) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1", "01"},  {"01", "01"}, {"001", "01"}, {" 7 ", "07"}, {"99", "99"}, {"0", "00"},
      {"", "00"},   {"AB", "00"}, {"-1", "00"},  {"1.5", "00"}, {"+2", "00"}, {"1 2", "00"},
  };
  for (const auto& [code, form] : cases) EXPECT_EQ(codeForm(code, "El código"), form) << '"' << code << '"';
  // A third digit would be another code, not a shorter one.
  for (const std::string code : {"100", "0100", "999"}) EXPECT_THROW(codeForm(code, "El código"), ValueRefused) << code;
}

TEST(FeeForms, NumbersAreZeroFilledAndNeverCut) {
  EXPECT_EQ(zeroFilled(int64_t{7}, 4, "n"), "0007");
  EXPECT_EQ(zeroFilled(int64_t{0}, 2, "n"), "00");
  EXPECT_EQ(zeroFilled(int64_t{9999}, 4, "n"), "9999");
  EXPECT_THROW(zeroFilled(int64_t{12345}, 4, "n"), ValueRefused);
  EXPECT_THROW(zeroFilled(int64_t{-1}, 4, "n"), ValueRefused);
}

TEST(FeeForms, AmountsInCentsAndInWholePartAndCents) {
  struct Case {
    std::string amount;
    std::string cents10;                 // in ten digits of cents
    std::optional<AmountParts> parts9;   // whole part in nine digits and the cents
  };
  const std::vector<Case> cases = {
      {"5.25", "0000000525", AmountParts{"000000005", "25"}},
      {"1234.5", "0000123450", AmountParts{"000001234", "50"}},
      {"1500.75", "0000150075", AmountParts{"000001500", "75"}},
      {"0", "0000000000", AmountParts{"000000000", "00"}},
      {"99999999.99", "9999999999", AmountParts{"099999999", "99"}},
      {"999999999.99", "", AmountParts{"999999999", "99"}},
      {"1000000000", "", std::nullopt},
  };
  for (const Case& c : cases) {
    const Decimal amount = Decimal::parse(c.amount);
    if (c.cents10.empty()) {
      EXPECT_THROW(centsForm(amount, 10, "El importe"), ValueRefused) << c.amount;
    } else {
      EXPECT_EQ(centsForm(amount, 10, "El importe"), c.cents10) << c.amount;
    }
    if (c.parts9) {
      const AmountParts parts = amountParts(amount, 9, "El importe");
      EXPECT_EQ(parts.whole + "|" + parts.cents, c.parts9->whole + "|" + c.parts9->cents) << c.amount;
    } else {
      EXPECT_THROW(amountParts(amount, 9, "El importe"), ValueRefused) << c.amount;
    }
  }
  // The fields have no sign: a negative amount is refused, not written as its magnitude.
  EXPECT_THROW(centsForm(Decimal::parse("-1"), 10, "El importe"), ValueRefused);
  EXPECT_THROW(amountParts(Decimal::parse("-0.01"), 9, "El importe"), ValueRefused);
}

TEST(FeeForms, TextsCountCharactersAndDigitsArePlain) {
  // Names are cut to their fields, counting characters.
  constexpr RecordLayout<3> kTexts{18, {{7, Align::Left, field::cut, "a"}, {8, Align::Left, field::cut, "b"},
                                        {3, Align::Left, field::cut, "c"}}};
  EXPECT_EQ(kTexts.line({"Pérez", "Muñoz de la Peña", ""}), "Pérez  " "Muñoz de" "   ");
  EXPECT_EQ(unsignedDigits(Decimal::parse("20123456")), "20123456");
  EXPECT_EQ(unsignedDigits(Decimal(0)), "0");
  EXPECT_EQ(unsignedDigits(int64_t{742}), "742");
}

TEST(FeeForms, AClientNotFoundGivesABlankBlockOfTheRightWidth) {
  const CLIENTES_Record cleared;
  const size_t width = kIdentityLine.length();
  EXPECT_EQ(width, 151u);  // positions 2 to 152
  EXPECT_EQ(kIdentityLine.line(identityValues(cleared, "")),
            "00" + fit("0", 20) + std::string(60, ' ') + fit("0", 6) + std::string(63, ' '));
}

}  // namespace
}  // namespace tolv::regimes
