// The frame's own exported procedures (beside TOLV:INIT and TOLV:KILL): the
// list that load() registers first, before the subsystems' lists.
#pragma once

#include "frame/lifetime/procedure_registry.h"

namespace tolv {

void registerFrameProcedures(ProcedureRegistry& registry);

}  // namespace tolv
