// One line per exported procedure of this folder.
#include "generic_data/generic_data_procedures.h"

#include "generic_data/import_pagos_rio.h"
#include "generic_data/importar_cbtes.h"
#include "generic_data/importar_cupones.h"

namespace tolv {

void registerGenericDataProcedures(ProcedureRegistry& registry) {
  registry.add("Importar:Cbtes", Importar_Cbtes);
  registry.add("Importar:Cupones", Importar_Cupones);
  registry.add("Import:PagosRio", Import_PagosRio);
}

}  // namespace tolv
