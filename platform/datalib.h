// The data library KUMRO as the library uses it: the table and relation
// managers that work on the record buffers of the data dictionary (each
// table's record type, buffer and managers are declared in its own header,
// platform/dictionary/<table>.h); the text-file tables ARCHIVOASCII and
// ARCHIVODBG; the SQL object and the statement functions XRESP, XRESP2 and
// XRESP_ROWSET with their answer tables; the quoting helpers through which
// every outside value enters SQL text; transactions; the GLO: globals and the
// debug settings; the parameters object, the security object, the audit
// entries, the host's window list and the tag sets.
//
// Threads: the record buffers, table and relation managers, the SQL object,
// GLO:QUERY, GLO:ARCHIVOASCII, the request and response variables and the tag
// sets are per thread (each thread has its own instances and its own
// database connection). The other GLO: globals and the debug settings are one
// instance shared by all threads, set by the host before procedures run; the
// parameters object, the security object and the window list lock their own
// state. Failures of the managers are reported through the error handler
// bound to them (SetErrors) and, on every thread, kept in lastDataError().
#pragma once

#include <array>
#include <atomic>
#include <bitset>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/classlib.h"
#include "platform/database.h"
#include "platform/dictionary/record.h"
#include "platform/runtime/day_time.h"
#include "platform/runtime/decimal.h"
#include "platform/runtime/files.h"

namespace tolv {

// ---------------------------------------------------------------- errors

// The error numbers of the data library (the runtime's file error numbers).
inline constexpr int kErrFileNotFound = 2;
inline constexpr int kErrAccessDenied = 5;
inline constexpr int kErrRecordNotAvailable = 33;  // no current row; the end of the rows
inline constexpr int kErrRecordNotFound = 35;
inline constexpr int kErrFileNotOpen = 37;
inline constexpr int kErrDuplicateKey = 40;
inline constexpr int kErrInvalidKey = 47;
inline constexpr int kErrDriver = 90;  // the engine refused: see engineCode and engineMessage

// What failed: the operation names the error handler's message.
enum class DataOperation { Open, Fetch, Add, Put, Delete, Read, Execute };

struct DataError {
  int code = 0;              // one of the numbers above; 0: no error
  std::string text;          // "Creates Duplicate Key"
  DataOperation operation = DataOperation::Execute;
  std::string file;          // the table's label ("CBTES_LOTES"), empty for the SQL object
  int engineCode = 0;        // the engine's error code and message, for kErrDriver
  std::string engineMessage;

  bool operator==(const DataError&) const = default;
};

// The text of an error number ("Record Not Found").
std::string dataErrorText(int code);

// Where the table managers report their failures. The class library's error
// handler implements it; without one bound, reports go to stderr.
class ErrorSink {
 public:
  virtual ~ErrorSink() = default;
  virtual void reportDataError(const DataError& error) = 0;
};
ErrorSink& stderrErrorSink();
// The handler that managers use when none was bound to them with SetErrors
// (KUMRO:INIT sets it); nullptr restores stderr.
void setDefaultErrorSink(ErrorSink* sink);
ErrorSink& defaultErrorSink();

// The calling thread's last data-library failure (code 0 after a success):
// the "error code and text" and "the engine's error code and message" that
// messages and the debug trace show.
const DataError& lastDataError();
void clearDataError();

// ---------------------------------------------------------------- the database

// The database file, named by the host (`--db`). Each thread opens its own
// connection to it on first use; naming another file makes every thread
// reopen on its next use.
void setDatabasePath(std::string_view path);
std::string databasePath();
// The calling thread's connection; nullptr when there is no database or it
// cannot be opened (lastDataError() says why).
std::shared_ptr<db::Connection> threadConnection();
void closeThreadConnection();
// Creates in the database every table, column and key of the dictionary that
// it lacks; 0 when done.
int ensureDictionarySchema(db::SchemaReport* report = nullptr);

// ---------------------------------------------------------------- the dictionary

// The metadata of a table (label, SQL name, prefix, columns, keys).
const db::TableMeta& tableMeta(TableId id);
// The tables the schema is made from: every dictionary table, without the
// second buffers and the answer tables.
const std::vector<const db::TableMeta*>& dictionaryTables();
// Every table and second buffer.
const std::vector<const db::TableMeta*>& allTables();
// By label ("CBTES2") or SQL name ("cbtes"), without regard to case; a SQL
// name finds the table itself, not a second buffer. nullptr when unknown.
const db::TableMeta* findTable(std::string_view name);

// ---------------------------------------------------------------- table managers

// What every table manager offers: opening and closing (nested: each Open
// needs its Close), clearing the record buffer, reading the next row, and the
// error handler it reports to.
class TableManager {
 public:
  explicit TableManager(std::string label);
  virtual ~TableManager();
  TableManager(const TableManager&) = delete;
  TableManager& operator=(const TableManager&) = delete;

  const std::string& Label() const { return label_; }
  // 0 when open.
  virtual int Open() = 0;
  // Puts the table in use: opens it when it is not open.
  virtual int UseFile();
  virtual int Close() = 0;
  // The record buffer back to its cleared values.
  virtual void Clear() = 0;
  // 0: the next row is in the record buffer; kErrRecordNotAvailable at the end.
  virtual int Next() = 0;
  bool IsOpen() const { return openCount_ > 0; }

  void SetErrors(ErrorSink* sink) { errors_ = sink; }
  ErrorSink& Errors() const { return errors_ ? *errors_ : defaultErrorSink(); }

 protected:
  // Keeps the failure as the thread's last error, reports it when asked to,
  // and returns its code.
  int fail(DataOperation operation, int code, bool report, const db::EngineError* engine = nullptr);
  int succeed();
  int openCount_ = 0;

 private:
  std::string label_;
  ErrorSink* errors_ = nullptr;
};

// The manager of a dictionary table (ACCESS:CBTES is ACCESS_CBTES), working
// on this thread's record buffer of the table. Fetch, Set, Query and Next
// return their code without reporting (not finding is an answer); Open,
// Insert, Update and Delete report their failures.
class FileManager : public TableManager {
 public:
  FileManager(const db::TableMeta& table, void* record);
  ~FileManager() override;

  const db::TableMeta& Table() const { return *table_; }
  void* Record() const { return record_; }

  int Open() override;
  int Close() override;
  void Clear() override;

  // Reads the row whose key columns equal the buffer's: 0 found (the row is
  // in the buffer), kErrRecordNotFound (the buffer is left as it was).
  int Fetch(Key key);
  // Adds the buffer as a new row: 0 done; kErrDuplicateKey when a unique key
  // already holds its values. A primary key of one integer column marked
  // NULL (SetNull, its member left 0) is numbered by the database, one above
  // the table's highest, and the buffer gets the number (kErrDriver when
  // its member cannot hold it).
  int Insert();
  // Writes the buffer over the row last read (or, when none was read, the
  // row with the buffer's primary key): 0 done.
  int Update();
  int Delete();
  // Positions before the table's first row in the key's order (Set) or at
  // the first row whose key is not below the buffer's key values (SetFrom);
  // Next then reads the rows.
  int Set(Key key);
  int SetFrom(Key key);
  // Before the first row in the table's own order (an answer table: before
  // the answer's first row).
  int Set();
  // SQL pass-through: runs a SELECT over the table; Next reads its rows into
  // the buffer, each result column into the column of that name (by position
  // when no name matches). 0 when the statement was accepted.
  int Query(std::string_view statement, const std::vector<db::Value>& parameters = {});
  // 0: the next row is in the buffer; kErrRecordNotAvailable after the last.
  int Next() override;
  // The number of rows (of the table; of the answer, for an answer table).
  int64_t Records();

  // The NULL marks of the buffer (see NullMarks): column names without
  // regard to case; an unknown name is ignored. SetNull also puts the
  // member back to its cleared value, so the column is written as NULL
  // unless a value is given to it afterwards.
  void SetNull(std::string_view column);
  void SetNonNull(std::string_view column);
  bool IsNull(std::string_view column) const;

  // XRESPUESTA and XRESPUESTA2 are the statement functions' answers, not
  // database tables: Next reads the answer's further rows, Set goes back to
  // before its first row. The statement functions hand the rows over here.
  bool IsAnswerTable() const { return answerTable_; }
  void TakeAnswer(std::vector<std::vector<std::string>> rows);

 private:
  struct Cursor;
  int prepareCursor(std::string_view statement, const std::vector<db::Value>& parameters,
                    bool byName);
  int checkKey(Key key, DataOperation operation);  // the key's position, or -1 (reported)
  void readRow(const db::Statement& statement, const std::vector<int>& columnOf);
  void keepPosition();
  const std::string& text(int id);
  // The column of that name, by the table's lookup; a posting names the same
  // few columns at every row, so the last names found are kept.
  int columnNamed(std::string_view column) const;
  // The primary key's one integer column when the buffer leaves it to the
  // database to number; -1 otherwise.
  int numberedKey(const NullMarks& nulls) const;
  const db::TableMeta* table_;
  struct NamedColumn {
    std::string name;
    int index = -1;
  };
  mutable std::array<NamedColumn, 4> named_;
  mutable unsigned namedNext_ = 0;
  std::map<int, std::string> texts_;  // the manager's statements, made once
  void* record_;
  bool answerTable_ = false;
  std::unique_ptr<Cursor> cursor_;
  std::vector<db::Value> position_;  // primary key values of the row last read
  std::vector<std::vector<std::string>> answer_;
  size_t answerNext_ = 0;
};

// The relation manager (RELATE:CBTES is RELATE_CBTES): opens and closes its
// table; the dictionary declares no related tables, so it opens that one.
class RelationManager {
 public:
  explicit RelationManager(TableManager& file) : file_(&file) {}
  int Open() { return file_->Open(); }
  int Close() { return file_->Close(); }
  TableManager& File() const { return *file_; }

 private:
  TableManager* file_;
};

// A view of a table for a process: rows in the order of a key, limited by
// ranges on columns and by a condition the caller writes (its own fixed
// text; values go as ranges, which are bound). The rows land in the table's
// record buffer.
class TableView : public ProcessView {
 public:
  TableView(FileManager& file, Key order);
  // Only rows whose column lies between low and high (both included).
  void AddRange(std::string_view column, db::Value low, db::Value high);
  void AddRange(std::string_view column, db::Value value) { AddRange(column, value, value); }
  void SetFilter(std::string condition) { filter_ = std::move(condition); }

  int open() override;
  int next() override;
  long recordCount() override;
  void close() override;

 private:
  std::string whereClause(std::vector<db::Value>& parameters) const;
  struct Range {
    int column;
    db::Value low, high;
  };
  FileManager* file_;
  Key order_;
  std::vector<Range> ranges_;
  std::string filter_;
};

// This thread's manager of a table, by label (or SQL name); nullptr when unknown.
FileManager* findFileManager(std::string_view name);
// Every table manager of this thread (the text files' included).
void forEachTableManager(const std::function<void(TableManager&)>& visit);
// SetErrors on every table manager of this thread.
void bindTableManagers(ErrorSink* sink);

// ---------------------------------------------------------------- text-file tables

// A text file read and written one line per record, in code page 1252 on
// disk. Opening a missing file creates it. Add appends the record as one
// line (its trailing blanks kept). Lines are buffered: a write the disk
// refuses is reported by the Add that fills the buffer, by Flush, or at the
// latest by the Close that closes the file, each returning kErrAccessDenied
// (the error handler is told once per opened file). Next reads the next line into the record,
// padded with blanks to the record's size. A line ends at CR LF, LF or CR
// alone, whatever the end-of-record option ("ENDOFRECORD=1,13", "=1,10",
// "=2,13,10") says. A line longer than the record, or a read that fails,
// makes Next return kErrAccessDenied with lastDataError().engineMessage
// naming the file and the line ("<file>, línea 7: ..."); nothing is shown.
// A file that is there is opened for reading only, and for writing at the
// first Add.
class TextFileManager : public TableManager {
 public:
  TextFileManager(std::string label, std::string* record, size_t recordSize,
                  std::function<std::string()> fileName, bool exclusive);
  ~TextFileManager() override;

  int Open() override;
  int Close() override;
  void Clear() override;
  int Next() override;
  // Next without the padding, for a reader of millions of lines: `line` is
  // the line as the file holds it (a view of the file's block, valid until
  // the next read); the record is left as it was.
  int NextLine(std::string_view& line);
  // Back to the first line.
  int Set();
  int Add();
  // Hands the lines added so far to the file, so that a full disk shows
  // before the caller relies on them: 0, or Add's failure.
  int Flush();
  // The file driver's option text; "ENDOFRECORD=..." is understood.
  void SendOption(std::string_view option);
  // The name of the open file (or the one it would open).
  std::string Name() const;

 private:
  int openReader();
  int openWriter();
  int writeFailure(int rc);
  int readFailure(int rc);
  std::string* record_;
  size_t recordSize_;
  std::function<std::string()> fileName_;
  bool exclusive_;
  std::string openedName_;
  TextFile writer_;
  TextFile reader_;
  bool readerOpen_ = false;
  bool holdsLock_ = false;
  bool writeFailureReported_ = false;  // since the open: a lost line is reported once, then only returned
};

struct ARCHIVOASCII_Record {
  std::string RECORD;  // ARC:RECORD, STRING(2000)
};
struct ARCHIVODBG_Record {
  std::string RECORD;  // ADBG:RECORD, STRING(250)
};
inline constexpr size_t kArchivoAsciiRecordSize = 2000;
inline constexpr size_t kArchivoDbgRecordSize = 250;
// ARCHIVOASCII: named by this thread's GLO:ARCHIVOASCII when opened.
extern thread_local ARCHIVOASCII_Record ARC;
extern thread_local TextFileManager ACCESS_ARCHIVOASCII;
extern thread_local RelationManager RELATE_ARCHIVOASCII;
// ARCHIVODBG: the trace log named by Glo:Dbg_NombreArchivo. Its Open waits
// while another thread has it open, so lines of two threads never mix.
extern thread_local ARCHIVODBG_Record ADBG;
extern thread_local TextFileManager ACCESS_ARCHIVODBG;
extern thread_local RelationManager RELATE_ARCHIVODBG;

// ---------------------------------------------------------------- dBase tables

// One field of a dBase table as the data library defines it: its name in
// the file (at most 10 characters), its kind ('C' a text of `width`
// characters, 'N' a number written in `width` characters with `decimals`
// after the point) and the member of the record buffer that holds it.
struct DbaseField {
  std::string name;
  char type = 'C';
  int width = 0;
  int decimals = 0;
  VarRef member;
};

// A dBase table of the data library (a .dbf file, such as the legacy DOS
// system's article table ZGV02ART), read and written through its record
// buffer. Texts are kept in code page 1252 and cut to their field; a number
// is rounded half away from zero to its field's decimals, and one that its
// field cannot hold then is refused by Add, never cut. Opening a missing
// file creates it, empty, with its fields.
//
// Open takes the file for reading and writing and lets others read and
// write it too; OpenExclusive denies them all other access. Either fails
// with kErrAccessDenied while another opener (another manager, thread or
// program) holds the file in a way that excludes it, and with
// kErrAccessDenied too when the file cannot be opened or made. Open, Add and
// Empty keep their failure in lastDataError() (engineMessage names the file
// and the reason, a refused number its field); only Open reports it to the
// error handler. One manager per thread, like the other tables.
class DbaseFileManager : public TableManager {
 public:
  DbaseFileManager(std::string label, std::string fileName, std::vector<DbaseField> fields);
  ~DbaseFileManager() override;

  int Open() override;
  int OpenExclusive();
  int Close() override;
  void Clear() override;
  // Before the first record; Next then reads them in order into the buffer:
  // 0, then kErrRecordNotAvailable after the last.
  int Set();
  int Next() override;
  // Appends the buffer as a new record: 0 done.
  int Add();
  // Removes every record; needs the file open exclusively (kErrAccessDenied
  // otherwise). 0 done.
  int Empty();
  int64_t Records();
  // The file's name as the system spells it (".\Gv02art.dbf").
  const std::string& FileName() const { return fileName_; }
  const std::vector<DbaseField>& Fields() const { return fields_; }

 private:
  struct Handle;
  int openAs(bool exclusive, bool report);
  int failWith(DataOperation operation, int code, std::string message, bool report);
  std::string fileName_;
  std::vector<DbaseField> fields_;
  std::unique_ptr<Handle> handle_;
};

// ---------------------------------------------------------------- product stock

// PRODUC:STOCK: the product's stock at the end of the day `date`: the
// quantities of its voucher lines dated on or before it, over vouchers not
// in state 3, each in the sense its voucher type moves stock
// (Compromete_Stock: 1 adds, -1 takes away, 0 leaves it). On failure 0,
// with the reason in lastDataError(), whose code is 0 after a success.
double PRODUC_STOCK(std::string_view product, DayNumber date);
// PRODUC:STOCK:DEPOSITO: the same for the warehouse selection that the two
// texts give; the dictionary keeps no warehouse on a voucher line, so every
// selection counts all of its lines.
double PRODUC_STOCK_DEPOSITO(std::string_view product, DayNumber date, std::string_view selection,
                             std::string_view subSelection);

// ---------------------------------------------------------------- the SQL object

// The SQL object (class SQLODBCCLASS), one per thread on the thread's
// connection. EXEC runs a statement (a statement that changes rows runs at
// once); NEXT makes its rows current one by one; COL gives a column of the
// current row as text: numbers as digits (a decimal column with its scale),
// dates as yyyy-mm-dd, NULL as empty. After NEXT has reported the end, COL
// still answers with the last row. Values enter through `?` marks bound to
// `parameters`, never pasted into the text.
//
// The rule of the row loop: while a NEXT loop reads the rows of EXEC, every
// other statement goes through the statement functions (XRESP, XRESP2,
// XRESP_ROWSET), FETCH, a table manager or a query file, each with its own
// statement; never through EXEC on the same SQL object, which would drop the
// rows being read and end the loop early as if they were all read.
// Procedures read their rows through the frame's row loop
// (ProcedureWindow::forEachRow), which tells a failed EXEC or NEXT.
class SQLODBCCLASS {
 public:
  SQLODBCCLASS();
  ~SQLODBCCLASS();
  SQLODBCCLASS(const SQLODBCCLASS&) = delete;
  SQLODBCCLASS& operator=(const SQLODBCCLASS&) = delete;

  // 0 when the statement ran; otherwise kErrDriver (LastError() has the
  // engine's code and message). Several statements separated by ";" run in
  // order; the rows are the last one's.
  int EXEC(std::string_view statement, const std::vector<db::Value>& parameters = {});
  // 0 while it made the next row current; kErrRecordNotAvailable at the end;
  // kErrDriver when the engine failed.
  int NEXT();
  // Column n (1-based) of the current or last row; "" beyond the columns.
  std::string COL(int n) const;
  // numberFromText(COL(n)), the same units and scale, taken from a decimal
  // column's value without writing and reading its text.
  Decimal COLNUMBER(int n) const;
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  // Runs the statement and answers column n of its first row ("" when it
  // has none or failed). It does not disturb the rows of EXEC.
  std::string FETCH(int n, std::string_view statement, const std::vector<db::Value>& parameters = {});
  std::string FETCH(std::string_view statement, int n = 1, const std::vector<db::Value>& parameters = {});
  // Ends the statement of EXEC (its rows are dropped, the last row kept).
  void Close();
  const DataError& LastError() const { return error_; }

 private:
  std::shared_ptr<db::Connection> connection_;
  std::shared_ptr<db::Statement> statement_;
  std::vector<db::ResultColumn> columns_;
  std::vector<db::Value> row_;
  bool pending_ = false;  // EXEC's first step found a row that NEXT has not handed out
  DataError error_;
};
extern thread_local SQLODBCCLASS SQL;

// The text COL gives for a value of a result column.
std::string columnText(const db::ResultColumn& column, const db::Value& value);

// The statement functions: 0 when the statement ran, its first row then in
// XR (XRESPUESTA; XR2 of XRESPUESTA2 for XRESP2), column n in field Cn as
// text of at most 400 characters; a statement without rows leaves the record
// cleared. After XRESP_ROWSET, ACCESS_XRESPUESTA.Next() reads the further
// rows (Set() goes back before the first). Non-zero when it failed, with the
// engine's message in lastDataError().
int XRESP(std::string_view statement, const std::vector<db::Value>& parameters = {});
int XRESP2(std::string_view statement, const std::vector<db::Value>& parameters = {});
int XRESP_ROWSET(std::string_view statement, const std::vector<db::Value>& parameters = {});

// CBTES:DESCRIP: the description of the voucher in this thread's CBT
// record, as account movements show it: the voucher type, the point of sale
// in four digits and the number in eight ("FC 0003-00001234"; wider numbers
// keep all their digits).
std::string CBTES_DESCRIP();

// PRODUC:BUSCARCOD: the data library's product-code resolver. `code` holds
// a code printed on a product (a bar code of Productos_Cbarras, matched as
// the database compares text); when some product carries it (the lowest
// product id when several do), the answer is 0, `code` takes that product's
// id cut to `codeSize` characters, `factor` becomes 1 (the quantity one code
// stands for) and GCOL:QGP:PRODUCTOS takes the code's lot, text, serial
// number and expiry. Any other answer means not resolved (a blank code, an
// unknown one, or a database that cannot be asked, with the reason in
// lastDataError()); `code`, `factor` and the group are then left as they
// were. `flag` is accepted as the callers give it (1) and changes nothing.
// Runs on the calling thread's connection, inside its transaction if any.
struct GCOL_QGP_PRODUCTOS_Group {
  std::string Analisis;      // STRING(30): the lot
  std::string Descripcion;   // STRING(100)
  std::string Serie;         // STRING(20): the serial number
  DayNumber Fecha_Venc = 0;  // the expiry
};
extern thread_local GCOL_QGP_PRODUCTOS_Group GCOL_QGP_PRODUCTOS;
int PRODUC_BUSCARCOD(std::string& code, size_t codeSize, Decimal& factor, uint8_t flag);

// CLIENTES:SALDO:RESUMEN:MC: the balance the client owes at the end of the
// day `date` (every voucher when it is 0), over its vouchers not in state 3:
// the totals of the types that move the sales book add in their sense, those
// that move the receipts book subtract in theirs. The text narrows nothing
// yet (the callers pass it empty). On failure 0, with the reason in
// lastDataError(), whose code is 0 after a success.
double CLIENTES_SALDO_RESUMEN_MC(int32_t client, DayNumber date, std::string_view text);

// BANCO_CTA_CLIENTE_FECHA:SALDO: the balance of the member's account at the
// end of the day `date`: the sum of the voucher lines posted to that member
// and account (CBTI:Id_Cliente, CBTI:Id_Cta_Banco) dated on or before it,
// over vouchers not in state 3, exact to the cent. On failure 0, with the
// reason in lastDataError(), whose code is 0 after a success.
Decimal BANCO_CTA_CLIENTE_FECHA_SALDO(int32_t member, int32_t account, DayNumber date);
// The same balance at the end of every day from `from` to `to` (both
// included; empty when `to` is before `from`), read with one statement: the
// balance before the period and the period's lines, summed in order. Equal,
// day by day, to BANCO_CTA_CLIENTE_FECHA_SALDO. On failure an empty list,
// with the reason in lastDataError().
std::vector<Decimal> BANCO_CTA_CLIENTE_SALDOS_DIARIOS(int32_t member, int32_t account, DayNumber from, DayNumber to);
// The same daily balances for every account of one type at once, read with
// one statement for the whole run: the lines of those accounts up to the
// period's end, kept in memory as whole cents per account and day.
class MemberAccountBalances {
 public:
  // true when read; false with the reason in lastDataError().
  bool read(int16_t accountType, DayNumber from, DayNumber to);
  // The balance at the end of every day of the period of the member's
  // account (all 0 for an account without lines); equal, day by day, to
  // BANCO_CTA_CLIENTE_FECHA_SALDO.
  std::vector<Decimal> daily(int32_t member, int32_t account) const;

 private:
  struct Lines {
    int64_t opening = 0;                                  // cents before the period
    std::vector<std::pair<DayNumber, int64_t>> days;      // cents of each day of the period with lines
  };
  DayNumber from_ = 0, to_ = 0;
  std::map<std::pair<int32_t, int32_t>, Lines> accounts_;  // by (account, member)
};

// ---------------------------------------------------------------- quoting

// The one way outside values enter SQL text. Text: between single quotes
// with every quote doubled ('O''Brien'). Dates: a checked day number as
// 'yyyymmdd' (sqlDate) or 'yyyy-mm-dd' (sqlDateIso), NULL for no date;
// std::invalid_argument for a day number outside the calendar. Numbers from
// numeric types only.
std::string sqlText(std::string_view text);
std::string sqlDate(DayNumber date);
std::string sqlDateIso(DayNumber date);
std::string sqlNumber(const Decimal& value);
std::string sqlNumber(int64_t value);
// A table or column name taken from outside, checked against the dictionary
// and the database's catalogue: the name when known, nullopt otherwise.
std::optional<std::string> checkedTableName(std::string_view table);
std::optional<std::string> checkedColumnName(std::string_view table, std::string_view column);

// ---------------------------------------------------------------- transactions

// A write transaction on this thread's connection that rolls back unless
// committed (the destructor rolls back). Transactions nest: an inner one
// commits into the outer. Every statement of the thread in between (the
// managers', the SQL object's) belongs to it.
class Transaction {
 public:
  Transaction();
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  bool active() const { return active_; }
  // 0 when committed.
  int commit();
  void rollback();
  // The column's maximum plus one (1 for an empty table), taken inside the
  // transaction, so no other writer can take the same id before it ends.
  // The names are checked against the dictionary; 0 on failure.
  int64_t newId(std::string_view table, std::string_view column);

 private:
  std::shared_ptr<db::Connection> connection_;
  bool active_ = false;
};

// ---------------------------------------------------------------- globals

// Set by the host before a procedure is called (shared by all threads).
extern int32_t GLO_ID_EMPRESA;
extern std::string GLO_ID_UNID_NEGOCIO;
extern std::string GLO_MOTORDB;           // STRING(100): "FIREBIRD" or the other engine
extern int32_t GLO_VENTANAS_AB_THREAD;    // the host's window-list thread
extern int32_t GLO_NAVEGACION_THREAD;     // the host's navigation thread
extern std::string GLO_ENCABEZADO_RPT;    // the report heading
extern int32_t GLO_ID_PERIODO_CAJA;       // the open cash period, 0 = none chosen
extern int32_t GLO_ID_CAJA;
// Set by the procedures (shared by all threads).
extern DayNumber GLO_FECHA_DESDE;
extern DayNumber GLO_FECHA_HASTA;
extern int32_t GLO_VENTANAS_AB_ACTUAL;    // the thread of the active procedure window
extern int32_t GLO_ID_IDIOMA;
extern int32_t GLO_BROWSEALTOFILA;
// Per thread: the statement text (STRING(65536)) and the text file's name
// (STRING(300)), so that two procedures never run each other's.
extern thread_local std::string GLO_QUERY;
extern thread_local std::string GLO_ARCHIVOASCII;

// The debug settings (shared by all threads).
extern uint8_t Glo_Dbg_ActivarDbg;
extern uint8_t Glo_Dbg_Categoria;
extern uint8_t Glo_Dbg_WinDebug;
extern uint8_t Glo_Dbg_Fecha;
extern uint8_t Glo_Dbg_Hora;
extern uint8_t Glo_Dbg_ErroresRuntime;
extern uint8_t Glo_Dbg_ErroresMotor;
extern uint8_t Glo_Dbg_Pantalla;
extern uint8_t Glo_Dbg_CatPantalla;
extern uint8_t Glo_Dbg_Clip;
extern uint8_t Glo_Dbg_Archivo;
extern std::string Glo_Dbg_NombreArchivo;  // STRING(120)
extern uint8_t Glo_Dbg_CatArchivo;
// L_DEBUG_CONFIG: the debug-settings window, where the user edits the
// settings above; modal on the calling thread.
void L_DEBUG_CONFIG();

// The platform's request and response (per thread): request 4 = select,
// response 1 = completed.
extern thread_local int32_t GLOBALREQUEST;
extern thread_local int32_t GLOBALRESPONSE;
extern thread_local int32_t VCRREQUEST;

// A global by name, as the host's command line gives it: "GLO:ID_EMPRESA",
// "Glo:Dbg_Archivo" or with "_" for ":", without regard to case; a date
// takes yyyy-mm-dd, dd/mm/yyyy or yyyymmdd (readTypedDate). false for an
// unknown name or a value that does not fit.
bool setGlobal(std::string_view name, std::string_view value);
std::optional<std::string> globalValue(std::string_view name);
// Every global back to its start value (tests).
void resetGlobals();

// ---------------------------------------------------------------- the parameters object

// One system parameter in the cache. `id` is the name in capitals without
// trailing blanks, at most 20 characters.
struct ParamEntry {
  std::string id;
  std::string description;
  std::string type;  // "STRING", "INTEGER", "DATE", "TIME", "DECIMAL", "MEMO", "FOLDER"
  std::string textValue;
  int32_t integerValue = 0;
  DayNumber dateValue = 0;
  TimeNumber timeValue = 0;
  Decimal decimalValue{15, 4};
  std::string memoValue;
};

// The parameters object XPARAM: the cache of XPARAMETROS that the parameters
// facility fills and reads, shared by every thread under its own lock.
class ParametersClass {
 public:
  // The id a name is searched by: trailing blanks removed, capitals, cut to 20.
  static std::string idOf(std::string_view name);
  std::optional<ParamEntry> Find(std::string_view name) const;
  // Adds an entry (its id made by idOf); false when the id is cached already.
  bool Add(ParamEntry entry);
  size_t Count() const;
  std::vector<ParamEntry> Entries() const;  // sorted by id
  void Clear();

  std::atomic<uint8_t> Interactive{0};  // non-zero: GetParam offers to add a missing one
  std::atomic<int16_t> SetDatos{0};     // the data set new rows belong to

 private:
  mutable std::shared_mutex mutex_;
  std::map<std::string, ParamEntry> cache_;
};
extern ParametersClass XPARAM;

// ---------------------------------------------------------------- security, audit, windows

// The current user's number, set by the host; -1 when none.
class SecurityClass {
 public:
  int32_t UserNumber() const { return user_.load(); }
  void SetUserNumber(int32_t user) { user_.store(user); }

 private:
  std::atomic<int32_t> user_{-1};
};
extern SecurityClass Security;

// SEG:AUDITAR: with an empty entry id opens an audit entry (procedure,
// window caption, the window's request, the user, the date and time) and
// returns its id; with an id closes that entry (the byte is the window's
// response) and returns the id. "" when the entry could not be written (the
// failure is reported).
std::string SEG_AUDITAR(std::string_view entryId, std::string_view procedure = {},
                        std::string_view caption = {}, uint8_t requestOrResponse = 0);

// The host's window list: REGISTRARVENTANA adds the calling thread's window,
// DESREGISTRARVENTANA removes the calling thread's last one.
struct RegisteredWindow {
  int thread = 0;  // the runtime's thread number
  std::string procedure;
  std::string caption;
};
void REGISTRARVENTANA(std::string_view procedure = {}, std::string_view caption = {});
void DESREGISTRARVENTANA();
std::vector<RegisteredWindow> registeredWindows();

// Creates the folder (and its missing parents) when it is missing: 0 done
// (also when it existed), otherwise an errno.
int CREATEDIRECTORY(std::string_view folder);

// ---------------------------------------------------------------- system settings

// GETXSYS: the system setting `key` of `section` (both without regard to
// case or trailing blanks) as text, or `defaultValue` when it is not set.
// ("Instalar", "Origen") is the installation folder. The settings are one
// set shared by all threads, under their own lock: the host fills it from
// its configuration before procedures run (setSystemSetting), tests too.
std::string GETXSYS(std::string_view section, std::string_view key, std::string_view defaultValue = {});
void setSystemSetting(std::string_view section, std::string_view key, std::string_view value);
void clearSystemSettings();

// ---------------------------------------------------------------- tag sets

// A numbered set of tagged ids (120 voucher types, 140 withholding and
// perception types, 500 suppliers), per thread: the tagging pickers fill it,
// the procedures read it. Ids are compared without trailing blanks; the
// order of tagging is kept.
class TagSet {
 public:
  void clear();
  void add(std::string_view id);     // an id tagged twice stays once
  void remove(std::string_view id);
  bool contains(std::string_view id) const;
  size_t count() const { return ids_.size(); }
  const std::vector<std::string>& ids() const { return ids_; }
  // The walk of FSTTAG/NXTTAG: the first id, then the next; "" when none is left.
  std::string first();
  std::string next();

 private:
  std::vector<std::string> ids_;
  size_t walk_ = 0;
};
TagSet& tagSet(int number);

// The tag functions in their POSM (walk) and PTRM (lookup) forms.
int32_t CNTTAG_POSM(int set);
std::string FSTTAG_POSM(int set);
std::string NXTTAG_POSM(int set);
int32_t CNTTAG_PTRM(int set);
uint8_t GETTAG_PTRM(int set, std::string_view id);
uint8_t GETTAG_PTRM(int set, int64_t id);

}  // namespace tolv
