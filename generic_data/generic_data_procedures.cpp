// One line per exported procedure of this folder.
#include "generic_data/generic_data_procedures.h"

#include "generic_data/campo_tipo.h"
#include "generic_data/export_precios_dos.h"
#include "generic_data/export_proveedores_txt.h"
#include "generic_data/import_pagos_rio.h"
#include "generic_data/importador_tablas.h"
#include "generic_data/importar_cbtes.h"
#include "generic_data/importar_cupones.h"
#include "generic_data/vtas_tar_export.h"

namespace tolv {

// Fills the registry it is given with this folder's procedures, pairing each name with the
// function that runs it. Seven go in through add; Campo:Tipo alone goes through addTextFunction.
// The names are plain strings, so a misspelt one still compiles and registers under the wrong
// name.
void registerGenericDataProcedures(ProcedureRegistry& registry) {
  registry.addTextFunction("Campo:Tipo", Campo_Tipo);
  registry.add("Importador_Tablas", Importador_Tablas);
  registry.add("Export:Proveedores:Txt", Export_Proveedores_Txt);
  registry.add("Importar:Cbtes", Importar_Cbtes);
  registry.add("Importar:Cupones", Importar_Cupones);
  registry.add("Import:PagosRio", Import_PagosRio);
  registry.add("Export:Precios:Dos", Export_Precios_Dos);
  registry.add("Vtas:Tar:Export", Vtas_Tar_Export);
}

}  // namespace tolv
