// Export:RG_1361_2002: the AFIP RG 1361/2002 files of one period. Mode "D"
// writes the electronic duplicates of the sales vouchers (the header file
// "Cabecera_AAAAMM.txt" and the detail file "Detalle_AAAAMM.txt"); mode "R"
// the electronic registration of the VAT books ("Ventas_AAAAMM.txt",
// "Compras_AAAAMM.txt" and "Otras_Percep_AAAAMM.txt"). All of them land in
// the process's current folder.
//
// The procedure object holds what its builders share: the window's options,
// the layouts of its files, the totals of the totals lines, the two query files and the switch of the output text file. Each
// builder is a member function defined in the file of its records:
//   SalesHeaderRecords, SalesTotalsRecord      rg1361_sales_records.cpp
//   PurchaseRecords, PurchaseTotalsRecord      rg1361_purchases_records.cpp
//   DetailFileDriver, DetailRecords            rg1361_detail_records.cpp
//   OtherPerceptionRecords                     rg1361_other_perceptions_records.cpp
// and returns the stop flag of the record handler (0: the next builder runs).
//
// One object per call, on the calling thread; it uses that thread's record
// buffers, SQL object and text file ARCHIVOASCII.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "afip_info/afip_conventions.h"
#include "frame/skeleton/procedure_skeleton.h"
#include "frame/data/ruvo_file.h"
#include "frame/writer/field_forms.h"
#include "frame/writer/record_layout.h"
#include "platform/runtime.h"

namespace tolv {

// The exported procedure: builds the window, runs it and returns when it closes.
void Export_RG_1361_2002();

namespace rg1361 {

inline constexpr std::string_view kProcedureName = "Export:RG_1361_2002";
inline constexpr std::string_view kWindowDefinition = "P361$PROGRESSWINDOW";

// The layouts of the files. The sales and the purchases lines share one
// layout (Cabecera_, Ventas_ and Compras_AAAAMM.txt), as do their totals
// lines.
inline constexpr RecordField kAmount{15, Align::Left, nullptr, "El importe"};
inline constexpr RecordField kZeroAmount = fixedText("000000000000000");
inline constexpr RecordLayout<31> kVoucherLine{305, {
    fixedText("1"),
    {8, Align::Left, nullptr, "La fecha del comprobante"},
    {2, Align::Left, nullptr, "El código del tipo de comprobante"},
    {1, Align::Left, nullptr, "El controlador fiscal"},
    {4, Align::Left, nullptr, "El punto de venta"},
    {8, Align::Left, nullptr, "El número del comprobante"},
    {8, Align::Left, nullptr, "El número del comprobante"},
    fixedText("001"),
    fixedText("80"),
    {11, Align::Left, nullptr, "El CUIT"},
    {30, Align::Left, field::cut, "El nombre"},
    kAmount,  // 12: total
    kAmount,  // 13: non-taxed
    kAmount,  // 14: taxable base
    kAmount,  // 15: VAT
    kZeroAmount,
    kAmount,  // 17: exempt
    kAmount,  // 18 to 21: the perception sums
    kAmount,
    kAmount,
    kAmount,
    kZeroAmount,
    {2, Align::Left, nullptr, "El código de la categoría de IVA"},
    {3, Align::Left, nullptr, "El código de la moneda"},
    {10, Align::Left, nullptr, "El tipo de cambio"},
    {1, Align::Left, nullptr, "La cantidad de alícuotas"},
    blanks(1),
    {14, Align::Left, nullptr, "El CAI"},
    {8, Align::Left, nullptr, "El vencimiento del CAI"},
    {8, Align::Left, nullptr, "La fecha de anulación"},
    kZeroAmount,
}};
inline constexpr RecordLayout<19> kTotalsLine{316, {
    fixedText("2"),
    {6, Align::Left, nullptr, "El período"},
    blanks(13),
    {8, Align::Left, nullptr, "La cantidad de registros"},
    blanks(17),
    {11, Align::Left, nullptr, "El CUIT de la empresa"},
    blanks(33),
    kAmount,  // the totals of columns 12 to 21 of the lines
    kAmount,
    kAmount,
    kAmount,
    kAmount,
    kAmount,
    kAmount,
    kAmount,
    kAmount,
    kAmount,
    blanks(62),
    kAmount,  // the total of column 31
}};
inline constexpr RecordLayout<8> kPerceptionLine{96, {
    {8, Align::Left, nullptr, "La fecha del comprobante"},
    {3, Align::Left, nullptr, "El código del tipo de comprobante"},
    {5, Align::Left, nullptr, "El punto de venta"},
    {8, Align::Left, nullptr, "El número del comprobante"},
    {2, Align::Left, nullptr, "La jurisdicción"},
    {15, Align::Left, nullptr, "El importe de la percepción"},
    {40, Align::Left, field::cut, "La descripción"},
    kZeroAmount,
}};
inline constexpr RecordLayout<16> kDetailLine{189, {
    {2, Align::Left, nullptr, "El código del tipo de comprobante"},
    {1, Align::Left, nullptr, "El controlador fiscal"},
    {8, Align::Left, nullptr, "La fecha del comprobante"},
    {4, Align::Left, nullptr, "El punto de venta"},
    {8, Align::Left, nullptr, "El número del comprobante"},
    {8, Align::Left, nullptr, "El número del comprobante"},
    {12, Align::Left, nullptr, "La cantidad"},
    {2, Align::Left, nullptr, "El código de la unidad de medida"},
    {16, Align::Left, nullptr, "El precio unitario"},
    {15, Align::Left, nullptr, "La bonificación"},
    fixedText("0000000000000000"),
    {16, Align::Left, nullptr, "El subtotal"},
    {4, Align::Left, nullptr, "La alícuota"},
    {1, Align::Left, nullptr, "Gravado o exento"},
    {1, Align::Left, nullptr, "Anulado"},
    {75, Align::Left, field::cut, "La descripción del producto"},
}};

// The file name of a builder: the stem (".\Ventas_", "Detalle_", ...), the
// period's year and month and ".txt" (".\Ventas_202403.txt").
std::string fileName(std::string_view stem, DayNumber period);

// Which book a voucher selection reads.
enum class Book { Sales, Purchases };

// The voucher selection shared by the builders: the transaction ids of the
// vouchers whose VAT period lies in [from, to], whose type moves the book
// and the tax books, of every state, ordered by date, AFIP type code,
// branch number and voucher number; restricted to the types of the filter
// text (an IN list, or blank for every type). Empty dates compare below
// every voucher date.
std::string voucherSelection(DayNumber from, DayNumber to, Book book, std::string_view typeFilter);

// How the "Error" box of a voucher selection that cannot be read begins.
inline constexpr std::string_view kUnreadText = "No se pudieron leer los comprobantes del período.|";

// The instruction text of the second tab (lines ended by CR LF).
extern const std::string kInstructions;

struct VoucherBook;

}  // namespace rg1361

// The procedure's window object over the current company's record; its
// record handler runs once and calls the builders of the mode.
class ExportRG1361 : public ProgressProcedure {
 public:
  ExportRG1361();

  void InitOwnControls() override;
  uint8_t TakeAccepted() override;
  void ControlAccepted(int control) override;
  uint8_t TakeRecord() override;
  uint8_t Kill() override;

  // ---- the window's variables
  std::string Loc_Tipo;          // STRING(1): "D", "R", or blank
  DayNumber Loc_Periodo = 0;     // only its year and month are used
  DayNumber Loc_FechaDesde = 0;  // the range of VAT periods exported
  DayNumber Loc_FechaHasta = 0;
  uint8_t Loc_FiltrarTipo = 0;   // enables the type-filter button
  std::string Loc_FiltroTipo;    // the chosen types' IN list, or blank (not saved)
  std::string Loc_Path;          // the current folder, shown only
  std::string Loc_Instrucciones;

  // The date and the party of the sales or purchases line last written,
  // which the window shows.
  std::string Lin_Fecha;
  std::string Lin_Nombre;
  // The count and totals of the sales or purchases lines written so far.
  afip::WrittenTotals Totals;

  // The query files over CBTES_ITEMS and CBTES_RETEN, opened by Init.
  RuvoFile ItemsFile;
  RuvoFile PerceptionsFile;

  // ---- what the builders share

  // The period's year and month as six digits ("202403").
  std::string periodDigits() const;
  // Closes the text file, names it, deletes an older file of that name and
  // opens it again (creating it): the builder's lines go there. False, after
  // the "Error" box naming the file, when it cannot be opened; the builder
  // then writes nothing and returns.
  bool switchOutput(const std::string& name);
  // Closes the builder's file and leaves the text file open again under the
  // idle name "Registracion-Electronica.txt", which receives no line.
  void restoreOutput();
  // The voucher selection of the window's range and type filter, which the
  // builders run through the frame's row loop: a selection the database
  // refuses, or a read that fails, stops the run with the "Error" box
  // (kUnreadText), so that a file without the period's vouchers never
  // passes for a period without them.
  std::string selection(rg1361::Book book) const;
  // Shows the line last filled in the window while the run goes on.
  void showProgress();

  // ---- the builders (each returns the stop flag: 0, or 1 when the
  // vouchers could not be read and the run fails)
  uint8_t SalesHeaderRecords();
  uint8_t SalesTotalsRecord();
  uint8_t PurchaseRecords();
  uint8_t PurchaseTotalsRecord();
  uint8_t DetailFileDriver();
  uint8_t DetailRecords();
  uint8_t OtherPerceptionRecords();

  // The company's record fetched at Init (its CUIT goes into the totals lines).
  std::string CompanyCuit;

 private:
  // The sales or purchases file: one line per nonzero taxable base of each
  // voucher of the book, then the totals line. Result 0.
  uint8_t writeVoucherBook(const rg1361::VoucherBook& book, const std::string& name);
  void enableFilterButton();
  int filterButton_ = 0;
  int periodEntry_ = 0;
  int dateRangeButton_ = 0;
  int filterCheck_ = 0;
};

}  // namespace tolv
