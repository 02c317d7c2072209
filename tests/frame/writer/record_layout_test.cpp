// Records built from their layout tables: the exact line of a fixed and of a
// delimited record, what a field refuses rather than cut or shift, and the
// variants of one table.
#include "frame/writer/record_layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "frame/writer/field_forms.h"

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
