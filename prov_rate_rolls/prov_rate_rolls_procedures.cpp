// One line per exported procedure of the provincial rate-roll imports.
#include "prov_rate_rolls/prov_rate_rolls_procedures.h"

#include "prov_rate_rolls/caba_rate_roll_ant211221.h"

namespace tolv {

void registerProvRateRollsProcedures(ProcedureRegistry& registry) {
  registry.add("IB:CABA:Import:Porc:Ant211221", IB_CABA_Import_Porc_Ant211221);
}

}  // namespace tolv
