// CBTES:DESCRIP, the description account movements give a voucher.
#include <gtest/gtest.h>

#include "platform/datalib.h"
#include "platform/dictionary/cbtes.h"

namespace tolv {
namespace {

// Sets type, branch and number on the shared CBT record, then compares the text CBTES_DESCRIP
// builds from that record.
TEST(VoucherDescription, IsTheTypeThePointOfSaleInFourDigitsAndTheNumberInEight) {
  struct Case {
    const char* type;
    int16_t branch;
    int32_t number;
    const char* text;
  };
  // The widths are minimums, so 123456789 keeps nine digits; a minus sign stands before the zeros,
  // as -3 gives -0003.
  for (Case c : {Case{"FC", 3, 1234, "FC 0003-00001234"}, Case{"NCC ", 12, 7, "NCC 0012-00000007"},
                 Case{"FC", 0, 123456789, "FC 0000-123456789"}, Case{"", 1, 1, " 0001-00000001"},
                 Case{"FC", -3, -1234, "FC -0003--00001234"}, Case{"FC", 32767, -2147483647 - 1, "FC 32767--2147483648"},
                 Case{"FC  A", 10000, 0, "FC  A 10000-00000000"}}) {
    CBT.Id_Tipo_Cbte = c.type;
    CBT.Id_Sucursal = c.branch;
    CBT.Comprobante_Nro = c.number;
    EXPECT_EQ(CBTES_DESCRIP(), c.text);
  }
}

}  // namespace
}  // namespace tolv
