// The detail file of the RG 1361/2002 electronic duplicates: the line of one
// item built from record buffers (a table of cases, column by column), and
// the file written by a run of the procedure in mode "D" against a fresh
// database, read back line by line.
#include "afip_info/rg1361_detail_records.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "afip_info/export_rg1361.h"
#include "platform/datalib.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_items.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/empresas_suc.h"
#include "platform/dictionary/prod_unid_medidas.h"
#include "platform/runtime.h"
#include "tests/afip_info/rg1361_run_fixture.h"

namespace tolv {
namespace {

using rg1361::detailLine;
using rg1361::kDetailLine;
constexpr size_t kDetailColumns = kDetailLine.size();
const std::array<uint16_t, kDetailColumns> kDetailWidths = testing::widths(kDetailLine);

std::string joined(const std::array<std::string, kDetailColumns>& fields) {
  return std::accumulate(fields.begin(), fields.end(), std::string());
}

// One sales voucher with its type, branch and unit, as FetchVoucherRefs and
// the unit's fetch leave them in the buffers.
struct DetailSource {
  CBTES_Record voucher;
  CBTES_TIPOS_Record type;
  EMPRESAS_SUC_Record branch;
  CBTES_ITEMS_Record item;
  PROD_UNID_MEDIDAS_Record unit;

  DetailSource() {
    voucher.Id_Trans = 41;
    voucher.Fecha = makeDate(3, 10, 2024);
    voucher.Comprobante_Nro = 123;
    voucher.Id_Estado_Cbte = 16;
    type.Id_Tributario = "01";
    branch.Sucursal_Nro = 3;
    unit.Id_Unidad = "KG";
    unit.Id_Tributario = "01";
    item.Descripcion_Producto = "Tornillo";
  }
  DetailSource& quantities(const char* qty, const char* price, const char* discount, const char* rate) {
    item.Cantidad = Decimal::parse(qty);
    item.Precio_Unitario = Decimal::parse(price);
    item.Bonificacion = Decimal::parse(discount);
    item.Porc_Iva = Decimal::parse(rate);
    return *this;
  }
  std::array<std::string, kDetailColumns> fields() const {
    return testing::columns(detailLine(voucher, type, branch, item, unit), kDetailLine);
  }
};

TEST(Rg1361DetailLine, TheColumnsMakeTheLineOf189Characters) {
  EXPECT_EQ(std::accumulate(kDetailWidths.begin(), kDetailWidths.end(), 0), 189);
  DetailSource s;
  s.quantities("2.5", "10", "0", "21");
  const auto fields = s.fields();
  for (size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(charLength(fields[i]), kDetailWidths[i]) << "column " << i + 1;
  EXPECT_EQ(joined(fields),
            "01"                  // type's AFIP code
            " "                   // not a fiscal printer
            "20240310"            // date
            "0003"                // point of sale
            "00000123"            // number
            "00000123"            // number again
            "000000250000"        // quantity 2.5: 7 integer digits, 5 decimals
            "01"                  // unit's AFIP code
            "0000000000010000"    // unit price 10: 13 and 3
            "000000000000000"     // discount: 13 and 2
            "0000000000000000"    // zeros
            "0000000000002500"    // subtotal 25.00: 14 and 2
            "2100"                // rate
            "G"                   // taxed
            " "                   // not cancelled
            "Tornillo" + std::string(67, ' '));
}

TEST(Rg1361DetailLine, NumbersAreAbsoluteZeroFilledAndRoundedToTheirColumn) {
  struct Case {
    const char* what;
    const char* qty;
    const char* price;
    const char* discount;
    const char* rate;
    std::string quantity, unitPrice, discountCol, subtotal, rateCol, taxed;
  } cases[] = {
      {"rate zero is exempt", "1", "5", "0", "0", "000000100000", "0000000000005000", "000000000000000",
       "0000000000000500", "0000", "E"},
      {"a reduced rate", "1", "5", "0", "10.5", "000000100000", "0000000000005000", "000000000000000",
       "0000000000000500", "1050", "G"},
      // A credit note's item: the subtotal is |quantity x price - discount|,
      // not |quantity x price| - discount.
      {"negative quantity", "-2", "10", "1", "21", "000000200000", "0000000000010000", "000000000000100",
       "0000000000002100", "2100", "G"},
      {"negative price", "3", "-12.5", "1.5", "21", "000000300000", "0000000000012500", "000000000000150",
       "0000000000003900", "2100", "G"},
      {"the price rounds half away from zero to 3 decimals", "1", "1.23450", "0", "21", "000000100000",
       "0000000000001235", "000000000000000", "0000000000000123", "2100", "G"},
      {"a quantity with 4 decimals", "0.3333", "3", "0", "21", "000000033330", "0000000000003000",
       "000000000000000", "0000000000000100", "2100", "G"},
      {"the widest quantity and price", "9999999.9999", "9999.99999", "999.99", "99.99", "999999999990",
       "0000000010000000", "000000000099999", "0009999999889901", "9999", "G"},
  };
  for (const Case& c : cases) {
    DetailSource s;
    s.quantities(c.qty, c.price, c.discount, c.rate);
    const auto f = s.fields();
    EXPECT_EQ(f[6], c.quantity) << c.what;
    EXPECT_EQ(f[8], c.unitPrice) << c.what;
    EXPECT_EQ(f[9], c.discountCol) << c.what;
    EXPECT_EQ(f[11], c.subtotal) << c.what;
    EXPECT_EQ(f[12], c.rateCol) << c.what;
    EXPECT_EQ(f[13], c.taxed) << c.what;
    EXPECT_EQ(charLength(joined(f)), 189u) << c.what;
  }
}

TEST(Rg1361DetailLine, VoucherAndItemTexts) {
  DetailSource s;
  s.quantities("1", "1", "0", "0");
  s.voucher.Id_Estado_Cbte = 3;  // cancelled: no taxed/exempt mark, "A"
  s.type.Controlador_Fiscal = 1;
  s.type.Id_Tributario = "011";  // cut to its first two characters
  s.unit.Id_Tributario = "7";
  const std::string longText = "Caño de cobre ½\" × 3 m, con accesorios de unión y válvula esférica incluida — lote 2024";
  s.item.Descripcion_Producto = longText;
  const auto f = s.fields();
  EXPECT_EQ(f[0], "01");
  EXPECT_EQ(f[1], "C");
  EXPECT_EQ(f[7], "7 ");
  EXPECT_EQ(f[13], " ");
  EXPECT_EQ(f[14], "A");
  EXPECT_EQ(f[15], sub(longText, 1, 75));  // characters, not bytes
  EXPECT_EQ(charLength(joined(f)), 189u);
}

TEST(Rg1361DetailLine, ANumberTooWideForItsColumnIsRefusedNotWritten) {
  const char* tooWide[][4] = {
      {"10000000", "1", "0", "21"},           // quantity: 7 integer digits
      {"1", "10000000000000", "0", "21"},     // unit price: 13
      {"1", "1", "0", "100"},                 // rate: 2
      {"10000", "10000000000", "0", "21"},    // subtotal: 14
  };
  for (const auto& c : tooWide) {
    DetailSource s;
    s.quantities(c[0], c[1], c[2], c[3]);
    EXPECT_THROW(s.fields(), DecimalOverflow) << c[0] << " x " << c[1] << " at " << c[3];
  }
  DetailSource s;
  s.quantities("1", "1", "0", "21");
  s.branch.Sucursal_Nro = 10000;
  EXPECT_THROW(s.fields(), DecimalOverflow);
}

// ---------------------------------------------------------------- the file of a run

using rg1361::testing::Voucher;
using rg1361::testing::usualVoucher;

// An item line of a voucher; the defaults make one unit at 10 and 21 %.
struct Item {
  int32_t idTrans = 0;
  int16_t line = 0;
  std::string quantity = "1";
  std::string unit = "UN";
  std::string price = "10";
  std::string rate = "21";
  std::string description = "Tornillo";
};

class Rg1361DetailFileTest : public rg1361::testing::Rg1361RunTest {
 protected:
  void SetUp() override {
    Rg1361RunTest::SetUp();
    addUnit("UN", "07");
    addUnit("KG", "01");
    addUnit("SC", "");  // no AFIP code
  }
  static void addUnit(const std::string& id, const std::string& code) {
    ACCESS_PROD_UNID_MEDIDAS.Clear();
    UNI.Id_Unidad = id;
    UNI.Id_Tributario = code;
    ASSERT_EQ(ACCESS_PROD_UNID_MEDIDAS.Insert(), 0);
  }
  static void addItem(const Item& item) {
    ACCESS_CBTES_ITEMS.Clear();
    CBTI.Id_Trans = item.idTrans;
    CBTI.Nro_Linea = item.line;
    CBTI.Id_Producto = "TOR-01";
    CBTI.Descripcion_Producto = item.description;
    CBTI.Cantidad = Decimal::parse(item.quantity);
    CBTI.Id_Unidad = item.unit;
    CBTI.Precio_Unitario = Decimal::parse(item.price);
    CBTI.Porc_Iva = Decimal::parse(item.rate);
    ASSERT_EQ(ACCESS_CBTES_ITEMS.Insert(), 0);
  }
  void runDuplicates() { run({.tipo = "D"}); }
  static std::string col(const std::string& line, size_t n) { return rg1361::testing::column(line, kDetailWidths, n); }
  std::vector<std::string> detail() const { return fileLines("Detalle_202403.txt"); }
  std::vector<std::string> descriptions() const {
    std::vector<std::string> found;
    for (const std::string& line : detail()) found.push_back(clip(col(line, 16)));
    return found;
  }
};

TEST_F(Rg1361DetailFileTest, OneLinePerItemOfEachSalesVoucherInTheHeaderFilesOrder) {
  Voucher a = usualVoucher();  // three items, the 12th
  a.idTrans = 1, a.number = 5, a.date = makeDate(3, 12, 2024);
  Voucher b = usualVoucher();  // dated in February, booked in March's VAT period: it comes first
  b.idTrans = 2, b.number = 9, b.date = makeDate(2, 28, 2024), b.branch = 2;
  Voucher credit = usualVoucher();  // a credit note: its negative item appears positive
  credit.idTrans = 3, credit.type = "NCA", credit.number = 2, credit.date = makeDate(3, 20, 2024);
  Voucher cancelled = usualVoucher();
  cancelled.idTrans = 4, cancelled.number = 6, cancelled.date = makeDate(3, 25, 2024), cancelled.state = 3;
  Voucher noItems = usualVoucher();
  noItems.idTrans = 5, noItems.number = 7;
  Voucher refusedInHeader = usualVoucher();  // a blank CUIT ends the header file, not this one
  refusedInHeader.idTrans = 6, refusedInHeader.number = 8, refusedInHeader.date = makeDate(3, 26, 2024),
  refusedInHeader.cuit = "";
  // Left out: April's VAT period, a type that moves no tax book, a purchase.
  Voucher april = a;
  april.idTrans = 7, april.periodoIva = makeDate(4, 1, 2024);
  Voucher noTaxBook = a;
  noTaxBook.idTrans = 8, noTaxBook.type = "RC";
  Voucher purchase = a;
  purchase.idTrans = 9, purchase.type = "FC";
  for (const auto& v : {a, b, credit, cancelled, noItems, refusedInHeader, april, noTaxBook, purchase}) addVoucher(v);
  for (int32_t id : {1, 2, 3, 4, 6, 7, 8, 9}) {
    Item item;
    item.idTrans = id, item.line = 1, item.description = "Item " + std::to_string(id);
    if (id == 1) item.quantity = "2.5";
    if (id == 3) item.quantity = "-2";
    addItem(item);
  }
  for (int16_t line : {2, 3}) {
    Item item;
    item.idTrans = 1, item.line = line, item.unit = "KG", item.rate = "0";
    item.description = "Item 1." + std::to_string(line);
    addItem(item);
  }

  runDuplicates();

  const std::vector<std::string> lines = detail();
  for (const std::string& line : lines) EXPECT_EQ(charLength(line), 189u) << line;
  EXPECT_EQ(descriptions(), (std::vector<std::string>{"Item 2", "Item 1", "Item 1.2", "Item 1.3", "Item 3", "Item 4",
                                                      "Item 6"}));
  ASSERT_EQ(lines.size(), 7u);
  // The voucher's columns repeat on each of its items.
  EXPECT_EQ(lines[0].substr(0, 31), "01 20240228" "0012" "00000009" "00000009");
  for (size_t i = 1; i <= 3; ++i) EXPECT_EQ(lines[i].substr(0, 31), "01 20240312" "0003" "00000005" "00000005") << i;
  EXPECT_EQ(col(lines[1], 7), "000000250000");
  EXPECT_EQ(col(lines[1], 12), "0000000000002500");
  EXPECT_EQ(col(lines[2], 8), "01");
  EXPECT_EQ(col(lines[2], 13) + col(lines[2], 14), "0000E");
  EXPECT_EQ(col(lines[4], 1), "03");
  EXPECT_EQ(col(lines[4], 7), "000000200000");
  EXPECT_EQ(col(lines[4], 12), "0000000000002000");
  EXPECT_EQ(col(lines[5], 14) + col(lines[5], 15), " A");
  EXPECT_EQ(col(lines[0], 14) + col(lines[0], 15), "G ");
  // The header file's refusal is its own: one box, and the detail goes on.
  EXPECT_EQ(boxes(), (std::vector<std::string>{"Cuit inválido.|Transacción: Ventas 6"}));
  // No folder part: the file is in the current folder, not under TEMP.
  EXPECT_FALSE(fileExists("tmp/Norvalis/Detalle_202403.txt"));
  EXPECT_FALSE(fileExists("Otras_Percep_202403.txt"));
}

TEST_F(Rg1361DetailFileTest, ARefusedItemEndsOnlyItsVouchersLines) {
  for (int32_t id : {1, 2, 3}) {
    Voucher v = usualVoucher();
    v.idTrans = id, v.number = id;
    addVoucher(v);
  }
  // Voucher 1: its second item's unit has no AFIP code. Voucher 2: its first
  // item's quantity does not fit the file. Voucher 3 is whole.
  for (int32_t id : {1, 2, 3})
    for (int16_t line : {1, 2, 3}) {
      Item item;
      item.idTrans = id, item.line = line, item.description = std::to_string(id) + "." + std::to_string(line);
      if (id == 1 && line == 2) item.unit = "SC";
      if (id == 2 && line == 1) item.quantity = "12345678";
      addItem(item);
    }

  runDuplicates();

  EXPECT_EQ(descriptions(), (std::vector<std::string>{"1.1", "3.1", "3.2", "3.3"}));
  const std::vector<std::string> shown = boxes();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], "Falta completar el código tributaro para la unidad de medida.|Transacción: Ventas: 1 Unidad: SC");
  EXPECT_EQ(shown[1].find("Un valor del ítem no cabe en el archivo de detalle ("), 0u) << shown[1];
  EXPECT_NE(shown[1].find("|Transacción: Ventas: 2 Producto: TOR-01"), std::string::npos) << shown[1];
}

TEST_F(Rg1361DetailFileTest, APeriodWithoutSalesVouchersLeavesAnEmptyFileInPlaceOfTheOldOne) {
  ASSERT_EQ(writeFileBytes("Detalle_202403.txt", "a line of an earlier run\r\n"), 0);
  Voucher purchase = usualVoucher();
  purchase.idTrans = 1, purchase.type = "FC";
  addVoucher(purchase);
  Item item;
  item.idTrans = 1;
  addItem(item);

  runDuplicates();

  EXPECT_EQ(lines("Detalle_202403.txt"), std::vector<std::string>{});
  EXPECT_TRUE(boxes().empty());
}

}  // namespace
}  // namespace tolv
