// SF_Afil_Directo, SF_Afil_AportOS and SF_Afil_aCargoEmp: how a client's
// health plan is paid, from its Clientes.Afil_Tipo. Each takes a client id
// and answers "S" or "N": a blank or 'D' kind is a direct affiliate, 'O'
// contributes through social security, 'E' is paid by its employer. A client
// that is not there, or a NULL id, answers "N" to all three.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/database.h"
#include "platform/runtime/values.h"

namespace tolv::db {

void registerAfiliacionFunctions();

namespace {

// The client's kind in capitals, or nothing when there is no such client.
std::optional<std::string> affiliationKind(Connection& connection, const Value& client) {
  if (client.isNull()) return std::nullopt;
  std::unique_ptr<Statement> query = connection.prepare("SELECT Afil_Tipo FROM Clientes WHERE Id_Cliente = ?");
  if (!query) throw std::runtime_error(connection.lastError().message);
  query->bind(1, Value(client.asInteger()));
  if (!query->step()) {
    if (query->failed()) throw std::runtime_error(query->error().message);
    return std::nullopt;
  }
  return upper(trim(query->value(0).asText()));
}

ScalarFunction answersYesFor(bool (*test)(const std::string& kind)) {
  return [test](Connection& connection, const std::vector<Value>& arguments) {
    const std::optional<std::string> kind = affiliationKind(connection, arguments[0]);
    return Value(kind && test(*kind) ? "S" : "N");
  };
}

}  // namespace

void registerAfiliacionFunctions() {
  registerScalarFunction("SF_Afil_Directo", 1,
                         answersYesFor([](const std::string& kind) { return kind.empty() || kind == "D"; }));
  registerScalarFunction("SF_Afil_AportOS", 1, answersYesFor([](const std::string& kind) { return kind == "O"; }));
  registerScalarFunction("SF_Afil_aCargoEmp", 1, answersYesFor([](const std::string& kind) { return kind == "E"; }));
}

}  // namespace tolv::db
