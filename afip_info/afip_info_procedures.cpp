// One line per exported procedure of the AFIP information files.
#include "afip_info/afip_info_procedures.h"

#include "afip_info/export_citi_compras.h"
#include "afip_info/export_rg1361.h"
#include "afip_info/export_rg1575.h"
#include "afip_info/fac_elect_header_file.h"
#include "afip_info/reg_info_vtas_compras.h"
#include "afip_info/reg_info_vtas_compras_csv.h"
#include "afip_info/sujetos_vinculados.h"

namespace tolv {

// Fills the caller's registry with the AFIP export procedures, pairing each textual name with the
// function that runs it; a further export needs its header included above and its own entry here,
// through add or, as Fac_Elect:GenerarArchivo does, through addLong.
void registerAfipInfoProcedures(ProcedureRegistry& registry) {
  registry.add("Export:RG_1361_2002", Export_RG_1361_2002);
  registry.add("Export:citi_compras", Export_citi_compras);
  registry.add("Export:RG_1575_2003", Export_RG_1575_2003);
  registry.addLong("Fac_Elect:GenerarArchivo", Fac_Elect_GenerarArchivo);
  registry.add("Reg_Info_Vtas_Compras_csv", Reg_Info_Vtas_Compras_csv);
  registry.add("Reg_Info_Vtas_Compras", Reg_Info_Vtas_Compras);
  registry.add("Sujetos_Vinculados", Sujetos_Vinculados);
}

}  // namespace tolv
