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
// The procedure object holds what its builders share (the options, the
// line fields, the rate lines, the filter texts, the order of work of a
// run, the rate lines of a voucher, Alicuota); the builders are member
// functions defined in the files of their records:
//   Procesar_Ventas     regime_sales_records.cpp
//   Procesar_Compras    regime_purchases_records.cpp
// One object per call, on the calling thread; it uses that thread's record
// buffers, SQL object, tag sets and text file ARCHIVOASCII.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/procedure_skeleton.h"
#include "frame/ruvo_file.h"
#include "platform/datalib.h"
#include "platform/runtime.h"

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

// The writer's line types, declared in the order 1, 0, 3, 4.
inline constexpr uint8_t kPurchaseLine = 0;
inline constexpr uint8_t kSalesLine = 1;
inline constexpr uint8_t kSalesRateLine = 3;
inline constexpr uint8_t kPurchaseRateLine = 4;

// The width of each column, column 1 first.
inline constexpr size_t kSalesColumns = 22;         // 266 characters
inline constexpr size_t kPurchaseColumns = 23;      // 325 characters
inline constexpr size_t kSalesRateColumns = 6;      // 62 characters
inline constexpr size_t kPurchaseRateColumns = 8;   // 84 characters
extern const std::array<uint16_t, kSalesColumns> kSalesWidths;
extern const std::array<uint16_t, kPurchaseColumns> kPurchaseWidths;
extern const std::array<uint16_t, kSalesRateColumns> kSalesRateWidths;
extern const std::array<uint16_t, kPurchaseRateColumns> kPurchaseRateWidths;

// Column 23 of the purchases line: 11 zeros, 30 blanks and 15 zeros.
extern const std::string kPurchaseInfo;

// Where a file of the run goes: ".\" and the name when `local`, else the
// "\Norvalis" folder under TEMP ("C:\T\Norvalis\Ventas.csv").
std::string outputFile(std::string_view file, bool local);

// Which book a selection reads.
enum class Book { Sales, Purchases };

// What narrows the selection beside the range and the book.
struct SelectionFilters {
  bool filterTypes = false;       // apply typeFilter
  std::string typeFilter;         // "AND C.Id_Tipo_Cbte IN('FA','NC')" or blank
  bool filterSuppliers = false;   // apply supplierExclusion (purchases only)
  std::string supplierExclusion;  // " AND C.ID_PROVEEDOR NOT IN(12,40)" or blank
  std::string businessUnit;       // GLO:ID_UNID_NEGOCIO; blank: every unit
};

// The voucher selection that both builders run: the transaction ids of the
// vouchers whose VAT period lies in [from, to], whose type moves the book
// and the tax books, not in state 3, narrowed by the filters and ordered by
// VAT period. An empty start date compares below every period; an empty
// end date selects nothing. Every value enters quoted.
std::string voucherSelection(DayNumber from, DayNumber to, Book book, const SelectionFilters& filters);

// The type-filter text of the voucher types in tag set 120, each id quoted;
// blank when the set is empty. Never cut, as a cut list would be broken SQL.
std::string typeFilterText();
// The supplier-exclusion text of the ids; blank when there are none.
std::string supplierExclusionText(const std::vector<int32_t>& ids);

// The statement that sums a voucher's internal taxes.
std::string internalTaxStatement(int32_t idTrans);

// Why a data-library call failed, for a message: the engine's text, or
// the library's own.
std::string failureText(const DataError& error);

// One rate line of a voucher, in the field order of the rate-line list.
struct RateLine {
  std::string typeCode;        // 3
  std::string pointOfSale;     // 5
  std::string voucherNumber;   // 20
  std::string base;            // 15
  std::string rateCode;        // 4
  std::string vat;             // 15
  std::string documentCode;    // 2, purchases only
  std::string documentNumber;  // 20, purchases only
};

}  // namespace regime

// The procedure's window object (P66$PROGRESSWINDOW) over the current
// company's record: TakeRecord runs once, builds the filter texts from the
// pickers' tag sets and calls the builder of the chosen process.
class RegInfoVtasComprasCsv : public ProgressProcedure {
 public:
  RegInfoVtasComprasCsv();
  ~RegInfoVtasComprasCsv() override;

  void AddColumns() override;
  void InitOwnControls() override;
  void ControlAccepted(int control) override;
  uint8_t TakeRecord() override;
  uint8_t Kill() override;

  // ---- the window's variables (the first six remembered per user)
  std::string Loc_Tipo_Proceso;  // STRING(1): "V" sales, "C" purchases
  DayNumber Loc_Periodo = 0;     // only its month and year are used
  DayNumber Loc_FechaDesde = 0;  // the range of VAT periods
  DayNumber Loc_FechaHasta = 0;
  uint8_t Loc_FiltrarTipo = 0;
  uint8_t Loc_GuardarLocal = 0;
  uint8_t Loc_FiltrarProveedores = 0;  // not remembered: off at every call

  // The filter texts of the run.
  std::string Loc_Where_Tipos;
  std::string Loc_Where_Proveedores;

  // ---- the line fields: a builder sets every column of each line it writes
  std::array<std::string, regime::kSalesColumns> SalesLine;
  std::array<std::string, regime::kPurchaseColumns> PurchaseLine;
  std::array<std::string, regime::kSalesRateColumns> SalesRateLine;
  std::array<std::string, regime::kPurchaseRateColumns> PurchaseRateLine;
  // What the window shows of the line just written: its date and name.
  std::string Fecha_Comp;
  std::string Ape_Nom;

  // The rate lines of the run, in the order they are written at its end.
  std::vector<regime::RateLine> RateLines;

  // The supplier query object, opened by Init and closed by Kill.
  RuvoFile Suppliers;

  // ---- the builders (0 when they finished; non-zero when they stopped,
  // after telling the user why)
  uint8_t Procesar_Ventas();
  uint8_t Procesar_Compras();
  // Turns the rate key in `line.rateCode` into its AFIP code; a rate AFIP's
  // table lacks keeps its key, after the "Alicuota no contemplada. " box.
  uint8_t Alicuota(regime::RateLine& line, int32_t idTrans);

  // ---- what the builders share

  // One run of a book, in the order every run works: the vouchers file is
  // named, emptied and opened; the selection runs; for each voucher, with
  // its records fetched, `voucher` writes its line and keeps its rate lines
  // (or refuses it); then the rates file takes every rate line kept, each
  // written by `rateLine`. 0 when done; 1 when it stopped, after the "Error"
  // box saying why (the selection or a file failed).
  uint8_t writeBook(regime::Book book, std::string_view vouchersFile, std::string_view ratesFile,
                    const std::function<void()>& voucher,
                    const std::function<void(const regime::RateLine&)>& rateLine);
  // Closes the text file, names it after `file` in the run's folder, deletes
  // an older file of that name and opens it again (creating it): the lines
  // go there. False, after the "Error" box naming the file, when the lines
  // of the previous file did not reach the disk, the old file stays or the
  // new one cannot be opened; nothing is written then.
  bool switchOutput(std::string_view file);
  // The rate lines of the voucher in the record buffers, made with the type
  // code and point of sale given: one per VAT slot with VAT, slots 1 to 3,
  // and, when `zeroVatLine` allows it and the three VAT amounts add up to
  // zero, one of rate "0003" over the three taxable bases. DecimalOverflow
  // when an amount or rate does not fit its field.
  std::vector<regime::RateLine> voucherRateLines(const std::string& typeCode, const std::string& pointOfSale,
                                                 bool zeroVatLine, int32_t idTrans);
  // Shows the line just written in the window.
  void showLine(const std::string& date, const std::string& name);
  // The refusal box for an amount too wide for its field.
  void refuseOverflow(const DecimalOverflow& e, int32_t idTrans);

 private:
  // The line and rate lines of the voucher in the record buffers.
  void salesVoucher();
  void purchaseVoucher();
  bool collectExcludedSuppliers();
  bool runVoucherSelection(regime::Book book);
  // The next row of the selection; false at its end, and false with
  // `failed` set, after the "Error" box, when the engine failed on the way.
  bool nextVoucher(bool& failed);
  bool flushOutput();
  int periodEntry_ = 0;
  int supplierButton_ = 0;
  int typeButton_ = 0;
  int localCheck_ = 0;
};

}  // namespace tolv
