// One line per exported procedure of this folder.
#include "health/health_procedures.h"

#include "health/export_planilla_anmat.h"
#include "health/export_planilla_pami.h"
#include "health/validacion_pami.h"

namespace tolv {

void registerHealthProcedures(ProcedureRegistry& registry) {
  registry.add("Export:Planilla:PAMI", Export_Planilla_PAMI);
  registry.add("Validacion:PAMI", Validacion_PAMI);
  registry.add("Reconfirmacion:PAMI", Reconfirmacion_PAMI);
  registry.add("Export:Planilla:Anmat", Export_Planilla_Anmat);
}

}  // namespace tolv
