// Records built from their layout tables: the exact line of a fixed and of a
// delimited record, what a field refuses rather than cut or shift, and the
// variants of one table.
#include "frame/writer/record_layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frame/writer/field_forms.h"
#include "frame/writer/fixed_forms.h"
#include "platform/runtime.h"

namespace tolv {
namespace {

// A small record of every kind of field: a form, both alignments, a cut
// name, fixed text and blanks.
constexpr RecordLayout<6> kSample{30, {
    {8, Align::Left, field::dayMonthYear, "La fecha"},
    {6, Align::Right, field::asIs, "El número"},
    fixedText("X1"),
    {6, Align::Left, field::cut, "El nombre"},
    blanks(2),
    {6, Align::Right, field::zeroFilled, "La cantidad"},
}};
static_assert(kSample.length() == 30 && kSample.valueCount() == 4);
static_assert(fieldStart(kSample, 3) == 17);

// What building the record threw, or the record itself.
std::string built(const std::function<std::string()>& build) {
  try {
    return build();
  } catch (const ValueRefused& e) {
    return std::string("refused: ") + e.what();
  }
}

TEST(RecordLayoutTest, AFixedRecordPlacesEveryFieldAtItsWidthAndAlignment) {
  EXPECT_EQ(kSample.line({"2024-03-05", "123", "Martínez Hnos", "42"}),
            "05032024" "   123" "X1" "Martín" "  " "000042");
  // Trailing blanks never count; a line break would split the record.
  EXPECT_EQ(kSample.line({"", "12  ", " Ana\r\nB", ""}), "        " "    12" "X1" "Ana|| " "  " "000000");
}

TEST(RecordLayoutTest, AValueWiderThanItsFieldIsRefusedNamingTheField) {
  struct Case {
    std::string number, quantity, expected;
  } cases[] = {
      {"1234567", "1", "refused: El número \"1234567\" no cabe en 6 caracteres"},
      {"1", "1234567", "refused: La cantidad 1234567 no cabe en 6 dígitos"},
      {"1", "1,5", "refused: La cantidad \"1,5\" no es un número entero"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(built([&] { return kSample.line({"", c.number, "", c.quantity}); }), c.expected);
  }
  // A record given a value too many or too few is a programming fault.
  EXPECT_THROW(kSample.line({"", "1", ""}), std::logic_error);
}

// The layout takes the values of asIs and cut fields where they stand, and
// lastDigits takes a text of digits by its end; each must give the record
// (or the refusal) that the forms' own results give through the generic path.
std::string asIsByForm(std::string_view v, const RecordField& f) { return field::asIs(v, f); }
std::string cutByForm(std::string_view v, const RecordField& f) { return field::cut(v, f); }
std::string lastDigitsByNumber(std::string_view v, const RecordField& f) { return lastDigits(longFromText(v), f.width); }

TEST(RecordLayoutTest, TheFormsTakenWhereTheValueStandsGiveTheFormsRecords) {
  constexpr RecordLayout<4> kDirect{25, {
      {6, Align::Left, field::cut, "El nombre"},
      {6, Align::Right, field::asIs, "El código"},
      {4, Align::Left, field::lastDigits, "El punto"},
      {9, Align::Right, field::cut, "La calle"},
  }};
  constexpr RecordLayout<4> kByForm{25, {
      {6, Align::Left, cutByForm, "El nombre"},
      {6, Align::Right, asIsByForm, "El código"},
      {4, Align::Left, lastDigitsByNumber, "El punto"},
      {9, Align::Right, cutByForm, "La calle"},
  }};
  const char* texts[] = {"", " ", "Ñandú", "ÑÑÑÑÑÑÑÑ", "  Martínez Hnos  ", "abcdef", "abcdefg", "ab\r\ncd",
                         "a\nb", "12345", "0003", "0", "00012345", "987654321012345678", "1234567890123456789",
                         "-42", "12.5", "x9", "  77", "77  ", "€uro ", "año  ñ"};
  for (const char* a : texts)
    for (const char* b : texts) {
      const std::vector<std::string> values = {a, b, b, a};
      EXPECT_EQ(built([&] { return kDirect.line(values); }), built([&] { return kByForm.line(values); }))
          << '"' << a << "\" \"" << b << '"';
      const Delimiting d{";", "\"", true};
      EXPECT_EQ(built([&] { return kDirect.delimited(values, d); }),
                built([&] { return kByForm.delimited(values, d); }));
    }
}

TEST(RecordLayoutTest, TheSameTableWritesADelimitedRecord) {
  const Delimiting csv{";", "\"", true};
  EXPECT_EQ(kSample.delimited({"2024-03-05", "12", "Di;az\"", "7"}, csv),
            "\"05032024\";\"    12\";\"X1\";\"Di|az|\";\"  \";\"000007\"");
  const Delimiting bars{"|", "", false};
  EXPECT_EQ(kSample.delimited({"", "12", "a|b", "7"}, bars), "|12|X1|a-b||000007");
}

TEST(RecordLayoutTest, AVariantChangesOnlyTheFieldsItNames) {
  constexpr RecordLayout<6> kWider = kSample.replaced(32, 1, {8, Align::Left, field::asIs, "El número"});
  constexpr RecordLayout<3> kShort = kSample.first<3>(16);
  EXPECT_EQ(kWider.line({"2024-03-05", "123", "Ana", "1"}), "05032024" "123     " "X1" "Ana   " "  " "000001");
  EXPECT_EQ(kShort.line({"2024-03-05", "123"}), "05032024" "   123" "X1");
}

}  // namespace
}  // namespace tolv
