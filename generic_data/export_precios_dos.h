// Export:Precios:Dos: the active products with their prices, stock and VAT
// data for the legacy DOS system, either as rows of its dBase article table
// ZGV02ART ("Gv02art.dbf", net prices times the currency's rate, unrounded)
// or as the fixed-width ".\Articulo.txt" (167 characters a product, prices
// with VAT when asked and rounded to a chosen number of decimals). The
// system parameter "Cliente_Velk" picks, for the table only, one of two
// client variants that export a single price list (134: list 3, 147: list 4).
//
// Opening the window empties the table, whatever is chosen afterwards. A
// price or a stock too wide for its place in either output stops the run
// naming the product, never cut, and a run that fails leaves neither
// output half-written. One procedure object per call, on the
// calling thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "frame/skeleton/procedure_skeleton.h"
#include "platform/datalib.h"
#include "platform/dictionary/productos.h"
#include "platform/runtime.h"

namespace tolv {

// The exported procedure.
void Export_Precios_Dos();

namespace precios_dos {

// The rounding unit of the text file's prices for a number of decimals:
// "1", ".1", ... ".00001"; any other number gives ".00001".
std::string roundingUnit(int16_t decimals);
// The price rounded to the nearest multiple of `unit` (half away from
// zero), kept with 2 places.
Decimal roundedToUnit(const Decimal& price, const Decimal& unit);
// The text file's VAT class of a VAT-rate code: 0 "EX", 1 "T1", 2 "T2",
// 3 "T3"; nullopt for any other code.
std::optional<int16_t> vatClass(std::string_view vatCode);

}  // namespace precios_dos

class ExportPreciosDos : public ProgressProcedure {
 public:
  static constexpr int kOutputTable = 1;
  static constexpr int kOutputText = 2;
  static constexpr int kVariant134 = 134;
  static constexpr int kVariant147 = 147;

  ExportPreciosDos();

  // ---- the options, restored and saved per user
  uint8_t Loc_ArchivoaGenerar = 0;
  uint8_t Loc_IncluirIva = 0;
  int16_t Loc_Redondeo = 0;
  // ---- the procedure's state
  int16_t Loc_Variante = 0;
  int32_t Loc_Correlativo = 0;
  Decimal Loc_Cotizacion{15, 4};
  std::string Loc_UnidadRedondeo;  // STRING(6)
  // ---- the text line's columns
  int32_t Loc_Codigo = 0;
  std::string Loc_Descripcion;  // STRING(50)
  int16_t Loc_ClaseIva = 0;
  int16_t Loc_Rubro = 0;
  int16_t Loc_Unidad = 1;
  int32_t Loc_Linea = 0;
  std::array<Decimal, 9> Loc_Precio{Decimal(21, 2), Decimal(21, 2), Decimal(21, 2), Decimal(21, 2), Decimal(21, 2),
                                    Decimal(21, 2), Decimal(21, 2), Decimal(21, 2), Decimal(21, 2)};
  int32_t Loc_Stock = 0;
  int32_t Loc_FechaLista = 0;

  uint8_t Init() override;
  uint8_t EmptyInit() override;
  void AddColumns() override;
  ProcessView& View() override;
  RelationManager* ViewRelation() override { return &RELATE_PRODUCTOS; }
  VarRef StepField() override { return VarRef::text(PRO.Id_Producto, 14); }
  uint8_t TakeRecord() override;
  uint8_t Kill() override;

 private:
  void emptyLegacyTable();
  // Empties ZGV02ART, alone on it: nullopt when done, else why not.
  std::optional<std::string> emptyTable();
  // The product's price in a list, nullopt when it has no item there (the
  // item's row is then left in PROLPI for its date).
  std::optional<Decimal> listPrice(int16_t list);
  Decimal rateOf(std::string_view currency, bool zeroIsOne);
  uint8_t tableRow();
  uint8_t clientVariantRow(int16_t list, double& field);
  uint8_t textLine();
  uint8_t addRow();
  // Ends the run after telling why.
  uint8_t failed(const std::string& why);
  void showProduct();

  std::optional<TableView> view_;
  int16_t freeList_ = 0;        // "Lista_Pcio_M_Libre", read once at the window's opening
  bool tableWritten_ = false;  // a row was sent to the table
};

}  // namespace tolv
