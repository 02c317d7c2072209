// One line per exported procedure of the AFIP information files.
#include "afip_info/afip_info_procedures.h"

#include "afip_info/export_rg1361.h"
#include "afip_info/fac_elect_header_file.h"

namespace tolv {

void registerAfipInfoProcedures(ProcedureRegistry& registry) {
  registry.add("Export:RG_1361_2002", Export_RG_1361_2002);
  registry.addLong("Fac_Elect:GenerarArchivo", Fac_Elect_GenerarArchivo);
}

}  // namespace tolv
