// The user's remembered window variables: one row per user, procedure,
// preset and variable in SEG_USUARIOS_VAR, with the settings file in use as
// the older store read when a row is missing (and never written back).
//
// Thread safety: each call uses the calling thread's table manager; the
// settings manager is shared and locks itself. A look-up and the insert or
// update that follows it run in one transaction, so two threads saving (or
// first reading) the same variable at once keep one row, the last save
// winning, and neither meets a duplicate key.
#pragma once

#include <string>
#include <string_view>

namespace tolv {

// The saved value (at most 5000 characters), or "" when there is none.
// Callers compare without trailing blanks, so the value is returned clipped.
// useTable 0: the settings file alone; otherwise a missing row is made from
// the settings file's entry (blank when absent). Procedure and variable are
// cut to 100 characters in the row. A table that cannot be opened shows
// "Error al intentar abrir Seg_Usuarios_Var:" with the error and gives "".
std::string FetchUserVar(std::string_view procedure, std::string_view variable,
                         int useTable = 1, int preset = 0);
void SaveUserVar(std::string_view procedure, std::string_view variable, std::string_view value,
                 int useTable = 1, int preset = 0);

}  // namespace tolv
