// The posting of AFIP's received-voucher lines: how a record is cut and
// checked, and the rows one line writes (voucher, transaction, supplier and
// its account movement, perception, VAT, concept and accounting lines) over
// the fixture's types and suppliers.
#include "afip_regimes/afip_voucher_posting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/writer/export_forms.h"
#include "tests/afip_regimes/afip_import_fixture.h"

namespace tolv {
namespace {

using afip_import::LineReading;
using afip_import::LineResult;
using afip_import::PostedLine;
using afip_import::PostingOptions;
using afip_import::readVoucherLine;
using afip_import::splitRecord;
using afip_import::VoucherPosting;
using afip_testing::AfipLine;

// ---------------------------------------------------------------- reading a record

TEST(AfipRecord, SplitsAtSemicolonsOutsideQuotesWithDecimalPointsAndWithoutTrailingBlanks) {
  // quoteOpen says that the record ended while a quote was still open. splitRecord reports this
  // next to the pieces instead of failing, and readVoucherLine turns it into the refusal about a
  // line cut short.
  struct Case {
    std::string record;
    std::vector<std::string> pieces;
    bool quoteOpen;
  };
  // Quotes keep a semicolon inside its piece and are dropped from the result. The comma becomes a
  // point inside quotes as well, so "1234,56" gives "1234.56" and the name "Los Andes, S.R.L."
  // gives "Los Andes. S.R.L.". Two semicolons in a row give an empty piece, and an empty record
  // gives one empty piece, not none.
  const Case cases[] = {
      {"a;b;;c   ", {"a", "b", "", "c"}, false},
      {"\"Pérez; Hijos\";1234,56", {"Pérez; Hijos", "1234.56"}, false},
      {"\"Los Andes, S.R.L.\";x", {"Los Andes. S.R.L.", "x"}, false},
      {"\"abierta;sin cerrar", {"abierta;sin cerrar"}, true},
      {"", {""}, false},
  };
  // The record is printed with a failure because the cases share the same two expectations.
  for (const Case& c : cases) {
    afip_import::SplitRecord split = splitRecord(c.record);
    EXPECT_EQ(split.pieces, c.pieces) << c.record;
    EXPECT_EQ(split.quoteOpen, c.quoteOpen) << c.record;
  }
}

// Follows one record through the reader with the default fields of AfipLine, then changes single
// fields to show what may be left out and where values are cut.
TEST(AfipRecord, ReadsTheColumnsOfAVoucherLine) {
  AfipLine l;
  l.observacion = "\"pago; contado\"";
  // The currency is padded with blanks here, and the line must still count as pesos.
  l.moneda = "PES   ";
  // The blanks after the closing quote of the free text belong to the record's padding and must
  // not end up in the observation.
  LineReading reading = readVoucherLine(l.text() + "    ");
  ASSERT_TRUE(reading.line) << reading.problem;
  const afip_import::VoucherLine& line = *reading.line;
  // makeDate takes month, day and year, so this is 5 March 2024, written 2024-03-05 in the file.
  EXPECT_EQ(line.fecha, makeDate(3, 5, 2024));
  EXPECT_EQ(line.tipoAfip, 1);
  EXPECT_EQ(line.puntoVenta, 3);
  EXPECT_EQ(line.numero, 1234);
  EXPECT_EQ(line.codigo, "74123456789012");
  EXPECT_EQ(line.cuit, "30712345678");
  // The comma of the quoted name comes out as a point, because the change of commas to points is
  // made on the whole record and not just on the amount columns.
  EXPECT_EQ(line.nombre, "Ferretería Los Andes. S.R.L.");
  // The rate keeps four decimals where the amounts below keep two.
  EXPECT_EQ(line.cotizacion.toString(), "1.0000");
  EXPECT_TRUE(line.pesos);
  EXPECT_EQ(line.gravado.toString(), "1000.00");
  EXPECT_EQ(line.iva.toString(), "210.00");
  EXPECT_EQ(line.total.toString(), "1210.00");
  EXPECT_EQ(line.observacion, "pago; contado");

  // The free text may be left out; blank amounts read as 0; a long column is cut.
  AfipLine shorter;
  // An empty amount is accepted as zero, unlike an empty voucher number, which refuses the line.
  shorter.noGravado = "";
  shorter.nombre = std::string(150, 'x');
  shorter.moneda = "DOL";
  std::string text = shorter.text();
  // The free text is empty, so the record ends in its separator. Without that semicolon 17 columns
  // remain, the lower of the two counts the reader accepts.
  text.pop_back();  // the separator before the free text
  reading = readVoucherLine(text);
  ASSERT_TRUE(reading.line) << reading.problem;
  EXPECT_TRUE(reading.line->noGravado.isZero());
  EXPECT_EQ(reading.line->nombre, std::string(100, 'x'));
  EXPECT_FALSE(reading.line->pesos);
  EXPECT_EQ(reading.line->observacion, "");

  // The code and the CUIT are cut to their fields, the CUIT without
  // trailing blanks, in plain and accented records alike.
  for (const char* extra : {"", "é"}) {
    // The code has 19 digits and keeps its first 14. In the CUIT the "x" stands behind eight
    // blanks, beyond the end of the field. It must be cut off first and the blanks trimmed
    // afterwards: trimming first would find the "x" at the end and remove nothing.
    AfipLine cut;
    cut.codigo = "1234567890123456789";
    cut.cuit = std::string("30712345678") + extra + "        x";
    reading = readVoucherLine(cut.text());
    ASSERT_TRUE(reading.line) << reading.problem;
    EXPECT_EQ(reading.line->codigo, "12345678901234");
    EXPECT_EQ(reading.line->cuit, std::string("30712345678") + extra);
    // Blanks in front of the CUIT are kept; the trimming is at the end of the field alone.
    cut.cuit = std::string("  30712345678") + extra + "   ";
    cut.moneda = "PES  ";
    reading = readVoucherLine(cut.text());
    ASSERT_TRUE(reading.line) << reading.problem;
    EXPECT_EQ(reading.line->cuit, std::string("  30712345678") + extra);
    EXPECT_TRUE(reading.line->pesos);
  }
}

TEST(AfipRecord, RefusesWhatIsNotAVoucherLineAndSaysWhy) {
  // Builds a full record from the default line with one field changed, so that a refusal can come
  // from that field and nothing else.
  auto with = [](auto change) {
    AfipLine l;
    change(l);
    return l.text();
  };
  // problem is compared as a whole, so the column number, the column's name and the quoted value
  // are all part of what the reader must keep.
  struct Case {
    std::string record;
    std::string problem;
  };
  // The default record has 18 columns, the free text being the last though empty. One more piece
  // makes the 19 of the second case.
  const std::string good = AfipLine().text();
  // The numbers in the messages count columns from 1. The UTF-16 case gives its length of 7
  // because a string built from the bare literal would end at the first zero byte.
  // "Ferreter\xC3\x83\xC2\xAD" is an accented i stored as UTF-8 and then read as code page 1252;
  // its literal is split before the "a", which would otherwise be taken as another digit of the
  // hexadecimal escape.
  const Case cases[] = {
      {"2024-03-05;1;3;1234", "tiene 4 columnas; se esperan 17 o 18 separadas por \";\""},
      {good + ";sobra", "tiene 19 columnas; se esperan 17 o 18 separadas por \";\""},
      {with([](AfipLine& l) { l.fecha = "05/03/2024"; }),
       "la columna 1 (fecha) no es una fecha aaaa-mm-dd: \"05/03/2024\""},
      {with([](AfipLine& l) { l.fecha = "2024-02-30"; }),
       "la columna 1 (fecha) no es una fecha aaaa-mm-dd: \"2024-02-30\""},
      {with([](AfipLine& l) { l.tipo = "FA"; }), "la columna 2 (tipo de comprobante AFIP) no es un número entero: \"FA\""},
      {with([](AfipLine& l) { l.puntoVenta = "40000"; }), "la columna 3 (punto de venta) es demasiado grande: \"40000\""},
      {with([](AfipLine& l) { l.numero = "12.5"; }),
       "la columna 4 (número de comprobante) no es un número entero: \"12.5\""},
      {with([](AfipLine& l) { l.numero = ""; }), "la columna 4 (número de comprobante) no es un número entero: \"\""},
      {with([](AfipLine& l) { l.cuit = "  "; }), "la columna 8 (CUIT del emisor) está vacía"},
      {with([](AfipLine& l) { l.total = "1.210,00"; }),
       "la columna 17 (importe total) no es un importe: \"1.210,00\""},
      {with([](AfipLine& l) { l.gravado = "1O0,00"; }), "la columna 12 (neto gravado) no es un importe: \"1O0,00\""},
      {with([](AfipLine& l) { l.iva = "21O"; }), "la columna 16 (IVA) no es un importe: \"21O\""},
      {with([](AfipLine& l) { l.cambio = "uno"; }), "la columna 10 (tipo de cambio) no es un importe: \"uno\""},
      {with([](AfipLine& l) { l.nombre = "\"Ferretería Los Andes;"; }),
       "tiene comillas que no se cierran: la línea está cortada"},
      {with([](AfipLine& l) { l.nombre = "Ferreter\xC3\x83\xC2\xAD" "a"; }),
       "está en UTF-8; el archivo de AFIP se lee en la página de códigos 1252 (Windows): guárdelo con esa "
       "codificación"},
      {std::string("2\0000\0002\0004", 7),
       "tiene un carácter de control (código 0): no es un archivo de texto en la página de códigos 1252 (¿está en "
       "UTF-16?)"},
      {with([](AfipLine& l) { l.nombre = "Raro\xC2\x81"; }),
       "tiene un carácter que la página de códigos 1252 no define (código 129)"},
      {good + std::string(2000, 'x'),
       "tiene 2000 caracteres o más: la línea es más larga de lo que admite el archivo de AFIP"},
  };
  // A refusal leaves no line at all, so a caller cannot post a record that was read halfway.
  for (const Case& c : cases) {
    LineReading reading = readVoucherLine(c.record);
    EXPECT_FALSE(reading.line) << c.record;
    EXPECT_EQ(reading.problem, c.problem) << c.record;
  }
}

// An amount reads as the runtime's reading of its text gives it, rounded to
// the column, however it is written.
TEST(AfipRecord, AnAmountReadsAsTheRuntimesReadingOfItsText) {
  // The list mixes accepted and refused texts on purpose: missing digits on one side of the comma,
  // signs at the front, at the end and doubled, more than one comma, blanks around the number, and
  // values with more digits than the column holds.
  const char* amounts[] = {"1210,00", "0,5", ",5", "5,", "-12,34", "-,01", "007,10", "1,005", "1,004", "-1,005",
                           "123456789012345678", "1234567890123456789", "12345678901234567,895", "0", "-0",
                           "  42,1 ", "+3", "1,2,3", "12-", "--1", "", "0,0000000000000000001"};
  for (const char* amount : amounts) {
    SCOPED_TRACE(amount);
    AfipLine l;
    l.total = amount;
    const LineReading reading = readVoucherLine(l.text());
    // Repeats the reader's change of commas to points, so that the runtime is asked about the same
    // text the reader sees.
    std::string asRead = amount;
    for (char& c : asRead) {
      if (c == ',') c = '.';
    }
    // expected says whether the amount can be read at all. declared has the column's type of 21
    // digits with 2 decimals and takes the value as the column would hold it, which for "1,005"
    // means a rounding.
    std::optional<Decimal> expected;
    Decimal declared(21, 2);
    // Blank text is handled before isNumeric is asked, since the reader takes an empty amount as
    // zero.
    if (asRead.find_first_not_of(' ') == std::string::npos) {
      expected = declared = Decimal(0);
    } else if (isNumeric(asRead)) {
      // An amount too big for the runtime leaves expected empty, so the reader has to refuse the
      // line and must not let the exception out.
      try {
        expected = declared = Decimal::parse(asRead);
      } catch (const DecimalOverflow&) {
      }
    }
    // A difference here stops the test, because the comparison below needs a line on the reader's
    // side.
    ASSERT_EQ(reading.line.has_value(), expected.has_value()) << reading.problem;
    if (reading.line) {
      EXPECT_EQ(reading.line->total.toString(), declared.toString());
    }
  }
}

// Whatever its place in the record, a character is read for what it is:
// a tab or DEL is text, a control character refuses the line, a character
// beyond ASCII sends the record through the encoding checks.
TEST(AfipRecord, ACharacterIsReadForWhatItIsAtAnyPlaceInTheRecord) {
  // The characters are written in UTF-8, the form in which the reader receives a record, so the
  // ones beyond ASCII take two bytes here. The code in the messages is the character's code in
  // page 1252: \xC2\x81 is reported as 129.
  struct Case {
    std::string character;
    std::string problem;  // "": the line is read with the character in its name
  } cases[] = {
      {"\t", ""},
      {"\x7F", ""},
      {"é", ""},
      {"\x01", "tiene un carácter de control (código 1): no es un archivo de texto en la página de códigos 1252 "
               "(¿está en UTF-16?)"},
      {"\x1F", "tiene un carácter de control (código 31): no es un archivo de texto en la página de códigos 1252 "
               "(¿está en UTF-16?)"},
      {"\xC2\x81", "tiene un carácter que la página de códigos 1252 no define (código 129)"},
  };
  for (const Case& c : cases) {
    // From 0 to 23 letters go in front, which moves the character one byte further in each round.
    // A reader that looks at several bytes in one step meets it at different places within the
    // step.
    for (size_t before = 0; before < 24; ++before) {
      AfipLine l;
      const std::string name = std::string(before, 'n') + c.character + "x";
      l.nombre = name;
      const LineReading reading = readVoucherLine(l.text());
      // The cast to unsigned char comes first because char may be signed: the first byte of "é"
      // would then print as -61 instead of 195.
      SCOPED_TRACE(::testing::Message() << "code " << static_cast<int>(static_cast<unsigned char>(c.character[0]))
                                      << " after " << before);
      EXPECT_EQ(reading.problem, c.problem);
      ASSERT_EQ(reading.line.has_value(), c.problem.empty());
      if (reading.line) {
        EXPECT_EQ(reading.line->nombre, name);
      }
    }
  }
}

// A record of plain ASCII takes a shorter road than one with accents (no
// encoding passes, bytes counted as characters): both must read alike.
TEST(AfipRecord, APlainAsciiRecordReadsAsTheSameRecordWithAnAccent) {
  // Returns the line itself and not its text, because the loop below still has to put two
  // different names into it.
  auto with = [](auto change) {
    AfipLine l;
    change(l);
    return l;
  };
  // Some of these are read and some refused, and both outcomes must agree. 2147483648 is one more
  // than a 32-bit signed number holds. The 135 characters before the free text make 2035 with 1900
  // more, past the limit of 2000, while 1700 and a tab stay below it.
  const AfipLine lines[] = {
      AfipLine(),
      with([](AfipLine& l) { l.observacion = "\"pago; contado, 30 dias\""; }),
      with([](AfipLine& l) { l.codigo = std::string(150, '7'); }),
      with([](AfipLine& l) { l.observacion = std::string(99, 'o') + "\"" + std::string(5, 'p') + "\""; }),
      with([](AfipLine& l) { l.gravado = "1O0,00"; }),
      with([](AfipLine& l) { l.total = "  1210,5  "; }),
      with([](AfipLine& l) { l.numero = "00000000000000000000001234"; }),
      with([](AfipLine& l) { l.numero = "2147483648"; }),
      with([](AfipLine& l) { l.fecha = "2024-3-5"; }),
      with([](AfipLine& l) { l.cambio = "1,00,00"; }),
      with([](AfipLine& l) { l.observacion = "\"sin cerrar"; }),
      with([](AfipLine& l) { l.observacion = "a;b"; }),
      with([](AfipLine& l) { l.observacion = std::string(1900, 'x'); }),
      with([](AfipLine& l) { l.observacion = std::string(1700, 'x') + "\t"; }),
  };
  // The two records differ in one letter of the name, which is what sends the second through the
  // encoding checks. The name is set after the base is copied, so the case's own change stays in
  // both.
  for (const AfipLine& base : lines) {
    AfipLine plain = base;
    plain.nombre = "\"Ferreteria Los Andes, S.R.L.\"";
    AfipLine accented = base;
    accented.nombre = "\"Ferretería Los Andes, S.R.L.\"";
    const LineReading a = readVoucherLine(plain.text() + "  ");
    const LineReading b = readVoucherLine(accented.text() + "  ");
    // The lines are compared through their contents below, so a disagreement about whether there
    // is a line must stop the test here.
    ASSERT_EQ(a.line.has_value(), b.line.has_value()) << plain.text();
    EXPECT_EQ(a.problem, b.problem) << plain.text();
    // When both are refused the equal messages are the whole result.
    if (!a.line) continue;
    for (int n = 1; n <= afip_import::kColumnCount; ++n) {
      // Column 9 is the supplier's name, the one place where the two records are meant to differ;
      // it is checked against its two spellings after the loop.
      if (n != 9) EXPECT_EQ(a.line->column(n), b.line->column(n)) << n << ": " << plain.text();
    }
    EXPECT_EQ(a.line->column(9), "Ferreteria Los Andes. S.R.L.");
    EXPECT_EQ(b.line->column(9), "Ferretería Los Andes. S.R.L.");
    EXPECT_EQ(a.line->total.toString(), b.line->total.toString());
    EXPECT_EQ(a.line->numero, b.line->numero);
    EXPECT_EQ(a.line->codigo, b.line->codigo);
  }

  // Columns are cut at 100 characters, whatever their bytes; a message
  // quotes the value as written in either kind of record.
  AfipLine wide;
  // 150 plain letters, where a cut by bytes and a cut by characters give the same 100.
  wide.nombre = std::string(150, 'e');
  LineReading reading = readVoucherLine(wide.text());
  ASSERT_TRUE(reading.line) << reading.problem;
  EXPECT_EQ(reading.line->nombre, std::string(100, 'e'));
  std::string accents;
  // Each "é" takes two bytes, so this text has 150 characters in 300 bytes.
  for (int i = 0; i < 150; ++i) accents += "é";
  wide.nombre = accents;
  reading = readVoucherLine(wide.text());
  ASSERT_TRUE(reading.line) << reading.problem;
  // The first 100 characters fill 200 bytes. A cut at 100 bytes would keep just 50 of them.
  EXPECT_EQ(reading.line->nombre, accents.substr(0, 200));
  // The bad VAT amount is itself quoted in the file. The message shows it with one pair of quotes
  // and with its comma, not with the point that the reader works with.
  for (const char* name : {"Perez", "Pérez"}) {
    AfipLine bad;
    bad.nombre = name;
    bad.iva = "\"2,1O\"";
    EXPECT_EQ(readVoucherLine(bad.text()).problem, "la columna 16 (IVA) no es un importe: \"2,1O\"") << name;
  }
}

// ---------------------------------------------------------------- posting

class VoucherPostingTest : public afip_testing::AfipImportTest {
 protected:
  // Handed to the VoucherPosting that post() makes, so a test changes it before it calls post().
  PostingOptions options;

  // The base fixture must run first, since it makes the database. The values set here name rows it
  // inserts: terms 4 are the 15-day ones, "RI" and "MON" the two VAT conditions and "21" a VAT
  // rate. State 5 is the one a voucher gets when nothing holds it at 0.
  void SetUp() override {
    AfipImportTest::SetUp();
    options.Loc_Id_Tipo_Reten = "PIVA";
    options.Loc_Id_Estado_Cbte = 5;
    options.Loc_Id_Cond_Pago = 4;
    options.Loc_Id_Iva_RI = "RI";
    options.Loc_Id_Iva_Monot = "MON";
    options.Loc_Id_Moneda_DOL = "DOL";
    options.idIva21 = "21";
    options.tasaIva1 = Decimal::parse("21");
    options.tasaIva2 = Decimal::parse("10.5");
    options.tasaIva3 = Decimal::parse("27");
    options.monedaNacional = "PES";
  }

  // Posts the lines in one posting, committed; what became of each.
  std::vector<PostedLine> post(const std::vector<AfipLine>& lines, const std::string& lote = "L1") {
    // Holds one result per line that could be read. An unreadable line fails the test and is left
    // out, so a test that uses indexes checks the size or relies on good lines.
    std::vector<PostedLine> posted;
    Transaction transaction;
    EXPECT_TRUE(transaction.active());
    // One posting serves the whole list, so what an earlier line wrote or made, such as a new
    // supplier, must count for the later ones.
    VoucherPosting posting(transaction, options);
    for (const AfipLine& line : lines) {
      LineReading reading = readVoucherLine(line.text());
      EXPECT_TRUE(reading.line) << reading.problem;
      if (reading.line) posted.push_back(posting.post(*reading.line, lote));
    }
    // The commit comes after refused lines too, which lets a test look at what such a line left in
    // the tables.
    EXPECT_EQ(transaction.commit(), 0);
    return posted;
  }
  // Needs a line that readVoucherLine accepts: otherwise the list is empty and front() has nothing
  // to return.
  PostedLine post(const AfipLine& line) { return post(std::vector<AfipLine>{line}).front(); }
};

// Goes through the tables one by one for supplier 20, who has terms, a concept and an account.
// This is the plain case that the later tests vary.
TEST_F(VoucherPostingTest, OneLineWritesTheVoucherWithItsTransactionMovementVatConceptAndAccountingLines) {
  PostedLine posted = post(AfipLine());
  ASSERT_EQ(posted.result, LineResult::Posted) << posted.failure;
  EXPECT_EQ(posted.idTipoCbte, "FC");
  // The database is fresh for each test, so the first transaction gets number 1.
  EXPECT_EQ(posted.idTrans, 1);
  EXPECT_EQ(posted.total.toString(), "1210.00");

  // The supplier is found by CUIT and gives the id, VAT condition and terms, while Destinatario
  // keeps the name as the file has it. The due date is the voucher's date plus the 30 days of
  // terms 3: 5 March gives 4 April.
  EXPECT_EQ(sqlRows("SELECT Id_Trans, Id_Tipo_Cbte, Id_Sucursal, Comprobante_Nro, Nro_Auto_Trib, Lote, Id_Proveedor, "
                    "Id_Iva, Cuit, Destinatario, Id_Cond_Pago, Flag_Pago IS NULL, Ref_Externa IS NULL, Fecha, "
                    "Fecha_Venc, Periodo_Iva, Fecha_Imputacion FROM Cbtes"),
            std::vector<std::string>{"1|FC|3|1234|74123456789012|L1|20|RI|30712345678|Ferretería Los Andes. "
                                     "S.R.L.|3|1|1|2024-03-05|2024-04-04|2024-03-05|2024-03-05"});
  EXPECT_EQ(sqlRows("SELECT Porc_Iva, Porc_Iva2, Porc_Iva3, Imp_Gravado, Imp_Neto, Imp_NoGravado, Imp_Exento, "
                    "Imp_IVA, Imp_Total, Imp_Saldo, Imp_Percep, Cotizacion, Cotizacion2, Nro_IIBB, Id_Moneda, "
                    "Id_Estado_Cbte, Observacion FROM Cbtes"),
            std::vector<std::string>{"21.00|10.50|27.00|1000.00|1000.00|0.00|0.00|210.00|1210.00|1210.00|0.00|"
                                     "1.0000|1.0000|901-1234567|PES|5|"});
  // The transaction is dated by the fixture's fixed clock, not by the voucher, whose date is 5
  // March.
  EXPECT_EQ(sqlRows("SELECT Id_Trans, Fecha, Hora IS NOT NULL, Id_Usuario FROM Transacciones"),
            std::vector<std::string>{"1|2024-04-02|1|1"});
  // The description is built from the type, the point of sale filled to four digits and the number
  // filled to eight: 3 and 1234 give "FC 0003-00001234".
  EXPECT_EQ(sqlRows("SELECT Id_Trans, Nro_Linea, Id_Proveedor, Fecha, Fecha_Venc, Descripcion, Importe, Saldo, "
                    "Id_Estado_Cbte, Texto, Id_Moneda FROM Proveedores_CtaCte"),
            std::vector<std::string>{"1|1|20|2024-03-05|2024-03-05|FC 0003-00001234|1210.00|1210.00|5||PES"});
  EXPECT_EQ(sqlRows("SELECT Id_Trans, Id_Iva, Porc, Imp_Neto, Imp_Iva FROM Cbtes_Iva"),
            std::vector<std::string>{"1|21|21.0000|1000.00|210.00"});
  EXPECT_EQ(rows("Cbtes_Reten"), 0);
  // The supplier's concept takes the voucher's whole total, VAT included.
  EXPECT_EQ(sqlRows("SELECT Id_Trans, Nro_Linea, Id_Concepto, Importe FROM Cbtes_Conceptos"),
            std::vector<std::string>{"1|1|44|1210.00"});
  // The entry must balance: 1000.00 on the supplier's account 510 and 210.00 on the VAT account
  // 115 in debit, against 1210.00 on the suppliers' account 210 in credit. The accounts come from
  // the supplier and from the two parameters of the fixture.
  EXPECT_EQ(sqlRows("SELECT Id_Trans, Nro_Linea, Id_Cuenta, Fecha, Debe, Haber, Cod_Cuenta FROM Cbtes_Ctas_Contables"),
            (std::vector<std::string>{"1|1|510|2024-03-05|1000.00|0.00|5110203",
                                      "1|2|115|2024-03-05|210.00|0.00|1150400",
                                      "1|3|210|2024-03-05|0.00|1210.00|2110100"}));
  EXPECT_EQ(rows("Proveedores"), 2);
}

// The posting calls the accounting routine directly, not through the text
// of its EXEC: a refusal must read exactly as that EXEC's would.
TEST_F(VoucherPostingTest, ARefusedAccountingEntryReadsAsTheRoutinesExecWould) {
  // Without this parameter the entry has no account for its credit side, so the routine fails
  // after the voucher's other rows have been written.
  execute("DELETE FROM xParametros WHERE Id_Parametro = 'CTA_CONT_PROVEEDORES'");
  PostedLine posted = post(AfipLine());
  ASSERT_EQ(posted.result, LineResult::Refused);
  ASSERT_GT(posted.idTrans, 0);
  // Runs the routine again as text for the same voucher. It must fail too, and its message is read
  // from dataFailureText() in the next statement, before another call can replace it.
  ASSERT_NE(XRESP_ROWSET("EXEC QRT_Cbtes_Ctas_Contables_Generar '{\"Id_Trans\":\"" + std::to_string(posted.idTrans) +
                         "\"}'"),
            0);
  EXPECT_EQ(posted.failure, "QRT_Cbtes_Ctas_Contables_Generar: " + dataFailureText());
  EXPECT_NE(posted.failure.find("falta la cuenta contable de proveedores"), std::string::npos) << posted.failure;
}

// One posting runs the accounting routine for all its vouchers with the
// parameters' accounts read once: parameters named in another case still
// give every voucher its lines, and with the VAT account missing a voucher
// without VAT still gets its own while the first with VAT is refused.
TEST_F(VoucherPostingTest, EveryVoucherOfAPostingGetsItsAccountingLinesFromTheParameters) {
  // The name is now in lower case, and the look-up must still find it.
  execute("UPDATE xParametros SET Id_Parametro = 'cta_cont_proveedores' WHERE Id_Parametro = 'CTA_CONT_PROVEEDORES'");
  AfipLine second;
  second.numero = "1235";
  second.gravado = "500,00";
  second.iva = "105,00";
  second.total = "605,00";
  std::vector<PostedLine> posted = post({AfipLine(), second});
  ASSERT_EQ(posted.size(), 2u);
  for (const PostedLine& p : posted) ASSERT_EQ(p.result, LineResult::Posted) << p.failure;
  // The second voucher must get its own amounts with the same accounts: 500.00 and 105.00 against
  // 605.00.
  EXPECT_EQ(sqlRows("SELECT Id_Trans, Nro_Linea, Id_Cuenta, Debe, Haber, Cod_Cuenta FROM Cbtes_Ctas_Contables "
                    "ORDER BY Id_Trans, Nro_Linea"),
            (std::vector<std::string>{"1|1|510|1000.00|0.00|5110203", "1|2|115|210.00|0.00|1150400",
                                      "1|3|210|0.00|1210.00|2110100", "2|1|510|500.00|0.00|5110203",
                                      "2|2|115|105.00|0.00|1150400", "2|3|210|0.00|605.00|2110100"}));

  // Clears the entries of the first half, so that the last query sees those of the second posting
  // alone. The vouchers stay, which is why the next lines use new numbers: the old ones would be
  // skipped as already imported.
  execute("DELETE FROM Cbtes_Ctas_Contables");
  execute("DELETE FROM xParametros WHERE Id_Parametro = 'CTA_CONT_IVA_COMPRAS'");
  // An exempt voucher of 300,00 needs no VAT line, so its entry is complete with 300.00 on each
  // side.
  AfipLine noVat;
  noVat.numero = "2000";
  noVat.gravado = "0,00";
  noVat.exento = "300,00";
  noVat.iva = "0,00";
  noVat.total = "300,00";
  AfipLine withVat;
  withVat.numero = "2001";
  // The voucher without VAT goes first: a check of both parameters at the start of the posting
  // would wrongly refuse it.
  posted = post({noVat, withVat});
  ASSERT_EQ(posted.size(), 2u);
  ASSERT_EQ(posted[0].result, LineResult::Posted) << posted[0].failure;
  ASSERT_EQ(posted[1].result, LineResult::Refused);
  EXPECT_NE(posted[1].failure.find("QRT_Cbtes_Ctas_Contables_Generar: falta la cuenta contable del IVA compras"),
            std::string::npos)
      << posted[1].failure;
  // The refused voucher leaves no accounting lines, not even those for the accounts that were
  // known.
  EXPECT_EQ(sqlRows("SELECT Id_Trans, Nro_Linea, Id_Cuenta, Debe, Haber FROM Cbtes_Ctas_Contables ORDER BY Nro_Linea"),
            (std::vector<std::string>{std::to_string(posted[0].idTrans) + "|1|510|300.00|0.00",
                                      std::to_string(posted[0].idTrans) + "|2|210|0.00|300.00"}));
}

// A line with VAT makes its supplier "RI", one without makes it "MON". This is decided once, when
// the supplier is made.
TEST_F(VoucherPostingTest, AnUnknownCuitMakesOneSupplierWhoseVatConditionFollowsTheVatColumn) {
  AfipLine charges;
  charges.cuit = "20123456786";
  charges.nombre = "Juan Pérez";
  // Same CUIT, but with no VAT: taken by itself this line would make a "MON" supplier.
  AfipLine second = charges;
  second.numero = "1300";
  second.iva = "0";  // the supplier is made already: its condition stays
  second.total = "1000";
  AfipLine monotributo;
  monotributo.cuit = "27111111112";
  monotributo.nombre = "María Gómez";
  monotributo.tipo = "11";
  monotributo.gravado = "0";
  monotributo.iva = "0";
  monotributo.total = "500";
  std::vector<PostedLine> posted = post({charges, second, monotributo});
  for (const PostedLine& p : posted) EXPECT_EQ(p.result, LineResult::Posted) << p.failure;

  // The new ids follow the fixture's highest, 21. The first CUIT has two vouchers but one row
  // here.
  EXPECT_EQ(sqlRows("SELECT Id_Proveedor, Activo, Razon_Social, Cuit, Categoria, Id_Iva FROM Proveedores WHERE "
                    "Id_Proveedor > 21 ORDER BY Id_Proveedor"),
            (std::vector<std::string>{"22|1|Juan Pérez|20123456786|A|RI", "23|1|María Gómez|27111111112|A|MON"}));
  // A new supplier has no concept or account, so its vouchers start in state 0 although the
  // options ask for 5.
  EXPECT_EQ(sqlRows("SELECT Id_Proveedor, Id_Iva, Id_Estado_Cbte FROM Cbtes ORDER BY Id_Trans"),
            (std::vector<std::string>{"22|RI|0", "22|RI|0", "23|MON|0"}));
  // Without a default concept: no concept row and no accounting lines.
  EXPECT_EQ(rows("Cbtes_Conceptos"), 0);
  EXPECT_EQ(rows("Cbtes_Ctas_Contables"), 0);
}

TEST_F(VoucherPostingTest, ACuitOnSeveralSuppliersGoesToTheActiveOneWithTheHighestId) {
  // The inactive supplier has the highest id of the three, so picking by id alone would give 30.
  // Among the active ones 26 wins over 25.
  addSupplier(30, "Viejo", "30999999993", "RI", 0, 0, 0, "", 0);
  addSupplier(25, "Activo bajo", "30999999993", "RI", 0, 0, 0, "");
  addSupplier(26, "Activo alto", "30999999993", "RI", 0, 0, 0, "");
  AfipLine line;
  line.cuit = "30999999993";
  ASSERT_EQ(post(line).result, LineResult::Posted);
  EXPECT_EQ(sqlRows("SELECT Id_Proveedor FROM Cbtes"), std::vector<std::string>{"26"});
}

// The run reads every supplier once instead of looking each new CUIT up:
// each line must still go to the supplier the CUIT's statement answers
// (the text collation's equality: trailing blanks ignored, letters in either
// case), a CUIT not in the table makes one supplier for all its lines, and
// a table with a CUIT that is not ASCII gives the same answers.
TEST_F(VoucherPostingTest, EachCuitGoesToTheSupplierItsLookUpAnswers) {
  // The active supplier with the higher id is inserted before the lower one, so taking the row
  // that was added last would give a wrong answer.
  addSupplier(30, "Viejo", "30999999993", "RI", 0, 0, 0, "", 0);
  addSupplier(26, "Activo alto", "30999999993", "RI", 0, 0, 0, "");
  addSupplier(25, "Activo bajo", "30999999993", "RI", 0, 0, 0, "");
  addSupplier(31, "Con blancos", "30111111118   ", "RI", 0, 0, 0, "");
  addSupplier(32, "Con letras", "30-ABC", "RI", 0, 0, 0, "");
  // The lines write two of the CUITs differently from the table: 30111111118 is stored with
  // trailing blanks and 30-abc in capitals. The last one belongs to no supplier.
  const std::vector<std::string> cuits = {"30999999993", "30111111118", "30-abc", "30712345678", "30222222226"};
  for (const bool withAccent : {false, true}) {
    SCOPED_TRACE(withAccent ? "a CUIT that is not ASCII in the table" : "ASCII CUITs");
    // The second round posts the same numbers again. Without this they would be skipped as already
    // imported.
    execute("DELETE FROM Cbtes");
    // Removes the supplier that the first round made, so that the CUIT is unknown again.
    execute("DELETE FROM Proveedores WHERE Cuit = '30222222226'");
    if (withAccent) addSupplier(33, "Acentuado", "30ñ", "RI", 0, 0, 0, "");
    std::vector<std::string> expected;
    for (const std::string& cuit : cuits) {
      // The statement is the reference for the answer: active suppliers first, then the highest
      // id. It has to run before the posting, which adds a supplier for the unknown CUIT.
      const std::vector<std::string> answer =
          sqlRows("SELECT TOP 1 ID_PROVEEDOR FROM Proveedores WHERE  Cuit  = '" + cuit +
                  "' ORDER BY Activo DESC, Id_Proveedor DESC");
      expected.push_back(answer.empty() ? "new" : answer.front());
    }
    std::vector<AfipLine> lines;
    // Ten lines for five CUITs, the second five repeating the first: 5000 and 5005 share a CUIT.
    // Each CUIT is thus asked for once when new to the posting and once when already met.
    for (size_t i = 0; i < cuits.size() * 2; ++i) {
      AfipLine line;
      line.cuit = cuits[i % cuits.size()];
      line.numero = std::to_string(5000 + i);
      lines.push_back(line);
    }
    const std::vector<PostedLine> posted = post(lines);
    ASSERT_EQ(posted.size(), lines.size());
    for (const PostedLine& p : posted) ASSERT_EQ(p.result, LineResult::Posted) << p.failure;
    const std::vector<std::string> made = sqlRows("SELECT Id_Proveedor FROM Proveedores WHERE Cuit = '30222222226'");
    ASSERT_EQ(made.size(), 1u);  // one supplier for the unknown CUIT's two lines
    // The id of the new supplier is known only after the posting, so it now replaces the "new"
    // mark.
    for (std::string& id : expected)
      if (id == "new") id = made.front();
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(sqlRows("SELECT Id_Proveedor FROM Cbtes WHERE Comprobante_Nro = " + lines[i].numero),
                std::vector<std::string>{expected[i % cuits.size()]})
          << lines[i].cuit;
    }
  }
}

TEST_F(VoucherPostingTest, AmountsCarryTheTypesSignAndThePerceptionsComeFromColumn15OrTheDifference) {
  // perception being empty means that no row is expected in Cbtes_Reten, not a row with empty
  // fields.
  struct Case {
    const char* what;
    AfipLine line;
    std::string amounts;     // Imp_Gravado|Imp_NoGravado|Imp_Exento|Imp_IVA|Imp_Total|Imp_Saldo|Imp_Percep|state
    std::string perception;  // the Cbtes_Reten row, "" for none
  };
  auto line = [](auto change) {
    AfipLine l;
    change(l);
    return l;
  };
  // Without an amount in column 15 the perception is what the total has left over: 1250 - 1000 -
  // 210 = 40. A voucher with a perception starts in state 0, one without in the options' 5. For a
  // letter C without VAT the exempt amount is the total of 500, and the 7 in the exempt column is
  // ignored. The credit note's type has the purchases sign -1, which turns every amount negative,
  // the perception of 5 included.
  const Case cases[] = {
      {"perceptions stated", line([](AfipLine& l) { l.percepciones = "30,00"; l.total = "1240,00"; }),
       "1000.00|0.00|0.00|210.00|1240.00|1240.00|30.00|0", "PIVA|1234|30.00|2024-03-05"},
      {"perceptions left in the total", line([](AfipLine& l) { l.total = "1250,00"; }),
       "1000.00|0.00|0.00|210.00|1250.00|1250.00|40.00|0", "PIVA|1234|40.00|2024-03-05"},
      {"no perceptions", AfipLine(), "1000.00|0.00|0.00|210.00|1210.00|1210.00|0.00|5", ""},
      {"letter C: the total is exempt",
       line([](AfipLine& l) { l.tipo = "11"; l.gravado = "0"; l.iva = "0"; l.exento = "7"; l.total = "500"; }),
       "0.00|0.00|500.00|0.00|500.00|500.00|0.00|5", ""},
      {"letter C with a VAT amount",
       line([](AfipLine& l) { l.tipo = "11"; l.gravado = "0"; l.iva = "21"; l.total = "142"; }),
       "0.00|0.00|21.00|21.00|142.00|142.00|100.00|0", "PIVA|1234|100.00|2024-03-05"},
      {"credit note", line([](AfipLine& l) { l.tipo = "3"; l.gravado = "100"; l.iva = "21"; l.percepciones = "5";
                                              l.total = "126"; }),
       "-100.00|0.00|0.00|-21.00|-126.00|-126.00|-5.00|0", "PIVA|1234|-5.00|2024-03-05"},
  };
  for (const Case& c : cases) {
    // Each case starts with empty tables, because the queries below expect the rows of one
    // voucher.
    for (const char* table : {"Cbtes", "Transacciones", "Proveedores_CtaCte", "Cbtes_Iva", "Cbtes_Reten",
                              "Cbtes_Conceptos", "Cbtes_Ctas_Contables"}) {
      execute(std::string("DELETE FROM ") + table);
    }
    PostedLine posted = post(c.line);
    ASSERT_EQ(posted.result, LineResult::Posted) << c.what << ": " << posted.failure;
    EXPECT_EQ(sqlRows("SELECT Imp_Gravado, Imp_NoGravado, Imp_Exento, Imp_IVA, Imp_Total, Imp_Saldo, Imp_Percep, "
                      "Id_Estado_Cbte FROM Cbtes"),
              std::vector<std::string>{c.amounts})
        << c.what;
    std::vector<std::string> perception;
    if (!c.perception.empty()) perception.push_back(c.perception);
    EXPECT_EQ(sqlRows("SELECT Id_Tipo_Reten, Nro, Importe, Fecha FROM Cbtes_Reten"), perception) << c.what;
    // The result must carry the sign as stored, so a caller that adds up totals subtracts credit
    // notes.
    EXPECT_EQ(posted.total.toString(), sqlRows("SELECT Imp_Total FROM Cbtes").front()) << c.what;
  }
}

TEST_F(VoucherPostingTest, AVoucherAlreadyThereIsSkippedForInvoicesAndCreditNotesAlike) {
  AfipLine invoice;
  AfipLine credit;
  credit.tipo = "3";
  credit.numero = "15";
  credit.gravado = "100";
  credit.iva = "21";
  credit.total = "121";
  // The invoice is listed twice, so the third line must find a voucher that this same posting has
  // written but not yet committed.
  std::vector<PostedLine> first = post({invoice, credit, invoice});
  EXPECT_EQ(first[0].result, LineResult::Posted);
  EXPECT_EQ(first[1].result, LineResult::Posted);
  EXPECT_EQ(first[2].result, LineResult::AlreadyImported);  // twice in one file

  // The batch name differs and the vouchers are still found: the batch is not part of what makes a
  // voucher the same.
  std::vector<PostedLine> later = post({invoice, credit}, "L2");
  EXPECT_EQ(later[0].result, LineResult::AlreadyImported);
  EXPECT_EQ(later[1].result, LineResult::AlreadyImported);
  // A skipped line still tells which type its code was matched to.
  EXPECT_EQ(later[1].idTipoCbte, "NCC");
  EXPECT_EQ(rows("Cbtes"), 2);

  // An annulled voucher (state 3) is not there any more; another total or
  // number is another voucher.
  execute("UPDATE Cbtes SET Id_Estado_Cbte = 3 WHERE Id_Tipo_Cbte = 'FC'");
  // Same type, number and supplier as the stored credit note; just the total differs, by 1.
  AfipLine otherTotal = credit;
  otherTotal.total = "122";
  std::vector<PostedLine> again = post({invoice, otherTotal}, "L3");
  EXPECT_EQ(again[0].result, LineResult::Posted);
  EXPECT_EQ(again[1].result, LineResult::Posted);
  // The ids run on from 2 to 3: the skipped lines used up no transaction numbers.
  EXPECT_EQ(sqlRows("SELECT Id_Trans, Lote FROM Cbtes ORDER BY Id_Trans"),
            (std::vector<std::string>{"1|L1", "2|L1", "3|L3", "4|L3"}));
}

TEST_F(VoucherPostingTest, ACodeWithoutAnActivePurchaseTypeWritesNothing) {
  // Code 19 does have an active type, but its purchases sign is 0, which rules it out here.
  AfipLine sales;
  sales.tipo = "19";
  AfipLine unknown;
  unknown.tipo = "99";
  AfipLine leadingZeros;
  // The code is read as the number 1 before the type is looked up, so leading zeros make no
  // difference.
  leadingZeros.tipo = "001";  // "01" of the active FC, not the inactive FCX
  std::vector<PostedLine> posted = post({sales, unknown, leadingZeros});
  EXPECT_EQ(posted[0].result, LineResult::UnknownType);
  EXPECT_EQ(posted[1].result, LineResult::UnknownType);
  EXPECT_EQ(posted[0].idTipoCbte, "");
  EXPECT_EQ(posted[2].result, LineResult::Posted);
  EXPECT_EQ(posted[2].idTipoCbte, "FC");
  // The two lines of unknown type left no voucher, no transaction and no supplier behind.
  EXPECT_EQ(rows("Cbtes"), 1);
  EXPECT_EQ(rows("Transacciones"), 1);
  EXPECT_EQ(rows("Proveedores"), 2);
}

TEST_F(VoucherPostingTest, PaymentTermsDueDateVatPeriodAndCurrencyFollowTheSupplierAndTheOptions) {
  // This supplier has terms of its own, number 1 with 0 days, which must give way to the options'
  // terms.
  addSupplier(24, "Con contado", "30666666665", "RI", 1, 0, 0, "");
  AfipLine ownTerms;  // supplier 20: terms 3, 30 days
  AfipLine noTerms;   // supplier 21: terms 0, the window's 4, 15 days
  noTerms.cuit = "30555555554";
  noTerms.moneda = "DOL";
  noTerms.cambio = "40,5";
  AfipLine cash;      // terms 1 count as none too
  cash.cuit = "30666666665";
  cash.moneda = "";
  // With this date set, it becomes the VAT period of the vouchers in place of their own date,
  // which the plain case above uses.
  options.Loc_Fecha_Imputacion = makeDate(4, 1, 2024);
  for (const PostedLine& p : post({ownTerms, noTerms, cash})) EXPECT_EQ(p.result, LineResult::Posted) << p.failure;
  // Due dates count from 5 March: 30 days give 4 April, 15 days 20 March. A currency other than
  // PES, the blank one included, is stored as the options' DOL with the rate the line states.
  EXPECT_EQ(sqlRows("SELECT Id_Proveedor, Id_Cond_Pago, Fecha_Venc, Periodo_Iva, Id_Moneda, Cotizacion FROM Cbtes "
                    "ORDER BY Id_Trans"),
            (std::vector<std::string>{"20|3|2024-04-04|2024-04-01|PES|1.0000",
                                      "21|4|2024-03-20|2024-04-01|DOL|40.5000",
                                      "24|4|2024-03-20|2024-04-01|DOL|1.0000"}));
}

TEST_F(VoucherPostingTest, WithoutAnInitialStateNoAccountingLinesAreAsked) {
  // The supplier has a concept and an account, so the state is the one thing that keeps the
  // accounting routine from running. The concept row does not depend on it.
  options.Loc_Id_Estado_Cbte = 0;
  ASSERT_EQ(post(AfipLine()).result, LineResult::Posted);
  EXPECT_EQ(sqlRows("SELECT Id_Estado_Cbte FROM Cbtes"), std::vector<std::string>{"0"});
  EXPECT_EQ(rows("Cbtes_Conceptos"), 1);
  EXPECT_EQ(rows("Cbtes_Ctas_Contables"), 0);
}

TEST_F(VoucherPostingTest, ARowTheDatabaseRefusesIsReportedWithItsTableAndReason) {
  // A VAT line left behind by some other program under the next id.
  execute("INSERT INTO Cbtes_Iva (Id_Trans, Id_Iva) VALUES (1, '21')");
  // The posting is built here and not through post(), which would commit after the refusal.
  Transaction transaction;
  VoucherPosting posting(transaction, options);
  LineReading reading = readVoucherLine(AfipLine().text());
  ASSERT_TRUE(reading.line);
  // The first voucher gets transaction 1 and has VAT at 21, the very key that the row above
  // already holds.
  PostedLine posted = posting.post(*reading.line, "L1");
  EXPECT_EQ(posted.result, LineResult::Refused);
  EXPECT_NE(posted.failure.find("Cbtes_Iva: "), std::string::npos) << posted.failure;
  // The database's own reason must come through in the message, next to the name of the table.
  EXPECT_NE(posted.failure.find("UNIQUE"), std::string::npos) << posted.failure;
}

}  // namespace
}  // namespace tolv
