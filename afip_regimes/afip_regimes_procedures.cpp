// One line per exported procedure of the AFIP withholding and special-regime
// files and the AFIP imports.
#include "afip_regimes/afip_regimes_procedures.h"

#include "afip_regimes/afip_fact_apocri_import.h"
#include "afip_regimes/export_cuotas_escuelas_privadas.h"
#include "afip_regimes/export_cuotas_prepagas.h"
#include "afip_regimes/export_ret_perc_iva_sufridas.h"
#include "afip_regimes/export_reten_ganancias.h"
#include "afip_regimes/export_reten_segsocial.h"
#include "afip_regimes/export_rg1547.h"
#include "afip_regimes/importar_cbtes_afip.h"

namespace tolv {

// Hands the registry each procedure's name with the function that runs it; none is called here, so
// registering opens no window. The names are plain text, so the compiler cannot catch a misspelled
// one.
void registerAfipRegimesProcedures(ProcedureRegistry& registry) {
  registry.add("Export:RG1547", Export_RG1547);
  // Same text as fact_apocri::kProcedureName but a separate literal, so a rename must change both.
  registry.add("Afip_Fact_Apocri:Import", Afip_Fact_Apocri_Import);
  registry.add("Export:Ret_Perc_Iva_Sufridas", Export_Ret_Perc_Iva_Sufridas);
  registry.add("Export:Reten_Ganancias", Export_Reten_Ganancias);
  // The one name without a colon, so it matches its function's name exactly.
  registry.add("ImportarCbtesAFIP", ImportarCbtesAFIP);
  registry.add("Export:Reten_SegSocial", Export_Reten_SegSocial);
  registry.add("Export:Cuotas_Prepagas", Export_Cuotas_Prepagas);
  registry.add("Export:Cuotas_EscuelasPrivadas", Export_Cuotas_EscuelasPrivadas);
}

}  // namespace tolv
