// The list of the database's routines (see database_routines.h): a routine's
// unit declares its registration function here and it is called below.
#include "stand_in/sqlite/database_routines.h"

#include <mutex>

namespace tolv::db {

void registerCtasContablesGenerar();
void registerAfiliacionFunctions();
void registerFactApocrifasImport();
void registerPadronIibbImport();
void registerPercepIibbFunctions();

void registerDatabaseRoutines() {
  static std::once_flag once;
  std::call_once(once, [] {
    // One line per routine.
    registerCtasContablesGenerar();
    registerAfiliacionFunctions();
    registerFactApocrifasImport();
    registerPadronIibbImport();
    registerPercepIibbFunctions();
  });
}

}  // namespace tolv::db
