// One line per exported procedure of this folder.
#include "health/health_procedures.h"

namespace tolv {

void registerHealthProcedures(ProcedureRegistry& registry) {
  (void)registry;
}

}  // namespace tolv
