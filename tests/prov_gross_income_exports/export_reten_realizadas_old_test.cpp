// Export:Reten_IB_Realizadas_OLD run as a person runs it, on payments with
// withholdings of gross income and of another tax (at the general rate and
// above it, on a type that reverses payments): the whole file of the
// earlier City record and of the ARBA record, and the runs that cannot
// finish.
#include "prov_gross_income_exports/export_reten_realizadas_old.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/prov_gross_income_exports/gross_income_fixture.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv {
namespace {

using namespace ib_testing;
using testing::VoucherRow;

class ExportRetenRealizadasOldTest : public GrossIncomeTest {
 protected:
  void SetUp() override {
    GrossIncomeTest::SetUp();
    addVoucherType({.id = "ORP", .branch = 3, .letter = "X", .unit = "CENTRAL", .payments = 1});
    addVoucherType({.id = "ORPA", .branch = 3, .letter = "B", .unit = "NORTE", .payments = -1});
    payment({.idTrans = 1, .type = "ORP", .number = 4711, .date = kMarch5, .vat = "RI", .cuit = "20123456786",
             .name = "José Peña"});
    addLine({.idTrans = 1, .type = "IBBA", .nro = "12", .date = day(6), .importe = "1234.5", .porc = "3.5",
             .base = "20000"});
    payment({.idTrans = 2, .type = "ORP", .number = 4712, .date = day(10), .vat = "XX", .cuit = "30712345678",
             .name = "Compañía Ñandú S.A. de Buenos Aires y alrededores"});
    addLine({.idTrans = 2, .type = "GAN", .nro = "13", .date = day(11), .importe = "35.1", .porc = "3.51",
             .base = "1000"});  // another tax: these layouts take it
    payment({.idTrans = 3, .type = "ORPA", .number = 4713, .date = day(12), .vat = "EX", .cuit = "30500000007",
             .name = "Export Trading Ltd."});
    addLine({.idTrans = 3, .type = "IBCF", .nro = "14", .date = day(12), .importe = "10", .porc = "1", .base = "1000"});
    // Left out: a receipt's withholding, a perception, an annulled payment.
    payment({.idTrans = 4, .type = "RC", .number = 900, .date = day(13), .cuit = "30712345678"});
    addLine({.idTrans = 4, .type = "IBBA", .nro = "15", .date = day(13), .importe = "1", .porc = "1", .base = "1"});
    addLine({.idTrans = 1, .type = "PIBBA", .nro = "16", .date = day(6), .importe = "1", .porc = "1", .base = "1"});
    payment({.idTrans = 5, .type = "ORP", .number = 4714, .date = day(14), .state = 3, .cuit = "30712345678"});
    addLine({.idTrans = 5, .type = "IBBA", .nro = "17", .date = day(14), .importe = "1", .porc = "1", .base = "1"});
  }

  static DayNumber day(int d) { return makeDate(3, d, 2024); }
  static void payment(VoucherRow v) {
    v.periodoIva = v.date;
    if (v.state == 0) v.state = 2;
    addVoucher(v);
  }

  bool runWith(const std::function<void(ScriptedUser&)>& more) {
    ExportRetenIBRealizadasOLD procedure;
    return run(procedure, period(kMarch1, kMarch31, more));
  }
  // The City design with the norm codes 029 and 030 and the general rate 3.5.
  static std::function<void(ScriptedUser&)> city(const char* fechaTipo) {
    return [fechaTipo](ScriptedUser& u) {
      u.set("Loc:Formato", "1").set("Loc:CodigoNorma", "029").set("Loc:CodigoAltoRiesgo", "030");
      u.set("Loc:TasaGeneral", "3.5").set("Loc:FechaTipo", fechaTipo);
    };
  }
};

TEST_F(ExportRetenRealizadasOldTest, TheEarlierCityRecordOf185) {
  GLO_ID_UNID_NEGOCIO = "CENTRAL";  // restricts nothing here
  ASSERT_TRUE(runWith(city("R")));
  const std::vector<std::string> lines = fileLines("Reten_IB.txt");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "1" "029" "06/03/2024" "03" "X" "0003" "00004711   " "06/03/2024" "000020000,00"
                      "00032024000012  " "2" "20123456786" "4" "0000000000" "1" + alignLeft("José Peña", 30) +
                          "0000000,00" "0000000,00" "000020000,00" "03,50" "000001234,50" "000001234,50");
  // Above the general rate: the high-risk code; an unknown VAT situation is 5; the name cut to 30.
  EXPECT_EQ(lines[1].substr(0, 4), "1030");
  EXPECT_NE(lines[1].find("5Compañía Ñandú S.A. de Buenos 0000000,00"), std::string::npos) << lines[1];
  // On a type that reverses payments, written like any other; its own letter.
  EXPECT_EQ(lines[2].substr(14, 3), "03B");
  EXPECT_EQ(lines[2].substr(93, 1), "3");
  for (const std::string& line : lines) EXPECT_EQ(charLength(line), 185u);
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(offeredFile(), "Reten_IB.txt");
  EXPECT_EQ(clipboard(), GLO_QUERY);
  EXPECT_EQ(GLO_QUERY.find("TIPO_IMP"), std::string::npos);
  EXPECT_EQ(GLO_QUERY.find("Id_Unid_Negocio"), std::string::npos);

  // By the voucher both dates are the voucher's, and the certificate keeps its year.
  ASSERT_TRUE(runWith(city("C")));
  EXPECT_EQ(fileLines("Reten_IB.txt")[0].substr(4, 10), "05/03/2024");
  EXPECT_EQ(fileLines("Reten_IB.txt")[0].substr(32, 10), "05/03/2024");
  EXPECT_EQ(fileLines("Reten_IB.txt")[0].substr(54, 16), "00032024000012  ");
  // Neither: the voucher's date first, then the withholding's.
  ASSERT_TRUE(runWith(city("")));
  EXPECT_EQ(fileLines("Reten_IB.txt")[0].substr(4, 10), "05/03/2024");
  EXPECT_EQ(fileLines("Reten_IB.txt")[0].substr(32, 10), "06/03/2024");
}

TEST_F(ExportRetenRealizadasOldTest, WithoutADesignOrWithArbaTheRecordOf47) {
  ASSERT_TRUE(runWith({}));
  EXPECT_EQ(fileLines("Reten_IB.txt"), (std::vector<std::string>{
      "20-12345678-605/03/2024000300000012" "00001234,50 ",
      "30-71234567-810/03/2024000300000013" "00000035,10 ",
      "30-50000000-712/03/2024000300000014" "00000010,00 ",
  }));
  ASSERT_TRUE(runWith([](ScriptedUser& u) {
    u.set("Loc:Formato", "2").set("Loc:Tipo_Operacion", "B").set("Loc:FechaTipo", "R");
  }));
  EXPECT_EQ(fileLines("Reten_IB.txt")[0], "20-12345678-606/03/2024000300000012" "00001234,50B");
  for (const std::string& line : fileLines("Reten_IB.txt")) EXPECT_EQ(charLength(line), 47u);
}

TEST_F(ExportRetenRealizadasOldTest, AValueTooWideStopsTheRunAndLeavesNoFile) {
  addLine({.idTrans = 1, .type = "IBBA", .nro = "1000000", .date = day(6), .importe = "1", .porc = "1", .base = "1"});
  ASSERT_TRUE(runWith(city("R")));
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].rfind("Retención Nro 1000000 del comprobante 4711 del 05/03/2024 (CUIT 20123456786): ", 0), 0u)
      << boxes()[0];
  EXPECT_NE(boxes()[0].find("|No se generó el archivo Reten_IB.txt."), std::string::npos) << boxes()[0];
  EXPECT_EQ(offeredFile(), "");
  EXPECT_FALSE(fileExists(outputFile("Reten_IB.txt")));
}

}  // namespace
}  // namespace tolv
