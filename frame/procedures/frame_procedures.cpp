// The frame's registration list: one line per exported procedure of the
// frame, its name as the host calls it and its entry function
// (registry.add("Export:RECE", Export_RECE)).
#include "frame/procedures/frame_procedures.h"

#include "frame/procedures/export_rece.h"

namespace tolv {

void registerFrameProcedures(ProcedureRegistry& registry) { registry.add("Export:RECE", Export_RECE); }

}  // namespace tolv
