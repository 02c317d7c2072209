// The information regime's value forms and document rules, as tables of
// cases; the widths of the four layouts against the lines they describe.
#include "afip_info/regime_forms.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <numeric>
#include <string>

#include "afip_info/reg_info_vtas_compras_csv.h"
#include "frame/writer/fixed_forms.h"
#include "tests/frame/procedure_test_fixture.h"

namespace tolv::regime {
namespace {

// Holds the text forms and document rules to tables of values, parsed here from text so that
// decimals stay exact. Two tests work out the expected text a second way, by a picture or by a
// product, and compare refusals as well as results. The document tests follow a CUIT and a total
// to the code and number written, and the last one adds up field widths. No state passes between
// the tests, so their order is free.
Decimal d(std::string_view text) { return Decimal::parse(text); }

// An amount is multiplied by its rate, rounded to cents and written without a point: 10.00 at
// 1.2345 is 12.345, so 12.35, so 1235 padded to 15 places. A rate key is the percentage times 100
// in four digits, 2.5 giving 0250.
TEST(RegimeForms, NumbersAndAmountsInTheirForms) {
  struct Case {
    std::string got, expected;
  } cases[] = {
      {amountForm(d("1234.56"), d("1")), "000000000123456"},
      {amountForm(d("1234.56"), d("0")), "000000000000000"},
      {amountForm(d("0.33"), d("1.5")), "000000000000050"},      // 0.495 rounds half away from zero
      {amountForm(d("10.00"), d("1.2345")), "000000000001235"},  // 12.345
      {amountForm(d("-1234.56"), d("1")), "-00000000123456"},    // the sign stays
      {amountForm(d("9999999999999.99"), d("1")), "999999999999999"},
      {typeCode("1"), "001"},
      {typeCode("01"), "001"},
      {typeCode("201"), "201"},
      {typeCode(""), "000"},
      {typeCode("AB"), "000"},
      {pointOfSaleForm(3), "00003"},
      {pointOfSaleForm(0), "00000"},
      {voucherNumberForm(12345678), "00000000000012345678"},
      {rateKey(d("21")), "2100"},
      {rateKey(d("10.5")), "1050"},
      {rateKey(d("2.5")), "0250"},
      {rateKey(d("0")), "0000"},
      {dateDigitsOrBlanks(makeDate(1, 5, 2024)), "20240105"},
      {dateDigitsOrBlanks(0), "        "},
      {documentNumberForm("30708451238"), "00000000030708451238"},
      {documentNumberForm("30708451238   "), "00000000030708451238"},
      {documentNumberForm("20-12345678-9"), "00000000000000000000"},
      {documentNumberForm(""), "00000000000000000000"},
  };
  // The forms already ran while the table was built, so an exception from one of them ends the
  // test before any comparison.
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
  // The way back takes the last two digits as cents.
  EXPECT_EQ(amountOfSignedForm("000000000123456"), d("1234.56"));
  EXPECT_TRUE(amountOfSignedForm("000000000000000").isZero());
}

// The zero-filled numbers are written from their digits where the value is
// whole, non-negative and fits; everywhere the result must be the picture's
// (a fraction rounded, a sign kept), or the same refusal.
TEST(RegimeForms, ZeroFilledNumbersAreThePictures) {
  // A picture too narrow for its value shows '#'; it becomes the same word as a thrown overflow,
  // so both kinds of refusal compare equal.
  const auto byPicture = [](const Decimal& value, std::string_view picture) {
    const std::string text = format(value, picture);
    return text.find('#') != std::string::npos ? std::string("refused") : text;
  };
  // The form comes as a callable so that it throws inside this try. Only an overflow counts as a
  // refusal; another exception fails the test.
  const auto now = [](const std::function<std::string()>& form) {
    try {
      return form();
    } catch (const DecimalOverflow&) {
      return std::string("refused");
    }
  };
  // The values sit on both sides of the widths: 999 and 1000 for three digits, 99999 and 100000
  // for five. INT64_MIN has no positive counterpart in 64 bits, so digits taken from a negated
  // value would go wrong there.
  for (int64_t n : {int64_t{0}, int64_t{1}, int64_t{9}, int64_t{10}, int64_t{99}, int64_t{999}, int64_t{1000},
                    int64_t{12345}, int64_t{99999}, int64_t{100000}, int64_t{-1}, int64_t{-42}, int64_t{-99999},
                    int64_t{12345678901234567}, int64_t{999999999999999999}, INT64_MAX, INT64_MIN}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(now([&] { return pointOfSaleForm(n); }), byPicture(Decimal(n), "N05"));
    EXPECT_EQ(now([&] { return voucherNumberForm(n); }), byPicture(Decimal(n), "N020"));
    EXPECT_EQ(now([&] { return typeCode(std::to_string(n)); }), byPicture(Decimal(longFromText(std::to_string(n))), "N03"));
  }
  // 99.99 gives 9999, the last key of four digits, while 100 gives 10000 and is refused. 99.995
  // gives 9999.5, where rounding decides whether it fits.
  for (const char* rate : {"0", "2.5", "5", "10.5", "21", "27", "99.99", "99.995", "10.555", "0.001", "-5", "-0.004",
                           "100", "21.00", "10.50000"}) {
    SCOPED_TRACE(rate);
    EXPECT_EQ(now([&] { return rateKey(d(rate)); }), byPicture(d(rate) * Decimal(100), "n04"));
  }
  for (const char* cuit : {"30708451238", "1", "0", "00", "0030708451238", "00000000000000000000", "000000000000000000001",
                           "99999999999999999999", "123456789012345678901", "12.5", "-30", " 30708451238", "307 08"}) {
    SCOPED_TRACE(cuit);
    // Text that is not numeric gives twenty zeros instead of a refusal; numeric text is judged by
    // its value, so leading zeros do not make it too long.
    EXPECT_EQ(now([&] { return documentNumberForm(cuit); }),
              isNumeric(cuit) ? byPicture(numberFromText(cuit), "N020") : std::string(20, '0'));
  }
}

// An amount in pesos is formed without its product by one: the same text,
// and the same refusal, as the product's.
TEST(RegimeForms, AnAmountInPesosIsItsProductByOne) {
  // The message is kept in the result, so the two ways must also refuse in the same words.
  const auto formed = [](const std::function<std::string()>& form) {
    try {
      return form();
    } catch (const ValueRefused& e) {
      return std::string("refused: ") + e.what();
    }
  };
  Decimal one(15, 4);
  one.assign(Decimal(1));
  // 9999999999999.99 fills the 15 places exactly, and one cent more needs 16.
  for (const char* text : {"0", "0.005", "-0.005", "1234.56", "-1234.56", "0.125", "9999999999999.99",
                           "10000000000000.00", "-1000000000000.00", "12.3456789"}) {
    SCOPED_TRACE(text);
    const Decimal amount = d(text);
    const std::string byProduct = formed([&] { return centsWithSign(amount * one, 15, "el importe"); });
    EXPECT_EQ(formed([&] { return amountForm(amount, one); }), byProduct);
    EXPECT_EQ(formed([&] { return amountForm(amount, Decimal(1)); }), byProduct);
  }
}

TEST(RegimeForms, AValueTooWideForItsFieldIsRefusedNotFilledWithHashes) {
  EXPECT_THROW(amountForm(d("10000000000000.00"), d("1")), ValueRefused);
  // The amount alone would fit in 15 digits; its product, 10000000000000.00, needs 16, so the
  // check must come after the conversion.
  EXPECT_THROW(amountForm(d("2000000000000.00"), d("5")), ValueRefused);
  EXPECT_THROW(amountForm(d("-1000000000000.00"), d("1")), ValueRefused);  // the sign takes a place
  EXPECT_THROW(pointOfSaleForm(100000), DecimalOverflow);
  EXPECT_THROW(rateKey(d("100")), DecimalOverflow);
  // Caught by hand to read the message, which must name the converted amount and not the
  // 2000000000000 passed in.
  try {
    amountForm(d("2000000000000.00"), d("5"));
    ADD_FAILURE() << "not refused";
  } catch (const ValueRefused& e) {
    EXPECT_EQ(std::string(e.what()), "el importe 10000000000000 no cabe en 15 caracteres");
  }
}

TEST(RegimeForms, AfipRateCodes) {
  const std::pair<std::string, std::string> known[] = {{"0000", "0003"}, {"1050", "0004"}, {"2100", "0005"},
                                                       {"2700", "0006"}, {"0500", "0008"}, {"0250", "0009"}};
  for (const auto& [key, code] : known) EXPECT_EQ(afipRateCode(key), code) << key;
  EXPECT_EQ(afipRateCode("1500"), std::nullopt);
  // "0003" is a code, not a key: read as a key it would be 0.03 %, which the table lacks.
  EXPECT_EQ(afipRateCode("0003"), std::nullopt);
}

// For types 006, 007 and 008 above 1000, a CUIT below 10000 gives way to the client's document,
// and to "1" when that is 10 or less. So 9999 with client 12345678 becomes 12345678, while 10000
// stays.
TEST(RegimeForms, SalesDocumentRules) {
  struct Case {
    std::string type, vat, cuit, total, client;
    std::string code, cuitAfter;
  } cases[] = {
      {"001", "80", "30708451238", "121", "0", "80", "30708451238"},
      {"081", "80", "30708451238", "121", "0", "99", "30708451238"},
      {"083", "80", "", "5000", "0", "99", ""},              // the code only
      {"006", "96", "", "1000", "12345678", "99", ""},          // up to 1000: no substitution
      {"006", "96", "", "1000.01", "12345678", "96", "12345678"},
      {"007", "96", "9999", "2000", "12345678", "96", "12345678"},  // below 10000: the client's
      {"008", "96", "10000", "2000", "12345678", "96", "10000"},
      {"006", "96", "", "2000", "10", "96", "1"},               // a client document of 10 or less
      {"006", "96", "abc", "2000", "0", "96", "1"},             // nothing numeric: 1
      {"006", "80", "30708451238", "2000", "12345678", "80", "30708451238"},  // an 11-digit CUIT
      {"006", "80", "9999999999", "2000", "0", "96", "9999999999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type + " " + c.cuit + " " + c.total);
    Document doc = salesDocument(c.type, c.vat, c.cuit, d(c.total), d(c.client));
    EXPECT_EQ(doc.code, c.code);
    EXPECT_EQ(doc.cuit, c.cuitAfter);
  }
}

// The supplier's CUIT replaces one of fewer than eight digits, so 9999999 is replaced and 10000000
// kept. Suppliers 0 and 1 lend none, and the empty text comes back for the caller to handle.
TEST(RegimeForms, PurchaseDocumentRules) {
  EXPECT_EQ(purchaseCuit("", 2, "30500010912"), "30500010912");
  EXPECT_EQ(purchaseCuit("9999999", 5, "30500010912"), "30500010912");
  EXPECT_EQ(purchaseCuit("10000000", 5, "30500010912"), "10000000");
  EXPECT_EQ(purchaseCuit("", 1, "30500010912"), "");
  EXPECT_EQ(purchaseCuit("", 0, "30500010912"), "");

  // Here only the code changes, never the CUIT. Eight digits keep "80" under type 001, but under
  // 006 to 008 give "96" above 1000 and "99" up to it.
  struct Case {
    std::string type, cuit, total, code;
  } cases[] = {
      {"001", "12345678", "5000", "80"},
      {"006", "12345678", "1000.01", "96"},
      {"007", "12345678", "1000", "99"},
      {"008", "", "50", "99"},
      {"006", "30500010912", "5000", "80"},
  };
  for (const Case& c : cases) {
    Document doc = purchaseDocument(c.type, "80", c.cuit, d(c.total));
    EXPECT_EQ(doc.code, c.code) << c.type << " " << c.cuit;
    EXPECT_EQ(doc.cuit, c.cuit);
  }
}

TEST(RegimeForms, TheLayoutsAddUpToTheirLines) {
  auto sum = [](const auto& layout) {
    const auto widths = ::tolv::testing::widths(layout);
    return std::accumulate(widths.begin(), widths.end(), 0);
  };
  EXPECT_EQ(sum(kSalesLine), 266);
  EXPECT_EQ(sum(kPurchaseLine), 325);
  EXPECT_EQ(sum(kSalesRateLine), 62);
  EXPECT_EQ(sum(kPurchaseRateLine), 84);
  EXPECT_EQ(sum(kDispatchRateLine), 50);
  EXPECT_EQ(kPurchaseInfo.size(), 56u);
}

}  // namespace
}  // namespace tolv::regime
