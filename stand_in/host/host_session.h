// What the host sets up before it calls a procedure: the database it names
// and the globals and current user it gives the library.
//
// Runs on the host's main thread before the procedure; the data library
// keeps what is set here for every thread.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tolv::host {

// Names the database file for the data library, creating it when missing,
// and makes sure it has every table of the dictionary; the current company
// (GLO:ID_EMPRESA) becomes the database's first one, which a --global given
// afterwards overrides. false with a message naming the file when it is a
// folder, cannot be created or is not a database.
bool openHostDatabase(const std::string& path, std::string& error);

// Adds the system parameters that every window reads, as an installed
// database has them, where the database lacks them: "LockTimeOut" (15
// seconds) and "Idioma" (language 0). Gives the names added; false with a
// message when the database refuses them.
bool ensureSystemParameters(std::vector<std::string>& added, std::string& error);

// The host's user when --global names none.
inline constexpr int kDefaultUser = 1;

// Sets the host's globals in order (GLO:ID_EMPRESA=1, Glo:Dbg_Archivo=1, a
// date as yyyy-mm-dd, dd/mm/yyyy or yyyymmdd) and the current user (USUARIO=N, else
// kDefaultUser). false with a message naming the first one that is unknown
// or whose value does not fit.
bool setHostGlobals(const std::vector<std::pair<std::string, std::string>>& globals, std::string& error);

}  // namespace tolv::host
