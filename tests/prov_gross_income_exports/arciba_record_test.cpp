// The ARCIBA record on its own, from statement rows made by hand: a
// perception and a withholding as the City export fills them, whole, and
// the party's codes.
#include "prov_gross_income_exports/arciba_record.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/prov_gross_income_exports/perception_row_example.h"

namespace tolv::ib {
namespace {

using testing::invoice;

TEST(ArcibaRecordTest, APerceptionAsTheCityExportFillsIt) {
  const std::string zero = "0000000000000,00";
  EXPECT_EQ(arciba::line(arciba::perception(invoice(), "062", "R")),
            "2062" "07/03/2024" "01" "A" "0003000000012345" "05/03/2024" "0000000001210,00" + std::string(16, ' ') +
                "3" "30712345678" "4" "00000000000" "1" + alignLeft("CompaNía Nandú", 30) + zero +
                "0000000000210,00" "0000000001000,00" "03,50" "0000000000035,00" "0000000000035,00");

  // Letter B: no VAT, the amount is the taxable amount; a CUIT of a person is type 2.
  PerceptionRow b = invoice();
  b.letra = "B";
  b.cuit = "20-12345678-6";
  const std::string line = arciba::line(arciba::perception(b, "062", "C"));
  EXPECT_EQ(arciba::fieldOf(line, arciba::kFECHARETE), "05/03/2024");
  EXPECT_EQ(line.substr(43, 16), "0000000001000,00");
  EXPECT_EQ(line.substr(75, 12), "220123456786");
  EXPECT_EQ(sub(line, 147, 16), zero);
}

TEST(ArcibaRecordTest, AWithholdingAsTheCityExportFillsIt) {
  WithholdingRow row;
  row.fecha = "2024-03-01";
  row.fechaReten = "2024-03-04";
  row.comprobanteNro = "678";
  row.importe = "1234.56";
  row.porc = "2.755";
  row.idIva = "XX";
  row.cuit = "30712345678";
  row.destinatario = "Peña Hnos.";
  row.baseImponible = "35273.14";
  row.tipoSucursal = "2";
  row.nro = "15";
  const std::string zero = "0000000000000,00";
  EXPECT_EQ(arciba::line(arciba::withholding(row, "029", "R", true, false)),
            "1029" "04/03/2024" "03" " " "0002000000000678" "04/03/2024" "0000000035273,14" "0002202400000015"
            "3" "30712345678" "4" "00000000000" "4" + alignLeft("PeNa Hnos.", 30) + zero + zero +
                "0000000035273,14" "02,75" "0000000001234,56" "0000000001234,56");
  // On receipts "07"; the withholding's own number in place of the voucher's.
  const std::string line = arciba::line(arciba::withholding(row, "029", "C", false, true));
  EXPECT_EQ(line.substr(14, 19), "07 0002000000000015");
  EXPECT_EQ(arciba::fieldOf(line, arciba::kFECHA), "01/03/2024");
}

TEST(ArcibaRecordTest, PartyCodes) {
  struct {
    const char* cuit;
    const char* type;
  } documents[] = {{"30712345678", "3"}, {"30000000000", "3"}, {"29999999999", "2"},
                   {"20-12345678-6", "2"}, {"", "2"}, {"ABC", "2"}};
  for (const auto& c : documents) EXPECT_EQ(arciba::documentType(c.cuit), c.type) << c.cuit;
  struct {
    const char* iva;
    const char* perception;
    const char* withholding;
  } situations[] = {{"RI", "1", "1"}, {"I", "1", "1"}, {"MO", "4", "4"}, {"RM", "4", "4"},
                    {"EX", "3", "3"}, {"CF", "1", "4"}, {"", "1", "4"}};
  for (const auto& c : situations) {
    EXPECT_EQ(arciba::vatSituation(c.iva, "1"), c.perception) << c.iva;
    EXPECT_EQ(arciba::vatSituation(c.iva, "4"), c.withholding) << c.iva;
  }
  EXPECT_EQ(arciba::nameWithoutEnye("Ñoño Muñiz  "), "NoNo MuNiz");
}

}  // namespace
}  // namespace tolv::ib
