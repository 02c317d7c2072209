// One line per exported procedure of the provincial rate-roll imports.
#include "prov_rate_rolls/prov_rate_rolls_procedures.h"

#include "prov_rate_rolls/caba_rate_roll_ant211221.h"
#include "prov_rate_rolls/province_rate_rolls.h"
#include "prov_rate_rolls/server_side_rate_import.h"

namespace tolv {

void registerProvRateRollsProcedures(ProcedureRegistry& registry) {
  // Each name is spelled exactly as in the procedure field of its RateRollForm, under which the
  // window's options are remembered, so a rename has to be made in both places. The two Ant
  // entries run functions of their own and are not aliases of the plain CABA and ARBA ones.
  registry.add("IB:CABA:Import:Porc:Ant211221", IB_CABA_Import_Porc_Ant211221);
  registry.add("IB:ARBA:Import:Porc", IB_ARBA_Import_Porc);
  registry.add("IB:CABA:Import:Porc", IB_CABA_Import_Porc);
  registry.add("IB:STAFE:Import:Porc", IB_STAFE_Import_Porc);
  registry.add("IB:ARBA:Import:Porc:Ant211215", IB_ARBA_Import_Porc_Ant211215);
  registry.add("IB:BA:Import:Porc", IB_BA_Import_Porc);
  registry.add("IB:Formosa:Import:Porc", IB_Formosa_Import_Porc);
  registry.add("IB:Salta:Import:Porc", IB_Salta_Import_Porc);
  registry.add("IB:Tucuman:Import:Porc", IB_Tucuman_Import_Porc);
}

}  // namespace tolv
