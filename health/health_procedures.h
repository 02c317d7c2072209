// The registration list of the health agencies' (PAMI and ANMAT) procedures: every exported procedure
// of this folder, added to the library's registry under the name the host
// calls it by. Called once while the library loads.
#pragma once

#include "frame/lifetime/procedure_registry.h"

namespace tolv {

void registerHealthProcedures(ProcedureRegistry& registry);

}  // namespace tolv
