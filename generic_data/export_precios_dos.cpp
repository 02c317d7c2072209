// Export:Precios:Dos: the window, the emptying of the legacy table, and per
// active product either its table row (general or client variant) or its
// text line.
#include "generic_data/export_precios_dos.h"

#include "frame/lifetime/params.h"
#include "frame/writer/export_forms.h"
#include "platform/dictionary/prod_listas_precios_items.h"
#include "platform/dictionary/productos_tasaiva.h"
#include "platform/dictionary/valores_monedas.h"
#include "platform/dictionary/zgv02art.h"

namespace tolv {

namespace precios_dos {

std::string roundingUnit(int16_t decimals) {
  switch (decimals) {
    case 0: return "1";
    case 1: return ".1";
    case 2: return ".01";
    case 3: return ".001";
    case 4: return ".0001";
    default: return ".00001";
  }
}

Decimal roundedToUnit(const Decimal& price, const Decimal& unit) {
  Decimal result(21, 2);
  result = (price / unit).rounded(0) * unit;
  return result;
}

std::optional<int16_t> vatClass(std::string_view vatCode) {
  const std::string code = clip(vatCode);
  if (code == "EX") return 0;
  if (code == "T1") return 1;
  if (code == "T2") return 2;
  if (code == "T3") return 3;
  return std::nullopt;
}

}  // namespace precios_dos

namespace {

constexpr std::string_view kTableName = "Gv02art.dbf";
constexpr std::string_view kTextName = "Articulo.txt";
// The widths of the text file's product number, prices and stock, which are checked before
// the line is written: the writer would cut them.
constexpr size_t kCodeWidth = 10;
constexpr size_t kPriceWidth = 9;
constexpr size_t kStockWidth = 6;

// A list price times the exchange rate, exact.
Decimal times(const Decimal& price, const Decimal& rate) { return price * rate; }

}  // namespace

ExportPreciosDos::ExportPreciosDos() : ProgressProcedure("Export:Precios:Dos", "P1$PROGRESSWINDOW") {
  bind("Loc:ArchivoaGenerar", VarRef::byte(Loc_ArchivoaGenerar));
  bind("Loc:IncluirIva", VarRef::byte(Loc_IncluirIva));
  bind("Loc:Redondeo", VarRef::shortInt(Loc_Redondeo));
  remember("Loc:ArchivoaGenerar", VarRef::byte(Loc_ArchivoaGenerar));
  remember("Loc:Redondeo", VarRef::shortInt(Loc_Redondeo));
  remember("Loc:IncluirIva", VarRef::byte(Loc_IncluirIva));

  DefaultOutputName = ".\\Articulo.txt";
  // No separator, no qualifiers, an older file deleted, a header line (blank,
  // as every title is empty) before the first product.
  WriterOptions = WriterSetup{"", "", "", "", 1, 1};
  AskToOpenFile = false;

  useStepper(std::make_unique<StepStringClass>());
  openTables({&RELATE_PROD_LISTAS_PRECIOS_ITEMS, &RELATE_ZGV02ART},
             {&ACCESS_VALORES_MONEDAS, &ACCESS_PRODUCTOS_TASAIVA});
}

uint8_t ExportPreciosDos::Init() {
  // Before anything is opened: emptying needs the table to itself.
  emptyLegacyTable();
  return ProgressProcedure::Init();
}

void ExportPreciosDos::emptyLegacyTable() {
  // Every opening of the window empties it, whatever is chosen afterwards.
  // A table that cannot be emptied ends the procedure: a run would add its
  // rows to the old ones.
  if (std::optional<std::string> why = emptyTable()) stop(*why);
}

std::optional<std::string> ExportPreciosDos::emptyTable() {
  const std::string table(kTableName);
  if (ACCESS_ZGV02ART.OpenExclusive() != 0)
    return "No se pudo abrir la tabla " + table + " para vaciarla: " + lastDataError().engineMessage;
  std::optional<std::string> why;
  if (ACCESS_ZGV02ART.Empty() != 0) why = "No se pudo vaciar la tabla " + table + ": " + lastDataError().engineMessage;
  ACCESS_ZGV02ART.Close();
  return why;
}

uint8_t ExportPreciosDos::Kill() {
  const uint8_t result = ProgressProcedure::Kill();
  // A run that failed leaves no table that could pass for a complete one,
  // as it leaves no text file; the tables are closed by now.
  if (runFailed() && tableWritten_)
    if (std::optional<std::string> why = emptyTable()) message(*why, "Error", MessageIcon::Exclamation);
  return result;
}

void ExportPreciosDos::AddColumns() {
  addColumn(VarRef::longInt(Loc_Codigo), "", 10, "T", "R", 0);
  addColumn(VarRef::text(Loc_Descripcion, 50), "", 50, "T", "L", 0);
  addColumn(VarRef::shortInt(Loc_ClaseIva), "", 1, "T", "L", 0);
  addColumn(VarRef::shortInt(Loc_Rubro), "", 4, "T", "R", 0);
  addColumn(VarRef::shortInt(Loc_Unidad), "", 1, "T", "L", 0);
  addColumn(VarRef::longInt(Loc_Linea), "", 6, "T", "R", 0);
  for (Decimal& price : Loc_Precio) addColumn(VarRef::decimal(price), "", 9, "T", "R", 0);
  addColumn(VarRef::longInt(Loc_Stock), "", 6, "T", "R", 0);
  addColumn(VarRef::longInt(Loc_FechaLista), "", 8, "T", "R", 0);
}

uint8_t ExportPreciosDos::EmptyInit() {
  Loc_Correlativo = 0;
  Loc_Variante = toShort(GetParam("Cliente_Velk").asLong());
  // Read once for the run; the free list does not change while it runs.
  freeList_ = toShort(GetParam("Lista_Pcio_M_Libre").asLong());
  return kLevelBenign;
}

ProcessView& ExportPreciosDos::View() {
  if (!view_) {
    view_.emplace(ACCESS_PRODUCTOS, PRODUCTOS_Record::PORID);
    view_->AddRange("Activo", db::Value(1));
  }
  return *view_;
}

void ExportPreciosDos::showProduct() {
  if (UserTextControl != 0 && window().find(UserTextControl)) window().setText(UserTextControl, clip(PRO.Id_Producto));
}

uint8_t ExportPreciosDos::failed(const std::string& why) {
  message(why, "Error", MessageIcon::Exclamation);
  failRun();
  return kLevelNotify;
}

std::optional<Decimal> ExportPreciosDos::listPrice(int16_t list) {
  ACCESS_PROD_LISTAS_PRECIOS_ITEMS.Clear();
  PROLPI.Id_Lista = list;
  PROLPI.Id_Producto = PRO.Id_Producto;
  if (ACCESS_PROD_LISTAS_PRECIOS_ITEMS.Fetch(PROD_LISTAS_PRECIOS_ITEMS_Record::PorProd) != 0) return std::nullopt;
  return PROLPI.Precio;
}

Decimal ExportPreciosDos::rateOf(std::string_view currency, bool zeroIsOne) {
  ACCESS_VALORES_MONEDAS.Clear();
  VMON.Id_Moneda = std::string(currency);
  Decimal rate(15, 4);
  rate = ACCESS_VALORES_MONEDAS.Fetch(VALORES_MONEDAS_Record::PORID) == 0 ? VMON.Cotizacion : Decimal(1);
  if (zeroIsOne && rate.isZero()) rate = Decimal(1);
  return rate;
}

uint8_t ExportPreciosDos::TakeRecord() {
  Loc_UnidadRedondeo = precios_dos::roundingUnit(Loc_Redondeo);
  if (Loc_ArchivoaGenerar == kOutputTable) return tableRow();
  if (Loc_ArchivoaGenerar == kOutputText) return textLine();
  return kLevelBenign;
}

// ---------------------------------------------------------------- the table

uint8_t ExportPreciosDos::addRow() {
  tableWritten_ = true;
  if (ACCESS_ZGV02ART.Add() == 0) return kLevelBenign;
  return failed("No se pudo agregar el producto " + clip(PRO.Id_Producto) + " a la tabla " + std::string(kTableName) +
                ".|" + lastDataError().engineMessage + "|La tabla quedó incompleta y se vació.");
}

// The fields every variant fills alike.
static void fillCommonFields() {
  ZGV0.Descripcion = sub(PRO.Descripcion, 1, 80);
  ZGV0.Linea = PRO.Id_Linea;
  ZGV0.Tasa_Iva = numberFromText(PRO.Id_Iva).toDouble();
  ZGV0.Rubro = PRO.Id_Rubro;
  ZGV0.Unidad = 1;
  ZGV0.Texto_Adicional = sub(PRO.Texto_Adicional, 1, 50);
}

uint8_t ExportPreciosDos::clientVariantRow(int16_t list, double& field) {
  ++Loc_Correlativo;
  ACCESS_ZGV02ART.Clear();
  ZGV0.Codigo = Loc_Correlativo;
  fillCommonFields();
  ZGV0.Cod_Alternativo = sub(clip(PRO.Id_Producto), 1, 15);
  showProduct();
  // The variant's one list, as it stands: no rate, no VAT, no rounding.
  if (std::optional<Decimal> price = listPrice(list)) field = price->toDouble();
  // The running number has advanced either way, so it can have gaps.
  return field != 0 ? addRow() : kLevelBenign;
}

uint8_t ExportPreciosDos::tableRow() {
  if (Loc_Variante == kVariant134) return clientVariantRow(3, ZGV0.Precio3);
  if (Loc_Variante == kVariant147) return clientVariantRow(4, ZGV0.Precio1);

  ACCESS_ZGV02ART.Clear();
  const Decimal code = numberFromText(PRO.Id_Producto);
  ZGV0.Codigo = code.toDouble();
  fillCommonFields();
  ZGV0.Cod_Alternativo = clip(PRO.Cod_Alternativo).empty() ? code.toShortString() : sub(PRO.Cod_Alternativo, 1, 15);
  showProduct();

  // A blank currency code is looked up as it is; a rate of 0 stays 0.
  Loc_Cotizacion = rateOf(PRO.Id_Moneda, false);
  double* const fields[] = {&ZGV0.Precio1, &ZGV0.Precio2, &ZGV0.Precio3, &ZGV0.Precio4,
                            &ZGV0.Precio5, &ZGV0.Precio6, &ZGV0.Precio7};
  for (int16_t list = 1; list <= 7; ++list)
    if (std::optional<Decimal> price = listPrice(list)) *fields[list - 1] = times(*price, Loc_Cotizacion).toDouble();
  if (freeList_ != 0)
    if (std::optional<Decimal> price = listPrice(freeList_))
      ZGV0.Precio_Libre = times(*price, Loc_Cotizacion).toDouble();

  const double stock = PRODUC_STOCK(PRO.Id_Producto, today());
  if (lastDataError().code != 0)
    return failed("No se pudo leer el stock del producto " + clip(PRO.Id_Producto) + ".|" + dataFailureText());
  ZGV0.Stock = stock;
  ZGV0.Stock2 = stock;
  return addRow();
}

// ---------------------------------------------------------------- the text file

uint8_t ExportPreciosDos::textLine() {
  // A product number wider than its 10 places would be written wrapped or
  // cut, naming another article in the legacy system.
  const int64_t code = longFromText(PRO.Id_Producto);
  if (code > INT32_MAX || code < INT32_MIN || std::to_string(code).size() > kCodeWidth)
    return failed("El código del producto " + clip(PRO.Id_Producto) + " no cabe en las " +
                  std::to_string(kCodeWidth) + " posiciones de " + std::string(kTextName) + "." + failedFileText());
  Loc_Codigo = static_cast<int32_t>(code);
  Loc_Descripcion = sub(PRO.Descripcion, 1, 50);
  Loc_Precio[0] = PRO.Precio;
  // A code outside the four has no class of its own; it is written as 0,
  // never as the previous product's class.
  Loc_ClaseIva = precios_dos::vatClass(PRO.Id_Iva).value_or(0);
  Loc_Rubro = toShort(PRO.Id_Rubro);
  Loc_Unidad = 1;
  Loc_Linea = PRO.Id_Linea;

  const std::string currency = clip(PRO.Id_Moneda).empty() ? std::string("PES") : clip(PRO.Id_Moneda);
  Loc_Cotizacion = rateOf(currency, true);
  for (size_t n = 1; n < Loc_Precio.size(); ++n) Loc_Precio[n] = Decimal(0);
  Loc_FechaLista = 0;

  if (std::optional<Decimal> first = listPrice(1)) {
    showProduct();
    // Without a list 1 price the product has no list prices at all.
    if (!first->isZero()) {
      Loc_Precio[1] = times(*first, Loc_Cotizacion);
      Loc_FechaLista = toLong(longFromText(format(int64_t{PROLPI.Fecha}, "D12")));
      for (int16_t list = 2; list <= 7; ++list)
        if (std::optional<Decimal> price = listPrice(list)) Loc_Precio[list] = times(*price, Loc_Cotizacion);
      if (freeList_ != 0)
        if (std::optional<Decimal> price = listPrice(freeList_)) Loc_Precio[8] = times(*price, Loc_Cotizacion);
    }
  }

  const double stock = PRODUC_STOCK_DEPOSITO(PRO.Id_Producto, today(), "1", "1");
  if (lastDataError().code != 0)
    return failed("No se pudo leer el stock del producto " + clip(PRO.Id_Producto) + ".|" + dataFailureText());
  const Decimal wholeStock = Decimal::fromDouble(stock, 4).integral();

  if (Loc_IncluirIva) {
    ACCESS_PRODUCTOS_TASAIVA.Clear();
    PIVA.Id_Iva = PRO.Id_Iva;
    const Decimal percent = ACCESS_PRODUCTOS_TASAIVA.Fetch(PRODUCTOS_TASAIVA_Record::PorId) == 0 ? PIVA.Porc1 : Decimal(0);
    const Decimal factor = Decimal(1) + percent / Decimal(100);
    for (size_t n = 1; n < Loc_Precio.size(); ++n) Loc_Precio[n] = Loc_Precio[n] * factor;
    Loc_Precio[0] = Loc_Precio[0] * factor;
  }

  const Decimal unit = Decimal::parse(Loc_UnidadRedondeo);
  const Decimal cent = Decimal::parse("0.01");
  for (size_t n = 0; n < Loc_Precio.size(); ++n) {
    // Prices 2 and 7 (list 1 and list 6) are rounded only above a cent.
    const bool onlyAboveACent = n == 1 || n == 6;
    if (!onlyAboveACent || Loc_Precio[n] > cent) Loc_Precio[n] = precios_dos::roundedToUnit(Loc_Precio[n], unit);
  }

  // A price or a stock that its place cannot hold is told, never cut.
  const std::string product = clip(PRO.Id_Producto);
  for (size_t n = 0; n < Loc_Precio.size(); ++n) {
    const std::string text = Loc_Precio[n].toString();
    if (charLength(text) > kPriceWidth)
      return failed("El precio " + std::to_string(n + 1) + " del producto " + product + " (" + text +
                    ") no cabe en las " + std::to_string(kPriceWidth) + " posiciones de " + std::string(kTextName) +
                    "." + failedFileText());
  }
  const std::string stockText = wholeStock.toString();
  if (stockText.size() > kStockWidth)
    return failed("El stock del producto " + product + " (" + stockText + ") no cabe en las " +
                  std::to_string(kStockWidth) + " posiciones de " + std::string(kTextName) +
                  "." + failedFileText());
  Loc_Stock = static_cast<int32_t>(wholeStock.toInt64());

  if (!product.empty()) writeLine(0);
  return kLevelBenign;
}

void Export_Precios_Dos() { runProcedureWindow<ExportPreciosDos>(); }

}  // namespace tolv
