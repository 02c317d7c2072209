// One line per exported procedure of the AFIP information files.
#include "afip_info/afip_info_procedures.h"

namespace tolv {

void registerAfipInfoProcedures(ProcedureRegistry& registry) {
  (void)registry;
}

}  // namespace tolv
