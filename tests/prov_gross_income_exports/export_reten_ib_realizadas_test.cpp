// Export:Reten_IB_Realizadas run as a person runs it, on one month of
// payments with gross-income withholdings: the ARBA line of each
// withholding, the two Tucumán files read back line by line (suppliers
// without a town, a branch the company does not have, two equal
// withholdings, names with ñ and ";"), the choice of the ARCIBA norm code
// by the rate, the options remembered, and runs that cannot finish.
#include "prov_gross_income_exports/export_reten_ib_realizadas.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "prov_gross_income_exports/arba_withholding_record.h"
#include "prov_gross_income_exports/tucuman_withholding_files.h"
#include "tests/prov_gross_income_exports/gross_income_fixture.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/proveedores.h"
#include "platform/dictionary/tab_localidades.h"
#include "platform/dictionary/tab_provincias.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv {
namespace {

using namespace ib_testing;
using namespace reten_ib_realizadas;

// All three days fall inside March 2024, the period runDesign asks for, and they rise with the
// payment numbers. Ordering by date therefore gives the same sequence as ordering by voucher
// number.
const DayNumber kMarch10 = makeDate(3, 10, 2024);
const DayNumber kMarch12 = makeDate(3, 12, 2024);
const DayNumber kMarch15 = makeDate(3, 15, 2024);

// A payment with its supplier.
struct Payment {
  // The defaults make a payment that is exported: type ORP, state 10, a March date and supplier
  // 10. A test names just the fields that matter to it.
  int32_t idTrans = 0;
  std::string type = "ORP";
  int32_t number = 0;
  DayNumber date = kMarch5;
  DayNumber periodoIva = kMarch5;
  int16_t state = 10;
  // The CUIT and the name are stored on the voucher as well as on the supplier, so a payment for
  // supplier 11 must change all three fields, as addMonth does.
  int32_t supplier = 10;
  std::string cuit = "20123456789";
  std::string name = "Compañía Ñandú S.R.L.";
  std::string vat = "RI";
};

// Adds to the shared fixture the voucher types, withholding types, town and suppliers the tests
// rely on. It stores no payments: each test adds its own, or calls addMonth, and then runs the
// export through runDesign.
class ExportRetenIBRealizadasTest : public GrossIncomeTest {
 protected:
  void SetUp() override {
    GrossIncomeTest::SetUp();
    // The two numbers differ on purpose: payments on branch 3 must show 0007 as the place of issue
    // in DATOS.txt, while the ARBA line carries 0003.
    addBranch(3, 7);
    // id, description, AFIP code, branch, letter, unit, sales, purchases, payments
    addVoucherType({.id = "ORP", .afip = "", .branch = 3, .letter = "X", .unit = "CENTRAL", .payments = 1});
    // The -1 marks the reversing type. Its withholdings are still exported with positive amounts,
    // and DATOS.txt gives them the code 98 where an ORP payment gets 99.
    addVoucherType({.id = "ORPA", .afip = "06", .branch = 3, .letter = "B", .unit = "CENTRAL", .payments = -1});
    // Branch 9 is never added, so this type reaches the case of a branch without a row. It is also
    // the one type of unit NORTE, which the tests of the unit filter depend on. Its three-digit
    // code 206 appears as 06 in DATOS.txt.
    addVoucherType({.id = "ORPN", .afip = "206", .branch = 9, .letter = "X", .unit = "NORTE", .payments = 1});
    addRetentionType({.id = "IBTU", .tipo = "R", .kind = "B", .code = "924"});
    // A second type with the same code lets one payment carry two withholdings that differ in type
    // alone, so their exported lines come out identical.
    addRetentionType({.id = "IBTU2", .tipo = "R", .kind = "B", .code = "924"});
    addProvince("T", "Tucumán");
    addTown(1, "San Miguel de Tucumán", "T");
    addSupplier(10, "Compañía Ñandú S.R.L.", "20123456789", "Av. Mate de Luna 1234", "4000", 1);
    // This supplier gathers the awkward values: a semicolon in the name, blanks around the
    // address, a ten-character postcode and town 0, which matches no row.
    addSupplier(11, "Pérez; Hnos", "30712345678", "  Calle 5 ", "T4000ABC12", 0);
  }

  // The insert helpers return void because ASSERT_EQ needs it. A failed insert leaves just the
  // helper and marks the test as failed, while the test body carries on.
  static void addProvince(const std::string& id, const std::string& name) {
    // The record is shared by all inserts, so it is cleared first. Otherwise a field not set below
    // could keep the value of the previous row.
    ACCESS_TAB_PROVINCIAS.Clear();
    PROV.Id_Provincia = id;
    PROV.Descripcion = name;
    ASSERT_EQ(ACCESS_TAB_PROVINCIAS.Insert(), 0);
  }
  static void addTown(int32_t id, const std::string& name, const std::string& province) {
    ACCESS_TAB_LOCALIDADES.Clear();
    TLOC.Id_Localidad = id;
    TLOC.Descripcion = name;
    TLOC.Id_Provincia = province;
    ASSERT_EQ(ACCESS_TAB_LOCALIDADES.Insert(), 0);
  }
  static void addSupplier(int32_t id, const std::string& name, const std::string& cuit, const std::string& address,
                          const std::string& cp, int32_t town) {
    ACCESS_PROVEEDORES.Clear();
    PROVE.Id_Proveedor = id;
    PROVE.Razon_Social = name;
    PROVE.Cuit = cuit;
    PROVE.Direccion = address;
    PROVE.Cp = cp;
    PROVE.Id_Localidad = town;
    ASSERT_EQ(ACCESS_PROVEEDORES.Insert(), 0);
  }
  static void addPayment(const Payment& p) {
    // fillVoucher sets the general voucher fields from the payment. The supplier fields follow it
    // and must be in the record before Insert stores the row.
    fillVoucher(p);
    CBT.Id_Proveedor = p.supplier;
    CBT.Destinatario = p.name;
    CBT.Id_Iva = p.vat;
    ASSERT_EQ(ACCESS_CBTES.Insert(), 0);
  }
  // The month: two payments to a supplier with a town, one reversed payment
  // with two equal withholdings and one payment on a type whose branch the
  // company lacks, both to a supplier without a town; and what is never
  // exported: a receipt's withholding, another tax, an annulled payment and
  // a perception.
  void addMonth() {
    addPayment({.idTrans = 1, .number = 123, .date = kMarch5, .periodoIva = kMarch5});
    addLine({.idTrans = 1, .type = "IBTU", .nro = "4711", .date = kMarch5, .importe = "1234.56", .porc = "3.5",
                    .base = "35273.14"});
    addPayment({.idTrans = 2, .number = 124, .date = kMarch10, .periodoIva = kMarch10});
    // 25000000 fills all eight whole digits of the ARBA amount, and the rate 2.755 has one decimal
    // more than the files show: DATOS.txt expects 002.75.
    addLine({.idTrans = 2, .type = "IBTU", .nro = "4712", .date = kMarch10, .importe = "25000000", .porc = "2.755",
                    .base = "909165.61"});
    const Payment perez{.idTrans = 3, .type = "ORPA", .number = 125, .date = kMarch12, .periodoIva = kMarch12,
                        .supplier = 11, .cuit = "30712345678", .name = "Pérez; Hnos"};
    addPayment(perez);
    // No number is given for this withholding or the next, so the ARBA line shows 00000000 in that
    // place.
    addLine({.idTrans = 3, .type = "IBTU", .date = kMarch12, .importe = "10", .porc = "1", .base = "1000"});
    addLine({.idTrans = 3, .type = "IBTU2", .date = kMarch12, .importe = "10", .porc = "1", .base = "1000"});
    // Copied from the reversed payment so that supplier, CUIT and name stay the same. RETPER.txt
    // must then hold this supplier once although three withholdings refer to it.
    Payment north = perez;
    north.idTrans = 4, north.type = "ORPN", north.number = 126, north.date = north.periodoIva = kMarch15;
    addPayment(north);
    addLine({.idTrans = 4, .type = "IBTU", .date = kMarch15, .importe = "5", .porc = "0.5", .base = "1000"});

    // The payments from here on are dated in March too, so it is their type, tax or state that
    // keeps them out, not the period. Their amount of 1 occurs in no expected line, which makes a
    // leaked row easy to recognise.
    addPayment({.idTrans = 5, .type = "RC", .number = 900});
    addLine({.idTrans = 5, .type = "IBTU", .importe = "1"});
    addPayment({.idTrans = 6, .number = 901});
    addLine({.idTrans = 6, .type = "GAN", .importe = "1"});
    addPayment({.idTrans = 7, .number = 902, .state = 3});
    addLine({.idTrans = 7, .type = "IBTU", .importe = "1"});
    addPayment({.idTrans = 8, .number = 903});
    addLine({.idTrans = 8, .type = "PIBBA", .importe = "1"});
  }

  // Runs the export for the whole of March with the given design. The extra steps come after the
  // design is chosen, so they can set entries that depend on it. Each call uses a new procedure
  // object, but options saved by an earlier run in the same test are still remembered.
  bool runDesign(Design design, const std::function<void(ScriptedUser&)>& more = {}) {
    ExportRetenIBRealizadas procedure;
    return run(procedure, period(kMarch1, kMarch31, [&](ScriptedUser& u) {
      u.set("Loc:Formato", std::to_string(design));
      if (more) more(u);
    }));
  }
  // The Tucumán pair is written to a folder of its own, not beside Reten_IB.txt.
  std::vector<std::string> tucuman(std::string_view name) const {
    return fileLines("Reten_IB_Realizadas_Tucuman/" + std::string(name));
  }
};

// The widths exclude the line end. The size checks in the later tests add two bytes a line for CR
// LF to these same numbers.
TEST_F(ExportRetenIBRealizadasTest, TheRecordsWidthsAddUp) {
  EXPECT_EQ(ib::arba::kWithholding.length(), 47u);
  EXPECT_EQ(ib::tucuman::kWithholdingDatos.length(), 72u);
  EXPECT_EQ(ib::tucuman::kWithholdingRetPer.length(), 147u);
}

TEST_F(ExportRetenIBRealizadasTest, TheArbaLineOfEachWithholding) {
  // The voucher is dated the 1st and its withholding the 5th, so the date in the line tells which
  // of the two was used.
  addPayment({.idTrans = 1, .number = 55, .date = kMarch1, .periodoIva = kMarch1});
  addLine({.idTrans = 1, .type = "IBTU", .nro = "4711", .date = kMarch5, .importe = "1234.5"});
  struct Case {
    const char* fechaTipo;
    const char* operation;
    const char* line;
  } cases[] = {
      {"R", "A", "20-12345678-905/03/202400030000471100001234,50A"},
      {"C", "", "20-12345678-901/03/202400030000471100001234,50 "},  // no operation: a blank ends the line
      {"", "M", "20-12345678-901/03/202400030000471100001234,50M"},  // no date kind: the voucher's date
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fechaTipo) + "/" + c.operation);
    ASSERT_TRUE(runDesign(kArba, [&](ScriptedUser& u) {
      if (*c.fechaTipo) u.set("Loc:FechaTipo", c.fechaTipo);
      if (*c.operation) u.set("Loc:Tipo_Operacion", c.operation);
    }));
    EXPECT_EQ(fileLines("Reten_IB.txt"), std::vector<std::string>{c.line});
    // The file must hold one line and nothing more: 47 characters and CR LF.
    EXPECT_EQ(readFileBytes(outputFile("Reten_IB.txt"))->size(), 47u + 2);
    // boxes() leaves out the closing "Apertura de Archivo" box, which is counted separately below.
    // Both cover the latest run only, so the counts hold on each pass of the loop.
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(boxEntries(user_, "Apertura de Archivo").size(), 1u);
  }
  EXPECT_EQ(clipboard(), GLO_QUERY);
  // The last character of the base statement is dropped before the filters are joined on. The
  // upper bound is the day after the period and is exclusive, so March 31 is included in full.
  EXPECT_EQ(GLO_QUERY, baseStatement().substr(0, baseStatement().size() - 1) +
                           " AND C.Periodo_Iva >= '20240301' AND C.Periodo_Iva < '20240401'"
                           " ORDER BY C.Fecha,C.COMPROBANTE_NRO");
}

TEST_F(ExportRetenIBRealizadasTest, TheArcibaLineOfEachWithholding) {
  addPayment({.idTrans = 1, .number = 123, .date = kMarch5, .periodoIva = kMarch5});
  addLine({.idTrans = 1, .type = "IBTU", .nro = "4711", .date = kMarch10, .importe = "1234.56", .porc = "3.5",
                  .base = "35273.14"});
  // Builds the expected line piece by piece, so a wrong field can be found by its place. Just the
  // norm code and the date vary, and the date stands in two places. Decimals are written with a
  // comma, and the name is padded to 30 characters.
  const auto lineAt = [](const char* code, const char* date) {
    return std::string("1") + code + date + "03" " " "0003000000000123" + date + "0000000035273,14" +
           "0003202400004711" "3" "20123456789" "4" "00000000000" "1" + padded("Compañía Ñandú S.R.L.", 30) +
           "0000000000000,00" "0000000000000,00" "0000000035273,14" "03,50" "0000000001234,56" "0000000001234,56";
  };
  struct Case {
    // This is the general rate typed in the window. The withholding's own rate stays at 3.5 in
    // both cases.
    const char* rate;
    const char* fechaTipo;
    std::string line;
  } cases[] = {
      // the rate equal to the general one: the norm code; the voucher's date
      {"3.5", "C", lineAt("029", "05/03/2024")},
      // a cent below it: the high-risk code; the withholding's date
      {"3.49", "R", lineAt("030", "10/03/2024")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    ASSERT_TRUE(runDesign(kArciba, [&](ScriptedUser& u) {
      u.set("Loc:FechaTipo", c.fechaTipo).set("Loc:CodigoNorma", "029").set("Loc:CodigoAltoRiesgo", "030");
      u.set("Loc:TasaGeneral", c.rate);
    }));
    // Checks the expected text itself before comparing, so a slip in lineAt is not taken for a
    // fault of the export. The file below has 215 bytes plus CR LF, because there each letter
    // takes one byte.
    ASSERT_EQ(c.line.size(), 215u + 4);  // four two-byte letters in UTF-8
    EXPECT_EQ(fileLines("Reten_IB.txt"), std::vector<std::string>{c.line});
    EXPECT_EQ(readFileBytes(outputFile("Reten_IB.txt"))->size(), 215u + 2);
  }
}

TEST_F(ExportRetenIBRealizadasTest, OnlyWithholdingsMadeOnPaymentsAreWrittenInTheStatementsOrder) {
  addMonth();
  ASSERT_TRUE(runDesign(kArba));
  std::vector<std::string> numbers;
  // Takes the withholding number and the amount out of the line. They follow 13 characters of
  // CUIT, 10 of date and 4 of branch, hence position 27; the amount starts 8 further on, at 35.
  for (const std::string& line : fileLines("Reten_IB.txt")) numbers.push_back(line.substr(27, 8) + line.substr(35, 11));
  // Two equal withholdings give two equal lines; the reversed payment is
  // written with its amounts as stored.
  EXPECT_EQ(numbers, (std::vector<std::string>{"0000471100001234,56", "0000471225000000,00", "0000000000000010,00",
                                               "0000000000000010,00", "0000000000000005,00"}));

  // Of the month's payments just number 126 belongs to NORTE, and its supplier's CUIT begins with
  // 30.
  GLO_ID_UNID_NEGOCIO = "NORTE";
  ASSERT_TRUE(runDesign(kArba));
  ASSERT_EQ(fileLines("Reten_IB.txt").size(), 1u);
  EXPECT_EQ(fileLines("Reten_IB.txt")[0].substr(0, 13), "30-71234567-8");
}

TEST_F(ExportRetenIBRealizadasTest, TheTucumanFilesOfTheMonth) {
  addMonth();
  ASSERT_TRUE(runDesign(kTucuman));

  const std::string blank11(11, ' ');
  // One line for each supplier, not for each withholding: five withholdings give two lines. The
  // town name is cut to 15 characters and the address loses its outer blanks.
  EXPECT_EQ(tucuman("RETPER.txt"),
            (std::vector<std::string>{
                "80" "20123456789" + padded("Compañía Ñandú S.R.L.", 40) + padded("Av. Mate de Luna 1234", 40) +
                    "00000" "San Miguel de T" + padded("Tucumán", 15) + blank11 + "    4000",
                // no town and so no province: blank places, the postcode's last eight characters
                "80" "30712345678" + padded("Pérez; Hnos", 40) + padded("Calle 5", 40) + "00000" +
                    std::string(30, ' ') + blank11 + "000ABC12",
            }));
  // One line for each withholding, with the two equal ones both kept. Decimals use a point here,
  // and the voucher letter X is written as a blank while B is kept.
  EXPECT_EQ(tucuman("DATOS.txt"),
            (std::vector<std::string>{
                "20240305" "80" "20123456789" "99" " " "0007" "00000123" "000000035273.14" "003.50" "000000001234.56",
                "20240310" "80" "20123456789" "99" " " "0007" "00000124" "000000909165.61" "002.75" "000025000000.00",
                "20240312" "80" "30712345678" "98" "B" "0007" "00000125" "000000001000.00" "001.00" "000000000010.00",
                "20240312" "80" "30712345678" "98" "B" "0007" "00000125" "000000001000.00" "001.00" "000000000010.00",
                // the voucher type's branch is not the company's: a blank place of issue
                "20240315" "80" "30712345678" "06" " " "    " "00000126" "000000001000.00" "000.50" "000000000005.00",
            }));
  // Code page 1252 and CR LF: one byte a character.
  EXPECT_EQ(readFileBytes(outputFile("Reten_IB_Realizadas_Tucuman/RETPER.txt"))->size(), 2u * (147 + 2));
  EXPECT_EQ(readFileBytes(outputFile("Reten_IB_Realizadas_Tucuman/DATOS.txt"))->size(), 5u * (72 + 2));

  // The writer's file received nothing; the end box still names it.
  EXPECT_EQ(fileLines("Reten_IB.txt"), std::vector<std::string>{});
  const auto ends = boxEntries(user_, "Apertura de Archivo");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_NE(ends[0].text.find("Archivo Generado: Reten_IB.txt"), std::string::npos) << ends[0].text;
  EXPECT_EQ(GLO_ARCHIVOASCII.substr(GLO_ARCHIVOASCII.size() - 9), "DATOS.txt");
}

TEST_F(ExportRetenIBRealizadasTest, TheTucumanStatementsFollowTheWindowsFilters) {
  addMonth();
  GLO_ID_UNID_NEGOCIO = "NORTE";
  ASSERT_TRUE(runDesign(kTucuman, [](ScriptedUser& u) {
    // The filter is switched on first, then the list of types is opened and a row picked from it.
    // Date kind R moves the period condition to the withholding's own date, CR.Fecha.
    u.set("Loc:FechaTipo", "R").set("Loc:FiltrarTipo", "1").press("?Filtrar").pickRow("IBTU");
  }));
  // Type, unit and period together leave just payment 126, so each file has one line.
  EXPECT_EQ(tucuman("DATOS.txt").size(), 1u);
  EXPECT_EQ(tucuman("RETPER.txt").size(), 1u);
  EXPECT_NE(GLO_QUERY.find(" AND CRT.Id_Tipo_Reten IN('IBTU') AND CT.Id_Unid_Negocio = 'NORTE' AND CR.Fecha >= "
                           "'20240301' AND CR.Fecha < '20240401' ORDER BY CR.Fecha, NumeroCbte"),
            std::string::npos)
      << GLO_QUERY;
}

TEST_F(ExportRetenIBRealizadasTest, AValueNoFieldCanHoldStopsTheRunAndLeavesNoFile) {
  addMonth();
  ASSERT_TRUE(runDesign(kTucuman));  // an earlier, complete pair
  // Payment 4 comes last in the order, so the run meets the bad amount after four good rows. The
  // files must be absent all the same, the earlier pair included.
  execute("UPDATE Cbtes_Reten SET Importe = -5 WHERE Id_Trans = 4");
  // The run itself still ends normally. The refusal is told in a message box, so the box and the
  // files are what has to be checked.
  ASSERT_TRUE(runDesign(kTucuman));
  ASSERT_EQ(boxes().size(), 1u);
  // A result of 0 from rfind with start 0 means the box begins with this text. The rest is the
  // folder's path, which is not compared.
  EXPECT_EQ(boxes()[0].rfind("Retención del comprobante 126 del 15/03/2024 (CUIT 30712345678): El importe retenido "
                             "-5.00 es negativo.|No se generaron los archivos RETPER.txt y DATOS.txt de la carpeta ",
                             0),
            0u)
      << boxes()[0];
  EXPECT_TRUE(boxEntries(user_, "Apertura de Archivo").empty());
  EXPECT_EQ(tucuman("RETPER.txt"), std::vector<std::string>{"(no file)"});
  EXPECT_EQ(tucuman("DATOS.txt"), std::vector<std::string>{"(no file)"});

  // Nine whole digits are one too many for the ARBA amount; the 25000000 of payment 2, with eight,
  // passes.
  execute("UPDATE Cbtes_Reten SET Importe = 100000000 WHERE Id_Trans = 4");
  ASSERT_TRUE(runDesign(kArba));
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_NE(boxes()[0].find("El importe retenido 100000000.00 no cabe en 8 dígitos enteros.|No se generó el archivo "
                            "Reten_IB.txt."),
            std::string::npos)
      << boxes()[0];
  EXPECT_TRUE(boxEntries(user_, "Apertura de Archivo").empty());
  EXPECT_EQ(fileLines("Reten_IB.txt"), std::vector<std::string>{"(no file)"});
}

TEST_F(ExportRetenIBRealizadasTest, AStatementThatFailsIsToldAndOffersNoFile) {
  addMonth();
  // Without the table of branches the Tucumán statement cannot be carried out, so the run fails
  // while reading, before there is a row to refuse.
  execute("DROP TABLE Empresas_Suc");
  ASSERT_TRUE(runDesign(kTucuman));
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].rfind("No se pudieron leer las retenciones y percepciones del período.|", 0), 0u)
      << boxes()[0];
  EXPECT_TRUE(boxEntries(user_, "Apertura de Archivo").empty());
  EXPECT_EQ(tucuman("RETPER.txt"), std::vector<std::string>{"(no file)"});
  EXPECT_EQ(tucuman("DATOS.txt"), std::vector<std::string>{"(no file)"});
}

TEST_F(ExportRetenIBRealizadasTest, TheNormCodeFollowsTheRateAgainstTheGeneralRate) {
  struct Case {
    const char* rate;
    // The rates are compared as numbers. As text, 12 would sort before 3.50 and wrongly give NOR.
    // An equal rate keeps the norm code, and an empty one counts as not above the general rate.
    const char* code;
  } cases[] = {{"3.5", "NOR"}, {"3.50", "NOR"}, {"3.51", "ALT"}, {"0", "NOR"}, {"12", "ALT"}, {"", "NOR"}};
  for (const Case& c : cases) {
    ib::WithholdingRow row;
    row.porc = c.rate;
    EXPECT_EQ(normCode(row, Decimal::parse("3.50"), "NOR", "ALT"), c.code) << c.rate;
  }
  ib::WithholdingRow row;
  // A decimal comma is refused with an exception rather than read as 3 or as 35.
  row.porc = "3,5";
  EXPECT_THROW(normCode(row, Decimal::parse("3.50"), "NOR", "ALT"), ValueRefused);
}

TEST_F(ExportRetenIBRealizadasTest, TheOptionsAreRememberedAndTheArcibaEntriesFollowTheDesign) {
  addMonth();
  ASSERT_TRUE(runDesign(kArba, [](ScriptedUser& u) {
    u.set("Loc:FechaTipo", "R").set("Loc:CodigoNorma", "029").set("Loc:CodigoAltoRiesgo", "030");
    u.set("Loc:TasaGeneral", "3.5").set("Loc:Tipo_Operacion", "A");
  }));
  ExportRetenIBRealizadas again;
  // Opens the window without starting the export, so the values checked are those restored on
  // opening. The first run has to finish before this for them to be stored.
  ASSERT_TRUE(run(again, {}, /*start=*/false));
  EXPECT_EQ(again.Loc_Formato, kArba);
  EXPECT_EQ(again.Loc_FechaTipo, "R");
  EXPECT_EQ(again.Loc_CodigoNorma, "029");
  EXPECT_EQ(again.Loc_CodigoAltoRiesgo, "030");
  // The rate was typed as 3.5 and comes back with two decimals.
  EXPECT_EQ(again.Loc_TasaGeneral.toString(), "3.50");
  // The operation and the period are not remembered: they must be given anew for each run.
  EXPECT_EQ(again.Loc_Tipo_Operacion, "");
  EXPECT_EQ(again.Loc_FechaDesde, 0);
  EXPECT_EQ(again.window().caption(), "Exportación Retenciones de Ingresos Brutos Realizadas");
  const int entry = again.controlNamed("?Loc:CodigoNorma");
  const int prompt = again.controlNamed("?Loc:TasaGeneral:Prompt");
  // controlNamed gives 0 for a name it does not find, so both are checked before they are used as
  // control numbers.
  ASSERT_NE(entry, 0);
  ASSERT_NE(prompt, 0);
  // The remembered design is ARBA, so the ARCIBA entries are disabled as soon as the window opens.
  EXPECT_FALSE(again.window().control(entry).enabled);
  EXPECT_FALSE(again.window().control(prompt).enabled);

  // Choosing the ARCIBA design enables them.
  ExportRetenIBRealizadas third;
  // The export is not started here either: the change of design alone must enable the entries.
  ASSERT_TRUE(run(third, [](ScriptedUser& u) { u.set("Loc:Formato", "1"); }, false));
  EXPECT_TRUE(third.window().control(entry).enabled);
  EXPECT_TRUE(third.window().control(prompt).enabled);
}

TEST_F(ExportRetenIBRealizadasTest, NoDesignChosenWritesNothing) {
  addMonth();
  ExportRetenIBRealizadas procedure;
  // Calls run directly, since runDesign would choose a design. The run still succeeds and leaves
  // Reten_IB.txt empty, and the Tucumán files are not created.
  ASSERT_TRUE(run(procedure, period()));
  EXPECT_EQ(fileLines("Reten_IB.txt"), std::vector<std::string>{});
  EXPECT_EQ(tucuman("DATOS.txt"), std::vector<std::string>{"(no file)"});
  EXPECT_TRUE(boxes().empty());
}

}  // namespace
}  // namespace tolv
