// The gross-income exports' window: its tables, title and the statement on
// the window's filters.
#include "prov_gross_income_exports/gross_income_export_frame.h"

#include "frame/lifetime/debug_trace.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_reten.h"
#include "platform/dictionary/cbtes_reten_tipos.h"
#include "platform/dictionary/cbtes_tipos.h"

namespace tolv::ib {

// Prepares the window the exports share and gives their TakeRecord its filters, statement and
// trace. The constructor saves the caption and requests the common tables; InitOwnControls later
// restores that caption if asked, runs the base class's step and calls the derived hook last.
// filters() takes the options as they stand at the call.
GrossIncomeExport::GrossIncomeExport(std::string_view procedureName, std::string_view windowDefinition,
                                     std::string_view defaultOutputName)
    : PeriodTypeFilterExport(procedureName, windowDefinition,
                             "No se pudieron leer las retenciones y percepciones del período.|") {
  title_ = window().caption();
  DefaultOutputName = std::string(defaultOutputName);
  openMoreTables({});
}

void GrossIncomeExport::openMoreTables(std::vector<RelationManager*> relations, std::vector<TableManager*> used) {
  // The frame's tables go in front of the caller's, so CBTES stays the first relation whatever an
  // export adds.
  relations.insert(relations.begin(), &RELATE_CBTES);
  used.insert(used.begin(), {&ACCESS_CBTES_RETEN, &ACCESS_CBTES_RETEN_TIPOS, &ACCESS_CBTES_TIPOS});
  openTables(std::move(relations), std::move(used));
}

void GrossIncomeExport::InitOwnControls() {
  // KeepTitle is read here because derived constructors set it after this class's constructor has
  // finished.
  if (KeepTitle) window().setCaption(title_);
  PeriodTypeFilterExport::InitOwnControls();
  InitProcedureControls();
}

Filters GrossIncomeExport::filters() const {
  // Filled by position, so the order must match the members of Filters.
  return {Loc_FiltroCbte, GLO_ID_UNID_NEGOCIO, Loc_FechaTipo, Loc_FechaDesde, Loc_FechaHasta};
}

std::string GrossIncomeExport::statementOf(std::string_view base) const { return filteredStatement(base, filters()); }

void GrossIncomeExport::traceStep(std::string_view embed, std::string_view text) const {
  DebugTrace(0, "APP: TOLV. Proc: " + procedureName() + ". Embed: " + std::string(embed) + ". " + std::string(text));
}

}  // namespace tolv::ib
