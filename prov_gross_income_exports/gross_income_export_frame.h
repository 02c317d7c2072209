// The window that every gross-income withholding and perception export is
// built on: a progress window over the current company's record, so that
// the export's TakeRecord runs exactly once per run, with the options that
// all eight share (the date kind, the period with its date-range button,
// the check box that enables the type-filter button and the list of types
// that button chooses), the writer on the export's fixed output name, and
// the end box that offers the file. An export derives from it, declares its
// own options, writer columns and tables in its constructor, and writes its
// lines in TakeRecord:
//
//   class ExportRetenIB : public ib::GrossIncomeExport {
//    public:
//     ExportRetenIB() : GrossIncomeExport("Export:Reten_IB", "RETEN_IB$PROGRESSWINDOW", ".\\Reten_IB.txt") {}
//     uint8_t TakeRecord() override {
//       return forEachRow(statementOf(" SELECT ... "), [&] { ...; writeRecord(kLine.line({...})); },
//                         [&] { return "Comprobante ..."; });
//     }
//   };
//
// A run whose statement fails, or whose row holds a value that its field
// cannot take, is told in a box and ends without offering the file: an
// empty or partial file is never presented as generated.
//
// What an export may add: options remembered per user (remember(), in its
// own order, and FillPresets for the user's presets), more tables
// (openMoreTables), its own controls (InitProcedureControls and
// ControlAccepted), several line types of the writer (one per design), and
// files of its own (frame/writer/runtime_text_file.h). An export that points the writer at
// further files sets OutputName to each, so that the end box names the
// last one.
//
// One object per call, on the calling thread; it uses that thread's SQL
// object, record buffers, tag sets and text file ARCHIVOASCII. The
// variables it binds to the window are its own members.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/skeleton/period_type_filter.h"
#include "frame/skeleton/procedure_skeleton.h"
#include "platform/datalib.h"
#include "platform/runtime.h"
#include "prov_gross_income_exports/gross_income_forms.h"

namespace tolv::ib {

class GrossIncomeExport : public PeriodTypeFilterExport {
 public:
  // The procedure's exported name ("Export:Reten_IB"), its window
  // definition and its fixed output name (".\Reten_IB.txt", which resolves
  // into TEMP\Norvalis). The writer is set up for fixed-width lines: no
  // separator, no qualifiers, an older file deleted first, no title line.
  // The tables opened are the writer's file, CBTES with its related tables,
  // CBTES_RETEN, CBTES_RETEN_TIPOS and CBTES_TIPOS.
  GrossIncomeExport(std::string_view procedureName, std::string_view windowDefinition,
                    std::string_view defaultOutputName);

  // ---- the common options (frame/period_type_filter.h), bound to the
  // window under their own names ("Loc:FechaTipo", ...): Loc_FechaTipo,
  // Loc_FechaDesde, Loc_FechaHasta and Loc_FiltrarTipo. None is remembered
  // unless the procedure says so with remember(), in its own order.

  // Blank, or the IN list of the types chosen with the button. Never
  // remembered; it applies to every run of the window, whatever the check
  // box says, until the button is used again (choosing nothing clears it).
  std::string& Loc_FiltroCbte = ChosenTypes;

  // ---- what the procedure may declare in its constructor

  // The window keeps the title of its definition while it runs; otherwise
  // (the default) the title reads "Processing Records".
  bool KeepTitle = false;
  // The controls the frame handles (DateRangeButton, TypeCheck and
  // TypeButton) are found by their standard names ("?RangoDeFechas",
  // "?Loc:FiltrarTipo", "?Filtrar"); 0 when missing.

  // Opens further tables besides the frame's (CLIENTES, XRESPUESTA, ...).
  void openMoreTables(std::vector<RelationManager*> relations, std::vector<TableManager*> used = {});

  // ---- hooks

  // The procedure's own steps at the end of Init, after the frame has
  // enabled or disabled the type-filter button: its own control enabling
  // and the values set at every opening.
  virtual void InitProcedureControls() {}
  // The procedure's own controls; an override hands the controls it does
  // not know to GrossIncomeExport::ControlAccepted.
  using PeriodTypeFilterExport::ControlAccepted;

  // ---- for TakeRecord

  // The filters of the window as they stand (with the host's business unit).
  Filters filters() const;
  // The base statement with the type list, the business unit, the period
  // and its order of the window's filters (filteredStatement).
  std::string statementOf(std::string_view base) const;
  // Writes the step trace "APP: TOLV. Proc: <procedure>. Embed: <embed>. <text>".
  void traceStep(std::string_view embed, std::string_view text) const;

  // Runs the statement and calls `eachRow` for each of its rows; a failed read
  // or a refused value shows the "Error" box and fails the run
  // (PeriodTypeFilterExport::forEachRow).
  using PeriodTypeFilterExport::forEachRow;
  // Shows the "Error" box with the text and fails the run.
  using PeriodTypeFilterExport::failWith;

 protected:
  void InitOwnControls() final;

 private:
  std::string title_;  // the definition's own title
};

}  // namespace tolv::ib
