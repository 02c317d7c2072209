// The translation of the library's SQL texts, written for SQL Server, into
// the dialect of an engine target. The rules work on tokens, never on raw
// text, so literals, comments and names are left as they are:
//   TOP n                      -> the target's row limit
//   ISNULL(a, b)               -> the target's null function
//   CONVERT(type, x[, style]), CAST(x AS type)
//                              -> the target's conversions (a whole-number type
//                                 rounds to 9 decimals first, then cuts)
//   dbo.X, [name], N'text'     -> X, "name", 'text'
//   LEFT(...), RIGHT(...)      -> the target's name for the function
//   a + b with a text operand  -> the target's concatenation
//   INFORMATION_SCHEMA.COLUMNS / .TABLES -> the target's catalogue
//   EXEC proc 'json', SET LOCK_TIMEOUT n, SET TRANSACTION ... (both engines'
//   forms), SET NOCOUNT         -> taken by the connection, not sent on
// Whether an operand of "+" is a text comes from its form (a string literal,
// a text function, a CONVERT or CAST to a character type) or, for a column,
// from the schema. Pure functions over their arguments, thread-safe.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/database.h"
#include "stand_in/sqlite/sql_tokenizer.h"

namespace tolv::sql {

// What the translation needs to know of the tables.
class SchemaInfo {
 public:
  virtual ~SchemaInfo() = default;
  virtual bool isTable(std::string_view name) const = 0;
  struct Column {
    db::ColumnType type = db::ColumnType::String;
    int scale = 0;
  };
  // The column of that table; with an empty table, of any table that has it.
  virtual std::optional<Column> column(std::string_view table, std::string_view name) const = 0;
};

// A conversion as the source writes it: CONVERT(VARCHAR(10), x, 112) is type
// "VARCHAR", arguments {"10"}, style "112".
struct Conversion {
  std::string type;                    // in capitals
  std::vector<std::string> arguments;  // "10"; "15", "2"; "MAX"
  std::string expression;              // already translated
  std::string style;                   // CONVERT's third argument, translated; "" when none
  std::optional<SchemaInfo::Column> column;  // when the expression is a bare column
  bool isConvert = false;
};

// What differs between engines.
class Target {
 public:
  virtual ~Target() = default;
  virtual std::string name() const = 0;
  // TOP n: text after SELECT [DISTINCT] and text at the end of the SELECT.
  virtual std::string limitPrefix(std::string_view count) const = 0;
  virtual std::string limitSuffix(std::string_view count) const = 0;
  virtual std::string nullFunction() const = 0;
  virtual std::string concatenation() const = 0;
  virtual std::string quoteName(std::string_view name) const = 0;
  // The name under which the target calls a function the source calls `name`
  // (in capitals).
  virtual std::string functionName(std::string_view name) const = 0;
  // The conversion's text, or nullopt when the target cannot convert to the type.
  virtual std::optional<std::string> convert(const Conversion& conversion) const = 0;
  // The catalogue view ("COLUMNS", "TABLES") as a table expression.
  virtual std::optional<std::string> catalogue(std::string_view view) const = 0;
};
const Target& sqliteTarget();

struct Translation {
  enum class Kind {
    Statement,  // `text` goes to the engine
    Empty,      // nothing to run (blanks, comments, SET NOCOUNT)
    Session,    // lockTimeoutMs and/or isolation set the connection
    Procedure,  // EXEC of `procedure` with `arguments`
  };
  Kind kind = Kind::Statement;
  std::string text;
  std::optional<int64_t> lockTimeoutMs;
  std::optional<db::Isolation> isolation;
  std::string procedure;
  std::vector<db::ProcedureArgument> arguments;
  std::string error;  // not empty: the text cannot be translated

  bool ok() const { return error.empty(); }
};

Translation translate(std::string_view text, const SchemaInfo& schema, const Target& target);

// The translations of the texts a connection prepares, each made once while
// `stamp` (what the translations depend on besides the text: the schema's
// version) stays the same; a new stamp starts over.
class TranslationCache {
 public:
  const Translation& translate(std::string_view text, const SchemaInfo& schema, const Target& target,
                               uint64_t stamp);

 private:
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  static constexpr size_t kSize = 4096;
  uint64_t stamp_ = 0;
  std::unordered_map<std::string, Translation, TextHash, std::equal_to<>> translations_;
};

}  // namespace tolv::sql
