// The gross-income exports' window: the common options and controls, the
// type filter, the statement on the window's filters and the run over its
// rows.
#include "prov_gross_income_exports/gross_income_export_frame.h"

#include "frame/debug_trace.h"

namespace tolv::ib {

GrossIncomeExport::GrossIncomeExport(std::string_view procedureName, std::string_view windowDefinition,
                                     std::string_view defaultOutputName)
    : ProgressProcedure(procedureName, windowDefinition) {
  bind("Loc:FechaTipo", VarRef::text(Loc_FechaTipo, 1));
  bind("Loc:FechaDesde", VarRef::date(Loc_FechaDesde));
  bind("Loc:FechaHasta", VarRef::date(Loc_FechaHasta));
  bind("Loc:FiltrarTipo", VarRef::byte(Loc_FiltrarTipo));
  DateRangeButton = controlNamed("?RangoDeFechas");
  TypeCheck = controlNamed("?Loc:FiltrarTipo");
  TypeButton = controlNamed("?Filtrar");
  if (DateRangeButton != 0) addDateRangeButton(DateRangeButton, Loc_FechaDesde, Loc_FechaHasta);
  title_ = window().caption();
  DefaultOutputName = std::string(defaultOutputName);
  openMoreTables({});
}

void GrossIncomeExport::openMoreTables(std::vector<RelationManager*> relations, std::vector<TableManager*> used) {
  relations.insert(relations.begin(), &RELATE_CBTES);
  used.insert(used.begin(), {&ACCESS_CBTES_RETEN, &ACCESS_CBTES_RETEN_TIPOS, &ACCESS_CBTES_TIPOS});
  openTables(std::move(relations), std::move(used));
}

void GrossIncomeExport::InitOwnControls() {
  if (KeepTitle) window().setCaption(title_);
  enableTypeButton();
  InitProcedureControls();
}

void GrossIncomeExport::enableTypeButton() {
  if (window().find(TypeButton)) window().enable(TypeButton, Loc_FiltrarTipo != 0);
}

void GrossIncomeExport::ControlAccepted(int control) {
  if (control == 0) return;
  if (control == TypeCheck) {
    // The box only enables the button: a list chosen before still applies.
    enableTypeButton();
    Reset(true);
  } else if (control == TypeButton) {
    chooseTypes();
  }
}

void GrossIncomeExport::chooseTypes() {
  Update();
  GLOBALREQUEST = 4;
  RETENCIONES_TIPOS_ELEGIRCONTAG();
  Reset(true);
  Loc_FiltroCbte = typeListFromTags(kWithholdingTypeTagSet);
}

Filters GrossIncomeExport::filters() const {
  return {Loc_FiltroCbte, GLO_ID_UNID_NEGOCIO, Loc_FechaTipo, Loc_FechaDesde, Loc_FechaHasta};
}

std::string GrossIncomeExport::statementOf(std::string_view base) const { return filteredStatement(base, filters()); }

void GrossIncomeExport::traceStep(std::string_view embed, std::string_view text) const {
  DebugTrace(0, "APP: TOLV. Proc: " + procedureName() + ". Embed: " + std::string(embed) + ". " + std::string(text));
}

void GrossIncomeExport::failWith(const std::string& text) {
  message(text, "Error", MessageIcon::Exclamation);
  failRun();
}

uint8_t GrossIncomeExport::forEachRow(const std::function<void()>& eachRow,
                                      const std::function<std::string()>& describeRow) {
  // A period without lines gives an empty file; a statement that could not
  // be read must not look like one.
  const std::string unread = "No se pudieron leer las retenciones y percepciones del período.|";
  if (SQL.EXEC(GLO_QUERY) != 0) {
    failWith(unread + dataFailureText());
    return kLevelNotify;
  }
  for (;;) {
    const int rc = SQL.NEXT();
    if (rc == kErrRecordNotAvailable) break;
    if (rc != 0) {
      failWith(unread + dataFailureText());
      return kLevelNotify;
    }
    try {
      eachRow();
    } catch (const ValueRefused& e) {
      failWith(describeRow() + ": " + e.what() + ".|El archivo " + Writer.FILENAME +
               " quedó incompleto y no debe presentarse.");
      return kLevelNotify;
    }
  }
  return kLevelBenign;
}

}  // namespace tolv::ib
