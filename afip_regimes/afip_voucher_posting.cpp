// One line of AFIP's received-vouchers file: read, checked and posted as a
// purchase voucher with its rows.
#include "afip_regimes/afip_voucher_posting.h"

#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <utility>

#include "frame/writer/export_forms.h"
#include "frame/lifetime/debug_trace.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_conceptos.h"
#include "platform/dictionary/cbtes_cond_pago.h"
#include "platform/dictionary/cbtes_iva.h"
#include "platform/dictionary/cbtes_reten.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/proveedores.h"
#include "platform/dictionary/proveedores_ctacte.h"
#include "platform/dictionary/transacciones.h"

namespace tolv::afip_import {

namespace {

// ---------------------------------------------------------------- reading

// The names the messages give the columns.
const char* columnName(int n) {
  switch (n) {
    case 1: return "fecha";
    case 2: return "tipo de comprobante AFIP";
    case 3: return "punto de venta";
    case 4: return "número de comprobante";
    case 8: return "CUIT del emisor";
    case 10: return "tipo de cambio";
    case 12: return "neto gravado";
    case 13: return "no gravado";
    case 14: return "exento";
    case 15: return "percepciones";
    case 16: return "IVA";
    case 17: return "importe total";
    default: return "";
  }
}

std::string columnLabel(int n) { return "la columna " + std::to_string(n) + " (" + columnName(n) + ")"; }

// Whether the bytes form valid UTF-8 with at least one character beyond
// ASCII: the mark of a file saved in UTF-8, whose accents would otherwise be
// read as two or three 1252 characters each.
bool looksLikeUtf8(std::string_view bytes) {
  bool multiByte = false;
  for (size_t i = 0; i < bytes.size();) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || (length == 2 && c < 0xC2) || i + length > bytes.size()) return false;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    multiByte = multiByte || length > 1;
    i += length;
  }
  return multiByte;
}

// A problem with the record's characters, or "" when they are all text of
// code page 1252.
std::string encodingProblem(std::string_view record) {
  // The reader gives the record in UTF-8: a control character is one byte,
  // and the five bytes 1252 leaves undefined come as U+0081.. (C2 81 ...).
  if (std::string problem = controlCharacterProblem(record); !problem.empty()) return problem;
  for (size_t i = 0; i < record.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(record[i]);
    if (c == 0xC2 && i + 1 < record.size()) {
      unsigned char next = static_cast<unsigned char>(record[i + 1]);
      if (next >= 0x80 && next <= 0x9F) {
        return "tiene un carácter que la página de códigos 1252 no define (código " + std::to_string(next) + ")";
      }
    }
  }
  if (looksLikeUtf8(utf8ToCp1252(record))) {
    return "está en UTF-8; el archivo de AFIP se lee en la página de códigos 1252 (Windows): guárdelo con esa "
           "codificación";
  }
  return {};
}

// Whether every byte of the record is printable ASCII or a tab: such a
// record has no control character, nothing 1252 leaves undefined and
// nothing a UTF-8 editor wrote, so it needs none of encodingProblem's
// passes, and its characters are its bytes. The files AFIP publishes are
// such records but for a name's accents now and then.
bool plainAscii(std::string_view record) {
  const auto plainBytes = [](std::string_view bytes) {
    bool plain = true;
    for (char c : bytes) {
      const unsigned char u = static_cast<unsigned char>(c);
      plain &= (static_cast<unsigned char>(u - 0x20) < 0x60) | (u == '\t');  // 0x20..0x7F or a tab
    }
    return plain;
  };
  // Eight bytes at a time: a word with no byte of 0x80 or more and none
  // below 0x20 is plain; one that may have either (a tab is below 0x20) is
  // looked at byte by byte.
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHigh = 0x8080808080808080ULL;
  size_t i = 0;
  for (; i + 8 <= record.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, record.data() + i, sizeof word);
    if (((word | ((word - 0x20 * kOnes) & ~word)) & kHigh) != 0 && !plainBytes(record.substr(i, 8))) return false;
  }
  return plainBytes(record.substr(i));
}

// The text's first `count` characters (SUB(text, 1, count)); a text of no
// more bytes than that is all of it, whatever its characters.
std::string head(std::string text, size_t count) {
  if (text.size() <= count) return text;
  return sub(text, 1, static_cast<long>(count));
}

// Where one piece of a record lies: its bytes between separators, quotes
// still in them, and whether it holds a quote or a comma (then its text
// differs from its bytes).
struct Cut {
  size_t begin = 0;
  size_t end = 0;
  bool quoted = false;
  bool comma = false;
};

// Calls `piece` with each piece of the clipped record, cut at ";" outside
// double quotes; answers whether a quote was left open. The separators and
// quotes are ASCII, never a byte of a longer UTF-8 character, so the record
// is walked byte by byte.
template <typename Piece>
bool cutRecord(std::string_view clipped, Piece piece) {
  // Most bytes are none of the three the cut looks at: one table lookup
  // passes them.
  static constexpr auto kMarks = [] {
    std::array<bool, 256> marks{};
    marks[static_cast<unsigned char>('"')] = marks[static_cast<unsigned char>(';')] =
        marks[static_cast<unsigned char>(',')] = true;
    return marks;
  }();
  bool inQuote = false;
  Cut current;
  for (size_t i = 0; i < clipped.size(); ++i) {
    const char c = clipped[i];
    if (!kMarks[static_cast<unsigned char>(c)]) continue;
    if (c == '"') {
      inQuote = !inQuote;
      current.quoted = true;
    } else if (c == ';' && !inQuote) {
      current.end = i;
      piece(current);
      current = Cut{};
      current.begin = i + 1;
    } else if (c == ',') {
      current.comma = true;
    }
  }
  current.end = clipped.size();
  piece(current);
  return inQuote;
}

// A piece's text into `text`: its quotes removed and, with `decimalPoint`,
// every "," turned into "." (the file's amounts have a decimal comma).
void pieceInto(std::string_view clipped, const Cut& cut, bool decimalPoint, std::string& text) {
  const std::string_view bytes = clipped.substr(cut.begin, cut.end - cut.begin);
  if (!cut.quoted && !(decimalPoint && cut.comma)) {
    text.assign(bytes);
    return;
  }
  // Written in place and cut to what was kept: no growth check per byte.
  text.resize(bytes.size());
  char* out = text.data();
  size_t kept = 0;
  for (char c : bytes) {
    if (c != '"') out[kept++] = decimalPoint && c == ',' ? '.' : c;
  }
  text.resize(kept);
}

std::string pieceText(std::string_view clipped, const Cut& cut, bool decimalPoint) {
  std::string text;
  pieceInto(clipped, cut, decimalPoint, text);
  return text;
}

// A column's value as the file writes it ("1O0,00", commas kept), cut to
// the column's size: what a message quotes. Made only for a message.
struct Written {
  std::string_view clipped;
  const Cut* cuts;
  std::string operator()(int n) const {
    return sub(pieceText(clipped, cuts[static_cast<size_t>(n - 1)], false), 1, kColumnSize);
  }
};

bool allDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The value of a text of at most 18 digits.
int64_t digitsValue(std::string_view digits) {
  int64_t value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

// The text without its leading and trailing blanks (the runtime's trim), in
// place.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// A whole number of at most `maxValue`; "" when it is one, else why not.
// `shown` gives the value as the file writes it, for the message.
std::string readWhole(std::string_view text, const Written& shown, int n, int64_t maxValue, int64_t& value) {
  std::string_view t = trimmed(text);
  if (!allDigits(t)) return columnLabel(n) + " no es un número entero: " + quotedExactly(shown(n));
  // Leading zeros are allowed; the value decides whether it fits.
  size_t first = t.find_first_not_of('0');
  std::string_view digits = first == std::string_view::npos ? std::string_view("0") : t.substr(first);
  if (digits.size() > 18 || digitsValue(digits) > maxValue) {
    return columnLabel(n) + " es demasiado grande: " + quotedExactly(shown(n));
  }
  value = digitsValue(digits);
  return {};
}

// The value of an amount written as digits with at most one point, an
// optional "-" first and at most 18 digits ("1210.00", ".5", "-3."): the
// decimal Decimal::parse reads from it, without its general reading; none
// for any other text.
std::optional<Decimal> plainAmount(std::string_view t) {
  const bool negative = !t.empty() && t.front() == '-';
  if (negative) t.remove_prefix(1);
  int64_t units = 0;
  int digits = 0, scale = 0;
  bool point = false;
  for (char c : t) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9' && digits < 18) {
      units = units * 10 + (c - '0');
      ++digits;
      scale += point;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0) return std::nullopt;
  return Decimal::fromUnits(negative ? -units : units, scale);
}

// An amount (blank reads as 0) into a declared decimal, rounded to its scale.
std::string readAmount(std::string_view text, const Written& shown, int n, Decimal& value) {
  std::string_view t = trimmed(text);
  if (t.empty()) {
    value = Decimal(0);
    return {};
  }
  if (std::optional<Decimal> plain = plainAmount(t)) {
    value = *plain;
    return {};
  }
  if (!isNumeric(t)) return columnLabel(n) + " no es un importe: " + quotedExactly(shown(n));
  try {
    value = Decimal::parse(t);
  } catch (const DecimalOverflow&) {
    return columnLabel(n) + " es demasiado grande: " + quotedExactly(shown(n));
  } catch (const std::invalid_argument&) {
    return columnLabel(n) + " no es un importe: " + quotedExactly(shown(n));
  }
  return {};
}

// A date written yyyy-mm-dd.
std::string readDate(std::string_view text, const Written& shown, DayNumber& value) {
  std::string_view t = trimmed(text);
  bool shape = t.size() == 10 && t[4] == '-' && t[7] == '-' && allDigits(t.substr(0, 4)) &&
               allDigits(t.substr(5, 2)) && allDigits(t.substr(8, 2));
  int year = shape ? static_cast<int>(digitsValue(t.substr(0, 4))) : 0;
  int month = shape ? static_cast<int>(digitsValue(t.substr(5, 2))) : 0;
  int day = shape ? static_cast<int>(digitsValue(t.substr(8, 2))) : 0;
  value = shape && isValidDate(year, month, day) ? makeDate(month, day, year) : 0;
  if (value == 0) return columnLabel(1) + " no es una fecha aaaa-mm-dd: " + quotedExactly(shown(1));
  return {};
}

// ---------------------------------------------------------------- posting

// The failure of the data library's last call, for a message.
// The first column of the statement's first row for the values given; NULL
// when it has no row. The statement is reset afterwards, so it holds no
// cursor open between lines.
// `bind` binds the statement's parameters.
template <typename Bind>
std::optional<db::Value> firstValueOf(db::Statement& statement, Bind bind, std::string& failure) {
  statement.reset();
  bind(statement);
  db::Value value;
  if (statement.step()) value = statement.value(0);
  if (statement.failed()) {
    failure = statement.error().message;
    statement.reset();
    return std::nullopt;
  }
  statement.reset();
  return value;
}

std::optional<db::Value> firstValue(db::Statement& statement, std::initializer_list<db::Value> values,
                                    std::string& failure) {
  return firstValueOf(
      statement,
      [&](db::Statement& bound) {
        int parameter = 1;
        for (const db::Value& v : values) bound.bind(parameter++, v);
      },
      failure);
}

}  // namespace

SplitRecord splitRecord(std::string_view record) {
  SplitRecord split;
  const std::string_view clipped = clipView(record);
  split.quoteOpen = cutRecord(clipped, [&](const Cut& cut) {
    split.pieces.push_back(pieceText(clipped, cut, true));
    split.asWritten.push_back(pieceText(clipped, cut, false));
  });
  return split;
}

LineReading readVoucherLine(std::string_view record) {
  LineReading reading;
  const bool ascii = plainAscii(record);
  if (!ascii) {
    if (std::string problem = encodingProblem(record); !problem.empty()) {
      reading.problem = std::move(problem);
      return reading;
    }
  }
  const std::string_view clipped = clipView(record);
  if ((ascii ? clipped.size() : charLength(clipped)) >= kRecordSize) {
    reading.problem = "tiene " + std::to_string(kRecordSize) +
                      " caracteres o más: la línea es más larga de lo que admite el archivo de AFIP";
    return reading;
  }
  // The pieces as splitRecord gives them, each made only once it is known
  // to be a column.
  std::array<Cut, kColumnCount> cuts;
  size_t count = 0;
  const bool quoteOpen = cutRecord(clipped, [&](const Cut& cut) {
    if (count < cuts.size()) cuts[count] = cut;
    ++count;
  });
  if (quoteOpen) {
    reading.problem = "tiene comillas que no se cierran: la línea está cortada";
    return reading;
  }
  if (count < kMinColumns || count > static_cast<size_t>(kColumnCount)) {
    reading.problem = "tiene " + std::to_string(count) + " columnas; se esperan " +
                      std::to_string(kMinColumns) + " o " + std::to_string(kColumnCount) + " separadas por \";\"";
    return reading;
  }

  VoucherLine& line = reading.line.emplace();
  for (size_t i = 0; i < count; ++i) {
    std::string& text = line.columns[i];
    pieceInto(clipped, cuts[i], true, text);
    if (text.size() > kColumnSize) {
      if (ascii) {
        text.resize(kColumnSize);
      } else {
        text = head(std::move(text), kColumnSize);
      }
    }
  }
  const auto& col = [&](int n) -> const std::string& { return line.column(n); };
  // A message quotes the value as the file holds it ("1O0,00"), not as read.
  const Written shown{clipped, cuts.data()};
  int64_t whole = 0;
  std::string problem = readDate(col(1), shown, line.fecha);
  if (problem.empty()) problem = readWhole(col(2), shown, 2, 999999999, line.tipoAfip);
  if (problem.empty()) {
    problem = readWhole(col(3), shown, 3, 32767, whole);
    line.puntoVenta = static_cast<int16_t>(whole);
  }
  if (problem.empty()) {
    problem = readWhole(col(4), shown, 4, 2147483647, whole);
    line.numero = static_cast<int32_t>(whole);
  }
  if (problem.empty() && trimmed(col(8)).empty()) problem = columnLabel(8) + " está vacía";
  struct Amount {
    int column;
    Decimal* value;
  };
  for (Amount a : {Amount{10, &line.cotizacion}, Amount{12, &line.gravado}, Amount{13, &line.noGravado},
                   Amount{14, &line.exento}, Amount{15, &line.percepciones}, Amount{16, &line.iva},
                   Amount{17, &line.total}}) {
    if (problem.empty()) problem = readAmount(col(a.column), shown, a.column, *a.value);
  }
  if (!problem.empty()) {
    reading.line.reset();
    reading.problem = std::move(problem);
    return reading;
  }
  // Each cut to its column's characters, the CUIT without trailing blanks.
  line.codigo = head(col(6), 14);
  line.cuit = head(col(8), 19);
  line.cuit.resize(clipView(line.cuit).size());
  line.nombre = col(9);
  line.pesos = clipView(col(11)) == "PES";
  line.observacion = col(18);
  return reading;
}

// ---------------------------------------------------------------- the posting

struct VoucherPosting::Statements {
  std::shared_ptr<db::Connection> connection;
  std::unique_ptr<db::Statement> type;
  std::unique_ptr<db::Statement> duplicate;
  std::unique_ptr<db::Statement> supplier;
  // Every supplier's id by its CUIT, read at the run's first CUIT not seen
  // before (see knownSupplier); `allPlain` is false when a CUIT of the table
  // is not plain ASCII text, and then each CUIT is looked up by itself.
  std::unique_ptr<db::Statement> everySupplier;
  std::optional<std::unordered_map<std::string, int64_t>> supplierIds;
  bool allPlain = true;
  // The accounting-lines routine's statements and what it read for the run,
  // and its call, made at the first voucher that starts in a state.
  std::unique_ptr<db::ProcedureState> accountingRun;
  std::optional<db::ProcedureCall> accountingCall;
  std::string failure;  // not empty: a statement could not be prepared
  // The options' texts cut to the columns they go to, once for the run.
  std::string monedaNacional;  // Cbtes.Id_Moneda
  std::string tipoReten;       // Cbtes_Reten.Id_Tipo_Reten
  std::string idIva21;         // Cbtes_Iva.Id_Iva
};

VoucherPosting::VoucherPosting(Transaction& transaction, PostingOptions options)
    : transaction_(transaction), options_(std::move(options)), statements_(std::make_unique<Statements>()) {
  Statements& s = *statements_;
  s.monedaNacional = head(options_.monedaNacional, 3);
  s.tipoReten = head(options_.Loc_Id_Tipo_Reten, 10);
  s.idIva21 = head(options_.idIva21, 3);
  s.connection = threadConnection();
  if (!s.connection) {
    s.failure = "la base de datos: " + dataFailureText();
    return;
  }
  // The system's own statements, with the file's values bound to "?".
  s.type = s.connection->prepare(
      "SELECT TOP 1 ID_TIPO_CBTE FROM Cbtes_Tipos  WHERE ISNUMERIC(Id_Tributario) = 1 AND "
      "CONVERT(INT,Id_Tributario)  = ? AND Activo = 1 AND Compromete_Compras IN (1,-1) AND Compromete_Impuestos in "
      "(1,-1) ORDER BY ID_TIPO_CBTE Desc");
  s.duplicate = s.connection->prepare(
      "SELECT TOP 1 ID_TRANS FROM Cbtes  WHERE Id_Tipo_Cbte = ? AND Cuit  = ?  AND IMP_TOTAL = ? AND "
      "Comprobante_Nro = ? AND ID_ESTADO_CBTE <> 3 ORDER BY ID_trans DESC");
  s.supplier = s.connection->prepare(
      "SELECT TOP 1 ID_PROVEEDOR FROM Proveedores WHERE  Cuit  = ? ORDER BY Activo DESC, Id_Proveedor DESC");
  s.everySupplier =
      s.connection->prepare("SELECT Cuit, ID_PROVEEDOR FROM Proveedores ORDER BY Activo DESC, Id_Proveedor DESC");
  if (!s.type || !s.duplicate || !s.supplier || !s.everySupplier) s.failure = "las consultas de la importación: " + s.connection->lastError().message;
}

VoucherPosting::~VoucherPosting() = default;

PostedLine VoucherPosting::refused(PostedLine posted, std::string what) {
  posted.result = LineResult::Refused;
  posted.failure = std::move(what);
  return posted;
}

std::optional<std::string> VoucherPosting::typeOf(const VoucherLine& line, std::string& failure) {
  auto known = typeByCode_.find(line.tipoAfip);
  if (known == typeByCode_.end()) {
    std::optional<db::Value> id = firstValue(*statements_->type, {line.tipoAfip}, failure);
    if (!id) return std::nullopt;
    known = typeByCode_.emplace(line.tipoAfip, clip(id->asText())).first;
  }
  if (known->second.empty()) return std::nullopt;
  return known->second;
}

bool VoucherPosting::alreadyImported(const VoucherLine& line, const CBTES_TIPOS_Record& type, bool& failed,
                                     std::string& failure) {
  Decimal total(21, 2);
  total = line.total * Decimal(type.Compromete_Compras);
  // The texts bound from where they stand.
  std::optional<db::Value> id = firstValueOf(
      *statements_->duplicate,
      [&](db::Statement& bound) {
        bound.bindText(1, clipView(type.Id_Tipo_Cbte));
        bound.bindText(2, line.cuit);
        bound.bind(3, db::Value(total));
        bound.bind(4, db::Value(line.numero));
      },
      failure);
  failed = !id.has_value();
  return id && id->asInteger() > 0;
}

namespace {

// Whether every byte of the text is ASCII.
bool asciiOnly(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Whether the text is ASCII without a letter: the system's text collation
// (letters folded to one case, trailing blanks ignored) finds it equal to
// an ASCII text only when both are the same bytes but for trailing blanks.
bool plainKey(std::string_view text) {
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x80 || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) return false;
  }
  return true;
}

}  // namespace

// The answer of the supplier statement (the first supplier whose CUIT the
// collation finds equal, the active one with the highest id first) from
// one read of every supplier instead of a pass over the table for each new
// CUIT: a CUIT of ASCII digits and signs (what AFIP writes) equals an ASCII
// one only byte for byte, so the first supplier of each CUIT in the read's
// order is that answer. Any other CUIT, or a table with a CUIT that is not
// ASCII text, is looked up by the statement itself. nullopt: not answered
// here; a failure leaves `failure` set.
std::optional<db::Value> VoucherPosting::knownSupplier(const std::string& cuit, std::string& failure) {
  Statements& s = *statements_;
  if (!plainKey(cuit)) return std::nullopt;
  if (!s.supplierIds) {
    std::unordered_map<std::string, int64_t> ids;
    db::Statement& every = *s.everySupplier;
    every.reset();
    while (every.step()) {
      const db::Value key = every.value(0);
      if (key.isNull()) continue;  // equal to no CUIT
      const std::string text = key.asText();
      if (key.type() != db::Value::Type::Text || !asciiOnly(text)) {
        s.allPlain = false;
        break;
      }
      ids.emplace(std::string(clipView(text)), every.value(1).asInteger());
    }
    if (every.failed()) {
      failure = every.error().message;
      every.reset();
      return std::nullopt;
    }
    every.reset();
    s.supplierIds = std::move(ids);
  }
  if (!s.allPlain) return std::nullopt;
  auto found = s.supplierIds->find(std::string(clipView(cuit)));
  if (found == s.supplierIds->end()) return db::Value();
  return db::Value(found->second);
}

const VoucherPosting::Supplier* VoucherPosting::supplierOf(const VoucherLine& line, std::string& failure) {
  int32_t id = 0;
  if (auto known = supplierByCuit_.find(line.cuit); known != supplierByCuit_.end()) {
    id = known->second;
  } else {
    std::optional<db::Value> found = knownSupplier(line.cuit, failure);
    if (!found && failure.empty()) found = firstValue(*statements_->supplier, {line.cuit}, failure);
    if (!found) {
      failure = "Proveedores: " + failure;
      return nullptr;
    }
    id = static_cast<int32_t>(found->asInteger());
    if (id <= 0) {
      // A supplier first seen in AFIP's file: made with what the line says.
      id = static_cast<int32_t>(transaction_.newId("Proveedores", "Id_Proveedor"));
      if (id <= 0) {
        failure = "Proveedores: " + dataFailureText();
        return nullptr;
      }
      ACCESS_PROVEEDORES.Clear();
      PROVE.Id_Proveedor = id;
      PROVE.Activo = 1;
      PROVE.Razon_Social = line.nombre;
      PROVE.Cuit = line.cuit;
      PROVE.Categoria = "A";
      PROVE.Id_Iva = line.iva.isZero() ? options_.Loc_Id_Iva_Monot : options_.Loc_Id_Iva_RI;
      if (ACCESS_PROVEEDORES.Insert() != 0) {
        failure = "Proveedores: " + dataFailureText();
        return nullptr;
      }
      // The read of every supplier holds the new one too.
      if (statements_->supplierIds) {
        if (!asciiOnly(line.cuit)) statements_->allPlain = false;
        statements_->supplierIds->emplace(std::string(clipView(line.cuit)), id);
      }
    }
    supplierByCuit_[line.cuit] = id;
  }
  auto cached = suppliers_.find(id);
  if (cached == suppliers_.end()) {
    Supplier supplier;
    ACCESS_PROVEEDORES.Clear();
    PROVE.Id_Proveedor = id;
    supplier.found = ACCESS_PROVEEDORES.Fetch(PROVEEDORES_Record::PORID) == 0;
    supplier.record = PROVE;
    cached = suppliers_.emplace(id, std::move(supplier)).first;
  }
  return &cached->second;
}

int16_t VoucherPosting::daysOf(int16_t condPago) {
  auto known = termDays_.find(condPago);
  if (known != termDays_.end()) return known->second;
  ACCESS_CBTES_COND_PAGO.Clear();
  CBTCP.Id_Cond_Pago = condPago;
  int16_t days = ACCESS_CBTES_COND_PAGO.Fetch(CBTES_COND_PAGO_Record::PORID) == 0 ? CBTCP.Dias : int16_t{0};
  termDays_.emplace(condPago, days);
  return days;
}

PostedLine VoucherPosting::post(const VoucherLine& line, std::string_view lote) {
  PostedLine posted;
  if (!statements_->failure.empty()) return refused(posted, "No se pudieron preparar " + statements_->failure);
  std::string failure;

  // The voucher type by AFIP's code.
  std::optional<std::string> typeId = typeOf(line, failure);
  if (!failure.empty()) return refused(posted, "Cbtes_Tipos: " + failure);
  if (!typeId) {
    DebugTrace(0, "No encontro el id tributario: " + clip(line.column(2)));
    posted.result = LineResult::UnknownType;
    return posted;
  }
  posted.idTipoCbte = *typeId;
  if (DebugTraceOn()) DebugTrace(0, "Loc:Id_Tipo_Cbte:" + *typeId);
  const CBTES_TIPOS_Record* tipo = typeRecord(*typeId);
  if (!tipo) {
    posted.result = LineResult::TypeMissing;
    return posted;
  }

  // The same voucher imported before, by this run or an earlier one.
  bool failed = false;
  if (alreadyImported(line, *tipo, failed, failure)) {
    posted.result = LineResult::AlreadyImported;
    return posted;
  }
  if (failed) return refused(posted, "Cbtes: " + failure);

  const Supplier* supplier = supplierOf(line, failure);
  if (!supplier) return refused(posted, failure);
  if (!supplier->found) {
    posted.result = LineResult::SupplierMissing;
    return posted;
  }
  const PROVEEDORES_Record& prove = supplier->record;

  // The rows of the voucher, each step on the one before; the first that
  // fails refuses the line, and the caller's transaction drops what it wrote.
  try {
    if (failure = writeTransaction(posted); !failure.empty()) return refused(posted, failure);
    if (failure = writeVoucher(line, *tipo, prove, lote, posted); !failure.empty())
      return refused(posted, failure);
    if (failure = writeSupplierMovement(prove, posted.idTrans); !failure.empty()) return refused(posted, failure);
    if (failure = writeVoucherLines(prove, posted.idTrans); !failure.empty()) return refused(posted, failure);
    if (failure = writeAccountingLines(posted.idTrans); !failure.empty()) return refused(posted, failure);
    posted.total = CBT.Imp_Total;
  } catch (const DecimalOverflow&) {
    return refused(posted, "un importe del comprobante no cabe en su columna");
  }
  posted.result = LineResult::Posted;
  return posted;
}

const CBTES_TIPOS_Record* VoucherPosting::typeRecord(const std::string& typeId) {
  auto type = types_.find(typeId);
  if (type == types_.end()) {
    ACCESS_CBTES_TIPOS.Clear();
    CBTT.Id_Tipo_Cbte = typeId;
    std::optional<CBTES_TIPOS_Record> record;
    if (ACCESS_CBTES_TIPOS.Fetch(CBTES_TIPOS_Record::PORID) == 0) record = CBTT;
    type = types_.emplace(typeId, std::move(record)).first;
  }
  return type->second ? &*type->second : nullptr;
}

std::string VoucherPosting::writeTransaction(PostedLine& posted) {
  TRANSACCIONES_Record& trans = TRANS;  // the thread's buffer, looked up once
  ACCESS_TRANSACCIONES.Clear();
  // The database numbers it as the table's highest plus one, in the insert
  // itself: no statement of its own for the number.
  ACCESS_TRANSACCIONES.SetNull("Id_Trans");
  trans.Fecha = today();
  trans.Hora = clockTime();
  if (int32_t user = Security.UserNumber(); user != -1) trans.Id_Usuario = toShort(user);
  if (ACCESS_TRANSACCIONES.Insert() != 0) return "Transacciones: " + dataFailureText();
  posted.idTrans = trans.Id_Trans;
  return {};
}

std::string VoucherPosting::writeVoucher(const VoucherLine& line, const CBTES_TIPOS_Record& tipo,
                                         const PROVEEDORES_Record& prove, std::string_view lote,
                                         const PostedLine& posted) {
  CBTES_Record& cbt = CBT;  // the thread's buffer, looked up once
  ACCESS_CBTES.Clear();
  ACCESS_CBTES.SetNull("Id_Cond_Pago");
  ACCESS_CBTES.SetNull("Flag_Pago");
  const Decimal sign(tipo.Compromete_Compras);
  cbt.Id_Trans = posted.idTrans;
  cbt.Id_Tipo_Cbte = posted.idTipoCbte;
  cbt.Id_Sucursal = line.puntoVenta;
  cbt.Comprobante_Nro = line.numero;
  cbt.Nro_Auto_Trib = line.codigo;
  cbt.Lote.assign(lote);
  cbt.Id_Proveedor = prove.Id_Proveedor;
  cbt.Id_Iva = prove.Id_Iva;
  cbt.Cuit = line.cuit;
  cbt.Destinatario = line.nombre;
  cbt.Id_Cond_Pago = prove.Id_Cond_Pago == 0 || prove.Id_Cond_Pago == 1 ? options_.Loc_Id_Cond_Pago
                                                                        : prove.Id_Cond_Pago;
  cbt.Fecha = line.fecha;
  cbt.Fecha_Venc = line.fecha + daysOf(cbt.Id_Cond_Pago);
  cbt.Periodo_Iva = options_.Loc_Fecha_Imputacion != 0 ? options_.Loc_Fecha_Imputacion : line.fecha;
  cbt.Fecha_Imputacion = line.fecha;
  cbt.Porc_Iva = options_.tasaIva1;
  cbt.Porc_Iva2 = options_.tasaIva2;
  cbt.Porc_Iva3 = options_.tasaIva3;
  cbt.Imp_Gravado = line.gravado * sign;
  cbt.Imp_Neto = cbt.Imp_Gravado;
  cbt.Imp_NoGravado = line.noGravado * sign;
  if (const std::string_view letra = clipView(tipo.Letra); letra == "C" || letra == "c") {  // UPPER(CLIP()) = 'C'
    cbt.Imp_Exento = (line.iva.isZero() ? line.total : line.iva) * sign;
  } else {
    cbt.Imp_Exento = line.exento * sign;
  }
  cbt.Imp_IVA = line.iva * sign;
  cbt.Imp_Total = line.total * sign;
  cbt.Imp_Saldo = cbt.Imp_Total;
  cbt.Imp_Percep = cbt.Imp_Total - cbt.Imp_Gravado - cbt.Imp_NoGravado - cbt.Imp_Exento - cbt.Imp_IVA;
  // The perceptions AFIP states carry the type's sign like every other
  // amount, so a credit note's perceptions reduce what is owed.
  if (!line.percepciones.isZero()) cbt.Imp_Percep = line.percepciones * sign;
  cbt.Cotizacion2 = Decimal(1);
  cbt.Cotizacion = line.cotizacion;
  cbt.Nro_IIBB = prove.Nro_IIBB;
  cbt.Id_Moneda = line.pesos ? statements_->monedaNacional : options_.Loc_Id_Moneda_DOL;
  cbt.Id_Estado_Cbte = prove.Id_Concepto != 0 && prove.Id_Cuenta != 0 && cbt.Imp_Percep.isZero()
                           ? options_.Loc_Id_Estado_Cbte
                           : int16_t{0};
  cbt.Observacion = line.observacion;
  ACCESS_CBTES.SetNull("Ref_Externa");
  if (ACCESS_CBTES.Insert() != 0) return "Cbtes: " + dataFailureText();
  return {};
}

// The supplier's account movement.
std::string VoucherPosting::writeSupplierMovement(const PROVEEDORES_Record& prove, int32_t idTrans) {
  const CBTES_Record& cbt = CBT;  // the thread's buffers, looked up once
  PROVEEDORES_CTACTE_Record& movement = PROVCTACTE;
  ACCESS_PROVEEDORES_CTACTE.Clear();
  movement.Id_Trans = idTrans;
  movement.Nro_Linea = 1;
  movement.Id_Proveedor = prove.Id_Proveedor;
  movement.Fecha = cbt.Fecha;
  movement.Fecha_Venc = cbt.Fecha;
  movement.Descripcion = head(CBTES_DESCRIP(), 100);
  movement.Importe = cbt.Imp_Total;
  movement.Saldo = cbt.Imp_Saldo;
  movement.Id_Estado_Cbte = cbt.Id_Estado_Cbte;
  movement.Id_Moneda = cbt.Id_Moneda;
  if (ACCESS_PROVEEDORES_CTACTE.Insert() != 0) return "Proveedores_CtaCte: " + dataFailureText();
  return {};
}

// The perception, the VAT line and the concept.
std::string VoucherPosting::writeVoucherLines(const PROVEEDORES_Record& prove, int32_t idTrans) {
  const CBTES_Record& cbt = CBT;  // the thread's buffers, looked up once
  CBTES_RETEN_Record& reten = CBTRET;
  CBTES_IVA_Record& vat = CIVA;
  CBTES_CONCEPTOS_Record& conceptLine = CBTCON;
  if (!cbt.Imp_Percep.isZero()) {
    ACCESS_CBTES_RETEN.Clear();
    reten.Id_Trans = idTrans;
    reten.Id_Tipo_Reten = statements_->tipoReten;
    reten.Nro = Decimal(cbt.Comprobante_Nro);
    reten.Importe = cbt.Imp_Percep;
    reten.Fecha = cbt.Fecha;
    if (ACCESS_CBTES_RETEN.Insert() != 0) return "Cbtes_Reten: " + dataFailureText();
  }
  ACCESS_CBTES_IVA.Clear();
  vat.Id_Trans = idTrans;
  vat.Id_Iva = statements_->idIva21;
  vat.Porc = Decimal(21);
  vat.Imp_Neto = cbt.Imp_Gravado;
  vat.Imp_Iva = cbt.Imp_IVA;
  if (ACCESS_CBTES_IVA.Insert() != 0) return "Cbtes_Iva: " + dataFailureText();
  if (prove.Id_Concepto != 0) {
    ACCESS_CBTES_CONCEPTOS.Clear();
    conceptLine.Id_Trans = idTrans;
    conceptLine.Nro_Linea = 1;
    conceptLine.Id_Concepto = prove.Id_Concepto;
    conceptLine.Importe = cbt.Imp_Total;
    if (ACCESS_CBTES_CONCEPTOS.Insert() != 0) return "Cbtes_Conceptos: " + dataFailureText();
  }
  return {};
}

// The accounting lines of a voucher that starts in a state: the database's
// routine, called on the posting's connection as EXEC
// QRT_Cbtes_Ctas_Contables_Generar '{"Id_Trans":"N"}' calls it, without
// writing and translating that text for every voucher, and keeping the
// routine's statements, what it read and the call itself for the whole run.
// Its refusal reads as the EXEC's would.
std::string VoucherPosting::writeAccountingLines(int32_t idTrans) {
  if (CBT.Id_Estado_Cbte != 0) {
    constexpr const char* kRoutine = "QRT_Cbtes_Ctas_Contables_Generar";
    Statements& s = *statements_;
    if (!s.accountingCall)
      s.accountingCall.emplace(
          db::ProcedureCall{*s.connection, kRoutine, {db::ProcedureArgument{}}, {}, &s.accountingRun});
    db::ProcedureCall& call = *s.accountingCall;
    call.arguments.front().value = db::Value("{\"Id_Trans\":\"" + std::to_string(idTrans) + "\"}");
    const db::EngineError error = db::callStoredProcedure(call);
    if (error.failed()) {
      return std::string(kRoutine) + ": " + (error.message.empty() ? dataErrorText(kErrDriver) : error.message);
    }
  }
  return {};
}

}  // namespace tolv::afip_import
