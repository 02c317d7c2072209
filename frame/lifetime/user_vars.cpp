// The user's remembered window variables over SEG_USUARIOS_VAR, with the
// settings file in use as the older store.
#include "frame/lifetime/user_vars.h"

#include <string>

#include "frame/lifetime/library_lifetime.h"
#include "frame/data/silent_errors.h"
#include "platform/classlib.h"
#include "platform/datalib.h"
#include "platform/dictionary/seg_usuarios_var.h"
#include "platform/runtime.h"

namespace tolv {
namespace {

constexpr size_t kNameLength = 100;    // Procedimiento and Variable
constexpr size_t kValueLength = 5000;  // Valor

std::string settingsValue(std::string_view procedure, std::string_view variable) {
  INIClass* settings = settingsInUse();
  if (settings == nullptr) return {};
  return settings->Fetch(procedure, variable);
}

void writeSettingsValue(std::string_view procedure, std::string_view variable, std::string_view value) {
  INIClass* settings = settingsInUse();
  if (settings != nullptr) settings->Update(procedure, variable, value);
}

// Opens the table for one call; on failure tells the user, as a read then
// gives blanks and a save is lost.
bool openUserVars() {
  int code;
  {
    SilentErrors quiet(ACCESS_SEG_USUARIOS_VAR);
    code = ACCESS_SEG_USUARIOS_VAR.Open();
  }
  if (code != 0) {
    message("Error al intentar abrir Seg_Usuarios_Var:" + lastDataError().text);
    return false;
  }
  ACCESS_SEG_USUARIOS_VAR.UseFile();
  return true;
}

// The row's key in the buffer: the current user, procedure, preset, variable.
void fillKey(std::string_view procedure, std::string_view variable, int preset) {
  ACCESS_SEG_USUARIOS_VAR.Clear();
  SEGV.Id_Usuario = toShort(Security.UserNumber());
  SEGV.Procedimiento = sub(procedure, 1, kNameLength);
  SEGV.Id_Preset = toShort(preset);
  SEGV.Variable = sub(variable, 1, kNameLength);
}

bool fetchRow() { return ACCESS_SEG_USUARIOS_VAR.Fetch(SEG_USUARIOS_VAR_Record::PorUsuProcVar) == 0; }

}  // namespace

std::string FetchUserVar(std::string_view procedure, std::string_view variable, int useTable, int preset) {
  if (useTable == 0) return clip(sub(settingsValue(procedure, variable), 1, kValueLength));
  if (!openUserVars()) return {};
  std::string value;
  fillKey(procedure, variable, preset);
  if (fetchRow()) {
    value = SEGV.Valor;
  } else {
    value = sub(settingsValue(procedure, variable), 1, kValueLength);
    // The look-up and the insert go in one transaction, so that a second
    // window reading the same variable at the same moment finds this row
    // instead of adding a duplicate of it.
    Transaction transaction;
    fillKey(procedure, variable, preset);
    if (fetchRow()) {
      value = SEGV.Valor;
    } else {
      fillKey(procedure, variable, preset);
      SEGV.Valor = value;
      ACCESS_SEG_USUARIOS_VAR.Insert();
    }
    transaction.commit();
  }
  ACCESS_SEG_USUARIOS_VAR.Close();
  return clip(value);
}

void SaveUserVar(std::string_view procedure, std::string_view variable, std::string_view value, int useTable,
                 int preset) {
  if (useTable == 0) {
    writeSettingsValue(procedure, variable, sub(value, 1, kValueLength));
    return;
  }
  if (!openUserVars()) return;
  {
    // One transaction, so that two windows closing together update the one
    // row (the last wins) rather than both inserting it.
    Transaction transaction;
    fillKey(procedure, variable, preset);
    if (fetchRow()) {
      SEGV.Valor = sub(value, 1, kValueLength);
      ACCESS_SEG_USUARIOS_VAR.Update();
    } else {
      fillKey(procedure, variable, preset);
      SEGV.Valor = sub(value, 1, kValueLength);
      ACCESS_SEG_USUARIOS_VAR.Insert();
    }
    transaction.commit();
  }
  ACCESS_SEG_USUARIOS_VAR.Close();
}

}  // namespace tolv
