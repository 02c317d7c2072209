// Export:Percep_IB_Realizadas run as a person runs it, on one month of
// sales with perceptions (letters A, B, E and M, invoices, credit notes and
// a reversing code 203, a voucher at 1050.25, names with ñ and accents):
// the whole file of every design line by line, the statement and its
// letter condition, the files each design leaves and the one the end box
// names, and the runs that cannot finish.
#include "prov_gross_income_exports/export_percep_realizadas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/prov_gross_income_exports/gross_income_fixture.h"
#include "platform/dictionary/cbtes_aplica.h"
#include "platform/dictionary/cbtes_reten.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/tab_provincias.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv {
namespace {

using namespace ib_testing;
using testing::VoucherRow;

// The SIPRIB record ends in these blanks. They bring it from 180 to the 198 characters that its
// test measures, so a line trimmed at the right would fail.
const std::string k18Blanks(18, ' ');

// The text filled with blanks to `width` characters.
std::string pad(const std::string& text, size_t width) { return alignLeft(text, width); }

// Each test starts from the same ten vouchers of SetUp, changes a choice in the window, a
// parameter or a row, and runs the whole procedure. Expected files are written out in full, so a
// change to a voucher here shifts the lines, amounts and byte counts in many tests at once.
class ExportPercepRealizadasTest : public GrossIncomeTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first, since the rows below go into the tables and parameters it
    // prepares. The type PIBBA, used below without being added here, comes from there too.
    GrossIncomeTest::SetUp();
    // With the parameter at 1 the statement has no letter condition. At 0 or 2 it keeps letter A
    // alone, and the vouchers of letters B, E and M would drop out of the expected files.
    allowLettersB(1);
    // The sales types: AFIP code, point of sale, letter, sense on the sales book.
    addSalesType("FA", "01", 3, "A", 1);
    addSalesType("FB", "06", 3, "B", 1);
    addSalesType("FE", "19", 3, "E", 1);   // an export invoice: no ARBA kind
    addSalesType("FM", "51", 0, "M", 1);   // a type without a point of sale of its own
    // Both reversing types have sense -1. Their amounts come out negative in designs 2, 4, 5 and
    // 6, without sign in 3 and 7, and design 1 leaves these vouchers out.
    addSalesType("NCA", "03", 3, "A", -1);
    addSalesType("NCE", "203", 3, "A", -1);
    // A perception of kind V, to show that these designs take kind B only. Voucher 10 carries it.
    addRetentionType({.id = "PIVA", .tipo = "P", .kind = "V", .code = "1"});
    // Client 1 has a town longer than the 15 characters of RETPER.txt and a postcode of four,
    // while client 2 has a short town and a postcode that fills its eight. Between them they cover
    // cutting and aligning.
    addCustomer(1, "Compañía Ñandú S.A.", "Av. San Martín", 1234, "San Miguel de Tucumán", "T", "4000");
    addCustomer(2, "José Peña", "Calle 9 de Julio", 55, "Yerba Buena", "T", "T4107ABC");
    // The customers hold only the province code T. RETPER.txt shows the description, so the
    // Tucumán lines need this row.
    ACCESS_TAB_PROVINCIAS.Clear();
    PROV.Id_Provincia = "T";
    PROV.Descripcion = "Tucumán";
    ASSERT_EQ(ACCESS_TAB_PROVINCIAS.Insert(), 0);

    // The month: one perception each, in the order of their dates.
    sale({.idTrans = 1, .type = "FA", .number = 12345, .date = day(5), .client = 1, .vat = "RI",
          .cuit = "30712345678", .name = "Compañía Ñandú S.A.", .gravado = "1000", .iva = "210"});
    perception(1, "PIBBA", "35", "3.5", "1000", day(5));
    sale({.idTrans = 2, .type = "FB", .number = 77, .date = day(6), .client = 2, .vat = "CF",
          .cuit = "20123456786", .name = "José Peña", .gravado = "500", .iva = "105"});
    // The one perception among the seven exported whose date (the 8th) differs from its voucher's
    // (the 6th). The runs by the perception's date rely on it to tell the two dates apart.
    perception(2, "PIBBA", "17.5", "3.5", "500", day(8));
    // The voucher is in another currency: 100 taxable and 10 exempt at 1050.25 give 105025.00 and
    // 10502.50, together 115527.50, and the VAT of 21 gives 22055.25. The perception of 3676 is
    // already in pesos, so multiplying it by the rate would be wrong.
    sale({.idTrans = 3, .type = "FA", .number = 12346, .date = day(10), .client = 1, .vat = "RI",
          .cuit = "30712345678", .name = "Compañía Ñandú S.A.", .gravado = "100", .iva = "21", .exento = "10",
          .rate = "1050.25"});
    perception(3, "PIBBA", "3676", "3.5", "105025", day(10));
    sale({.idTrans = 4, .type = "NCA", .number = 9, .date = day(12), .client = 1, .vat = "RI",
          .cuit = "30712345678", .name = "Compañía Ñandú S.A.", .gravado = "1000", .iva = "210"});
    perception(4, "PIBBA", "35", "3.5", "1000", day(12));
    sale({.idTrans = 5, .type = "NCE", .number = 10, .date = day(14), .client = 1, .vat = "RI",
          .cuit = "30712345678", .name = "Compañía Ñandú S.A.", .gravado = "200", .iva = "42"});
    perception(5, "PIBBA", "7", "3.5", "200", day(14));
    // The type has no point of sale of its own but the voucher has branch 7, so a file shows which
    // of the two its design uses: ARBA writes 0007, while the City, SIRCAR and Tucumán designs
    // write 0000. No VAT is stored, so the 63.00 of the City record can only be computed.
    sale({.idTrans = 6, .type = "FM", .number = 55, .date = day(15), .branch = 7, .client = 2, .vat = "MO",
          .cuit = "20123456786", .name = "José Peña", .gravado = "300"});
    perception(6, "PIBBA", "10.5", "3.5", "300", day(15));
    // Client 9 is never inserted. The voucher still appears in the files of perceptions, but it
    // has no line in RETPER.txt.
    sale({.idTrans = 7, .type = "FE", .number = 5, .date = day(18), .client = 9, .vat = "EX",
          .cuit = "30500000007", .name = "Export Trading Ltd.", .gravado = "400"});
    perception(7, "PIBBA", "14", "3.5", "400", day(18));
    // Left out: an annulled voucher, one of April, a VAT perception and one of no amount.
    sale({.idTrans = 8, .type = "FA", .number = 12347, .date = day(20), .state = 3, .cuit = "30712345678",
          .gravado = "50"});
    perception(8, "PIBBA", "1", "3.5", "50", day(20));
    sale({.idTrans = 9, .type = "FA", .number = 12348, .date = makeDate(4, 2, 2024), .cuit = "30712345678",
          .gravado = "50"});
    perception(9, "PIBBA", "1", "3.5", "50", makeDate(4, 2, 2024));
    // The voucher itself is valid and of March, so only its perceptions can keep it out: the first
    // is of kind V and the second is of amount zero.
    sale({.idTrans = 10, .type = "FA", .number = 12349, .date = day(22), .cuit = "30712345678", .gravado = "50"});
    perception(10, "PIVA", "1", "3", "50", day(22));
    perception(10, "PIBBA", "0", "3.5", "50", day(22));
  }

  static DayNumber day(int d) { return makeDate(3, d, 2024); }

  // Starts the parameters over, so that nothing from an earlier call in the same test remains, and
  // then puts back LockTimeOut and Idioma beside the value under test. It can be called again in
  // the middle of a test, before the next run.
  static void allowLettersB(int value) {
    XPARAM.Clear();
    ForgetParamsLoaded();
    LoadParams();
    testing::cacheParam("LockTimeOut", 0);
    testing::cacheParam("Idioma", 0);
    testing::cacheParam("FacturasB_ARBA", value);
  }
  static void addCustomer(int32_t id, const std::string& name, const std::string& street, int32_t door,
                          const std::string& town, const std::string& province, const std::string& postcode) {
    // CLI is one shared record, so it is cleared before it is filled; otherwise a field not set
    // here would keep the value of the customer before.
    ACCESS_CLIENTES.Clear();
    CLI.Id_Cliente = id;
    CLI.Razon_Social = name;
    CLI.Direccion = street;
    CLI.Nro_Puerta = door;
    CLI.Localidad_Descrip = town;
    CLI.Id_Provincia = province;
    CLI.Cp = postcode;
    // A failed ASSERT returns from this helper only, and SetUp goes on to its next line.
    // GoogleTest still skips the test body, because a fatal failure was recorded during SetUp.
    ASSERT_EQ(ACCESS_CLIENTES.Insert(), 0);
  }
  // One run of the design over March, with more of the user's actions.
  bool runDesign(int design, const std::function<void(ScriptedUser&)>& more = {}) {
    // A new procedure for each run, so nothing carries over in its members. The design is chosen
    // before the extra actions, which may therefore build on it or change it. A true result does
    // not mean that a file was written: the runs stopped by an error return true as well, and
    // those tests look at the boxes and the offered file.
    ExportPercepIBRealizadas procedure;
    return run(procedure, period(kMarch1, kMarch31, [&](ScriptedUser& u) {
      u.set("Loc:Formato", std::to_string(design));
      if (more) more(u);
    }));
  }
  static std::function<void(ScriptedUser&)> operation(const char* op) {
    // The lambda copies the pointer and not the text, so the argument must outlive the run. String
    // literals do.
    return [op](ScriptedUser& u) { u.set("Loc:Tipo_Operacion", op); };
  }
  std::vector<std::string> tucumanLines(const std::string& name) const { return fileLines("Tucuman/" + name); }
};

// ---------------------------------------------------------------- the Buenos Aires Province designs

TEST_F(ExportPercepRealizadasTest, ArbaWithoutOperationTypeWritesTheSixtyCharacterRecords) {
  // With operation type N the record has no type at its end and stays at 60 characters. The amount
  // is taxable plus exempt without VAT, for example (100 + 10) at 1050.25 = 115527,50. A minus
  // sign takes the place of the first digit, so a credit note is as wide as an invoice.
  ASSERT_TRUE(runDesign(2, operation("N")));
  const std::vector<std::string> expected = {
      "30-71234567-805/03/2024FA000300012345000001000,0000000035,00",
      "20-12345678-606/03/2024FB000300000077000000500,0000000017,50",
      "30-71234567-810/03/2024FA000300012346000115527,5000003676,00",  // at 1050.25, the perception as stored
      "30-71234567-812/03/2024CA000300000009-00001000,00-0000035,00",  // a credit note
      "30-71234567-814/03/2024HA000300000010-00000200,00-0000007,00",  // the reversing code 203
      "20-12345678-615/03/2024F 000700000055000000300,0000000010,50",  // letter M, the voucher's own branch
      "30-50000000-718/03/2024 E000300000005000000400,0000000014,00",  // a code outside the table: no kind
  };
  EXPECT_EQ(fileLines("Percep_IB.txt"), expected);
  // Each record is 60 characters plus a line end of two bytes. The record holds no names, so
  // characters and bytes agree.
  EXPECT_EQ(readFileBytes(outputFile("Percep_IB.txt"))->size(), expected.size() * 62);
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(offeredFile(), "Percep_IB.txt");
}

TEST_F(ExportPercepRealizadasTest, ArbaWithAnOperationTypeAndTheFortnightlyRecordEndWithIt) {
  ASSERT_TRUE(runDesign(2, operation("M")));
  ASSERT_EQ(fileLines("Percep_IB.txt").size(), 7u);
  EXPECT_EQ(fileLines("Percep_IB.txt")[0], "30-71234567-805/03/2024FA000300012345000001000,0000000035,00M");

  // The fortnightly record repeats the voucher's date and always says the type.
  for (const char* op : {"A", "N"}) {
    // N is tried beside A because design 2 leaves N out while this one writes it. The width is the
    // 60 characters of the plain record, 10 for the repeated date and 1 for the type: 71.
    ASSERT_TRUE(runDesign(4, operation(op)));
    const std::vector<std::string> lines = fileLines("Percep_IB.txt");
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "30-71234567-805/03/2024FA000300012345000001000,0000000035,0005/03/2024" + std::string(op));
    EXPECT_EQ(lines[3], "30-71234567-812/03/2024CA000300000009-00001000,00-0000035,0012/03/2024" + std::string(op));
    for (const std::string& line : lines) EXPECT_EQ(charLength(line), 71u);
  }
}

TEST_F(ExportPercepRealizadasTest, TheWindowOpensWithAltaWhateverWasSaved) {
  ASSERT_TRUE(runDesign(2, operation("N")));
  ExportPercepIBRealizadas procedure;
  // No user action here, and the last argument keeps what the run before saved. Whatever the
  // procedure shows was therefore restored or set at opening.
  ASSERT_TRUE(run(procedure, {}, true));
  // The design and the period were remembered; the operation type was not.
  EXPECT_EQ(procedure.Loc_Formato, 2);
  EXPECT_EQ(procedure.Loc_FechaDesde, kMarch1);
  // The run before chose N, which would have left 60 characters. An A as character 61 proves that
  // the type was set again at opening.
  EXPECT_EQ(fileLines("Percep_IB.txt")[0].back(), 'A');
  EXPECT_EQ(charLength(fileLines("Percep_IB.txt")[0]), 61u);
}

// ---------------------------------------------------------------- the City design

TEST_F(ExportPercepRealizadasTest, TheCityDesignWritesInvoicesOnlyWithTheVatAsComputed) {
  ASSERT_TRUE(runDesign(1));
  const std::string zero = "0000000000000,00";
  const std::string none(16, ' ');
  // Builds a record from the parts that vary and fixes the rest, among them point of sale 0003 and
  // the rate 03,50. Voucher 55 has point of sale 0000 and is therefore written out by hand below.
  // The perceived amount fills two fields, and the first amount must equal the subject amount plus
  // the VAT: 1000,00 + 210,00 = 1210,00.
  const auto record = [&](std::string date, std::string letter, std::string number, std::string monto,
                          std::string doc, std::string cuit, std::string vatCode, std::string name, std::string iva,
                          std::string subject, std::string perceived) {
    return "2029" + date + "01" + letter + "0003" + number + date + monto + none + doc + cuit + "4" +
           "00000000000" + vatCode + name + zero + iva + subject + "03,50" + perceived + perceived;
  };
  const std::string nandu = pad("Compañía Ñandú S.A.", 30);
  const std::vector<std::string> expected = {
      // 21 % of 1000 as VAT, not the stored 210 as such; the name as stored.
      record("05/03/2024", "A", "000000012345", "0000000001210,00", "3", "30712345678", "1", nandu,
             "0000000000210,00", "0000000001000,00", "0000000000035,00"),
      // Letter B: no VAT, the amount is the taxable amount.
      record("06/03/2024", "B", "000000000077", "0000000000500,00", "2", "20123456786", "4",
             pad("José Peña", 30), "0000000000000,00", "0000000000500,00", "0000000000017,50"),
      // At 1050.25: 21 % of 105025.00 and the exempt 10502.50 in the amounts.
      record("10/03/2024", "A", "000000012346", "0000000137582,75", "3", "30712345678", "1", nandu,
             "0000000022055,25", "0000000115527,50", "0000000003676,00"),
      // Letter M: a type without a point of sale writes its own (0).
      "2029" "15/03/2024" "01" "M" "0000" "000000000055" "15/03/2024" "0000000000363,00" + none + "2" +
          "20123456786" "4" "00000000000" "4" + pad("José Peña", 30) + zero + "0000000000063,00" +
          "0000000000300,00" "03,50" "0000000000010,50" "0000000000010,50",
      // Letter E is written B.
      record("18/03/2024", "B", "000000000005", "0000000000400,00", "3", "30500000007", "3",
             pad("Export Trading Ltd.", 30), "0000000000000,00", "0000000000400,00", "0000000000014,00"),
  };
  EXPECT_EQ(fileLines("Percep_IB.txt"), expected);
  // Five records, since the two credit notes are left out. The width is counted in characters, so
  // the names with accents must be filled to 30 characters and not to 30 bytes.
  for (const std::string& line : fileLines("Percep_IB.txt")) EXPECT_EQ(charLength(line), 215u);
  // The file is code page 1252: one byte for each accented letter.
  EXPECT_EQ(readFileBytes(outputFile("Percep_IB.txt"))->size(), 5u * 217);
}

// ---------------------------------------------------------------- the statement

TEST_F(ExportPercepRealizadasTest, TheStatementTakesLetterBOnlyWhenTheParameterSaysSo) {
  ASSERT_TRUE(runDesign(2, operation("N")));
  const std::string base = percep_realizadas::baseStatement();
  // The upper limit is the day after the chosen end, compared with less-than, so the whole of 31
  // March is inside. The order by date and then number is the order of the expected lines in this
  // design.
  const std::string tail = " AND C.Periodo_Iva >= '20240301' AND C.Periodo_Iva < '20240401' ORDER BY C.Fecha,C.COMPROBANTE_NRO";
  EXPECT_EQ(GLO_QUERY, clip(base) + " AND k.Compromete_Factura in (1,-1)" + tail);
  EXPECT_EQ(clipboard(), GLO_QUERY);

  // Values on both sides of 1, to show that the condition depends on exactly 1 and not on any
  // value other than zero.
  for (int value : {0, 2}) {
    SCOPED_TRACE(value);
    allowLettersB(value);
    ASSERT_TRUE(runDesign(2, operation("N")));
    EXPECT_EQ(GLO_QUERY, clip(base) + " AND K.LETRA = 'A' AND k.Compromete_Factura in (1,-1)" + tail);
    std::vector<std::string> numbers;
    // The number begins at position 29, after the CUIT (13), the date (10), the kind, the letter
    // and the point of sale (4). Only the four vouchers of letter A remain, credit notes included.
    for (const std::string& line : fileLines("Percep_IB.txt")) numbers.push_back(line.substr(29, 8));
    EXPECT_EQ(numbers, (std::vector<std::string>{"00012345", "00012346", "00000009", "00000010"}));
  }
}

TEST_F(ExportPercepRealizadasTest, TheTypeFilterAndTheBusinessUnitEnterQuoted) {
  // The quotes in this id and in the business unit would end the SQL text early if they were not
  // doubled. The run must raise no box, which shows that the database accepted the statement, and
  // no voucher belongs to that unit, so no line is expected.
  addRetentionType({.id = "P'OR'1", .tipo = "P", .kind = "B", .code = "902"});
  GLO_ID_UNID_NEGOCIO = "O'Brien";
  ASSERT_TRUE(runDesign(2, [](ScriptedUser& u) {
    u.set("Loc:FiltrarTipo", "1").press("?Filtrar").pickRow("PIBBA").pickRow("P'OR'1");
  }));
  EXPECT_NE(GLO_QUERY.find(" AND T.Id_Tipo_Reten IN('PIBBA','P''OR''1') AND K.Id_Unid_Negocio = 'O''Brien'"),
            std::string::npos)
      << GLO_QUERY;
  EXPECT_TRUE(boxes().empty());
  EXPECT_TRUE(fileLines("Percep_IB.txt").empty());
}

// ---------------------------------------------------------------- Santa Fe

TEST_F(ExportPercepRealizadasTest, SipribWritesItsOwnFileAndTheEndBoxNamesIt) {
  ASSERT_TRUE(runDesign(3));
  const std::vector<std::string> lines = fileLines("Percep_IB_StaFe.txt");
  ASSERT_EQ(lines.size(), 7u);
  // The first amount, at position 43, is the taxable amount without VAT; the VAT stands at 97 and
  // the perception at 130. The checks below cut the other lines at these positions, so a change of
  // any field's width moves them.
  EXPECT_EQ(lines[0], "205/03/202403001A0003000000012345" "05/03/2024" "000000001000,00" "3" "30712345678"
                      "1" "1111111119" "1" "00" "0000000000,00" "0000000210,00" "000000001000,00" "03,50"
                      "000000000035,00" "000000000,00" "000000000035,00" "012" "0" "0000" + k18Blanks);
  // At 1050.25 the VAT and the amounts are converted; the perception is not.
  EXPECT_EQ(lines[2].substr(43, 15), "000000115527,50");
  EXPECT_EQ(lines[2].substr(97, 13), "0000022055,25");
  EXPECT_EQ(lines[2].substr(130, 15), "000000003676,00");
  // Credit notes as stored, without sign; letter E as B.
  EXPECT_EQ(lines[3].substr(43, 15), "000000001000,00");
  EXPECT_EQ(lines[6].substr(16, 1), "B");
  for (const std::string& line : lines) EXPECT_EQ(charLength(line), 198u);
  EXPECT_TRUE(fileLines("Percep_IB.txt").empty());
  EXPECT_EQ(offeredFile(), "Percep_IB_StaFe.txt");

  // By the perception's date the line begins with it; the voucher's date stays.
  ASSERT_TRUE(runDesign(3, [](ScriptedUser& u) { u.set("Loc:FechaTipo", "R"); }));
  EXPECT_EQ(fileLines("Percep_IB_StaFe.txt")[1].substr(0, 11), "208/03/2024");
  EXPECT_EQ(fileLines("Percep_IB_StaFe.txt")[1].substr(33, 10), "06/03/2024");
}

TEST_F(ExportPercepRealizadasTest, SircarNumbersItsCommaJoinedLinesAndLeavesTheSipribFileAlone) {
  // The SIPRIB run comes first so that there is a file to compare. Both designs are for Santa Fe,
  // and the second must neither rewrite nor remove the file of the first.
  ASSERT_TRUE(runDesign(3));
  const std::vector<std::string> sipribLines = fileLines("Percep_IB_StaFe.txt");
  ASSERT_TRUE(runDesign(5));
  const std::vector<std::string> expected = {
      "00001,001,A,000300012345,30712345678,05/03/2024,000001000.00,003.50,000000035.00,650,921",
      "00002,001,B,000300000077,20123456786,06/03/2024,000000500.00,003.50,000000017.50,650,921",
      "00003,001,A,000300012346,30712345678,10/03/2024,000115527.50,003.50,000003676.00,650,921",
      "00004,102,A,000300000009,30712345678,12/03/2024,-00001000.00,003.50,-00000035.00,650,921",
      "00005,102,A,000300000010,30712345678,14/03/2024,-00000200.00,003.50,-00000007.00,650,921",
      "00006,001,M,000000000055,20123456786,15/03/2024,000000300.00,003.50,000000010.50,650,921",
      "00007,001,B,000300000005,30500000007,18/03/2024,000000400.00,003.50,000000014.00,650,921",
  };
  EXPECT_EQ(fileLines("Percep_IB.txt"), expected);
  EXPECT_EQ(fileLines("Percep_IB_StaFe.txt"), sipribLines);
  // A second run numbers from 1 again.
  ASSERT_TRUE(runDesign(5));
  EXPECT_EQ(fileLines("Percep_IB.txt").front().substr(0, 6), "00001,");
}

// ---------------------------------------------------------------- Tucumán

TEST_F(ExportPercepRealizadasTest, TucumanWritesItsThreeFilesInTheirFolder) {
  // The credit note 9 was applied to a receipt that also settled invoices 12345 and 12346.
  addVoucher(VoucherRow{.idTrans = 20, .type = "RC", .number = 500, .date = day(25), .periodoIva = day(25),
                        .state = 2});
  // Credit note and invoices are linked only through the receipt they were all applied to.
  // NCFACT.txt must find the two pairs 9 with 12345 and 9 with 12346 that way; credit note 10 was
  // applied to nothing and gives no line.
  applyTo(4, 20);
  applyTo(1, 20);
  applyTo(3, 20);
  ASSERT_TRUE(runDesign(7));

  // The amount is the taxable one alone: voucher 12346 shows 105025.00, without its exempt
  // 10502.50. AFIP code 203 is written as 03, while 51 and 19, which have no code of their own
  // here, become 99. Letter E stays E, unlike in the City and Santa Fe files.
  EXPECT_EQ(tucumanLines("Datos.txt"), (std::vector<std::string>{
      "202403058030712345678" "01" "A" "0003" "00012345" "000000001000.00" "03.500" "000000000035.00",
      "202403068020123456786" "06" "B" "0003" "00000077" "000000000500.00" "03.500" "000000000017.50",
      "202403108030712345678" "01" "A" "0003" "00012346" "000000105025.00" "03.500" "000000003676.00",
      "202403128030712345678" "03" "A" "0003" "00000009" "000000001000.00" "03.500" "000000000035.00",
      "202403148030712345678" "03" "A" "0003" "00000010" "000000000200.00" "03.500" "000000000007.00",
      "202403158020123456786" "99" "M" "0000" "00000055" "000000000300.00" "03.500" "000000000010.50",
      "202403188030500000007" "99" "E" "0003" "00000005" "000000000400.00" "03.500" "000000000014.00",
  }));
  // A line per perception whose client is there (voucher 5's client 9 is not).
  const std::string nandu = "8030712345678" + pad("Compañía Ñandú S.A.", 40) + pad("Av. San Martín", 40) + "01234" +
                            "San Miguel de T" + pad("Tucumán", 15) + std::string(11, ' ') + "    4000";
  // The town is cut or filled to 15 characters, so client 1 shows "San Miguel de T", and the
  // postcode is aligned to the right in 8, so 4000 has four blanks before it.
  const std::string pena = "8020123456786" + pad("José Peña", 40) + pad("Calle 9 de Julio", 40) + "00055" +
                           pad("Yerba Buena", 15) + pad("Tucumán", 15) + std::string(11, ' ') + "T4107ABC";
  // One line for each perception and not for each client, in the order of Datos.txt, so the same
  // client is repeated.
  EXPECT_EQ(tucumanLines("RETPER.txt"), (std::vector<std::string>{nandu, pena, nandu, nandu, nandu, pena}));
  std::vector<std::string> related = tucumanLines("NCFACT.txt");
  // Sorted before comparing, so that the test does not depend on the order in which the related
  // invoices are read.
  std::sort(related.begin(), related.end());
  EXPECT_EQ(related, (std::vector<std::string>{"00030000000900030001234501", "00030000000900030001234601"}));
  EXPECT_TRUE(fileLines("Percep_IB.txt").empty());
  EXPECT_EQ(offeredFile(), "Datos.txt");
  // The global still holds the path of NCFACT.txt, while the end box offers Datos.txt. The name in
  // the box therefore cannot be taken from this global.
  EXPECT_EQ(GLO_ARCHIVOASCII, temp_ + "\\Norvalis\\Tucuman\\NCFACT.txt");
}

// ---------------------------------------------------------------- runs that cannot finish

TEST_F(ExportPercepRealizadasTest, APerceptionTooWideStopsTheRunNamingTheVoucher) {
  // A second type, so the oversized perception can be added and deleted without touching the PIBBA
  // rows of the month.
  addRetentionType({.id = "PIBBA2", .tipo = "P", .kind = "B", .code = "902"});
  // Each amount is the smallest whole number too wide for its field: 100000000 has nine digits
  // where ARBA has eight, and 1000000000000 has thirteen where SIPRIB has twelve. In Tucumán's 15
  // characters the same amount needs 16 with its decimals.
  struct Case {
    int design;
    const char* importe;
    const char* file;  // the design's own file, which must not be left
    const char* reason;
  } cases[] = {
      {2, "100000000", "", "El importe percibido 100000000.00 no cabe en 8 dígitos enteros"},
      {4, "100000000", "", "El importe percibido 100000000.00 no cabe en 8 dígitos enteros"},
      {3, "1000000000000", "Percep_IB_StaFe.txt", "El importe percibido 1000000000000.00 no cabe en 12 dígitos enteros"},
      {7, "1000000000000", "Tucuman/Datos.txt", "El importe percibido 1000000000000.00 no cabe en 15 caracteres"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.design);
    // Removes the row of the case before. If it stayed, the run could stop at that amount and the
    // message would not be the one expected.
    execute("DELETE FROM Cbtes_Reten WHERE Id_Tipo_Reten = 'PIBBA2'");
    perception(1, "PIBBA2", c.importe, "3.5", "1000", day(5));
    ASSERT_TRUE(runDesign(c.design));
    ASSERT_EQ(boxes().size(), 1u);
    // Looking backwards from position 0 makes this a test of how the text begins; what follows the
    // bar is left open. The amount is shown with two decimals, hence the added ".00".
    EXPECT_EQ(boxes()[0].rfind("Comprobante 3-12345 del 05/03/2024 (CUIT 30712345678, percepción " +
                                   Decimal::parse(c.importe).toString() + ".00): " + c.reason + ".|",
                               0),
              0u)
        << boxes()[0];
    EXPECT_EQ(offeredFile(), "");
    if (*c.file) {
      EXPECT_FALSE(fileExists(outputFile(c.file)));
    }
  }
}

TEST_F(ExportPercepRealizadasTest, AStatementTheDatabaseRefusesStopsTheRun) {
  // The statement names this column, so after the renaming the database refuses it. This is the
  // simplest way to make the reading itself fail, with the data unchanged.
  execute("ALTER TABLE Cbtes_Reten RENAME COLUMN Imp_Base_Imponible TO Base");
  ASSERT_TRUE(runDesign(3));
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].rfind("No se pudieron leer las retenciones y percepciones del período.|", 0), 0u);
  EXPECT_EQ(offeredFile(), "");
  EXPECT_FALSE(fileExists(outputFile("Percep_IB_StaFe.txt")));
}

TEST_F(ExportPercepRealizadasTest, WithoutADesignTheRunWritesNothing) {
  // The procedure is kept in a variable here, so that its design can be read after the run: with
  // nothing chosen it stays 0 and no design is taken by default.
  ExportPercepIBRealizadas procedure;
  ASSERT_TRUE(run(procedure, period()));
  EXPECT_EQ(procedure.Loc_Formato, 0);
  EXPECT_TRUE(fileLines("Percep_IB.txt").empty());
  EXPECT_FALSE(fileExists(outputFile("Percep_IB_StaFe.txt")));
}

// ---------------------------------------------------------------- Salta and Entre Ríos

class ProvinceFilesTest : public ExportPercepRealizadasTest {
 protected:
  void SetUp() override {
    ExportPercepRealizadasTest::SetUp();
    // The clock stands in 2025 and the vouchers are of 2024, so the 070325 in the file names can
    // only come from the day of the run and not from the period.
    fixClock(makeDate(3, 7, 2025), makeTime(9, 0, 0));
    addRetentionType({.id = "PSAL", .tipo = "P", .kind = "B", .code = "917"});
    addRetentionType({.id = "PER", .tipo = "P", .kind = "B", .code = "908"});
    // These vouchers keep their PIBBA perceptions too, so a province's file must pick out its own
    // type. Salta gets an invoice and a credit note; Entre Ríos gets an invoice of letter B and
    // one of letter M.
    perception(1, "PSAL", "20", "2", "1000", day(5));
    perception(4, "PSAL", "20", "2", "1000", day(12));
    perception(2, "PER", "5", "1", "500", day(8));
    perception(6, "PER", "3", "1", "300", day(15));
  }
};

TEST_F(ProvinceFilesTest, SaltaWritesTheDatedFileAndItsUndatedCopy) {
  ASSERT_TRUE(runDesign(6));
  const std::string nandu = pad("Compañía Ñandú S.A.", 40);
  const std::vector<std::string> expected = {
      "05/03/2024001A0003000123453071234567" "8" + nandu + "000000001000.00" "002.00" "000000000020.00" +
          std::string(27, ' '),
      "12/03/2024003A0003000000093071234567" "8" + nandu + "-00000001000.00" "002.00" "-00000000020.00" +
          std::string(27, ' '),
  };
  // The credit note is negative in both of its amounts, with the sign in place of the first digit.
  // The dated file and the copy must hold the same lines, and the boxes name only the undated one.
  EXPECT_EQ(fileLines("Percep_IB_Salta_070325.txt"), expected);
  EXPECT_EQ(fileLines("Percep_IB_Salta.txt"), expected);
  EXPECT_EQ(boxes("Percepcion II.BB. Salta"),
            std::vector<std::string>{"Proceso Terminado|Se generó el archivo:| Percep_IB_Salta.txt"});
  EXPECT_EQ(offeredFile(), "Percep_IB_Salta.txt");
  EXPECT_TRUE(fileLines("Percep_IB.txt").empty());

  // A second run that day replaces both.
  execute("DELETE FROM Cbtes_Reten WHERE Id_Trans = 4");
  // The second run has one line fewer, so a file that was added to, or not replaced, would show
  // the old credit note.
  ASSERT_TRUE(runDesign(6));
  EXPECT_EQ(fileLines("Percep_IB_Salta_070325.txt"), std::vector<std::string>{expected[0]});
  EXPECT_EQ(fileLines("Percep_IB_Salta.txt"), std::vector<std::string>{expected[0]});
}

TEST_F(ProvinceFilesTest, EntreRiosNumbersTheLinesItWrites) {
  ASSERT_TRUE(runDesign(8));
  const std::string pena = pad("José Peña", 40);
  // The number counts the lines written and not the vouchers read, so voucher 55, the sixth of the
  // month, is 000002. The date is the voucher's: the first line says the 6th although its
  // perception is of the 8th.
  const std::vector<std::string> expected = {
      "00000106/03/2024006B000300000077" "20123456786" + pena + "000000000500.00" "001.00" "000000000005.00" +
          std::string(21, ' '),
      "00000215/03/2024051M000000000055" "20123456786" + pena + "000000000300.00" "001.00" "000000000003.00" +
          std::string(21, ' '),
  };
  EXPECT_EQ(fileLines("Percep_IB_Entrerios_070325.txt"), expected);
  EXPECT_EQ(fileLines("Percep_IB_Entrerios.txt"), expected);
  EXPECT_EQ(boxes("Percepcion II.BB. Entre Rios"),
            std::vector<std::string>{"Proceso Terminado|Se generó el archivo:| Percep_IB_Entrerios.txt"});
  EXPECT_NE(GLO_QUERY.find(" AND CB.Periodo_Iva >= '20240301' AND CB.Periodo_Iva < '20240401' ORDER BY CB.Fecha, "
                           "CB.Comprobante_Nro"),
            std::string::npos);
}

TEST_F(ProvinceFilesTest, AFailingCallIsToldAndWritesNoFile) {
  // The province's function cannot hold a perception of a hundred thousand million.
  perception(2, "PSAL", "1000000000000", "2", "500", day(8));
  // By date voucher 77 comes after Salta's invoice of the 5th, so the failure falls between two
  // good lines. Even so, neither the dated file nor its copy may be left with the part that could
  // be built.
  ASSERT_TRUE(runDesign(6));
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].rfind("Comprobante con transacción 2, percepción PSAL: la base no pudo armar su línea (", 0),
            0u)
      << boxes()[0];
  EXPECT_NE(boxes()[0].find("|No se generó el archivo Percep_IB_Salta.txt."), std::string::npos);
  // Only the error is told: the closing box with the province's title must not follow it, or the
  // user would believe the file was made.
  EXPECT_TRUE(boxes("Percepcion II.BB. Salta").empty());
  EXPECT_EQ(offeredFile(), "");
  EXPECT_FALSE(fileExists(outputFile("Percep_IB_Salta_070325.txt")));
  EXPECT_FALSE(fileExists(outputFile("Percep_IB_Salta.txt")));
}

}  // namespace
}  // namespace tolv
