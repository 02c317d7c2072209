// Export:Precios:Dos: the text file's exact lines (VAT, rounding, the
// product without a list 1 price, the VAT class and the stock), the dBase
// table read back by an independent dBase reader (general and client
// variants), the emptying at every opening, a table held by another opener,
// and prices or stock too wide for their places.
#include "generic_data/export_precios_dos.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dictionary/prod_listas_precios_items.h"
#include "platform/dictionary/zgv02art.h"
#include "tests/frame/procedure_test_fixture.h"

namespace tolv {
namespace {

// A product as the tests describe it; what is left out stays cleared.
struct Product {
  // Kept as text because product codes go beyond plain numbers: the tests use "A" as well as
  // "12345678901".
  std::string id;
  std::string description;
  std::string vat{};
  std::string currency{};
  // Decimal text, parsed in addProduct, so that a price such as 3.456 enters the table exactly and
  // not as a binary fraction.
  std::string price = "0";
  int32_t rubro = 0;
  int16_t linea = 0;
  // 1 puts the product in the export. The tests pass 0 for a product that must not appear in
  // either output.
  uint8_t active = 1;
  std::string alternative{};
  std::string extra{};
};

// Gives the export tests their rates, currencies and voucher types, short helpers to add products,
// list prices and stock moves, and readers for both outputs. The rows must be in place before
// runTo, which opens the window, runs the export and closes it in one call.
class ExportPreciosDosTest : public ProcedureTest {
 protected:
  void SetUp() override {
    ProcedureTest::SetUp();
    // 0 selects the general export. The tests of the client variants and of the free list cache
    // their own values in place of these two.
    testing::cacheParam("Cliente_Velk", 0);
    testing::cacheParam("Lista_Pcio_M_Libre", 0);
    execute("INSERT INTO Productos_TasaIva (Id_Iva, Porc1) VALUES ('T1', 21), ('T2', 10.5)");
    // The rates are chosen to show in the results: 2.5 changes any price it multiplies, and 0
    // exercises the rule that a missing rate counts as 1.
    execute("INSERT INTO Valores_Monedas (Id_Moneda, Cotizacion) VALUES ('PES', 1), ('USD', 2.5), ('EUR', 0)");
    // Stock moves: a receipt adds, a delivery takes away.
    execute("INSERT INTO Cbtes_Tipos (Id_Tipo_Cbte, Compromete_Stock) VALUES ('RCP', 1), ('REM', -1), ('FAC', 0)");
  }

  static void addProduct(const Product& p) {
    // Clearing first keeps values of the product added before from staying in the fields of the
    // shared record that are not set here.
    ACCESS_PRODUCTOS.Clear();
    PRO.Id_Producto = p.id;
    PRO.Descripcion = p.description;
    PRO.Id_Iva = p.vat;
    PRO.Id_Moneda = p.currency;
    PRO.Precio = Decimal::parse(p.price);
    PRO.Id_Rubro = p.rubro;
    PRO.Id_Linea = p.linea;
    PRO.Activo = p.active;
    PRO.Cod_Alternativo = p.alternative;
    PRO.Texto_Adicional = p.extra;
    ASSERT_EQ(ACCESS_PRODUCTOS.Insert(), 0);
  }
  // A date of 0 means no date. The text file then shows a lone 0 at the right of the eight date
  // places, where a dated list 1 item gives 20240115.
  static void addItem(int16_t list, const std::string& product, const std::string& price, DayNumber date = 0) {
    ACCESS_PROD_LISTAS_PRECIOS_ITEMS.Clear();
    PROLPI.Id_Lista = list;
    PROLPI.Id_Producto = product;
    PROLPI.Precio = Decimal::parse(price);
    PROLPI.Fecha = date;
    ASSERT_EQ(ACCESS_PROD_LISTAS_PRECIOS_ITEMS.Insert(), 0);
  }
  // One voucher line of `quantity` of the product.
  void addMove(const std::string& type, const std::string& date, int16_t state, const std::string& product,
               const std::string& quantity) {
    // A new number per move keeps the vouchers apart and ties the header inserted next to its
    // single line. It must grow before both inserts, which use the same value.
    ++trans_;
    execute("INSERT INTO Cbtes (Id_Trans, Id_Tipo_Cbte, Fecha, Id_Estado_Cbte) VALUES (" + std::to_string(trans_) +
            ", '" + type + "', '" + date + "', " + std::to_string(state) + ")");
    // The quantity goes in without quotes, as a number, so it has to be a valid SQL number such as
    // "7.5". Its sign is left to the voucher type: a REM of 8 lowers the stock by 8.
    execute("INSERT INTO Cbtes_Items (Id_Trans, Nro_Linea, Id_Producto, Cantidad) VALUES (" + std::to_string(trans_) +
            ", 1, '" + product + "', " + quantity + ")");
  }

  // The run with the output and options chosen.
  bool runTo(int output, uint8_t vat = 0, int redondeo = 0) {
    // A new procedure per run, so that no option or total of an earlier run can reach this one.
    ExportPreciosDos procedure;
    return run(procedure, [&](ScriptedUser& user) {
      user.set("Loc:ArchivoaGenerar", std::to_string(output))
          .set("Loc:IncluirIva", std::to_string(vat))
          .set("Loc:Redondeo", std::to_string(redondeo));
    });
  }

  // The table as an independent dBase reader gives it: the field names, then
  // one line per record, values joined by "|".
  std::vector<std::string> tableRead() {
    // The script is written into the folder of the test. Reading the table with a separate library
    // checks the bytes of the file itself, which the program's own reader could misread in the
    // same way as it wrote them.
    const std::string script = (folder_ / "read_dbf.py").string();
    EXPECT_EQ(writeFileBytes(script,
                             "import sys, dbfread\n"
                             "t = dbfread.DBF(sys.argv[1])\n"
                             "print('|'.join(t.field_names))\n"
                             "for r in t:\n"
                             "    print('|'.join(str(v) for v in r.values()))\n"),
              0);
    // Errors of the script go into the same file as its output, so that a failed command shows its
    // cause in the assertion below.
    const std::string out = (folder_ / "dbf.txt").string();
    // The distribution's interpreter, which carries the packaged reader.
    const std::string command = "/usr/bin/python3 " + script + " Gv02art.dbf > " + out + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << fileText(out);
    std::vector<std::string> lines;
    std::string text = fileText(out), line;
    // A line is stored when its line feed arrives, so text after the last one would be dropped.
    // Python's print ends each line with one, and so no record is lost.
    for (char c : text) {
      if (c == '\n') {
        lines.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    return lines;
  }

  // Stops are a kind of transcript entry of their own, separate from the message boxes that
  // boxes() returns.
  std::vector<std::string> stops() const {
    std::vector<std::string> found;
    for (const TranscriptEntry& e : user_.transcript())
      if (e.kind == TranscriptEntry::Kind::Stop) found.push_back(e.text);
    return found;
  }

  // The eighteen columns in file order, and also the whole result for an empty table, because the
  // reader prints the names before any record.
  static constexpr const char* kFieldNames =
      "CODIGO|DESCRIP|LINEA|CODALT|TASAIVA|PRECIO1|PRECIO2|RUBRO|PRECIO3|UNIDAD|PRECIO4|TEXTOADIC|STOCK|PRECIO5|"
      "PRECIO6|PRECIO7|STOCK2|PRECIOLIB";

  // Starts at 0 in each test, since the test framework builds a new fixture object for each one.
  // The first voucher is therefore number 1.
  int trans_ = 0;
};

// The option counts decimal places: 0 to 5 give units from 1 down to .00001, and a value outside
// that range gives the smallest unit.
TEST(PreciosDosRounding, UnitsAndRoundingToThem) {
  EXPECT_EQ(precios_dos::roundingUnit(0), "1");
  EXPECT_EQ(precios_dos::roundingUnit(1), ".1");
  EXPECT_EQ(precios_dos::roundingUnit(2), ".01");
  EXPECT_EQ(precios_dos::roundingUnit(5), ".00001");
  EXPECT_EQ(precios_dos::roundingUnit(9), ".00001");
  EXPECT_EQ(precios_dos::roundingUnit(-1), ".00001");
  struct Case {
    const char* price;
    const char* unit;
    const char* rounded;
  };
  // Halves go away from zero: 12.50 becomes 13.00 and -12.50 becomes -13.00. With a unit of .1,
  // 12.35 becomes 12.40. A unit finer than the price leaves it alone, and a small price can round
  // to 0.00.
  for (const Case& c : {Case{"12.35", "1", "12.00"}, Case{"12.50", "1", "13.00"}, Case{"-12.50", "1", "-13.00"},
                        Case{"12.35", ".1", "12.40"}, Case{"12.34", ".01", "12.34"}, Case{"12.34", ".001", "12.34"},
                        Case{"0.01", "1", "0.00"}})
    EXPECT_EQ(precios_dos::roundedToUnit(Decimal::parse(c.price), Decimal::parse(c.unit)).toString(), c.rounded)
        << c.price << " to " << c.unit;
  // The class is the digit after a capital T, and trailing blanks are ignored. A lower-case letter
  // gives no class at all.
  EXPECT_EQ(precios_dos::vatClass("T3 "), 3);
  EXPECT_EQ(precios_dos::vatClass("t1"), std::nullopt);
}

// The 167 characters are code 10, description 50, VAT class 1, rubro 4, a fixed 1, linea 6, nine
// prices of 9 places, stock 6 and date 8: 72 + 81 + 14.
TEST_F(ExportPreciosDosTest, TheTextFileHasABlankFirstLineAndOneLineOf167CharactersPerActiveProduct) {
  addProduct({"123", "TORNILLO PHILLIPS 3/8", "T1", "", "10", 5, 7});
  // With 21% VAT and a unit of 1, list 1 gives 10.00 x 1.21 = 12.10, written 12.00, and list 2
  // gives 24.805, written 25.00. List 6 gives 0.0121 and is written 0.01, not the 0.00 that the
  // unit would make of it.
  addItem(1, "123", "10.00", makeDate(1, 15, 2024));
  addItem(2, "123", "20.50");
  addItem(6, "123", "0.01");
  // Only this receipt and the delivery after it count: 50 - 8 = 42. The voucher in state 3 and the
  // one dated after the fixture's clock are left out.
  addMove("RCP", "2024-01-10", 0, "123", "50");
  addMove("REM", "2024-02-01", 0, "123", "8");
  addMove("RCP", "2024-02-02", 3, "123", "100");  // annulled
  addMove("RCP", "2024-05-01", 0, "123", "1000");  // after today
  // No list 1 item: the other lists are not exported; a rate of 0 counts as 1.
  addProduct({"200", "ARANDELA", "EX", "EUR", "3.456", 70000, 0});
  // This price must not appear: without a list 1 item the line carries just the product's own
  // price, 3.456 rounded to 3.00. The rubro 70000 comes out as 4464, which is 70000 - 65536.
  addItem(2, "200", "5.00");
  addProduct({"300", "INACTIVO", "T1", "", "1", 0, 0, 0});

  ASSERT_TRUE(runTo(ExportPreciosDos::kOutputText, /*vat=*/1, /*redondeo=*/0));
  const std::vector<std::string> lines = *readLines(outputFile("Articulo.txt"));
  const std::vector<std::string> expected = {
      "        ",
      "       123TORNILLO PHILLIPS 3/8                             1   51     7    12.00    12.00    25.00     0.00"
      "     0.00     0.00     0.01     0.00     0.00    4220240115",
      "       200ARANDELA                                          04464"
      "1     0     3.00     0.00     0.00     0.00     0.00     0.00     0.00     0.00     0.00     0       0",
  };
  EXPECT_EQ(lines, expected);
  // Starts at 1 because the first line is the blank one, which has eight characters.
  for (size_t n = 1; n < lines.size(); ++n) EXPECT_EQ(charLength(lines[n]), 167u) << n;
  EXPECT_TRUE(boxes().empty());
}

TEST_F(ExportPreciosDosTest, WithoutVatOrRoundingTheListPricesGoOutAtTheirRateWithTwoPlacesAndTheFreeList) {
  // SetUp has already cached these parameters, so the cache is emptied and filled again to let
  // list 9 take the place of 0 as the free list.
  XPARAM.Clear();
  testing::cacheParam("LockTimeOut", 0);
  testing::cacheParam("Idioma", 0);
  testing::cacheParam("Cliente_Velk", 0);
  testing::cacheParam("Lista_Pcio_M_Libre", 9);
  addProduct({"7", "VALVULA", "T2", "USD", "1.111", 1, 2});
  // List n costs n.1 dollars, so a price in the wrong column is seen at once: at a rate of 2.5,
  // list 1 gives 2.75, list 2 gives 5.25 and list 7 gives 17.75.
  for (int16_t list = 1; list <= 7; ++list) addItem(list, "7", std::to_string(list) + ".1", makeDate(2, 1, 2024));
  addItem(9, "7", "100");
  // The product's own price is not multiplied by the rate: 1.111 goes out as 1.11, while the free
  // list's 100 becomes 250.00. The 10.5% of T2 is not added, since VAT is off.
  ASSERT_TRUE(runTo(ExportPreciosDos::kOutputText, 0, 2));
  EXPECT_EQ(*readLines(outputFile("Articulo.txt")),
            (std::vector<std::string>{"        ",
                                      "         7VALVULA                                           2   11     2"
                                      "     1.11     2.75     5.25     7.75    10.25    12.75    15.25    17.75"
                                      "   250.00     020240201"}));
}

TEST_F(ExportPreciosDosTest, TheTableReadBackHoldsTheEighteenFieldsWithNetPricesTimesTheRate) {
  XPARAM.Clear();
  testing::cacheParam("LockTimeOut", 0);
  testing::cacheParam("Idioma", 0);
  testing::cacheParam("Cliente_Velk", 0);
  testing::cacheParam("Lista_Pcio_M_Libre", 9);
  // Ten characters more than the DESCRIP field holds, so the expected record has the first 80.
  const std::string longName(90, 'D');
  addProduct({"123", longName, "T1", "USD", "10", 5, 7, 1, "ALT-1", "COLOR AZUL"});
  addItem(1, "123", "1.1");
  addItem(2, "123", "2.2");
  addItem(3, "123", "1.2345");  // 3.08625 keeps four places in the table
  addItem(4, "123", "4.4");
  addItem(5, "123", "5.5");
  addItem(6, "123", "6.6");
  addItem(7, "123", "7.7");
  addItem(9, "123", "100");
  addMove("RCP", "2024-01-10", 0, "123", "50");
  // A half unit shows that the table keeps decimals in the stock: 50 - 7.5 = 42.5, found in both
  // STOCK and STOCK2.
  addMove("REM", "2024-02-01", 0, "123", "7.5");
  // A blank currency finds no rate: 1. A list 1 price of 0 leaves the rest.
  addProduct({"200", "ARANDELA", "", "", "3", 0, 0});
  // An item with price 0 is not the same as no item: PRECIO1 is 0 and list 2 still goes out as 3.
  // This product has no alternative code either, so CODALT repeats its own code, 200.
  addItem(1, "200", "0");
  addItem(2, "200", "3");
  addProduct({"300", "INACTIVO", "T1", "", "1", 0, 0, 0});

  ASSERT_TRUE(runTo(ExportPreciosDos::kOutputTable, /*vat=*/1, /*redondeo=*/0));
  EXPECT_EQ(tableRead(), (std::vector<std::string>{
                             kFieldNames,
                             "123|" + std::string(80, 'D') +
                                 "|7|ALT-1|0|2.75|5.5|5|3.0863|1|11.0|COLOR AZUL|42.5|13.75|16.5|19.25|42.5|250.0",
                             "200|ARANDELA|0|200|0|0.0|3.0|0|0.0|1|0.0||0.0|0.0|0.0|0.0|0.0|0.0",
                         }));
  // The text file was not chosen: it stays empty.
  EXPECT_EQ(readLines(outputFile("Articulo.txt"))->size(), 0u);
}

// Variant 134 takes list 3 into PRECIO3 and variant 147 takes list 4 into PRECIO1. CODIGO is a
// running number that also counts products without a price in that list: B uses up number 2, so C
// is 3 in both variants.
TEST_F(ExportPreciosDosTest, TheClientVariantsExportOneListAndNumberEveryProductTheyPass) {
  struct Case {
    int variant;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {134,
       {kFieldNames, "1|A|0|A|0|0.0|0.0|0|5.0|1|0.0||0.0|0.0|0.0|0.0|0.0|0.0",
        "3|C|0|C|0|0.0|0.0|0|7.0|1|0.0||0.0|0.0|0.0|0.0|0.0|0.0"}},
      {147, {kFieldNames, "3|C|0|C|0|9.0|0.0|0|0.0|1|0.0||0.0|0.0|0.0|0.0|0.0|0.0"}},
  };
  // In dollars on purpose: its price of 5 comes out as 5.0 and not 12.5, so the variant does not
  // apply the rate.
  addProduct({"A", "A", "", "USD", "1", 0, 0});
  addItem(3, "A", "5");
  addProduct({"B", "B", "", "", "1", 0, 0});
  addItem(1, "B", "8");
  addProduct({"C", "C", "", "", "1", 0, 0});
  addItem(3, "C", "7");
  addItem(4, "C", "9");
  for (const Case& c : cases) {
    // Emptied in each round because the variant differs from the one cached before. The products
    // stay, and the table starts empty again when the window opens.
    XPARAM.Clear();
    testing::cacheParam("LockTimeOut", 0);
    testing::cacheParam("Idioma", 0);
    testing::cacheParam("Lista_Pcio_M_Libre", 0);
    testing::cacheParam("Cliente_Velk", c.variant);
    ASSERT_TRUE(runTo(ExportPreciosDos::kOutputTable));
    EXPECT_EQ(tableRead(), c.rows) << c.variant;
  }
}

TEST_F(ExportPreciosDosTest, OpeningTheWindowEmptiesTheTableAndNoChoiceWritesNothing) {
  addProduct({"1", "UNO", "", "", "1", 0, 0});
  addItem(1, "1", "2");
  ASSERT_TRUE(runTo(ExportPreciosDos::kOutputTable));
  // Two lines are the field names and one record. This proves that there is something to empty
  // before the window is opened again.
  ASSERT_EQ(tableRead().size(), 2u);

  // Opened and closed without a run: the table is empty all the same.
  ExportPreciosDos closed;
  // No start button is pressed, so what changes in the table comes from opening the window alone.
  run(closed, {}, /*start=*/false);
  EXPECT_EQ(tableRead(), std::vector<std::string>{kFieldNames});
  EXPECT_EQ(readLines(outputFile("Articulo.txt"))->size(), 0u);

  // A run with neither output chosen steps through the products and writes nothing.
  ASSERT_TRUE(runTo(0));
  EXPECT_EQ(tableRead(), std::vector<std::string>{kFieldNames});
  EXPECT_EQ(readLines(outputFile("Articulo.txt"))->size(), 0u);
}

TEST_F(ExportPreciosDosTest, ATableHeldByAnotherOpenerStopsTheProcedureBeforeAnythingIsWritten) {
  addProduct({"1", "UNO", "", "", "1", 0, 0});
  addItem(1, "1", "2");
  ASSERT_TRUE(runTo(ExportPreciosDos::kOutputTable));
  // Another opener (here the test's own manager) keeps the file.
  ASSERT_EQ(ACCESS_ZGV02ART.Open(), 0);
  // The run must fail while the manager still has the table open. It is closed afterwards, before
  // the file is read back.
  EXPECT_FALSE(runTo(ExportPreciosDos::kOutputTable));
  ACCESS_ZGV02ART.Close();
  ASSERT_EQ(stops().size(), 1u);
  // Only the start of the text is compared, because the reason after the colon comes from the
  // failed opening.
  EXPECT_EQ(stops()[0].rfind("No se pudo abrir la tabla Gv02art.dbf para vaciarla: ", 0), 0u) << stops()[0];
  // Its one row is still there, not emptied and not doubled.
  EXPECT_EQ(tableRead().size(), 2u);
}

TEST_F(ExportPreciosDosTest, APriceOrAStockTooWideForItsPlaceStopsTheRunNamingTheProductAndLeavesNoPartialOutput) {
  // The bar stands for a line break in the message, so this is its second line.
  const std::string removed = "|El archivo " + outputFile("Articulo.txt") + " quedó incompleto y se eliminó.";
  struct Case {
    int output;
    std::string price;
    std::string stock;
    std::string told;
  };
  const std::vector<Case> cases = {
      {ExportPreciosDos::kOutputText, "1234567.00", "1",
       "El precio 2 del producto 2 (1234567.00) no cabe en las 9 posiciones de Articulo.txt." + removed},
      {ExportPreciosDos::kOutputText, "1", "1234567",
       "El stock del producto 2 (1234567) no cabe en las 6 posiciones de Articulo.txt." + removed},
      {ExportPreciosDos::kOutputTable, "99999999999", "1",
       "No se pudo agregar el producto 2 a la tabla Gv02art.dbf.|El valor 99999999999.0000 no cabe en el campo "
       "PRECIO1 de .\\Gv02art.dbf (15 posiciones, 4 decimales)|La tabla quedó incompleta y se vació."},
  };
  addProduct({"1", "UNO", "", "", "1", 0, 0});
  addItem(1, "1", "2");
  addProduct({"2", "DOS", "", "", "1", 0, 0});
  addProduct({"3", "TRES", "", "", "1", 0, 0});
  addItem(1, "3", "3");
  // The three limits in turn: 1234567.00 has 10 characters for 9 places, 1234567 has 7 for 6, and
  // 99999999999.0000 has 16 for 15. In the text file price 1 is the product's own, so the list 1
  // price is called price 2.
  for (const Case& c : cases) {
    // The price and stock of the last case must go first. Otherwise a too wide value left over
    // would stop the next run for the wrong reason.
    execute("DELETE FROM Prod_Listas_Precios_Items WHERE Id_Producto = '2'");
    execute("DELETE FROM Cbtes_Items");
    addItem(1, "2", c.price);
    addMove("RCP", "2024-01-10", 0, "2", c.stock);
    runTo(c.output);
    // One message means that the run ended at product 2 and did not go on to product 3.
    EXPECT_EQ(boxes(), std::vector<std::string>{c.told});
    // Product 1 had gone out before: neither output keeps a part of the run.
    EXPECT_FALSE(fileExists(outputFile("Articulo.txt")));
    EXPECT_EQ(tableRead(), std::vector<std::string>{kFieldNames});
  }
}

TEST_F(ExportPreciosDosTest, AProductNumberWiderThanItsTenPlacesStopsTheRunAndIsNeverWrittenWrapped) {
  addProduct({"1", "UNO", "", "", "1", 0, 0});
  // Eleven digits, and more than 32 bits hold: cut to 32 bits the code would be 3755744309, which
  // fits in the ten places and would name another product.
  addProduct({"12345678901", "ONCE CIFRAS", "", "", "1", 0, 0});
  runTo(ExportPreciosDos::kOutputText);
  EXPECT_EQ(boxes(), std::vector<std::string>{"El código del producto 12345678901 no cabe en las 10 posiciones de "
                                              "Articulo.txt.|El archivo " +
                                              outputFile("Articulo.txt") + " quedó incompleto y se eliminó."});
  EXPECT_FALSE(fileExists(outputFile("Articulo.txt")));
}

}  // namespace
}  // namespace tolv
