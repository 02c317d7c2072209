// One line per exported procedure of the member accounts.
#include "member_accounts/member_accounts_procedures.h"

#include "member_accounts/bajas_por_fallecimiento.h"
#include "member_accounts/calculo_intereses.h"
#include "member_accounts/cargos_importar.h"
#include "member_accounts/haberes_transferencias.h"
#include "member_accounts/importar_archivos_iaf.h"
#include "member_accounts/importar_archivos_saldos.h"

namespace tolv {

// Pairs each exported procedure name with the function that runs it. The names are the registry's
// keys and keep their colons, which a C++ identifier cannot hold, so the functions have
// underscores there; renaming a function leaves its key as it is, but changing a string changes
// the key.
void registerMemberAccountsProcedures(ProcedureRegistry& registry) {
  registry.add("BajasPorFallecimiento", BajasPorFallecimiento);
  registry.add("Calculo:Intereses:CajasAhorro", Calculo_Intereses_CajasAhorro);
  registry.add("Calculo:Intereses:Descubierto", Calculo_Intereses_Descubierto);
  registry.add("Cargos:Importar", Cargos_Importar);
  registry.add("Haberes:Transferencias", Haberes_Transferencias);
  registry.add("Importar:Archivos:IAF", Importar_Archivos_IAF);
  registry.add("Importar:Archivos:Saldos", Importar_Archivos_Saldos);
}

}  // namespace tolv
