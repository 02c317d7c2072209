// The user's remembered window variables: one row per user, procedure,
// preset and variable in SEG_USUARIOS_VAR, with the settings file in use as
// the older store read when a row is missing (and never written back).
//
// Thread safety: each call uses the calling thread's table manager; the
// settings manager is shared and locks itself.
#pragma once

#include <string>
#include <string_view>

namespace tolv {

// The saved value (at most 5000 characters), or "" when there is none.
// Callers compare without trailing blanks, so the value is returned clipped.
std::string FetchUserVar(std::string_view procedure, std::string_view variable,
                         int useTable = 1, int preset = 0);
void SaveUserVar(std::string_view procedure, std::string_view variable, std::string_view value,
                 int useTable = 1, int preset = 0);

}  // namespace tolv
