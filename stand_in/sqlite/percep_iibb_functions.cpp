// XF_Percep_IIBB_Salta_TX and XF_Percep_IIBB_Entrerios_TX: one finished line
// of the province's gross-income perception file for a perception line of a
// sales voucher, given the voucher's transaction and the perception type
// (and, for Entre Ríos, the number of the line in the file); Salta's also
// given the voucher alone, for its first perception line of Salta.
//
// The line is 140 characters, laid out by the province's table below; the
// values come from the voucher (Cbtes), its type (Cbtes_Tipos) and the
// perception line of that type (Cbtes_Reten):
//
//   Salta                                      Entre Ríos
//   pos  width  field                          pos  width  field
//                                                1    6   line number, zero-filled
//     1   10   voucher date dd/mm/yyyy           7   10   voucher date dd/mm/yyyy
//    11    3   AFIP voucher type, zero-filled   17    3   AFIP voucher type, zero-filled
//    14    1   letter                           20    1   letter
//    15    4   point of sale (of the type)      21    4   point of sale (of the type)
//    19    8   voucher number                   25    8   voucher number
//    27   11   client's CUIT, digits only       33   11   client's CUIT, digits only
//    38   40   client's name, cut               44   40   client's name, cut
//    78   15   taxable base  000000001000.00    84   15   taxable base
//    93    6   rate          003.50             99    6   rate
//    99   15   amount perceived                105   15   amount perceived
//   114   27   blanks                          120   21   blanks
//
// Amounts have a point and two decimals (further decimals cut) and are
// zero-filled; on a voucher type that reverses the invoices (a credit note)
// the base and the amount carry "-" in their first position. The line can
// be replaced by the agency's own design by changing the table alone.
//
// A perception whose type is not the province's (its jurisdiction code,
// Cbtes_Reten_Tipos.Id_Tributario: 917 Salta, 908 Entre Ríos), or that is
// not there, answers '' : the export writes no line for it. A value that
// its field cannot hold fails the call, naming the field, so that no line
// carries a cut or shifted value.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/database.h"
#include "platform/runtime/values.h"

namespace tolv::db {

void registerPercepIibbFunctions();

namespace {

enum class Form { LineNumber, Date, Digits, Text, Cut, Cuit, Amount, Rate, Blanks };

struct LineField {
  const char* name;  // the field in a failure, and the column of the query below
  unsigned width;
  Form form;
};

constexpr unsigned kLineWidth = 140;

constexpr LineField kSalta[] = {
    {"Fecha", 10, Form::Date},           {"Tipo", 3, Form::Digits},      {"Letra", 1, Form::Text},
    {"Sucursal", 4, Form::Digits},       {"Numero", 8, Form::Digits},    {"Cuit", 11, Form::Cuit},
    {"Nombre", 40, Form::Cut},           {"Base", 15, Form::Amount},     {"Porc", 6, Form::Rate},
    {"Importe", 15, Form::Amount},       {"", 27, Form::Blanks},
};

constexpr LineField kEntreRios[] = {
    {"Linea", 6, Form::LineNumber},      {"Fecha", 10, Form::Date},      {"Tipo", 3, Form::Digits},
    {"Letra", 1, Form::Text},            {"Sucursal", 4, Form::Digits},  {"Numero", 8, Form::Digits},
    {"Cuit", 11, Form::Cuit},            {"Nombre", 40, Form::Cut},      {"Base", 15, Form::Amount},
    {"Porc", 6, Form::Rate},             {"Importe", 15, Form::Amount},  {"", 21, Form::Blanks},
};

template <size_t N>
constexpr bool addsUp(const LineField (&fields)[N]) {
  unsigned sum = 0;
  for (const LineField& f : fields) sum += f.width;
  return sum == kLineWidth;
}
static_assert(addsUp(kSalta) && addsUp(kEntreRios), "a province's line is 140 characters");

// The perception line's values by name, as the query gives them.
struct Perception {
  std::string fecha, tipo, letra, sucursal, numero, cuit, nombre, jurisdiccion;
  Decimal base, porc, importe;
  bool reverses = false;
};

std::runtime_error refused(const LineField& field, const std::string& value) {
  return std::runtime_error(std::string("El campo ") + field.name + " \"" + value + "\" no cabe en " +
                            std::to_string(field.width) + " caracteres de la línea de percepción");
}

std::string zeroFilledDigits(const LineField& field, const std::string& digits) {
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) throw refused(field, digits);
  if (digits.size() > field.width) throw refused(field, digits);
  return std::string(field.width - digits.size(), '0') + digits;
}

// Hundredths cut, zero-filled, "." before the decimals; a minus in front.
std::string pointAmount(const LineField& field, const Decimal& value, bool negative) {
  const __int128 cents = value.abs().cut(2).units();
  std::string digits = std::to_string(static_cast<long long>(cents / 100));
  const int rest = static_cast<int>(cents % 100);
  std::string text = digits + "." + static_cast<char>('0' + rest / 10) + static_cast<char>('0' + rest % 10);
  const size_t room = field.width - (negative ? 1 : 0);
  if (text.size() > room) throw refused(field, value.toString());
  text = std::string(room - text.size(), '0') + text;
  return negative ? "-" + text : text;
}

std::string fieldText(const LineField& field, const Perception& p, int64_t lineNumber) {
  const std::string_view name = field.name;
  switch (field.form) {
    case Form::LineNumber:
      return zeroFilledDigits(field, std::to_string(lineNumber));
    case Form::Date: {
      const DayNumber day = deformatDate(p.fecha, "d10-");
      return day ? format(int64_t{day}, "D06") : std::string(field.width, ' ');
    }
    case Form::Digits: {
      const std::string& value = name == "Tipo" ? p.tipo : name == "Sucursal" ? p.sucursal : p.numero;
      return zeroFilledDigits(field, trim(value).empty() ? "0" : trim(value));
    }
    case Form::Text: {
      const std::string value = trim(p.letra);
      if (charLength(value) > field.width) throw refused(field, value);
      return alignLeft(value, field.width);
    }
    case Form::Cut:
      return alignLeft(sub(trim(p.nombre), 1, static_cast<long>(field.width)), field.width);
    case Form::Cuit: {
      std::string digits;
      for (char c : trim(p.cuit))
        if (c != '-') digits += c;
      return zeroFilledDigits(field, digits);
    }
    case Form::Amount:
      return pointAmount(field, name == "Base" ? p.base : p.importe, p.reverses);
    case Form::Rate:
      return pointAmount(field, p.porc, false);
    case Form::Blanks:
      return std::string(field.width, ' ');
  }
  return {};
}

template <size_t N>
std::string lineOf(const LineField (&fields)[N], const Perception& p, int64_t lineNumber) {
  std::string line;
  for (const LineField& f : fields) line += fieldText(f, p, lineNumber);
  return line;
}

// The perception line of the voucher and type, or nothing.
std::optional<Perception> perceptionOf(Connection& connection, const Value& idTrans, const Value& type) {
  if (idTrans.isNull() || type.isNull()) return std::nullopt;
  std::unique_ptr<Statement> query = connection.prepare(
      "SELECT C.Fecha, LTRIM(RTRIM(K.Id_Tributario)), K.Letra, K.Id_Sucursal, C.Comprobante_Nro, C.Cuit, "
      "C.Destinatario, IFNULL(R.Imp_Base_Imponible, 0), IFNULL(R.Porc, 0), IFNULL(R.Importe, 0), "
      "K.Compromete_Factura, LTRIM(RTRIM(T.Id_Tributario)) "
      "FROM Cbtes C JOIN Cbtes_Tipos K ON K.Id_Tipo_Cbte = C.Id_Tipo_Cbte "
      "JOIN Cbtes_Reten R ON R.Id_Trans = C.Id_Trans "
      "JOIN Cbtes_Reten_Tipos T ON T.Id_Tipo_Reten = R.Id_Tipo_Reten "
      "WHERE C.Id_Trans = ? AND R.Id_Tipo_Reten = ? ORDER BY R.rowid LIMIT 1");
  if (!query) throw std::runtime_error(connection.lastError().message);
  query->bind(1, Value(idTrans.asInteger()));
  query->bind(2, Value(trim(type.asText())));
  if (!query->step()) {
    if (query->failed()) throw std::runtime_error(query->error().message);
    return std::nullopt;
  }
  Perception p;
  p.fecha = query->value(0).asText();
  p.tipo = query->value(1).asText();
  p.letra = query->value(2).asText();
  p.sucursal = query->value(3).asText();
  p.numero = query->value(4).asText();
  p.cuit = query->value(5).asText();
  p.nombre = query->value(6).asText();
  p.base = query->value(7).asDecimal(2);
  p.porc = query->value(8).asDecimal(4);
  p.importe = query->value(9).asDecimal(2);
  p.reverses = query->value(10).asInteger() < 0;
  p.jurisdiccion = query->value(11).asText();
  return p;
}

template <size_t N>
ScalarFunction provinceLine(std::string_view jurisdiction, const LineField (&fields)[N]) {
  return [jurisdiction, &fields](Connection& connection, const std::vector<Value>& arguments) {
    const std::optional<Perception> p = perceptionOf(connection, arguments[0], arguments[1]);
    if (!p || p->jurisdiccion != jurisdiction) return Value(std::string());
    const int64_t lineNumber = arguments.size() > 2 && !arguments[2].isNull() ? arguments[2].asInteger() : 0;
    return Value(lineOf(fields, *p, lineNumber));
  };
}

// The line of a voucher given alone: its first perception line of the
// province's jurisdiction, or '' when it has none.
template <size_t N>
ScalarFunction voucherLine(std::string_view jurisdiction, const LineField (&fields)[N]) {
  const ScalarFunction byLine = provinceLine(jurisdiction, fields);
  return [jurisdiction, byLine](Connection& connection, const std::vector<Value>& arguments) {
    if (arguments[0].isNull()) return Value(std::string());
    std::unique_ptr<Statement> query = connection.prepare(
        "SELECT R.Id_Tipo_Reten FROM Cbtes_Reten R JOIN Cbtes_Reten_Tipos T ON T.Id_Tipo_Reten = R.Id_Tipo_Reten "
        "WHERE R.Id_Trans = ? AND T.Tipo = 'P' AND LTRIM(RTRIM(T.Id_Tributario)) = ? ORDER BY R.rowid LIMIT 1");
    if (!query) throw std::runtime_error(connection.lastError().message);
    query->bind(1, Value(arguments[0].asInteger()));
    query->bind(2, Value(std::string(jurisdiction)));
    if (!query->step()) {
      if (query->failed()) throw std::runtime_error(query->error().message);
      return Value(std::string());
    }
    return byLine(connection, {arguments[0], query->value(0)});
  };
}

}  // namespace

void registerPercepIibbFunctions() {
  registerScalarFunction("XF_Percep_IIBB_Salta_TX", 2, provinceLine("917", kSalta));
  registerScalarFunction("XF_Percep_IIBB_Salta_TX", 1, voucherLine("917", kSalta));
  registerScalarFunction("XF_Percep_IIBB_Entrerios_TX", 3, provinceLine("908", kEntreRios));
}

}  // namespace tolv::db
