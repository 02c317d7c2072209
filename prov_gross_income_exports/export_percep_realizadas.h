// Export:Percep_IB_Realizadas: the gross-income perceptions the company
// made on its sales in a period, in the design of one provincial agency
// (Loc:Formato):
//
//   1  the Buenos Aires City ARCIBA record (215), invoices only  Percep_IB.txt
//   2  the ARBA record, 60 characters with "No Detallar", else 61  Percep_IB.txt
//   3  the Santa Fe SiPRIB line (198)                  Percep_IB_StaFe.txt
//   4  the ARBA fortnightly record (71)                 Percep_IB.txt
//   5  the Santa Fe SIRCAR line (88, comma-joined)      Percep_IB.txt
//   6  the Salta file, lines built by the database      Percep_IB_Salta[_ddmmyy].txt
//   7  the Tucumán files Datos, RETPER and NCFACT       Norvalis\Tucuman
//   8  the Entre Ríos file, lines built by the database Percep_IB_Entrerios[_ddmmyy].txt
//
// All in TEMP\Norvalis; 0 (nothing chosen yet) reads the perceptions and
// writes nothing. The design, the period, the date kind and the operation
// type are remembered per user (the operation type opens as "Alta"
// whatever was saved). Only letter-A vouchers are exported unless the
// system parameter "FacturasB_ARBA" is 1.
//
// A run that cannot finish (a statement the database refuses, a value too
// wide for its field, a line the database cannot build) is told in the
// "Error" box naming the voucher, and no file is offered as generated: the
// design's own files are removed. The end box offers the file the design
// wrote.
//
// One procedure object per call, on the calling thread; it uses that
// thread's SQL object, record buffers and text files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "prov_gross_income_exports/arciba_record.h"
#include "prov_gross_income_exports/gross_income_export_frame.h"
#include "prov_gross_income_exports/gross_income_rows.h"

namespace tolv {

class RuntimeTextFile;

// The exported procedure: builds the window, runs it and returns when it closes.
void Export_Percep_IB_Realizadas();

namespace ib {

// The designs (Loc:Formato) of the perceptions made; the export by
// collection offers the first six.
enum PerceptionDesign : int16_t {
  kArciba = 1,
  kArba = 2,
  kSiprib = 3,
  kArbaFortnightly = 4,
  kSircar = 5,
  kSalta = 6,
  kTucuman = 7,
  kEntreRios = 8,
};

// The window of the exports of the perceptions made on sales (by the
// vouchers' period and by their collection): the design, the operation
// type, which opens as "Alta" whatever was saved, and the display of the
// row's date; the design, the period, the date kind and the operation type
// are remembered in that order.
class PerceptionsMadeExport : public GrossIncomeExport {
 public:
  PerceptionsMadeExport(std::string_view procedureName, std::string_view windowDefinition);
  void InitProcedureControls() override;

  int16_t Loc_Formato = 0;
  std::string Loc_Tipo_Operacion;  // STRING(1): 'A', 'B', 'M' or 'N'
  std::string DisplayDate;         // the date of the row being written

 protected:
  // The end of a row: the window refreshed, the design traced, and the
  // row's line, when the design has one, added to the design's own file
  // (when it writes one) or written by the writer.
  void finishRow(const std::string& line, RuntimeTextFile* ownFile, const std::string& designTrace);
};

}  // namespace ib

namespace percep_realizadas {

inline constexpr std::string_view kProcedureName = "Export:Percep_IB_Realizadas";
inline constexpr std::string_view kWindowDefinition = "PERCEP_IB_REALIZADAS$P1$PROGRESSWINDOW";
inline constexpr std::string_view kOutputName = ".\\Percep_IB.txt";

// The statement's fixed part: gross-income perception lines with an
// amount, on vouchers not annulled whose type moves the tax books, the
// voucher's amounts at its exchange rate.
std::string baseStatement();
// The base with the letter condition (only A unless B is allowed) and the
// sense of the invoices (design 1 invoices only, any other design their
// reversals too).
std::string designStatement(int16_t formato, bool lettersBAllowed);

// The City record of design 1: the ARCIBA perception record with norm 029,
// E written as B, the VAT computed as 21 % of the first taxable amount
// (none for letter B) plus the second and third VAT amounts, the exempt
// amount in the amounts, the VAT situation by the client's category (4
// when unknown) and the name as stored.
std::string arcibaLine(const ib::PerceptionRow& row, std::string_view fechaTipo);
// The record of that line, for an export that changes a field of it.
ib::arciba::Record arcibaRecord(const ib::PerceptionRow& row, std::string_view fechaTipo);

}  // namespace percep_realizadas


// The procedure's window object (PERCEP_IB_REALIZADAS$P1$PROGRESSWINDOW).
class ExportPercepIBRealizadas : public ib::PerceptionsMadeExport {
 public:
  ExportPercepIBRealizadas();
  uint8_t TakeRecord() override;

  // The Salta and Entre Ríos files (designs 6 and 8); 0.
  uint8_t Generar_Perc_IIBB_Salta();
  uint8_t Generar_Perc_IIBB_Entrerios();

 private:
  uint8_t writeRows(int16_t formato);
  uint8_t writeTucumanFiles();
  std::string describe(const ib::PerceptionRow& row) const;
};

}  // namespace tolv
