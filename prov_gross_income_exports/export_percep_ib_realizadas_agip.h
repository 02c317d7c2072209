// Export:Percep_IB_Realizadas_AGIP: the hand-in of a Buenos Aires City
// gross-income agent for a period, four files in TEMP\Norvalis:
// "IB_AGIP.txt", one 215-character ARCIBA record for each perception made
// on a sales voucher and each withholding (made on payments or suffered on
// receipts, Loc:Criterio), ordered by the date written in the record;
// "IB_AGIP.CSV", the same records as ";"-separated text under a title line;
// and "IB_NCredito_AGIP.txt" and its ".CSV", one record for each
// perception reversed by a sales credit note, tied to the perception it
// reverses or to the invoice it refers to. The norm codes come from the
// system parameters "REG_RETEN_AGIP" and "REG_PERCEP_AGIP" at every opening.
//
// A run that cannot read its rows, or meets a value that its field cannot
// hold, tells why in the "Error" box and leaves none of the four files, so
// no set can pass for complete.
//
// One procedure object per call, on the calling thread; it uses that
// thread's SQL object, record buffers and text file ARCHIVOASCII. The pure
// functions are thread-safe.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/datalib.h"
#include "platform/runtime.h"
#include "prov_gross_income_exports/agip_credit_notes.h"
#include "prov_gross_income_exports/gross_income_export_frame.h"

namespace tolv {

// The exported procedure: builds the window, runs it and returns when it closes.
void Export_Percep_IB_Realizadas_AGIP();

namespace agip {

inline constexpr std::string_view kProcedureName = "Export:Percep_IB_Realizadas_AGIP";
inline constexpr std::string_view kWindowDefinition = "P105$PROGRESSWINDOW";
inline constexpr std::string_view kOutputName = ".\\IB_AGIP.txt";
inline constexpr std::string_view kCsvFile = "IB_AGIP.CSV";

// The three statements' fixed parts: perceptions on sales invoices of
// letter A or B; withholdings of any voucher type that moves taxes (the
// side fragment chooses payments or receipts); perceptions on credit notes
// of letter A whose client has a perception setting for the type.
std::string perceptionsStatement();
std::string withholdingsStatement(uint8_t criterio);
std::string creditNotesStatement();
// The window's filters after a fixed part: the type list, the business
// unit and the period; no order.
std::string withFilters(std::string_view base, const ib::Filters& filters);

// The titles of "IB_AGIP.CSV", one a field of the record.
extern const std::array<std::string_view, 21> kArcibaTitles;

// The ";"-separated text of the fields: each without its trailing blanks,
// a ";" inside one written as "|".
std::string delimited(std::span<const std::string_view> fields);
std::string delimited(const ib::agip::ArcibaFields& record);
std::string delimited(std::span<const std::string> fields);

// The order of "IB_AGIP.txt": by the text of the date written (dd/mm/yyyy),
// perceptions before withholdings of the same text; records alike keep
// the order of the statements.
void sortForFile(std::vector<ib::agip::ArcibaFields>& records);
// The order in which credit notes look for their perception: by CUIT, the
// amount and the voucher's date, as texts.
void sortForCreditNotes(std::vector<ib::agip::ArcibaFields>& records);

}  // namespace agip

// The procedure's window object (P105$PROGRESSWINDOW).
class ExportPercepIBRealizadasAGIP : public ib::GrossIncomeExport {
 public:
  ExportPercepIBRealizadasAGIP();
  void InitProcedureControls() override;
  uint8_t TakeRecord() override;
  uint8_t Kill() override;

  int16_t Loc_Formato = 0;             // the single design, 1; no effect on the run
  uint8_t Loc_Criterio = 0;            // 1 withholdings made on payments; any other value those suffered on receipts
  std::string Loc_RegimenRetenciones;  // STRING(3): the norm code of the withholdings
  std::string Loc_RegimenPercepciones; // STRING(3): the norm code of the perceptions
  std::string Arciba_Fecha;            // the window's display: the voucher date of the record being built

  // The records of the period, as written, and the credit notes kept.
  std::vector<ib::agip::ArcibaFields> Records;
  std::vector<ib::agip::CreditNote> CreditNotes;

 private:
  // Closes the writer's file and points the writer at the next one in
  // TEMP\Norvalis; false (after the "Error" box) when that cannot be done.
  bool nextFile(std::string_view name);
  std::vector<std::string> runFiles() const;
};

}  // namespace tolv
