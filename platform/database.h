// The database behind the data library: SQL values, the table metadata the
// schema is made from, the engine connection (one per thread) that runs the
// library's SQL texts, written for SQL Server, translated for its engine, and
// the registries of the database's stored procedures and scalar functions,
// which the stand-in implements in C++.
//
// Threads: a Connection and its Statements belong to the thread that opened
// them. The registries are process-wide and thread-safe; a connection picks
// up what was registered since its last statement when it prepares the next.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/day_time.h"
#include "platform/runtime/decimal.h"

namespace tolv::db {

// ---------------------------------------------------------------- values

// One SQL value: NULL, a 64-bit integer, a binary real or a text (UTF-8).
// Decimals travel as reals (decimal columns are stored as REAL and rounded to
// their scale when read); dates as 'yyyy-mm-dd' and times as 'hh:mm:ss' texts.
class Value {
 public:
  enum class Type { Null, Integer, Real, Text };

  Value() = default;  // NULL
  template <std::integral T>
  Value(T v) : type_(Type::Integer), integer_(static_cast<int64_t>(v)) {}  // NOLINT
  Value(const char* v) : type_(Type::Text), text_(v) {}            // NOLINT
  Value(std::string v) : type_(Type::Text), text_(std::move(v)) {}  // NOLINT
  Value(std::string_view v) : type_(Type::Text), text_(v) {}       // NOLINT
  Value(const Decimal& v);                                         // NOLINT: a real
  static Value real(double v);
  // A day number as 'yyyy-mm-dd'; 0 (no date) is NULL.
  static Value date(DayNumber d);
  // A time number as 'hh:mm:ss', with '.cc' when it has hundredths; 0 is NULL.
  static Value time(TimeNumber t);

  Type type() const { return type_; }
  bool isNull() const { return type_ == Type::Null; }
  // Integer reads: a real is cut toward zero, a text read as a number (0 when
  // it is not one), NULL is 0.
  int64_t asInteger() const;
  double asReal() const;
  // Text reads: integers as digits, reals as plain decimals (at most 9
  // places, trailing zeros dropped), NULL empty.
  std::string asText() const;
  // The value as a decimal rounded half away from zero to `scale` places.
  Decimal asDecimal(int scale) const;
  // A date or date-and-time text ('yyyy-mm-dd', 'yyyymmdd', 'yyyy-mm-dd
  // hh:mm:ss') as a day number; 0 for NULL or a text that holds no date.
  DayNumber asDate() const;
  // The time part of 'hh:mm:ss[.cc]' or 'yyyy-mm-dd hh:mm:ss' as a time
  // number; 0 when there is none.
  TimeNumber asTime() const;

  friend bool operator==(const Value& a, const Value& b);

 private:
  Type type_ = Type::Null;
  int64_t integer_ = 0;
  double real_ = 0;
  std::string text_;
};

// ---------------------------------------------------------------- table metadata

// The column types of the data dictionary.
enum class ColumnType { Long, Short, Byte, UShort, ULong, String, Decimal, Date, Time, Real, Memo };
// Whether a column of the type holds a whole number (LONG, SHORT, BYTE,
// USHORT, ULONG).
constexpr bool isWholeNumber(ColumnType type) {
  return type == ColumnType::Long || type == ColumnType::Short || type == ColumnType::Byte ||
         type == ColumnType::UShort || type == ColumnType::ULong;
}

// One column of a table. `member` gives the address of the column's member in
// a record buffer of the table's record type.
struct ColumnMeta {
  const char* name = nullptr;  // as the SQL texts spell it ("Id_Trans")
  ColumnType type = ColumnType::Long;
  int size = 0;       // STRING(n) and MEMO(n): n characters at most
  int precision = 0;  // DECIMAL(p,s)
  int scale = 0;
  void* (*member)(void* record) = nullptr;
  const char* defaultValue = nullptr;  // a decimal's value when none is given, where it is not 0
  // A text compared byte for byte (a CUIT as the rolls write it): its key
  // needs no collation, so a table of millions of them stays quick to fill.
  bool binary = false;
};

enum class KeyKind { Unique, Dup };

struct KeyMeta {
  const char* name = nullptr;     // "PORCOD" (the key CBT:PORCOD)
  KeyKind kind = KeyKind::Unique;
  const char* columns = nullptr;  // its columns in order, as written: "Fecha, Id_Trans"
};

// One table of the dictionary, or a second buffer over one (CBTES2 over
// CBTES: the same SQL table, columns and keys under another label and prefix).
struct TableMeta {
  const char* label = nullptr;    // the file label, "CBTES"
  const char* sqlName = nullptr;  // "Cbtes"
  const char* prefix = nullptr;   // "CBT"
  const ColumnMeta* columns = nullptr;
  int columnCount = 0;
  const KeyMeta* keys = nullptr;
  int keyCount = 0;
  const TableMeta* base = nullptr;   // for a second buffer: the table it stands over
  void (*clear)(void* record) = nullptr;  // a record buffer back to its defaults

  const TableMeta& table() const { return base ? *base : *this; }
  // Case-insensitive; -1 when the table has no such column.
  int columnIndex(std::string_view name) const;
  // The column indexes of key `key`, in order.
  const std::vector<int>& keyColumns(int key) const;  // empty for a key the table lacks
  // The first UNIQUE key (the primary key), or -1.
  int primaryKey() const;
};

// The SQL Server type name that a column of the dictionary has in the
// catalogue view INFORMATION_SCHEMA.COLUMNS ("varchar", "int", "decimal",
// "datetime", ...).
std::string catalogueTypeName(const ColumnMeta& column);

// ---------------------------------------------------------------- statements

// What the engine said when it refused something. code 0: no error.
struct EngineError {
  int code = 0;
  std::string message;
  bool duplicateKey = false;  // a unique key already holds the values
  bool failed() const { return code != 0; }
};

// What a result column is: its name and, when it is a column of a dictionary
// table (or a table whose declared types say so), that column's type.
struct ResultColumn {
  std::string name;
  std::optional<ColumnType> type;
  int scale = 0;  // of a DECIMAL column
};

// A prepared statement. step() runs it (a statement that changes rows runs
// entirely at its first step) and makes the next result row current.
class Statement {
 public:
  virtual ~Statement() = default;
  virtual int parameterCount() const = 0;
  // Binds parameter `index` (1-based, the `?` marks in their order).
  virtual bool bind(int index, const Value& value) = 0;
  // The same for a text, taken from where it stands (it is copied): for a
  // statement run per row of millions.
  virtual bool bindText(int index, std::string_view text) { return bind(index, Value(text)); }
  // true while a row is current; false at the end or on failure (failed()).
  virtual bool step() = 0;
  // Back to before the first row; the bindings are kept.
  virtual void reset() = 0;
  virtual int columnCount() const = 0;
  virtual const ResultColumn& column(int index) const = 0;  // 0-based
  virtual Value value(int index) const = 0;                 // of the current row
  // Rows inserted, changed or deleted by the statement's run.
  virtual int64_t changes() const = 0;
  virtual const EngineError& error() const = 0;
  bool failed() const { return error().failed(); }
};

// ---------------------------------------------------------------- connections

enum class Isolation { ReadUncommitted, ReadCommitted, RepeatableRead, Serializable, Snapshot };

// What ensureSchema did.
struct SchemaReport {
  std::vector<std::string> createdTables;
  std::vector<std::string> addedColumns;  // "Table.Column"
  std::vector<std::string> errors;
};

// One connection to the database, used by one thread.
class Connection {
 public:
  virtual ~Connection() = default;
  virtual const std::string& path() const = 0;
  virtual std::string engineName() const = 0;

  // Prepares one statement written in the library's dialect (SQL Server's),
  // translated for the engine. The session statements (isolation level, lock
  // timeout) and EXEC of a stored procedure are taken by the connection
  // itself and prepare into statements that apply them when stepped. nullptr
  // on failure (lastError()).
  virtual std::unique_ptr<Statement> prepare(std::string_view text) = 0;
  // The same, kept by the connection for a text that runs again and again
  // (the table managers' statements, a procedure's per-row statement). Reset
  // before it is handed out. The connection never frees a statement while a
  // holder keeps its pointer; asked for a text whose statement is still held,
  // it hands out a statement of its own, so each holder has one user.
  virtual std::shared_ptr<Statement> prepareCached(std::string_view text) = 0;
  // Runs every statement of the text to its end; false on the first failure.
  virtual bool execute(std::string_view text) = 0;
  virtual const EngineError& lastError() const = 0;
  // The number the database gave the row this connection inserted last,
  // when its integer key was left to it (one above the table's highest).
  virtual int64_t lastInsertedKey() const = 0;

  // Session settings. A negative lock timeout waits without limit; 0 does
  // not wait at all.
  virtual void setLockTimeout(int64_t milliseconds) = 0;
  virtual int64_t lockTimeout() const = 0;
  virtual void setIsolation(Isolation isolation) = 0;
  virtual Isolation isolation() const = 0;

  // A write transaction; begin() inside one opens a nested level that commits
  // or rolls back alone.
  virtual bool begin() = 0;
  virtual bool commit() = 0;
  virtual bool rollback() = 0;
  virtual int transactionDepth() const = 0;

  // Creates the tables, columns and keys of `tables` that the database lacks.
  virtual bool ensureSchema(const std::vector<const TableMeta*>& tables, SchemaReport* report) = 0;
  // The database's catalogue (names compared without regard to case).
  virtual bool tableExists(std::string_view table) = 0;
  virtual bool columnExists(std::string_view table, std::string_view column) = 0;
};

// Opens the database in the file `path` (created when missing and `create`
// is set). nullptr on failure, with the reason in `error`.
std::shared_ptr<Connection> openConnection(const std::string& path, bool create, EngineError& error);

// ---------------------------------------------------------------- stored procedures and functions

struct ProcedureArgument {
  std::string name;  // "@Json" when the call names it, else empty
  Value value;
};

// The rows a stored procedure answers.
struct ResultRows {
  std::vector<std::string> columns;
  std::vector<std::vector<Value>> rows;
};

// What a stored procedure keeps between the calls of one run of its caller
// (its statements prepared once, what it read of tables the run never
// writes). The procedure makes it at its first call; the caller holds it and
// drops it at the run's end.
struct ProcedureState {
  virtual ~ProcedureState() = default;
};

// One EXEC of a stored procedure: its arguments, the connection it runs on
// (inside the caller's transaction, if any) and the rows it answers.
struct ProcedureCall {
  Connection& connection;
  std::string name;
  std::vector<ProcedureArgument> arguments;
  ResultRows result;
  // Where a caller that runs the procedure again and again in one run keeps
  // the procedure's state; null for a lone EXEC, which keeps nothing.
  std::unique_ptr<ProcedureState>* runState = nullptr;

  // The first argument read as a flat JSON object ('{"Id_Trans":"12"}'):
  // the member's value as text (a JSON string unescaped, a number, true or
  // false as written, null as ""); nullopt when it is absent or the argument
  // is not such an object.
  std::optional<std::string> jsonMember(std::string_view member) const;
};

// A stored procedure: an empty error is success. A procedure (and a scalar
// function) runs its own statements through connection.prepare() or
// prepareCached() (which hands out a statement of its own when the text's is
// in use by the statement that called it).
using StoredProcedure = std::function<EngineError(ProcedureCall& call)>;
// Names are compared without regard to case and without a "dbo." prefix.
void registerStoredProcedure(std::string_view name, StoredProcedure procedure);
bool hasStoredProcedure(std::string_view name);
// Runs EXEC of procedure `name`; "Could not find stored procedure" when none
// is registered.
EngineError callStoredProcedure(ProcedureCall& call);

// A scalar function called from SQL texts (dbo.XF_..., dbo.SF_...). It may
// read the database through the connection; it fails the statement by
// throwing std::runtime_error with the message.
using ScalarFunction = std::function<Value(Connection& connection, const std::vector<Value>& arguments)>;
// argumentCount -1 takes any number of arguments.
void registerScalarFunction(std::string_view name, int argumentCount, ScalarFunction function);

struct RegisteredFunction {
  std::string name;
  int argumentCount = -1;
  ScalarFunction function;
};
// What is registered, and a number that grows with every registration.
std::vector<RegisteredFunction> scalarFunctions();
uint64_t scalarFunctionsVersion();

// A flat JSON object's members as texts (see ProcedureCall::jsonMember);
// nullopt when the text is not one.
std::optional<std::map<std::string, std::string>> parseFlatJsonObject(std::string_view text);

}  // namespace tolv::db
