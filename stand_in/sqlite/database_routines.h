// The database's own stored procedures (QRT_...) and scalar functions
// (XF_..., SF_...), implemented in C++ by the SQLite stand-in. Each routine
// lives in a unit of its own in this folder and is registered from
// registerDatabaseRoutines, which the first connection calls once, so the
// routines are there in every program that opens the database, with no
// reliance on static initialisation order or on the linker keeping a unit
// nothing names.
#pragma once

namespace tolv::db {

void registerDatabaseRoutines();

}  // namespace tolv::db
