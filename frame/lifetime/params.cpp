// System parameters: reading a parameter by name from XPARAM's cache, the
// reaction to a missing one, the conversion by type, adding a parameter to
// the table and the cache, and loading the cache from XPARAMETROS.
#include "frame/lifetime/params.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <mutex>
#include <optional>

#include "platform/classlib.h"
#include "platform/datalib.h"
#include "platform/dictionary/xparametros.h"
#include "platform/runtime.h"

namespace tolv {
namespace {

constexpr std::string_view kCaption = "ERROR! - Ruvo_Parametros";

// The runtime's last error, as the boxes quote it: "(code) text".
std::string runtimeErrorPart() {
  const ErrorStatusClass& status = threadErrorStatus();
  return "||Error: (" + std::to_string(status.ErrorCode()) + ") " + status.Error() + ".";
}

std::string head(std::string_view text, size_t n) { return sub(text, 1, static_cast<long>(n)); }

std::string typeName(std::string_view type) { return upper(clip(type)); }

// What LoadParams filled the cache from: the database and the data set.
std::mutex gLoadMutex;
std::string gLoadedFrom;  // "" until loaded

}  // namespace

// ---------------------------------------------------------------- ParamValue

ParamValue ParamValue::ofText(std::string_view text) {
  ParamValue v;
  v.kind = Kind::Text;
  v.text = std::string(text);
  return v;
}

ParamValue ParamValue::ofWhole(int64_t whole) {
  ParamValue v;
  v.kind = Kind::Whole;
  v.whole = whole;
  return v;
}

ParamValue ParamValue::ofReal(double real) {
  ParamValue v;
  v.kind = Kind::Real;
  v.real = real;
  return v;
}

std::string ParamValue::asText() const {
  switch (kind) {
    case Kind::Text: return text;
    case Kind::Whole: return std::to_string(whole);
    case Kind::Real: {
      if (!std::isfinite(real)) return "0";
      // The shortest plain decimal that reads back as the same number.
      char buffer[400];
      auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, real, std::chars_format::fixed);
      if (ec != std::errc()) return "0";
      return std::string(buffer, end);
    }
  }
  return text;
}

Decimal ParamValue::asDecimal() const {
  switch (kind) {
    case Kind::Text: return numberFromText(text);
    case Kind::Whole: return Decimal(whole);
    case Kind::Real:
      try {
        return Decimal::parse(asText());
      } catch (const std::exception&) {
        return Decimal(0);
      }
  }
  return Decimal(0);
}

int64_t ParamValue::asLong() const {
  switch (kind) {
    case Kind::Text: return longFromText(text);
    case Kind::Whole: return whole;
    case Kind::Real: {
      if (!std::isfinite(real)) return 0;
      double t = std::trunc(real);
      if (t >= 9.2e18) return std::numeric_limits<int64_t>::max();
      if (t <= -9.2e18) return std::numeric_limits<int64_t>::min();
      return static_cast<int64_t>(t);
    }
  }
  return 0;
}

// ---------------------------------------------------------------- loading

void ForgetParamsLoaded() {
  std::lock_guard lock(gLoadMutex);
  gLoadedFrom.clear();
}

void LoadParams() {
  const std::string path = databasePath();
  if (path.empty()) return;
  const int16_t set = XPARAM.SetDatos.load();
  const std::string key = path + "\n" + std::to_string(set);
  std::lock_guard lock(gLoadMutex);
  if (gLoadedFrom == key) return;

  // A statement of its own on this thread's connection, so that neither the
  // SQL object's rows nor the XPARAMETROS record buffer of a procedure
  // running here are disturbed.
  std::shared_ptr<db::Connection> connection = threadConnection();
  if (!connection) return;
  std::unique_ptr<db::Statement> statement = connection->prepare(
      "SELECT Id_Parametro, Descripcion, Tipo_Dato, Valor_String, Valor_Integer, Valor_Date, "
      "Valor_Time, Valor_Decimal, Valor_Memo FROM xParametros WHERE Id_SetDatos = ?");
  if (!statement || !statement->bind(1, db::Value(set))) return;
  while (statement->step()) {
    ParamEntry entry;
    entry.id = ParametersClass::idOf(statement->value(0).asText());
    if (entry.id.empty()) continue;
    entry.description = head(clip(statement->value(1).asText()), 80);
    entry.type = head(clip(statement->value(2).asText()), 10);
    entry.textValue = head(statement->value(3).asText(), 40);
    entry.integerValue = toLong(statement->value(4).asInteger());
    entry.dateValue = statement->value(5).asDate();
    entry.timeValue = statement->value(6).asTime();
    try {
      entry.decimalValue.assign(statement->value(7).asDecimal(4));
    } catch (const std::exception&) {
      // A value beyond DECIMAL(15,4) stays 0 rather than losing the others.
    }
    entry.memoValue = head(statement->value(8).asText(), 5000);
    XPARAM.Add(std::move(entry));  // an entry cached already is kept
  }
  if (statement->failed()) return;  // tried again on the next call
  gLoadedFrom = key;
}

// ---------------------------------------------------------------- reading

ParamValue ConvertParamType(const ParamEntry& entry, std::string_view type) {
  const std::string t = typeName(type);
  if (t == "STRING") return ParamValue::ofText(fit(entry.textValue, 40));
  if (t == "INTEGER") return ParamValue::ofWhole(entry.integerValue);
  if (t == "DATE") return ParamValue::ofWhole(entry.dateValue);
  if (t == "TIME") return ParamValue::ofWhole(entry.timeValue);
  if (t == "DECIMAL") return ParamValue::ofReal(entry.decimalValue.toDouble());
  if (t == "MEMO") return ParamValue::ofText(fit(entry.memoValue, 5000));
  if (t == "FOLDER") return ParamValue::ofText("");
  message("Ocurrio un error al interpretar el tipo de dato.||Error: Tipo de dato desconocido.", kCaption,
          MessageIcon::Stop);
  stop("XPARAMS : ERROR SERIO TIPO DE DATO NO RECONOCIDO = " + std::string(type));
}

ParamValue GetParam(std::string_view name) {
  LoadParams();
  // Each reader gets its own copy of the entry, so readers on other threads
  // (and entries added meanwhile) cannot move it under this one.
  if (std::optional<ParamEntry> entry = XPARAM.Find(ParametersClass::idOf(name)))
    return ConvertParamType(*entry, entry->type);

  if (XPARAM.Interactive.load() != 0) {
    message("Ocurrio un error al recuperar el parametro.|El parametro " + clip(name) +
                " no se ha podido encontrar en la base." + runtimeErrorPart(),
            kCaption, MessageIcon::Stop);
    int answer = message("Quiere agregar este parametro?|Parametro:" + std::string(name), "xParametros Interactivo",
                         MessageIcon::Question, kButtonsYesNo, 1);
    if (answer == 1 && AskParamValue(name) == 0) return GetParam(name);
    return ParamValue::ofText("");
  }

  // Not interactive: a last look through every cached entry before the
  // parameter is reported missing.
  const std::string wanted = upper(clip(name));
  const std::vector<ParamEntry> entries = XPARAM.Entries();
  for (const ParamEntry& entry : entries)
    if (entry.id == wanted) return ConvertParamType(entry, entry.type);
  message("Ocurrio un error al recuperar el parametro.|El parametro " + wanted +
              " no se ha podido encontrar en la base." + runtimeErrorPart() +
              "||Cantidad de Parametros: " + std::to_string(entries.size()),
          kCaption, MessageIcon::Stop);
  return ParamValue::ofText("");
}

// ---------------------------------------------------------------- adding

uint8_t SetDatos(std::string_view name, std::string_view type, std::string_view description,
                 std::string_view secondName, const ParamValue& value, int16_t smallNumber,
                 std::string_view longText) {
  LoadParams();  // so that a row already in the table counts as cached
  FileManager& file = ACCESS_XPARAMETROS;
  const bool opened = file.Open() == 0;
  if (opened) file.UseFile();
  struct Closer {
    FileManager& file;
    bool opened;
    ~Closer() {
      if (opened) file.Close();
    }
  } closer{file, opened};

  if (XPARAM.Find(ParametersClass::idOf(name))) {
    message("Ocurrio un error al insertar el registro de parametros.||Error: Registro ya existe.(2)",
            "ERROR! - Ruvo_Parametros (2)", MessageIcon::Stop);
    return 3;
  }

  file.Clear();
  XPAR.Id_SetDatos = XPARAM.SetDatos.load();
  XPAR.Id_Parametro = head(clip(name), 20);
  XPAR.Id_Parametro2 = head(clip(secondName), 20);
  XPAR.Descripcion = head(clip(description), 80);
  XPAR.Orden = smallNumber;
  XPAR.Texto = head(clip(longText), 5000);
  XPAR.Tipo_Dato = head(clip(type), 10);
  static constexpr const char* kValueColumns[] = {"Valor_String", "Valor_Integer", "Valor_Date",
                                                  "Valor_Time",   "Valor_Decimal", "Valor_Memo"};
  for (const char* column : kValueColumns) file.SetNull(column);

  ParamEntry entry;
  entry.id = ParametersClass::idOf(name);
  entry.description = XPAR.Descripcion;
  entry.type = head(type, 10);

  const std::string t = typeName(type);
  const char* valueColumn = nullptr;
  if (t == "STRING") {
    entry.textValue = XPAR.Valor_String = head(value.asText(), 40);
    valueColumn = "Valor_String";
  } else if (t == "INTEGER") {
    entry.integerValue = XPAR.Valor_Integer = toLong(value.asLong());
    valueColumn = "Valor_Integer";
  } else if (t == "DATE") {
    entry.dateValue = XPAR.Valor_Date = toLong(value.asLong());
    valueColumn = "Valor_Date";
  } else if (t == "TIME") {
    entry.timeValue = XPAR.Valor_Time = toLong(value.asLong());
    valueColumn = "Valor_Time";
  } else if (t == "DECIMAL") {
    try {
      XPAR.Valor_Decimal.assign(value.asDecimal());
    } catch (const std::exception& e) {
      message("Ocurrio un error al actualizar el registro de parametros.NO SE PUDO REALIZAR EL ADD DE "
              "PARAMETROS||Error: (0) " + std::string(e.what()) + ".",
              kCaption, MessageIcon::Stop);
      return 3;
    }
    entry.decimalValue.assign(XPAR.Valor_Decimal);
    valueColumn = "Valor_Decimal";
  } else if (t == "MEMO") {
    entry.memoValue = XPAR.Valor_Memo = head(value.asText(), 5000);
    valueColumn = "Valor_Memo";
  } else if (t != "FOLDER") {
    message("Ocurrio un error al interpretar el tipo de dato.||Error: Tipo de dato no reconocido.Tipo de dato:" +
                std::string(type),
            kCaption, MessageIcon::Stop);
    return 3;
  }
  if (valueColumn) file.SetNonNull(valueColumn);

  // The row first: a parameter that the table refused must not be found in
  // the cache, where it would be read as if it had been stored.
  if (file.Insert() != 0) {
    const DataError& error = lastDataError();
    message("Ocurrio un error al actualizar el registro de parametros.NO SE PUDO REALIZAR EL ADD DE "
            "PARAMETROS||Error: (" + std::to_string(error.code) + ") " + error.text + ".",
            kCaption, MessageIcon::Stop);
    return 3;
  }
  if (!XPARAM.Add(std::move(entry))) {
    message("Ocurrio un error al actualizar el registro de parametros.NO SE PUDO REALIZAR EL ADD DE "
            "QPARAMETROS" + runtimeErrorPart(),
            kCaption, MessageIcon::Stop);
    return 3;
  }
  return 0;
}

}  // namespace tolv
