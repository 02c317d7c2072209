// Export:Percep_IB_Realizadas_AGIP run as a person runs it, on one month of
// sales with perceptions, a payment with a withholding and sales credit
// notes: the four files read back line by line (the order by the date
// written, the copy for people with its titles and a name holding ";",
// credit notes tied to a perception, to their origin invoice only, or to
// nothing), the side of the withholdings, a period without records and
// runs that cannot finish.
#include "prov_gross_income_exports/export_percep_ib_realizadas_agip.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/prov_gross_income_exports/gross_income_fixture.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/clientes_reten.h"
#include "platform/dictionary/xrespuesta.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv {
namespace {

using namespace ib_testing;

// The dates here and in the base fixture are fixed days of March 2024, so runs over 1 to 31 March
// take them in. March 6 and March 20 differ from the default of March 5, which lets the tests tell
// the order of the records by date.
const DayNumber kMarch6 = makeDate(3, 6, 2024);
const DayNumber kMarch20 = makeDate(3, 20, 2024);

// One voucher for addSale, with defaults for a March invoice of client 1. Callers use designated
// initializers, which must follow the order of declaration, so a new field has to go where the
// existing calls still keep that order.
struct Sale {
  int32_t idTrans = 0;
  std::string type = "FCA";
  int32_t number = 0;
  DayNumber date = kMarch5;
  // The run selects by this field (its statement filters on Periodo_Iva), so a test that moves
  // date to another month must move this one too.
  DayNumber periodoIva = kMarch5;
  int16_t state = 10;
  int32_t client = 1;
  std::string cuit = "30711111112";
  // The name carries two characters the export rewrites: the ";" becomes "|" in the CSV copy,
  // where it would otherwise split the field, and the ñ becomes N in both files. The í stays as it
  // is.
  std::string name = "Compañía; Ñandú SA";
  std::string vat = "RI";
  std::string gravado = "0", gravado2 = "0", gravado3 = "0";
  std::string iva = "0", iva2 = "0", iva3 = "0";
  std::string exento = "0";
  std::string rate = "1";
  // Id_Trans of the invoice a credit note refers to. With 0 there is none, and the note's line
  // then carries sixteen zeros as voucher number unless the note is left out.
  int32_t origin = 0;
};

// An amount field of the record at zero: thirteen digits, a comma and two decimals, 16 characters
// in all.
const std::string kZero = "0000000000000,00";

class ExportAgipTest : public GrossIncomeTest {
 protected:
  void SetUp() override {
    GrossIncomeTest::SetUp();
    // These two codes fill the window's norm codes and come out in positions 2 to 4 of every
    // record: R01 on withholdings, P01 on perceptions.
    testing::cacheTextParam("REG_RETEN_AGIP", "R01");
    testing::cacheTextParam("REG_PERCEP_AGIP", "P01");
    testing::cacheParam("IB_Reemp_Nro_Rec", 0);
    // id, letter, branch, sales, payments, receipts (all move taxes)
    addTaxType("FCA", "A", 5, 1, 0, 0);
    addTaxType("FCB", "B", 5, 1, 0, 0);
    // The -1 marks a sales type that reduces sales, a credit note. ORP and RCB below have 0 for
    // sales and differ in payments and receipts, which is how a withholding made is told from one
    // suffered.
    addTaxType("NCA", "A", 5, -1, 0, 0);
    addTaxType("ORP", "X", 3, 0, 1, 0);
    addTaxType("RCB", "X", 4, 0, 0, 1);
    addRetentionType({.id = "PIBCF", .tipo = "P", .kind = "B", .code = "901"});
    ACCESS_CLIENTES_RETEN.Clear();
    CLIRET.ID_Cliente = 1;
    CLIRET.Id_Tipo_Reten = "PIBCF";
    CLIRET.Porc = Decimal::parse("3");
    ASSERT_EQ(ACCESS_CLIENTES_RETEN.Insert(), 0);
  }

  static void addTaxType(const std::string& id, const std::string& letter, int16_t branch, int16_t sales,
                         int16_t payments, int16_t receipts) {
    ACCESS_CBTES_TIPOS.Clear();
    CBTT.Id_Tipo_Cbte = id;
    CBTT.Letra = letter;
    CBTT.Id_Sucursal = branch;
    CBTT.Compromete_Factura = sales;
    CBTT.Compromete_Pagos = payments;
    CBTT.Compromete_Recibos = receipts;
    CBTT.Compromete_Impuestos = 1;
    ASSERT_EQ(ACCESS_CBTES_TIPOS.Insert(), 0);
  }
  // The origin is set between fillVoucher and Insert because the insert writes the record buffer
  // as it stands; set any later, it would not reach the row.
  static void addSale(const Sale& s) {
    fillVoucher(s);
    CBT.Id_Trans_Origen = s.origin;
    ASSERT_EQ(ACCESS_CBTES.Insert(), 0);
  }
  // The month: two invoices of letter A and one of letter B with
  // perceptions, a payment with a withholding made the same day as the
  // first perception, a receipt with a withholding suffered, and four
  // credit notes: two of the same client and amount as the two A invoices,
  // one whose amount no perception has but whose invoice (of February) is
  // found, and one tied to nothing.
  void addMonth() {
    // The total of 1210 (1000 + 210) and the taxable amount of 1000 differ, so a swap of the two
    // fields shows in the expected line. The perception of 30 is 3% of 1000.
    addSale({.idTrans = 1, .number = 100, .gravado = "1000", .iva = "210"});
    addLine({.idTrans = 1, .type = "PIBCF", .importe = "30", .porc = "3"});
    addSale({.idTrans = 2, .type = "FCB", .number = 101, .date = kMarch6, .periodoIva = kMarch6, .client = 2,
             .cuit = "20222222223", .name = "Juan Pérez", .vat = "CF", .gravado = "500"});
    addLine({.idTrans = 2, .type = "PIBCF", .date = kMarch6, .importe = "15", .porc = "3"});
    addSale({.idTrans = 3, .number = 102, .date = kMarch20, .periodoIva = kMarch20, .gravado = "1000", .iva = "210"});
    addLine({.idTrans = 3, .type = "PIBCF", .date = kMarch20, .importe = "30", .porc = "3"});
    // The date is left at March 5, the same as invoice 100, so the two records tie on date and
    // only the record type decides their order.
    addSale({.idTrans = 4, .type = "ORP", .number = 200, .cuit = "30733333334", .name = "Proveedor SRL",
             .vat = "MO"});
    addLine({.idTrans = 4, .type = "IBCF", .nro = "77", .importe = "40", .porc = "2", .base = "2000"});
    addSale({.idTrans = 5, .type = "RCB", .number = 400, .cuit = "30744444445", .name = "Cliente Agente SA"});
    addLine({.idTrans = 5, .type = "IBCF", .nro = "9", .importe = "12", .porc = "1.2", .base = "1000"});
    // the invoice of February that the third credit note refers to
    addSale({.idTrans = 6, .number = 103, .date = makeDate(2, 1, 2024), .periodoIva = makeDate(2, 1, 2024),
             .gravado = "900"});

    // Adds a credit note and its perception line. The line's number is id - 5, so notes 10 to 13
    // get 5 to 8, and those numbers come back in the certificate field of the notes file.
    const auto creditNote = [&](int32_t id, int32_t number, int day, const std::string& gravado,
                                const std::string& importe, const std::string& porc, int32_t origin) {
      const DayNumber date = makeDate(3, day, 2024);
      addSale({.idTrans = id, .type = "NCA", .number = number, .date = date, .periodoIva = date,
               .gravado = gravado, .origin = origin});
      addLine({.idTrans = id, .type = "PIBCF", .nro = std::to_string(id - 5), .date = date, .importe = importe,
               .porc = porc});
    };
    // The note's 1000 equals the taxable amount of invoices 100 and 102, not their total of 1210.
    // Its stored rate is 0, yet the expected line shows 03,00.
    creditNote(10, 300, 25, "1000", "30", "0", 1);
    creditNote(11, 301, 26, "1000", "30.01", "3", 3);
    // No perception has a taxable amount of 800, so only origin 6 can tie this note. The next one
    // has 700 and origin 0, so nothing ties it.
    creditNote(12, 302, 27, "800", "24", "3", 6);
    creditNote(13, 303, 28, "700", "21", "3", 0);
  }

  // The result is true even when the run stops with an error box, so a test of a failure must look
  // at boxes() and at the files, not at this value. Settings in more are applied on top of the
  // March range.
  bool runAgip(const std::function<void(ScriptedUser&)>& more = {}) {
    ExportPercepIBRealizadasAGIP procedure;
    return run(procedure, period(kMarch1, kMarch31, more));
  }
};

// The expected line for an FCA sale with the defaults of Sale, 1000 taxable and 210 of VAT. The
// number must have three digits to fill the 16 of the voucher field, and the date serves both as
// perception date and voucher date. The fields add up to 215 characters.
std::string perceptionA(const std::string& number, const std::string& date) {
  return "2" "P01" + date + "01" "A" "0005000000000" + number + date + "0000000001210,00" + std::string(16, ' ') +
         "3" "30711111112" "4" "00000000000" "1" + padded("CompaNía; Nandú SA", 30) + kZero + "0000000000210,00" +
         "0000000001000,00" "03,00" "0000000000030,00" "0000000000030,00";
}

TEST_F(ExportAgipTest, TheMonthsRecordsInTheOrderOfTheirDates) {
  addMonth();
  // Criterion 1 takes the withholdings made, so payment 200 is in the file and receipt 400, with a
  // withholding suffered, is not.
  ASSERT_TRUE(runAgip([](ScriptedUser& u) { u.set("Loc:Criterio", "1"); }));

  const std::string perceptionB = "2" "P01" "06/03/2024" "01" "B" "0005000000000101" "06/03/2024"
                                  "0000000000500,00" + std::string(16, ' ') + "2" "20222222223" "4" "00000000000"
                                  "1" + padded("Juan Pérez", 30) + kZero + kZero +
                                  "0000000000500,00" "03,00" "0000000000015,00" "0000000000015,00";
  // The certificate 0003202400000077 is built from the branch (3), the year (2024) and the line's
  // own number (77) in eight digits. Both the voucher amount and the taxable amount are the line's
  // base of 2000, since the payment itself has no taxed amount.
  const std::string withholding = "1" "R01" "05/03/2024" "03" " " "0003000000000200" "05/03/2024"
                                  "0000000002000,00" "0003202400000077" "3" "30733333334" "4" "00000000000" "4" +
                                  padded("Proveedor SRL", 30) + kZero + kZero +
                                  "0000000002000,00" "02,00" "0000000000040,00" "0000000000040,00";
  // On March 5 the perception goes ahead of the withholding although its type, 2, is the higher
  // digit.
  const std::vector<std::string> expected = {perceptionA("100", "05/03/2024"), withholding, perceptionB,
                                             perceptionA("102", "20/03/2024")};
  EXPECT_EQ(fileLines("IB_AGIP.txt"), expected);
  // Four records of 215 bytes, each with a two-byte line end, make 868 bytes; an accented letter
  // must not widen a line.
  EXPECT_EQ(readFileBytes(outputFile("IB_AGIP.txt"))->size(), 4u * (215 + 2));

  const std::vector<std::string> csv = fileLines("IB_AGIP.CSV");
  ASSERT_EQ(csv.size(), 5u);
  EXPECT_EQ(csv[0],
            "Tipo de Operación;Código de Norma;Fecha de retención/percepción;Tipo de comprobante origen de la "
            "retención;Letra del Comprobante;Nro de comprobante;Fecha del comprobante;Monto del comprobante;Nro de "
            "certificado propio;Tipo de documento del Retenido;Nro de documento del Retenido;Situación IB del "
            "Retenido;Nro Inscripción IB del Retenido;Situación frente al IVA del Retenido;Razón Social del "
            "Retenido;Importe otros conceptos;Importe IVA;Monto Sujeto a Retención/ Percepción;Alícuota;"
            "Retención/Percepción Practicada;Monto Total Retenido/Percibido");
  // In the CSV the padding of text fields is gone and a blank field is empty, as the certificate
  // is here, while the amounts keep their leading zeros.
  EXPECT_EQ(csv[1], "2;P01;05/03/2024;01;A;0005000000000100;05/03/2024;0000000001210,00;;3;30711111112;4;"
                    "00000000000;1;CompaNía| Nandú SA;0000000000000,00;0000000000210,00;0000000001000,00;03,00;"
                    "0000000000030,00;0000000000030,00");
  EXPECT_EQ(csv[2], "1;R01;05/03/2024;03;;0003000000000200;05/03/2024;0000000002000,00;0003202400000077;3;"
                    "30733333334;4;00000000000;4;Proveedor SRL;0000000000000,00;0000000000000,00;0000000002000,00;"
                    "02,00;0000000000040,00;0000000000040,00");

  // The credit notes, by the date of what they reverse: the one tied to
  // its February invoice, then the two that took one perception each (the
  // later perception first; a cent apart from the perception, the
  // perception's amount is deducted); the one tied to nothing is left out.
  const std::vector<std::string> notes = {
      "2" "000000000302" "27/03/2024" "0000000000800,00" "0000000000000007" "01" "A" "0005000000000103"
      "30711111112" "029" "01/02/2024" "0000000000024,00" "03,00",
      "2" "000000000301" "26/03/2024" "0000000001000,00" "0000000000000006" "01" "A" "0005000000000102"
      "30711111112" "029" "05/03/2024" "0000000000030,00" "03,00",
      "2" "000000000300" "25/03/2024" "0000000001000,00" "0000000000000005" "01" "A" "0005000000000100"
      "30711111112" "029" "20/03/2024" "0000000000030,00" "03,00",
  };
  EXPECT_EQ(fileLines("IB_NCredito_AGIP.txt"), notes);
  const std::vector<std::string> notesCsv = fileLines("IB_NCredito_AGIP.CSV");
  ASSERT_EQ(notesCsv.size(), 4u);
  EXPECT_EQ(notesCsv[0],
            "Tipo de Operación;Nro. Nota de crédito;Fecha Nota de crédito;Monto nota de crédito;Nro. certificado "
            "propio;Tipo de comprobante origen de la retención;Letra del Comprobante;Nro de comprobante;Nro de "
            "documento del Retenido;Código de norma;Fecha de retención/percepción;Ret/percep a deducir;Alícuota");
  // Voucher number and perception date have separate sources in these lines. The number is the
  // origin invoice's; the date is that of the perception taken, or the invoice's own date when
  // none matched. So note 300 shows invoice 100 with 20/03/2024.
  EXPECT_EQ(notesCsv[1], "2;000000000302;27/03/2024;0000000000800,00;0000000000000007;01;A;0005000000000103;"
                         "30711111112;029;01/02/2024;0000000000024,00;03,00");

  // The end box names the last file written.
  const auto ends = boxEntries(user_, "Apertura de Archivo");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_NE(ends[0].text.find("Archivo Generado: IB_NCredito_AGIP.CSV"), std::string::npos) << ends[0].text;
  EXPECT_TRUE(boxes().empty());
}

// In binary floating point 100 * 1.15 falls just under 115, so a cut to cents on one side would
// give 114,99 and lose the match. The tax of 3.45 is already 3% of 115 and is written without
// applying the rate again.
TEST_F(ExportAgipTest, ACreditNoteInAForeignCurrencyFindsItsPerception) {
  // Both amounts at the exchange rate: 100 at 1.15 is 115 on either side.
  addSale({.idTrans = 1, .number = 100, .gravado = "100", .rate = "1.15"});
  addLine({.idTrans = 1, .type = "PIBCF", .importe = "3.45", .porc = "3"});
  addSale({.idTrans = 2, .type = "NCA", .number = 300, .date = kMarch20, .periodoIva = kMarch20, .gravado = "100",
           .rate = "1.15"});
  addLine({.idTrans = 2, .type = "PIBCF", .nro = "1", .date = kMarch20, .importe = "3.45", .porc = "3"});
  ASSERT_TRUE(runAgip());
  // Position 163, counted from 1, is where the 16 characters of the taxable amount begin.
  EXPECT_EQ(sub(fileLines("IB_AGIP.txt").at(0), 163, 16), "0000000000115,00");
  EXPECT_EQ(fileLines("IB_NCredito_AGIP.txt"),
            std::vector<std::string>{"2" "000000000300" "20/03/2024" "0000000000115,00" "0000000000000001" "01" "A"
                                     "0000000000000000" "30711111112" "029" "05/03/2024" "0000000000003,45" "03,00"});
}

// A window left untouched has criterion 0, which must give the same result as 2: receipt 400
// alone, as voucher type 07.
TEST_F(ExportAgipTest, WithholdingsSufferedUnlessMadeIsChosen) {
  addMonth();
  for (const char* criterio : {"", "2"}) {
    SCOPED_TRACE(criterio);
    ASSERT_TRUE(runAgip([&](ScriptedUser& u) {
      if (*criterio) u.set("Loc:Criterio", criterio);
    }));
    std::vector<std::string> withholdings;
    for (const std::string& line : fileLines("IB_AGIP.txt"))
      if (line[0] == '1') withholdings.push_back(line.substr(14, 2) + line.substr(76, 11));
    EXPECT_EQ(withholdings, std::vector<std::string>{"07" "30744444445"});
    // The clipboard holds the statement of the run, so this checks that the side is chosen by the
    // sign columns of the voucher type and the period by Periodo_Iva.
    EXPECT_NE(clipboard().find("<> 3  AND k.Compromete_Recibos in (1,-1) AND C.Periodo_Iva >= '20240301'"),
              std::string::npos)
        << clipboard();
  }
}

TEST_F(ExportAgipTest, APeriodWithoutRecordsGivesEmptyFiles) {
  addMonth();
  // The range typed here replaces the March one that runAgip passes to period.
  ASSERT_TRUE(runAgip([](ScriptedUser& u) { typeRange(u, makeDate(1, 1, 2023), makeDate(1, 31, 2023)); }));
  // An empty list means the file exists without lines, so even the CSV titles are missing; a file
  // that does not exist reads as "(no file)".
  for (const char* file : {"IB_AGIP.txt", "IB_AGIP.CSV", "IB_NCredito_AGIP.txt", "IB_NCredito_AGIP.CSV"})
    EXPECT_EQ(fileLines(file), std::vector<std::string>{}) << file;
  EXPECT_EQ(boxEntries(user_, "Apertura de Archivo").size(), 1u);
}

// The first run leaves all four files in place, so the check for "(no file)" also proves that a
// failed run removes the earlier set instead of leaving old data that looks current.
TEST_F(ExportAgipTest, ARunThatCannotFinishLeavesNoneOfItsFiles) {
  addMonth();
  ASSERT_TRUE(runAgip());  // a complete set of an earlier run
  struct Case {
    const char* what;
    const char* change;
    const char* told;
  } cases[] = {
      {"a negative perception", "UPDATE Cbtes_Reten SET Importe = -30 WHERE Id_Trans = 3",
       "Percepción del comprobante 102 del 20/03/2024 (CUIT 30711111112): "},
      {"a credit note whose amount no field can hold",
       "UPDATE Cbtes_Reten SET Importe = 30 WHERE Id_Trans = 3; UPDATE Cbtes SET Imp_Gravado = -1000 WHERE Id_Trans = 10",
       "Nota de crédito 300 del 25/03/2024: El monto de la nota de crédito -1000.00 es negativo."},
  };
  // The cases share one database and build on each other: the second starts by putting the 30 back
  // on voucher 3, or the first error would stop the run again before the credit notes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string change = c.change;
    // Runs the statements one by one, cutting at "; ". The last has no separator, so end becomes
    // the length of the text and the next start lies past it, which ends the loop.
    for (size_t start = 0, end; start < change.size(); start = end + 2) {
      end = change.find("; ", start);
      if (end == std::string::npos) end = change.size();
      execute(change.substr(start, end - start));
    }
    ASSERT_TRUE(runAgip());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].rfind(c.told, 0), 0u) << boxes()[0];
    const std::string outcome = "|No se generó ninguno de los archivos IB_AGIP.txt, IB_AGIP.CSV, "
                                "IB_NCredito_AGIP.txt e IB_NCredito_AGIP.CSV.";
    EXPECT_EQ(boxes()[0].substr(boxes()[0].size() - outcome.size()), outcome) << boxes()[0];
    EXPECT_TRUE(boxEntries(user_, "Apertura de Archivo").empty());
    for (const char* file : {"IB_AGIP.txt", "IB_AGIP.CSV", "IB_NCredito_AGIP.txt", "IB_NCredito_AGIP.CSV"})
      EXPECT_EQ(fileLines(file), std::vector<std::string>{"(no file)"}) << file;
  }
}

// The window is opened without starting a run. XYZ typed in the first one must not carry over: the
// second has to show the cached parameters again.
TEST_F(ExportAgipTest, TheNormCodesComeFromTheSystemAtEveryOpening) {
  ExportPercepIBRealizadasAGIP first;
  ASSERT_TRUE(run(first, [](ScriptedUser& u) { u.set("Loc:RegimenPercepciones", "XYZ"); }, /*start=*/false));
  ExportPercepIBRealizadasAGIP again;
  ASSERT_TRUE(run(again, {}, /*start=*/false));
  EXPECT_EQ(again.Loc_RegimenRetenciones, "R01");
  EXPECT_EQ(again.Loc_RegimenPercepciones, "P01");
  EXPECT_EQ(again.Loc_Criterio, 0);
  EXPECT_EQ(again.window().caption(), "Exportación de Ingresos Brutos AGIP Realizadas/Sufridas");
  // Opening the window replaced the first file; the others wait for a run.
  EXPECT_EQ(fileLines("IB_AGIP.txt"), std::vector<std::string>{});
  EXPECT_EQ(fileLines("IB_AGIP.CSV"), std::vector<std::string>{"(no file)"});
}

TEST_F(ExportAgipTest, AnOriginLookUpThatFailsReadsAsNoInvoice) {
  ib::agip::CreditNote note;
  note.fields[ib::agip::kNcNroDocumento] = "30711111112";
  note.originTrans = 1;
  // Dropping the table makes the look-up statement fail, so nothing overwrites these values.
  // Unless the look-up clears them first, 555 would pass for the number of a found invoice.
  XR.C1 = "555";  // what an earlier answer left
  XR.C3 = "9";
  execute("DROP TABLE Cbtes_Tipos");
  const ib::agip::OriginInvoice origin = ib::agip::lookUpOrigin(note);
  EXPECT_FALSE(origin.found);
  EXPECT_EQ(origin.voucherNumber, std::string(16, '0'));
  EXPECT_EQ(XR.C1, "");
  // Tied to no perception, such a credit note is left out.
  const std::vector<ib::agip::ArcibaFields> none;
  ib::agip::PerceptionIndex perceptions(none);
  EXPECT_FALSE(ib::agip::tie(note, origin, perceptions));
}

// Dates compare as dd/mm/yyyy text, day first, which agrees with the calendar only within one
// month. On equal dates type 2 precedes type 1, and records equal in both keep the order they came
// in.
TEST(AgipOrder, ByTheDateTextThenPerceptionsFirst) {
  // A written line with its type, date (positions 5-14) and CUIT (77-87).
  const auto record = [](const char* type, const char* date, const char* cuit) {
    // The type, three blanks and the date fill 14 characters; 62 more blanks bring the CUIT to
    // position 77. The rest is padded to the 215 of a full record.
    std::string line = type + std::string(3, ' ') + date + std::string(62, ' ') + padded(cuit, 11);
    return ib::agip::ArcibaFields(line + std::string(215 - line.size(), ' '));
  };
  // Three records share 15/01/2024: c goes first as a perception, then a and d in their original
  // order, which an unstable sort could swap.
  std::vector<ib::agip::ArcibaFields> records = {record("1", "15/01/2024", "a"), record("1", "01/02/2024", "b"),
                                                 record("2", "15/01/2024", "c"), record("1", "15/01/2024", "d")};
  agip::sortForFile(records);
  std::string order;
  for (const auto& r : records) order += clip(r[ib::agip::kArcibaNroCuit]);
  // The text of 01/02/2024 comes before 15/01/2024.
  EXPECT_EQ(order, "bcad");
}

}  // namespace
}  // namespace tolv
