// One line per exported procedure of this folder.
#include "generic_data/generic_data_procedures.h"

namespace tolv {

void registerGenericDataProcedures(ProcedureRegistry& registry) {
  (void)registry;
}

}  // namespace tolv
