// Reg_Info_Vtas_Compras: AFIP's sales and purchases information regime as
// fixed-width text files without header lines, for the vouchers of a range
// of VAT periods. A sales run writes "Ventas.txt" (one line per voucher)
// and "Ventas_Alicuotas.txt" (one line per VAT rate of each voucher); a
// purchases run "Compras.txt", "Compras_Alicuotas.txt" and, for the
// customs dispatches, "Despachos_Alicuotas.txt". The files land in the
// "\Norvalis" folder under TEMP, or in the current folder when the user
// ticks "Guardar Archivos en la Carpeta donde esta instalado el Sistema.".
//
// The window refuses to open while a perception or tax type lacks its
// kind, origin or tax (the files would put its amounts in no column or the
// wrong one).
//
// The window, its options and what the builders share are the regime's
// (regime_procedure.h); this form adds its writer, the customs-dispatch
// rate line and its builders, defined in the files of their records:
//   Procesar_Ventas     regime_fixed_sales_records.cpp
//   Procesar_Compras    regime_fixed_purchases_records.cpp
// One object per call, on the calling thread; it uses that thread's record
// buffers, SQL object, tag sets and text file ARCHIVOASCII.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "afip_info/regime_procedure.h"

namespace tolv {

// The exported procedure: builds the window, runs it and returns when it closes.
void Reg_Info_Vtas_Compras();

namespace regime::fixed {

inline constexpr std::string_view kProcedureName = "Reg_Info_Vtas_Compras";
inline constexpr std::string_view kWindowDefinition = "P43$PROGRESSWINDOW";
// The writer's own file until a builder names its first one.
inline constexpr std::string_view kInitialFile = ".\\Archivo.txt";

// The five files.
inline constexpr std::string_view kSalesFile = "Ventas.txt";
inline constexpr std::string_view kSalesRatesFile = "Ventas_Alicuotas.txt";
inline constexpr std::string_view kPurchasesFile = "Compras.txt";
inline constexpr std::string_view kPurchaseRatesFile = "Compras_Alicuotas.txt";
inline constexpr std::string_view kDispatchRatesFile = "Despachos_Alicuotas.txt";

// The count of perception and tax types that lack their kind, origin or tax.
inline constexpr std::string_view kUnconfiguredTypesStatement =
    "SELECT COUNT(*) FROM Cbtes_Reten_Tipos  WHERE (ISNULL(Tipo,'') = '' OR ISNULL(Origen,'') = '' OR "
    "ISNULL(Tipo_Imp,'') = '') AND Id_Tipo_Reten <> ''";

}  // namespace regime::fixed

// The procedure's window (P43$PROGRESSWINDOW): the regime's window with the
// fixed-width writer and its builders.
class RegInfoVtasCompras : public RegInfoProcedure {
 public:
  RegInfoVtasCompras();

  // Refuses to open while a perception or tax type is unconfigured.
  uint8_t EmptyInit() override;

  // The sales files (regime_fixed_sales_records.cpp).
  uint8_t Procesar_Ventas() override;
  // The purchases files: "Compras.txt", then "Compras_Alicuotas.txt" (the
  // rate lines of every voucher but the customs dispatches) and
  // "Despachos_Alicuotas.txt" (kDispatchRateLine, those of the dispatches,
  // whose RateLine::dispatch holds the number);
  // defined in regime_fixed_purchases_records.cpp. Through writeBook, with
  // Book::Purchases and the two rates files. 0 when done; 1 when it stopped.
  uint8_t Procesar_Compras() override;

  // AFIP's rate code, with its traces.
  uint8_t Alicuota(regime::RateLine& line, int32_t idTrans) override;
  // This form's refusal box: caption "Error", the exclamation icon, one OK
  // button ("|" breaks the line).
  void refuse(std::string_view text) override;

 private:
  void salesVoucher();
};

}  // namespace tolv
