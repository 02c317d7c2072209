// One line per exported procedure of the AFIP withholding and special-regime
// files and the AFIP imports.
#include "afip_regimes/afip_regimes_procedures.h"

namespace tolv {

void registerAfipRegimesProcedures(ProcedureRegistry& registry) {
  (void)registry;
}

}  // namespace tolv
