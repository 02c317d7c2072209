// Campo:Tipo: the column's type letter from the database's column catalogue.
#include "generic_data/campo_tipo.h"

#include <array>
#include <utility>

#include "frame/lifetime/debug_trace.h"
#include "frame/lifetime/library_lifetime.h"
#include "frame/lifetime/session_settings.h"
#include "platform/classlib.h"
#include "platform/datalib.h"
#include "platform/dictionary/xrespuesta.h"
#include "platform/runtime.h"

namespace tolv {
namespace campo_tipo {

namespace {

// The catalogue's type names that have a letter; any other has none.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kLetters{{
    {"CHAR", "S"},
    {"DATETIME", "D"},
    {"DECIMAL", "N"},
    {"INT", "N"},
    {"SMALLINT", "N"},
    {"TEXT", "S"},
    {"TINYINT", "N"},
    {"VARCHAR", "S"},
    {"BIGINT", "N"},
}};

// Opens the answer table for the call and sets the session as every window
// does; closes the table again however the call ends.
class TypeQuery {
 public:
  TypeQuery() {
    // The opening's answer does not matter: XRESP answers either way.
    (void)RELATE_XRESPUESTA.Open();
    opened_ = true;
    DirtyRead();
    SetLockTimeOut();
  }
  ~TypeQuery() {
    if (opened_) RELATE_XRESPUESTA.Close();
  }
  TypeQuery(const TypeQuery&) = delete;
  TypeQuery& operator=(const TypeQuery&) = delete;

 private:
  bool opened_ = false;
};

}  // namespace

std::string letterOf(std::string_view catalogueType) {
  const std::string name = upper(clip(catalogueType));
  for (const auto& [type, letter] : kLetters)
    if (name == type) return std::string(letter);
  return " ";
}

CatalogueColumn lookUp(std::string_view table, std::string_view column) {
  ErrorClass* errors = errorHandlerInUse();
  DebugTrace(0, "Ingreso al Procedimiento: " + (errors != nullptr ? errors->GetProcedureName() : std::string()));
  TypeQuery query;
  CatalogueColumn found;
  if (XRESP(kCatalogueQuery, {db::Value(clip(table)), db::Value(clip(column))}) != 0) return found;
  // A query without a row leaves the answer cleared, never the last one's.
  if (clip(XR.C3).empty()) return found;
  found.dataType = clip(XR.C1);
  found.letter = letterOf(XR.C1);
  found.table = clip(XR.C2);
  found.column = clip(XR.C3);
  const std::string length = clip(XR.C4);
  found.maxLength = length.empty() ? -1 : longFromText(length);
  if (found.maxLength <= 0) found.maxLength = -1;
  return found;
}

}  // namespace campo_tipo

std::string Campo_Tipo(std::string_view table, std::string_view column) {
  return campo_tipo::lookUp(table, column).letter;
}

}  // namespace tolv
