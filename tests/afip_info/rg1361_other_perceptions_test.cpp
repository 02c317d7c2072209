// The other-perceptions file of the RG 1361/2002 registration: the line of
// one perception built from record buffers (a table of kinds), and the file
// written by a run of the procedure in mode "R" against a fresh database.
#include "afip_info/rg1361_other_perceptions_records.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "afip_info/export_rg1361.h"
#include "platform/datalib.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_reten.h"
#include "platform/dictionary/cbtes_reten_tipos.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/empresas_suc.h"
#include "platform/runtime.h"
#include "tests/afip_info/rg1361_run_fixture.h"

namespace tolv {
namespace {

using rg1361::kPerceptionLine;
using rg1361::perceptionLine;
// The perception line is checked at two levels. The first tests fill record buffers in
// PerceptionSource, pass them to perceptionLine and cut the result into columns, with no database
// involved. The later ones store perception types, vouchers and perceptions, in that order, then
// run the whole procedure and read the file back. Both levels cut lines with the widths of
// kPerceptionLine, so the layout itself is pinned by the total of 96 and by the literal values
// expected.
constexpr size_t kPerceptionColumns = kPerceptionLine.size();
// Widths count characters, not bytes, which matters for descriptions such as "Percepción".
const std::array<uint16_t, kPerceptionColumns> kPerceptionWidths = testing::widths(kPerceptionLine);

std::string joined(const std::array<std::string, kPerceptionColumns>& fields) {
  return std::accumulate(fields.begin(), fields.end(), std::string());
}

// The defaults describe one valid gross income perception; a test changes only the fields its rule
// depends on and then calls fields(). The perception and its kind carry the same Id_Tipo_Reten, as
// a matched pair would.
struct PerceptionSource {
  CBTES_Record voucher;
  CBTES_TIPOS_Record type;
  EMPRESAS_SUC_Record branch;
  CBTES_RETEN_Record line;
  CBTES_RETEN_TIPOS_Record kind;

  PerceptionSource() {
    voucher.Fecha = makeDate(3, 10, 2024);
    voucher.Comprobante_Nro = 123;
    type.Id_Tributario = "01";
    branch.Sucursal_Nro = 3;
    line.Id_Tipo_Reten = "IIBB-BA";
    line.Importe = Decimal::parse("1234.56");
    kind.Id_Tipo_Reten = "IIBB-BA";
    kind.Descripcion = "Percepción IIBB Buenos Aires";
    kind.Tipo = "P";
    kind.Origen = "P";
    kind.Tipo_Imp = "B";
    kind.Id_Tributario = "902";
  }
  // A DecimalOverflow from perceptionLine passes through here, and the test of the too wide point
  // of sale relies on that.
  std::array<std::string, kPerceptionColumns> fields() const {
    return testing::columns(perceptionLine(voucher, type, branch, line, kind), kPerceptionLine);
  }
};

// Expected both in an amount column that does not apply and in the last column, which is zero for
// each kind tested.
const std::string kZeros(15, '0');

// The widths are 8 + 3 + 5 + 8 + 2 + 15 + 40 + 15 = 96. Code "902" gives jurisdiction "90", and
// 1234.56 becomes 123456 hundredths, filled with zeros to 15 digits.
TEST(Rg1361PerceptionLine, AGrossIncomePerceptionGivesItsJurisdictionAndAmount) {
  EXPECT_EQ(std::accumulate(kPerceptionWidths.begin(), kPerceptionWidths.end(), 0), 96);
  PerceptionSource s;
  const auto f = s.fields();
  for (size_t i = 0; i < f.size(); ++i) EXPECT_EQ(charLength(f[i]), kPerceptionWidths[i]) << "column " << i + 1;
  EXPECT_EQ(joined(f), "20240310"           // date
                       "01 "                // type's AFIP code and a blank
                       "0003 "              // point of sale and a blank
                       "00000123"           // number
                       "90"                 // jurisdiction: the code's first two characters
                       "000000000123456" +  // the amount as stored
                           std::string(40, ' ') + kZeros);
}

// Two independent choices fill the line: Tipo_Imp "B" brings the jurisdiction and the amount, and
// Origen "M" brings the description. The cases cover the four combinations, so a change that ties
// one choice to the other fails here.
TEST(Rg1361PerceptionLine, WhatEachKindFills) {
  struct Case {
    const char* what;
    const char* origen;
    const char* tipoImp;
    const char* importe;
    std::string jurisdiction, amount, description;
  } cases[] = {
      {"a credit note's perception appears positive", "P", "B", "-15.50", "90", "000000000001550",
       std::string(40, ' ')},
      {"municipal: its description, no amount", "M", "O", "80.00", "  ", kZeros,
       "Percepción IIBB Buenos Aires" + std::string(12, ' ')},
      {"municipal gross income: both", "M", "B", "80.00", "90", "000000000008000",
       "Percepción IIBB Buenos Aires" + std::string(12, ' ')},
      {"national VAT: neither", "N", "V", "80.00", "  ", kZeros, std::string(40, ' ')},
  };
  for (const Case& c : cases) {
    PerceptionSource s;
    s.kind.Origen = c.origen;
    s.kind.Tipo_Imp = c.tipoImp;
    s.line.Importe = Decimal::parse(c.importe);
    const auto f = s.fields();
    EXPECT_EQ(f[4], c.jurisdiction) << c.what;
    EXPECT_EQ(f[5], c.amount) << c.what;
    EXPECT_EQ(f[6], c.description) << c.what;
    EXPECT_EQ(f[7], kZeros) << c.what;
    EXPECT_EQ(charLength(joined(f)), 96u) << c.what;
  }
}

// The code is filled or cut to two characters before the blank is added: "1" gives "1" and two
// blanks, while "011" gives "01" and one. The description is likewise cut at 40 characters, in the
// middle of a word.
TEST(Rg1361PerceptionLine, TypeAndPointOfSaleAlwaysEndInABlank) {
  PerceptionSource s;
  s.kind.Origen = "M";
  s.kind.Descripcion = "Tasa de seguridad e higiene de la Municipalidad de Córdoba";
  for (const char* code : {"1", "01", "011"}) {
    s.type.Id_Tributario = code;
    const auto f = s.fields();
    EXPECT_EQ(f[1], sub(std::string(code) + "  ", 1, 2) + " ") << code;
    EXPECT_EQ(f[2], "0003 ");
    EXPECT_EQ(f[6], "Tasa de seguridad e higiene de la Munici");
  }
  // Four digits fit before the blank. A fifth must raise an error, as cutting it would name
  // another point of sale.
  s.branch.Sucursal_Nro = 12345;  // a point of sale wider than its column
  EXPECT_THROW(s.fields(), DecimalOverflow);
}

// A default record has an empty Tipo, so a failed lookup is treated like a kind that is not a
// perception, and no separate check is needed.
TEST(Rg1361PerceptionLine, OnlyPerceptionsAreWritten) {
  CBTES_RETEN_TIPOS_Record kind;
  EXPECT_FALSE(rg1361::isPerception(kind));  // a type that was not found
  kind.Tipo = "R";
  EXPECT_FALSE(rg1361::isPerception(kind));
  kind.Tipo = "P";
  EXPECT_TRUE(rg1361::isPerception(kind));
}

// ---------------------------------------------------------------- the file of a run

using rg1361::testing::Voucher;
using rg1361::testing::usualVoucher;

// The four types differ in what decides a line's fate: IIBB and MUNI are written, GAN is skipped
// for being a withholding, and SINCOD is refused for its blank code.
class Rg1361OtherPerceptionsFileTest : public rg1361::testing::Rg1361RunTest {
 protected:
  // The base SetUp has to be called explicitly, since this override replaces it.
  void SetUp() override {
    Rg1361RunTest::SetUp();
    addPerceptionType("IIBB", "P", "P", "B", "902");
    addPerceptionType("MUNI", "P", "M", "O", "1");
    addPerceptionType("GAN", "R", "N", "G", "");  // a withholding, without code
    addPerceptionType("SINCOD", "P", "P", "B", "");
  }
  // Here n counts from 1, unlike the indexes into fields(): the number is column 4 and the amount
  // column 6.
  static std::string col(const std::string& line, size_t n) {
    return rg1361::testing::column(line, kPerceptionWidths, n);
  }
  std::vector<std::string> perceptions() const { return fileLines("Otras_Percep_202403.txt"); }
};

// Lines are expected by voucher date, not by transaction, so the voucher of March 5 leads although
// it was added second. Within a voucher they follow the order in which the perceptions were added.
TEST_F(Rg1361OtherPerceptionsFileTest, OneLinePerPerceptionOfEachSalesVoucher) {
  Voucher a = usualVoucher();
  a.idTrans = 1, a.number = 5, a.date = makeDate(3, 12, 2024);
  Voucher dollars = usualVoucher();  // the perception is written as stored, without the exchange rate
  dollars.idTrans = 2, dollars.number = 9, dollars.date = makeDate(3, 5, 2024), dollars.branch = 2,
  dollars.currency = "DOL", dollars.rate = "1000";
  Voucher credit = usualVoucher();
  credit.idTrans = 3, credit.type = "NCA", credit.number = 2, credit.date = makeDate(3, 20, 2024);
  Voucher purchase = usualVoucher();  // the purchases book has no other-perceptions lines
  purchase.idTrans = 4, purchase.type = "FC", purchase.number = 3;
  for (const auto& v : {a, dollars, credit, purchase}) addVoucher(v);
  addPerception(1, "IIBB", "100.00");
  // Its code is blank as well, and still no box is expected: the code is required only after the
  // type has proved to be a perception.
  addPerception(1, "GAN", "50.00");     // a withholding: no line, no refusal
  // MUNI is added after this one to show that a skipped perception does not end the voucher's
  // lines.
  addPerception(1, "BORRADO", "7.00");  // a type that is not there: no line
  addPerception(1, "MUNI", "20.00");
  // Converted at 1000 this would be 3450.00; the file must show 345 hundredths.
  addPerception(2, "IIBB", "3.45");
  addPerception(3, "IIBB", "-15.50");
  addPerception(4, "IIBB", "99.00");

  run({.tipo = "R"});

  const std::string blanks40(40, ' ');
  const std::string zeros(15, '0');
  EXPECT_EQ(perceptions(),
            (std::vector<std::string>{
                "20240305" "01 " "0012 " "00000009" "90" "000000000000345" + blanks40 + zeros,
                "20240312" "01 " "0003 " "00000005" "90" "000000000010000" + blanks40 + zeros,
                "20240312" "01 " "0003 " "00000005" "  " + zeros + fit("Percepción MUNI", 40) + zeros,
                "20240320" "03 " "0003 " "00000002" "90" "000000000001550" + blanks40 + zeros,
            }));
  EXPECT_TRUE(boxes().empty());
}

// A refusal stops the rest of its voucher but does not take back what was already written: the
// 1.00 of voucher 1 stays, its 3.00 is lost, and voucher 2 is untouched. Voucher 3 fails on its
// first perception, so it leaves a box and no line.
TEST_F(Rg1361OtherPerceptionsFileTest, APerceptionWithoutCodeEndsItsVouchersLinesOnce) {
  for (int32_t id : {1, 2, 3}) {
    Voucher v = usualVoucher();
    v.idTrans = id, v.number = id;
    addVoucher(v);
  }
  addPerception(1, "IIBB", "1.00");
  addPerception(1, "SINCOD", "2.00");
  addPerception(1, "MUNI", "3.00");    // after the refusal: not written
  addPerception(1, "SINCOD", "4.00");  // nor shown again
  addPerception(2, "IIBB", "5.00");
  addPerception(3, "SINCOD", "6.00");

  run({.tipo = "R"});

  std::vector<std::string> amounts;
  for (const std::string& line : perceptions()) amounts.push_back(col(line, 4) + ":" + col(line, 6));
  EXPECT_EQ(amounts, (std::vector<std::string>{"00000001:000000000000100", "00000002:000000000000500"}));
  const std::string text = "Falta completar el código tributaro en percepciones/retenciones.|Transacción: Ventas: ";
  // One box per refused voucher, although voucher 1 has two perceptions without a code.
  EXPECT_EQ(boxes(), (std::vector<std::string>{text + "1 Tipo Per/Ret: SINCOD", text + "3 Tipo Per/Ret: SINCOD"}));
}

TEST_F(Rg1361OtherPerceptionsFileTest, OnlyTheRegistrationWritesTheFileAndEachRunStartsItAfresh) {
  Voucher v = usualVoucher();
  v.idTrans = 1, v.number = 1;
  addVoucher(v);
  addPerception(1, "IIBB", "1.00");

  // This check has to come before the old file is planted below, or the file would exist whatever
  // the run did.
  run({.tipo = "D"});
  EXPECT_FALSE(fileExists("Otras_Percep_202403.txt"));

  // The planted line tells a file that was started afresh from one that was appended to or left
  // alone.
  ASSERT_EQ(writeFileBytes("Otras_Percep_202403.txt", "a line of an earlier run\r\n"), 0);
  // No voucher in April's VAT period; the period still names the file.
  run({.tipo = "R", .desde = makeDate(4, 1, 2024), .hasta = makeDate(4, 30, 2024)});
  EXPECT_EQ(lines("Otras_Percep_202403.txt"), std::vector<std::string>{});
  // The April dates left the file empty under the same name, so the one line expected now comes
  // from this run alone.
  run({.tipo = "R"});
  EXPECT_EQ(perceptions().size(), 1u);
}

}  // namespace
}  // namespace tolv
