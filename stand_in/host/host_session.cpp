// The host's database and globals.
#include "stand_in/host/host_session.h"

#include "platform/datalib.h"
#include "platform/runtime.h"

namespace tolv::host {
namespace {

// Prepares the data library for a run. The database comes first: naming it brings up its schema
// and picks a default company, and the globals set afterwards can replace that choice. Parameters
// are added only where their row is absent. Each function stops at its first failure, leaves a
// message in `error` and returns false; what its earlier steps set is not undone.
constexpr const char* kUserGlobal = "USUARIO";

bool isUserGlobal(const std::string& name) { return upper(name) == kUserGlobal; }

// At most nine digits keep the number within int32_t and stop stol from throwing: 999999999
// passes, ten digits are refused even when they would fit. An empty text, a sign or a blank is
// refused too, and `user` is then left untouched.
bool parseUser(const std::string& text, int32_t& user) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  user = static_cast<int32_t>(std::stol(text));
  return true;
}

}  // namespace

bool openHostDatabase(const std::string& path, std::string& error) {
  if (directoryExists(path)) {
    error = "the database \"" + path + "\" is a folder, not a database file";
    return false;
  }
  setDatabasePath(path);
  if (ensureDictionarySchema() != 0) {
    const DataError& failure = lastDataError();
    std::string why = failure.engineMessage.empty() ? failure.text : failure.engineMessage;
    error = "cannot use the database \"" + path + "\": " + why;
    closeThreadConnection();
    return false;
  }
  // The host works for one company; without --global it is the database's
  // first, as the host's sign-in offers that one first.
  int64_t first = longFromText(SQL.FETCH(1, "SELECT MIN(Id_Empresa) FROM Empresas"));
  // A first of 0 means there is no company to choose, and the global keeps its value.
  if (first != 0) GLO_ID_EMPRESA = static_cast<int32_t>(first);
  return true;
}

bool ensureSystemParameters(std::vector<std::string>& added, std::string& error) {
  struct Parameter {
    const char* name;
    const char* description;
    int value;
  };
  static constexpr Parameter kParameters[] = {
      {"LockTimeOut", "Segundos de espera por un bloqueo", 15},
      {"Idioma", "Idioma de las ventanas", 0},
  };
  for (const Parameter& p : kParameters) {
    if (SQL.FETCH(1, "SELECT COUNT(*) FROM xParametros WHERE Id_SetDatos = 0 AND Id_Parametro = ?",
                  {db::Value(p.name)}) != "0")
      continue;
    if (SQL.EXEC("INSERT INTO xParametros (Id_SetDatos, Id_Parametro, Descripcion, Tipo_Dato, Valor_Integer) "
                 "VALUES (0, ?, ?, 'INTEGER', ?)",
                 {db::Value(p.name), db::Value(p.description), db::Value(int64_t{p.value})}) != 0) {
      const DataError& failure = SQL.LastError();
      error = std::string("cannot add the system parameter ") + p.name + ": " +
              (failure.engineMessage.empty() ? failure.text : failure.engineMessage);
      return false;
    }
    added.emplace_back(p.name);
  }
  SQL.Close();
  return true;
}

bool setHostGlobals(const std::vector<std::pair<std::string, std::string>>& globals, std::string& error) {
  int32_t user = kDefaultUser;
  for (const auto& [name, value] : globals) {
    if (isUserGlobal(name)) {
      if (!parseUser(value, user)) {
        error = "--global " + name + "=" + value + ": the user is a number";
        return false;
      }
      continue;
    }
    if (!setGlobal(name, value)) {
      // guiCommand looks for the "--global" at the start of this message to return 2, a bad
      // argument, instead of 1.
      error = "--global " + name + "=" + value + ": " +
              (globalValue(name) ? "the value does not fit that global" : "no global of that name");
      return false;
    }
  }
  // Reached only once every global was accepted; of several USUARIO entries the last one counts.
  Security.SetUserNumber(user);
  return true;
}

}  // namespace tolv::host
