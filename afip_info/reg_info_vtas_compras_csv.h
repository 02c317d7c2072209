// Reg_Info_Vtas_Compras_csv: AFIP's sales and purchases information regime
// as delimited files, for the vouchers of a range of VAT periods. A sales
// run writes "Ventas.csv" (one line per voucher) and "Ventas_Alicuotas.Csv"
// (one line per VAT rate of each voucher); a purchases run "Compras.Csv"
// and "Compras_Alicuotas.Csv". Every value is written in double quotes,
// padded to its column's width, the values joined by ";". The files land in
// the "\Norvalis" folder under TEMP, or in the current folder when the user
// ticks "Guardar Archivos en la Carpeta ...".
//
// A voucher is written to both files or to neither: one the run refuses
// (no AFIP type code, no CUIT, an amount too wide for its field) leaves no
// rate line behind either, so the two files always describe the same
// vouchers.
//
// The window, its options and what the builders share are the regime's
// (regime_procedure.h); this form adds its writer, line fields and
// builders, defined in the files of their records:
//   Procesar_Ventas     regime_sales_records.cpp
//   Procesar_Compras    regime_purchases_records.cpp
// One object per call, on the calling thread; it uses that thread's record
// buffers, SQL object, tag sets and text file ARCHIVOASCII.
#pragma once

#include <cstdint>
#include <string_view>

#include "afip_info/regime_procedure.h"

namespace tolv {

// The exported procedure: builds the window, runs it and returns when it closes.
void Reg_Info_Vtas_Compras_csv();

namespace regime {

inline constexpr std::string_view kProcedureName = "Reg_Info_Vtas_Compras_csv";
inline constexpr std::string_view kWindowDefinition = "P66$PROGRESSWINDOW";
// The writer's own file until a builder names its first one.
inline constexpr std::string_view kInitialFile = ".\\Archivo.CSV";

// The four files.
inline constexpr std::string_view kSalesFile = "Ventas.csv";
inline constexpr std::string_view kSalesRatesFile = "Ventas_Alicuotas.Csv";
inline constexpr std::string_view kPurchasesFile = "Compras.Csv";
inline constexpr std::string_view kPurchaseRatesFile = "Compras_Alicuotas.Csv";
}  // namespace regime

// The procedure's window (P66$PROGRESSWINDOW): the regime's window with the
// delimited writer and its builders.
class RegInfoVtasComprasCsv : public RegInfoProcedure {
 public:
  RegInfoVtasComprasCsv();

  void InitOwnControls() override;

  uint8_t Procesar_Ventas() override;
  uint8_t Procesar_Compras() override;

 private:
  // The line and rate lines of the voucher in the record buffers.
  void salesVoucher();
  void purchaseVoucher();
  int localCheck_ = 0;
};

}  // namespace tolv
