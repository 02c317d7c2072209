// One line per exported procedure of the provincial gross-income exports.
#include "prov_gross_income_exports/prov_gross_income_exports_procedures.h"

#include "prov_gross_income_exports/export_percep_ib.h"
#include "prov_gross_income_exports/export_percep_ib_cobradas.h"
#include "prov_gross_income_exports/export_percep_ib_realizadas_agip.h"
#include "prov_gross_income_exports/export_percep_realizadas.h"
#include "prov_gross_income_exports/export_percep_realizadas_old.h"
#include "prov_gross_income_exports/export_reten_ib_realizadas.h"
#include "prov_gross_income_exports/export_reten_realizadas_old.h"
#include "prov_gross_income_exports/export_reten_sufridas.h"

namespace tolv {

// Fills the given registry with the provincial perception and withholding exports, pairing the
// text name of each procedure with the function that runs it. The text is independent of the
// function's identifier, so renaming a function in C++ leaves the registered name as it was, while
// editing the text registers the export under a different name. A new export needs its header
// included above and its own add call here.
void registerProvGrossIncomeExportsProcedures(ProcedureRegistry& registry) {
  registry.add("Export:Percep_IB_Realizadas", Export_Percep_IB_Realizadas);
  registry.add("Export:Percep_IB_Cobradas", Export_Percep_IB_Cobradas);
  registry.add("Export:Percep_IB", Export_Percep_IB);
  registry.add("Export:Percep_IB_Realizadas_OLD", Export_Percep_IB_Realizadas_OLD);
  registry.add("Export:Percep_IB_Realizadas_AGIP", Export_Percep_IB_Realizadas_AGIP);
  registry.add("Export:Reten_IB", Export_Reten_IB);
  registry.add("Export:Reten_IB_Realizadas", Export_Reten_IB_Realizadas);
  registry.add("Export:Reten_IB_Realizadas_OLD", Export_Reten_IB_Realizadas_OLD);
}

}  // namespace tolv
