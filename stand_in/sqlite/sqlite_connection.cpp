// The SQLite engine behind db::Connection: one database file in WAL mode,
// the library's texts translated by the dialect module, the collations and
// functions of sqlite_functions, prepared statements kept per connection for
// the texts that run again and again, and the schema made from the
// dictionary's metadata.
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <typeinfo>
#include <unordered_map>

#include "platform/database.h"
#include "platform/datalib.h"
#include "stand_in/sqlite/database_routines.h"
#include "stand_in/sqlite/sql_dialect.h"
#include "stand_in/sqlite/sqlite_functions.h"
#include "stand_in/sqlite/statement_texts.h"

namespace tolv::db {

namespace {

using sql::sameWord;
using sql::upperWord;

std::string quoteName(std::string_view name) { return sql::sqliteTarget().quoteName(name); }

// The column type a declared type stands for, for tables outside the dictionary.
std::optional<sql::SchemaInfo::Column> columnFromDeclared(std::string declared) {
  declared = upperWord(declared);
  sql::SchemaInfo::Column column;
  if (declared.find("DATE") != std::string::npos) {
    column.type = ColumnType::Date;
  } else if (declared.find("TIME") != std::string::npos) {
    column.type = ColumnType::Time;
  } else if (declared.find("INT") != std::string::npos) {
    column.type = ColumnType::Long;
  } else if (declared.find("CHAR") != std::string::npos || declared.find("CLOB") != std::string::npos ||
             declared.find("TEXT") != std::string::npos) {
    column.type = ColumnType::String;
  } else if (declared.find("DEC") != std::string::npos || declared.find("NUM") != std::string::npos) {
    column.type = ColumnType::Decimal;
    size_t comma = declared.find(',');
    column.scale = comma == std::string::npos ? 0 : std::atoi(declared.c_str() + comma + 1);
  } else if (declared.find("REAL") != std::string::npos || declared.find("FLOA") != std::string::npos ||
             declared.find("DOUB") != std::string::npos) {
    column.type = ColumnType::Real;
  } else {
    return std::nullopt;
  }
  return column;
}

std::string columnDefinition(const ColumnMeta& column) {
  std::string text = quoteName(column.name) + " ";
  switch (column.type) {
    case ColumnType::String:
      return text + "VARCHAR(" + std::to_string(column.size) + ") DEFAULT '' COLLATE " +
             (column.binary ? "BINARY" : "TOLV_TEXT");
    case ColumnType::Memo:
      return text + "TEXT DEFAULT '' COLLATE TOLV_TEXT";
    case ColumnType::Long:
    case ColumnType::Short:
    case ColumnType::Byte:
    case ColumnType::UShort:
    case ColumnType::ULong:
      return text + "INTEGER DEFAULT 0";
    case ColumnType::Decimal:
      // REAL affinity: a whole amount stays a real, so 5.00 / 2 is 2.5.
      return text + "REAL DEFAULT " + (column.defaultValue != nullptr ? column.defaultValue : "0");
    case ColumnType::Real:
      return text + "FLOAT DEFAULT 0";
    case ColumnType::Date:
      // TEXT affinity, so '20260315' stays a text the date collation compares.
      return text + "DATE_TEXT COLLATE TOLV_DATE";
    case ColumnType::Time:
      return text + "TIME_TEXT COLLATE TOLV_DATE";
  }
  return text;
}

class SqliteStatement final : public Statement, public NativeStatement {
 public:
  SqliteStatement(sqlite3* db, sqlite3_stmt* stmt) : NativeStatement(db, stmt), buildsIndex_(makesIndex(stmt)) {
    describeColumns();
  }
  ~SqliteStatement() override {
    reset();
    sqlite3_finalize(stmt_);
  }

  int parameterCount() const override { return sqlite3_bind_parameter_count(stmt_); }

  // From the statement's own copy of the text (no allocation once it has
  // room), as a native binding does.
  bool bindText(int index, std::string_view text) override { return NativeStatement::bindText(index, text); }
  bool readText(int index, std::string& into) const {
    if (sqlite3_column_type(stmt_, index) != SQLITE_TEXT) return false;
    const unsigned char* text = sqlite3_column_text(stmt_, index);
    into.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(stmt_, index)));
    return true;
  }

  bool bind(int index, const Value& value) override {
    forget(index);
    int rc = SQLITE_OK;
    switch (value.type()) {
      case Value::Type::Null:
        rc = sqlite3_bind_null(stmt_, index);
        break;
      case Value::Type::Integer:
        rc = sqlite3_bind_int64(stmt_, index, value.asInteger());
        break;
      case Value::Type::Real:
        rc = sqlite3_bind_double(stmt_, index, value.asReal());
        break;
      case Value::Type::Text: {
        std::string text = value.asText();
        rc = sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        break;
      }
    }
    if (rc != SQLITE_OK) {
      error_ = {rc, sqlite3_errmsg(db_)};
      return false;
    }
    return true;
  }

  bool step() override {
    if (done_) return false;
    // A write outside a transaction gets one of its own. Left to SQLite, its
    // commit would wait for every statement still reading on the connection
    // (an EXEC loop that posts as it goes), holding the write lock meanwhile.
    if (!started_ && !sqlite3_stmt_readonly(stmt_) && sqlite3_get_autocommit(db_)) {
      if (!exec("BEGIN IMMEDIATE")) return finish(false);
      ownTransaction_ = true;
    }
    started_ = true;
    int rc = buildsIndex_ ? stepIndexBuild() : sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) {
      changes_ = sqlite3_changes64(db_);
      return finish(true);
    }
    // An index build has kept its error before it put its settings back.
    if (!buildsIndex_) keepError();
    sqlite3_reset(stmt_);
    return finish(false);
  }

  void reset() override {
    sqlite3_reset(stmt_);
    if (ownTransaction_) {
      exec("ROLLBACK");  // a write that was not stepped to its end
      ownTransaction_ = false;
    }
    started_ = false;
    done_ = false;
    changes_ = 0;
    error_ = {};
  }

  int columnCount() const override { return static_cast<int>(columns_.size()); }
  const ResultColumn& column(int index) const override { return columns_.at(static_cast<size_t>(index)); }

  Value value(int index) const override {
    switch (sqlite3_column_type(stmt_, index)) {
      case SQLITE_INTEGER:
        return Value(static_cast<int64_t>(sqlite3_column_int64(stmt_, index)));
      case SQLITE_FLOAT:
        return Value::real(sqlite3_column_double(stmt_, index));
      case SQLITE_NULL:
        return Value();
      default: {
        const unsigned char* text = sqlite3_column_text(stmt_, index);
        int bytes = sqlite3_column_bytes(stmt_, index);
        return Value(std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes)));
      }
    }
  }

  int64_t changes() const override { return changes_; }
  const EngineError& error() const override { return error_; }

 private:
  // What each result column is: a column of a dictionary table keeps its
  // type and scale; one of another table its declared type.
  void describeColumns() {
    int count = sqlite3_column_count(stmt_);
    columns_.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      ResultColumn& column = columns_[static_cast<size_t>(i)];
      const char* name = sqlite3_column_name(stmt_, i);
      column.name = name ? name : "";
      const char* table = sqlite3_column_table_name(stmt_, i);
      const char* origin = sqlite3_column_origin_name(stmt_, i);
      if (table && origin) {
        if (const TableMeta* meta = findTable(table)) {
          int index = meta->columnIndex(origin);
          if (index >= 0) {
            column.type = meta->columns[index].type;
            column.scale = meta->columns[index].scale;
            continue;
          }
        }
      }
      const char* declared = sqlite3_column_decltype(stmt_, i);
      if (declared) {
        if (auto kind = columnFromDeclared(declared)) {
          column.type = kind->type;
          column.scale = kind->scale;
        }
      }
    }
  }

  // CREATE [UNIQUE] INDEX: it sorts every row of its table at once.
  static bool makesIndex(sqlite3_stmt* stmt) {
    const char* text = sqlite3_sql(stmt);
    if (text == nullptr) return false;
    std::string_view sql(text);
    sql.remove_prefix(std::min(sql.find_first_not_of(" \t\r\n"), sql.size()));
    auto word = [&](std::string_view expected) {
      if (sql.size() < expected.size()) return false;
      for (size_t i = 0; i < expected.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(sql[i])) != expected[i]) return false;
      if (sql.size() > expected.size() && !std::isspace(static_cast<unsigned char>(sql[expected.size()]))) return false;
      sql.remove_prefix(std::min(sql.find_first_not_of(" \t\r\n", expected.size()), sql.size()));
      return true;
    };
    if (!word("CREATE")) return false;
    (void)word("UNIQUE");
    return word("INDEX");
  }

  // An index over millions of rows (a bulk load's key made again at its end)
  // is sorted by a few threads at once. Each thread sorts in memory as much
  // as the page cache holds, so while the index is made the cache is a share
  // of its size: the sort's memory in all threads together stays that of the
  // cache, whatever the number of rows.
  int stepIndexBuild() {
    constexpr int kSortThreads = 4;
    int cache = 0;
    bool cacheRead = false;
    {
      sqlite3_stmt* read = nullptr;
      if (sqlite3_prepare_v2(db_, "PRAGMA cache_size", -1, &read, nullptr) == SQLITE_OK &&
          sqlite3_step(read) == SQLITE_ROW) {
        cache = sqlite3_column_int(read, 0);
        cacheRead = true;
      }
      sqlite3_finalize(read);
    }
    const int threads = sqlite3_limit(db_, SQLITE_LIMIT_WORKER_THREADS, kSortThreads);
    if (cacheRead) {
      // A negative size is in kibibytes, a positive one in pages.
      const int share = cache / (kSortThreads + 1);
      const std::string smaller = "PRAGMA cache_size = " + std::to_string(share != 0 ? share : cache);
      sqlite3_exec(db_, smaller.c_str(), nullptr, nullptr, nullptr);
    }
    const int rc = sqlite3_step(stmt_);
    // The statement's error is kept before the settings are put back.
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) keepError();
    sqlite3_limit(db_, SQLITE_LIMIT_WORKER_THREADS, threads);
    if (cacheRead)
      sqlite3_exec(db_, ("PRAGMA cache_size = " + std::to_string(cache)).c_str(), nullptr, nullptr, nullptr);
    return rc;
  }

  void keepError() {
    int code = sqlite3_extended_errcode(db_);
    error_ = {code, sqlite3_errmsg(db_), code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY};
  }
  bool exec(const char* text) {
    if (sqlite3_exec(db_, text, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    keepError();
    return false;
  }
  // The end of the run: the statement's own transaction commits when it
  // succeeded and rolls back when it failed.
  bool finish(bool succeeded) {
    done_ = true;
    if (ownTransaction_) {
      ownTransaction_ = false;
      if (succeeded && !exec("COMMIT")) {
        exec("ROLLBACK");
        changes_ = 0;
      } else if (!succeeded) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      }
    }
    return false;
  }

  std::vector<ResultColumn> columns_;
  int64_t changes_ = 0;
  bool done_ = false;
  bool started_ = false;
  bool ownTransaction_ = false;
  bool buildsIndex_ = false;
};

// A statement the connection answers itself: an empty text, a session
// setting, or a stored procedure. `action` runs at the first step.
class AnsweredStatement : public Statement {
 public:
  using Action = std::function<EngineError(ResultRows& rows)>;
  explicit AnsweredStatement(Action action) : action_(std::move(action)) {}

  int parameterCount() const override { return 0; }
  bool bind(int, const Value&) override {
    error_ = {SQLITE_RANGE, "this statement takes no parameters"};
    return false;
  }
  bool step() override {
    if (!ran_) {
      ran_ = true;
      rows_ = {};
      if (action_) error_ = action_(rows_);
      columns_.clear();
      for (const std::string& name : rows_.columns) columns_.push_back(ResultColumn{name, std::nullopt, 0});
      next_ = 0;
      if (error_.failed()) return false;
    }
    if (next_ >= rows_.rows.size()) return false;
    current_ = next_++;
    return true;
  }
  void reset() override {
    ran_ = false;
    error_ = {};
  }
  int columnCount() const override { return static_cast<int>(columns_.size()); }
  const ResultColumn& column(int index) const override { return columns_.at(static_cast<size_t>(index)); }
  Value value(int index) const override {
    if (current_ >= rows_.rows.size()) return Value();
    const auto& row = rows_.rows[current_];
    return static_cast<size_t>(index) < row.size() ? row[static_cast<size_t>(index)] : Value();
  }
  int64_t changes() const override { return 0; }
  const EngineError& error() const override { return error_; }

 private:
  Action action_;
  bool ran_ = false;
  ResultRows rows_;
  std::vector<ResultColumn> columns_;
  size_t next_ = 0;
  size_t current_ = 0;
  EngineError error_;
};

int waitWithoutLimit(void*, int attempt) {
  std::this_thread::sleep_for(std::chrono::milliseconds(attempt < 10 ? 1 : attempt < 50 ? 5 : 20));
  return 1;
}

class SqliteConnection : public Connection, public sql::SchemaInfo {
 public:
  SqliteConnection(std::string path, sqlite3* db) : path_(std::move(path)), db_(db) {}
  ~SqliteConnection() override {
    cache_.clear();
    sqlite3_finalize(schemaVersionStmt_);
    sqlite3_close_v2(db_);
  }

  // Settings every connection starts with; false with lastError() when the
  // file is no database.
  bool start() {
    if (!sqlite::registerBuiltins(db_)) return failEngine();
    // Called from the statements' own texts only, never from the schema.
    if (sqlite3_create_function_v2(db_, NativeStatement::kTakeRowFunction, -1, SQLITE_UTF8 | SQLITE_DIRECTONLY,
                                   nullptr, NativeStatement::takeRow, nullptr, nullptr, nullptr) != SQLITE_OK)
      return failEngine();
    // The system's lock timeout when none is set is 15 seconds; it applies to
    // the journal switch too, which waits for another connection's writes.
    setLockTimeout(15000);
    return raw("PRAGMA journal_mode = WAL") && raw("PRAGMA synchronous = NORMAL") && raw("PRAGMA cache_size = -32768");
  }

  const std::string& path() const override { return path_; }
  std::string engineName() const override { return "SQLITE"; }
  // A table's one integer key is the engine's row number, which it gives a
  // NULL key as the highest plus one.
  int64_t lastInsertedKey() const override { return sqlite3_last_insert_rowid(db_); }

  std::unique_ptr<Statement> prepare(std::string_view text) override {
    refreshFunctions();
    catalogueChecked_ = false;
    // A text prepared again (a statement run per row) is translated once: the
    // translation holds while the tables, the dictionary and the functions
    // are the ones it was made against.
    const sql::Translation& t = translations_.translate(text, *this, sql::sqliteTarget(), translationStamp());
    if (!t.ok()) {
      lastError_ = {SQLITE_ERROR, t.error};
      return nullptr;
    }
    lastError_ = {};
    switch (t.kind) {
      case sql::Translation::Kind::Empty:
        return std::make_unique<AnsweredStatement>(nullptr);
      case sql::Translation::Kind::Session: {
        auto timeout = t.lockTimeoutMs;
        auto isolation = t.isolation;
        return std::make_unique<AnsweredStatement>([this, timeout, isolation](ResultRows&) {
          if (timeout) setLockTimeout(*timeout);
          if (isolation) setIsolation(*isolation);
          return EngineError{};
        });
      }
      case sql::Translation::Kind::Procedure: {
        std::string name = t.procedure;
        std::vector<ProcedureArgument> arguments = t.arguments;
        return std::make_unique<AnsweredStatement>([this, name, arguments](ResultRows& rows) {
          ProcedureCall call{*this, name, arguments, {}};
          EngineError error = callStoredProcedure(call);
          rows = std::move(call.result);
          return error;
        });
      }
      case sql::Translation::Kind::Statement:
        break;
    }
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db_, t.text.c_str(), static_cast<int>(t.text.size()), &stmt, &tail);
    if (rc != SQLITE_OK) {
      failEngine();
      return nullptr;
    }
    if (tail && *tail) {
      std::string rest(tail);
      if (rest.find_first_not_of(" \t\r\n;") != std::string::npos) {
        sqlite3_finalize(stmt);
        lastError_ = {SQLITE_ERROR, "one statement at a time: the text holds more than one"};
        return nullptr;
      }
    }
    if (!stmt) return std::make_unique<AnsweredStatement>(nullptr);
    return std::make_unique<SqliteStatement>(db_, stmt);
  }

  std::shared_ptr<Statement> prepareCached(std::string_view text) override {
    ++useClock_;
    auto found = cache_.find(text);
    if (found != cache_.end()) {
      // Still held by another user: that one keeps it, this one gets its own.
      if (found->second.statement.use_count() > 1) return std::shared_ptr<Statement>(prepare(text));
      found->second.statement->reset();
      found->second.lastUse = useClock_;
      return found->second.statement;
    }
    std::shared_ptr<Statement> statement(prepare(text));
    if (!statement) return nullptr;
    if (cache_.size() >= kCacheSize) evictCached();
    cache_.emplace(std::string(text), CachedStatement{statement, useClock_});
    return statement;
  }

  bool execute(std::string_view text) override {
    for (const std::string& piece : sql::splitStatements(text)) {
      std::unique_ptr<Statement> statement = prepare(piece);
      if (!statement) return false;
      while (statement->step()) {
      }
      if (statement->failed()) {
        lastError_ = statement->error();
        return false;
      }
    }
    return true;
  }

  const EngineError& lastError() const override { return lastError_; }

  void setLockTimeout(int64_t milliseconds) override {
    lockTimeout_ = milliseconds;
    if (milliseconds < 0) {
      sqlite3_busy_handler(db_, waitWithoutLimit, nullptr);
    } else {
      sqlite3_busy_timeout(db_, milliseconds > INT_MAX ? INT_MAX : static_cast<int>(milliseconds));
    }
  }
  int64_t lockTimeout() const override { return lockTimeout_; }

  // SQLite reads only committed rows (WAL gives each reader a snapshot), so
  // the levels are taken as settings and change nothing.
  void setIsolation(Isolation isolation) override { isolation_ = isolation; }
  Isolation isolation() const override { return isolation_; }

  bool begin() override {
    bool ok = depth_ == 0 ? raw("BEGIN IMMEDIATE") : raw("SAVEPOINT tolv_level_" + std::to_string(depth_));
    if (ok) ++depth_;
    return ok;
  }
  bool commit() override {
    if (depth_ == 0) return true;
    bool ok = depth_ == 1 ? raw("COMMIT") : raw("RELEASE tolv_level_" + std::to_string(depth_ - 1));
    if (ok) --depth_;
    return ok;
  }
  bool rollback() override {
    if (depth_ == 0) return true;
    bool ok = depth_ == 1 ? raw("ROLLBACK")
                          : raw("ROLLBACK TO tolv_level_" + std::to_string(depth_ - 1)) &&
                                raw("RELEASE tolv_level_" + std::to_string(depth_ - 1));
    // A failed rollback at the top still ends the transaction in SQLite's
    // eyes when autocommit is back on.
    if (ok || sqlite3_get_autocommit(db_)) --depth_;
    if (depth_ < 0) depth_ = 0;
    return ok;
  }
  int transactionDepth() const override { return depth_; }

  // A read of several statements from one snapshot, outside any
  // transaction: a deferred transaction, which takes no write lock.
  bool beginRead() { return depth_ == 0 && sqlite3_get_autocommit(db_) && raw("BEGIN"); }
  void endRead() {
    if (depth_ == 0 && !sqlite3_get_autocommit(db_)) raw("COMMIT");
  }

  // Whether every table, column and key index of `tables` is there; read
  // without any lock beyond a reader's, so a database another connection is
  // writing to is checked without waiting for it.
  bool schemaComplete(const std::vector<const TableMeta*>& tables) {
    for (const TableMeta* table : tables) {
      if (!tableExists(table->sqlName)) return false;
      for (int c = 0; c < table->columnCount; ++c)
        if (!columnExists(table->sqlName, table->columns[c].name)) return false;
      int primary = table->primaryKey();
      for (int k = 0; k < table->keyCount; ++k) {
        if (k == primary) continue;
        if (!indexExists(std::string(table->sqlName) + "_" + table->keys[k].name)) return false;
      }
    }
    return true;
  }

  bool indexExists(const std::string& name) {
    sqlite3_stmt* stmt = nullptr;
    bool found = false;
    if (sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?", -1, &stmt,
                           nullptr) == SQLITE_OK &&
        sqlite3_bind_text(stmt, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT) == SQLITE_OK)
      found = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
    return found;
  }

  bool ensureSchema(const std::vector<const TableMeta*>& tables, SchemaReport* report) override {
    SchemaReport local;
    SchemaReport& r = report ? *report : local;
    // The write lock is taken only when something must be added: opening a
    // database that one import is writing to must not wait for it.
    if (depth_ == 0 && schemaComplete(tables)) return true;
    if (!raw("BEGIN IMMEDIATE")) {
      r.errors.push_back(lastError_.message);
      return false;
    }
    for (const TableMeta* table : tables) {
      if (!tableExists(table->sqlName)) {
        std::string ddl = "CREATE TABLE " + quoteName(table->sqlName) + " (";
        for (int c = 0; c < table->columnCount; ++c) {
          if (c) ddl += ", ";
          ddl += columnDefinition(table->columns[c]);
        }
        int primary = table->primaryKey();
        if (primary >= 0) ddl += ", PRIMARY KEY (" + keyColumnList(*table, primary) + ")";
        ddl += ")";
        if (!raw(ddl)) {
          r.errors.push_back(std::string(table->sqlName) + ": " + lastError_.message);
          continue;
        }
        r.createdTables.push_back(table->sqlName);
      } else {
        for (int c = 0; c < table->columnCount; ++c) {
          if (columnExists(table->sqlName, table->columns[c].name)) continue;
          if (!raw("ALTER TABLE " + quoteName(table->sqlName) + " ADD COLUMN " + columnDefinition(table->columns[c]))) {
            r.errors.push_back(std::string(table->sqlName) + "." + table->columns[c].name + ": " + lastError_.message);
            continue;
          }
          r.addedColumns.push_back(std::string(table->sqlName) + "." + table->columns[c].name);
        }
      }
      int primary = table->primaryKey();
      for (int k = 0; k < table->keyCount; ++k) {
        if (k == primary) continue;
        std::string index = quoteName(std::string(table->sqlName) + "_" + table->keys[k].name);
        std::string ddl = std::string("CREATE ") + (table->keys[k].kind == KeyKind::Unique ? "UNIQUE " : "") +
                          "INDEX IF NOT EXISTS " + index + " ON " + quoteName(table->sqlName) + " (" +
                          keyColumnList(*table, k) + ")";
        if (!raw(ddl)) r.errors.push_back(std::string(table->sqlName) + " key " + table->keys[k].name + ": " + lastError_.message);
      }
    }
    catalogue_.clear();
    tablesLoaded_ = false;
    if (!raw("COMMIT")) {
      raw("ROLLBACK");
      r.errors.push_back(lastError_.message);
      return false;
    }
    return r.errors.empty();
  }

  bool tableExists(std::string_view table) override {
    catalogueChecked_ = false;
    checkCatalogue();
    loadTables();
    return tables_.count(upperWord(table)) > 0;
  }

  bool columnExists(std::string_view table, std::string_view column) override {
    catalogueChecked_ = false;
    checkCatalogue();
    const auto* columns = catalogueColumns(table);
    return columns && columns->count(upperWord(column)) > 0;
  }

  // ---- what the translation asks of the schema

  bool isTable(std::string_view name) const override {
    const TableMeta* meta = findTable(name);
    if (meta && sameWord(meta->sqlName, name)) return true;
    auto* self = const_cast<SqliteConnection*>(this);
    self->checkCatalogue();
    self->loadTables();
    return self->tables_.count(upperWord(name)) > 0;
  }

  std::optional<Column> column(std::string_view table, std::string_view name) const override {
    auto* self = const_cast<SqliteConnection*>(this);
    if (table.empty()) {
      std::optional<Column> found;
      for (const TableMeta* meta : dictionaryTables()) {
        int index = meta->columnIndex(name);
        if (index < 0) continue;
        Column column{meta->columns[index].type, meta->columns[index].scale};
        if (column.type == ColumnType::String || column.type == ColumnType::Memo) return column;
        if (!found) found = column;
      }
      return found;
    }
    if (const TableMeta* meta = findTable(table); meta && sameWord(meta->sqlName, table)) {
      int index = meta->columnIndex(name);
      if (index >= 0) return Column{meta->columns[index].type, meta->columns[index].scale};
      return std::nullopt;
    }
    self->checkCatalogue();
    const auto* columns = self->catalogueColumns(table);
    if (!columns) return std::nullopt;
    auto found = columns->find(upperWord(name));
    if (found == columns->end()) return std::nullopt;
    return columnFromDeclared(found->second);
  }

 private:
  static constexpr size_t kCacheSize = 256;

  struct CachedStatement {
    std::shared_ptr<Statement> statement;
    uint64_t lastUse = 0;
  };
  // A table manager's text names every column of its table and is looked up
  // for every row it posts: a long text is told apart by its length and its
  // two ends (the table it names, the condition it ends with) rather than
  // read whole; the lookup then compares the one text it finds.
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const {
      constexpr size_t kHead = 32, kTail = 64;
      if (text.size() <= kHead + kTail) return words(text, text.size());
      return words(text.substr(0, kHead), text.size()) * 31 + words(text.substr(text.size() - kTail), 0);
    }
    // Eight bytes at a time, the last few as they come.
    static size_t words(std::string_view text, size_t seed) {
      uint64_t hash = 0xcbf29ce484222325u ^ seed;
      size_t at = 0;
      for (; at + 8 <= text.size(); at += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + at, 8);
        hash = (hash ^ word) * 0x100000001b3u;
        hash ^= hash >> 29;
      }
      for (; at < text.size(); ++at) hash = (hash ^ static_cast<unsigned char>(text[at])) * 0x100000001b3u;
      return static_cast<size_t>(hash ^ (hash >> 32));
    }
  };

  // Drops the least recently used half of the statements nobody holds; a
  // statement still held by its user is never freed under it (it stays, and
  // the cache may grow past its size while many are held).
  void evictCached() {
    std::vector<std::pair<uint64_t, std::string_view>> idle;
    for (const auto& [text, cached] : cache_)
      if (cached.statement.use_count() == 1) idle.emplace_back(cached.lastUse, text);
    std::sort(idle.begin(), idle.end());
    std::vector<std::string> gone;
    for (size_t i = 0; i < (idle.size() + 1) / 2; ++i) gone.emplace_back(idle[i].second);
    for (const std::string& text : gone) cache_.erase(cache_.find(text));
  }

  // What the translations depend on besides the text: the database's schema
  // version, the dictionary's tables and the registered functions.
  uint64_t translationStamp() {
    int64_t version = 0;
    if (!schemaVersionStmt_) sqlite3_prepare_v2(db_, "PRAGMA schema_version", -1, &schemaVersionStmt_, nullptr);
    if (schemaVersionStmt_) {
      if (sqlite3_step(schemaVersionStmt_) == SQLITE_ROW) version = sqlite3_column_int64(schemaVersionStmt_, 0);
      sqlite3_reset(schemaVersionStmt_);
    }
    uint64_t stamp = static_cast<uint64_t>(version);
    stamp = stamp * 1000003u + dictionaryTables().size();
    stamp = stamp * 1000003u + functionsVersion_;
    return stamp;
  }

  bool failEngine() {
    lastError_ = {sqlite3_extended_errcode(db_), sqlite3_errmsg(db_)};
    return false;
  }

  // A statement of SQLite's own (settings, transactions, the schema).
  bool raw(const std::string& text) {
    char* message = nullptr;
    int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
      lastError_ = {sqlite3_extended_errcode(db_), message ? message : sqlite3_errstr(rc)};
      sqlite3_free(message);
      return false;
    }
    lastError_ = {};
    return true;
  }

  static std::string keyColumnList(const TableMeta& table, int key) {
    std::string list;
    for (int column : table.keyColumns(key)) {
      if (column < 0) continue;
      if (!list.empty()) list += ", ";
      list += quoteName(table.columns[column].name);
    }
    return list;
  }

  void refreshFunctions() {
    uint64_t version = scalarFunctionsVersion();
    if (version == functionsVersion_) return;
    sqlite::registerScalarFunctions(db_, this);
    functionsVersion_ = version;
  }

  // The catalogue cache is dropped when another statement changed the schema.
  void checkCatalogue() {
    if (catalogueChecked_) return;
    catalogueChecked_ = true;
    int64_t version = 0;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA schema_version", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      version = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    if (version != schemaVersion_) {
      schemaVersion_ = version;
      catalogue_.clear();
      tablesLoaded_ = false;
    }
  }

  void loadTables() {
    if (tablesLoaded_) return;
    tables_.clear();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT name FROM sqlite_master WHERE type IN ('table', 'view')", -1, &stmt,
                           nullptr) == SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW)
        tables_.insert(upperWord(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))));
    }
    sqlite3_finalize(stmt);
    tablesLoaded_ = true;
  }

  // Column name (capitals) -> declared type, of a table of the database.
  const std::map<std::string, std::string>* catalogueColumns(std::string_view table) {
    std::string key = upperWord(table);
    auto found = catalogue_.find(key);
    if (found != catalogue_.end()) return &found->second;
    loadTables();
    if (!tables_.count(key)) return nullptr;
    std::map<std::string, std::string> columns;
    sqlite3_stmt* stmt = nullptr;
    std::string query = "PRAGMA table_info(" + quoteName(table) + ")";
    if (sqlite3_prepare_v2(db_, query.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(stmt, 1);
        const unsigned char* type = sqlite3_column_text(stmt, 2);
        columns[upperWord(reinterpret_cast<const char*>(name))] = type ? reinterpret_cast<const char*>(type) : "";
      }
    }
    sqlite3_finalize(stmt);
    return &catalogue_.emplace(key, std::move(columns)).first->second;
  }

  std::string path_;
  sqlite3* db_;
  EngineError lastError_;
  int64_t lockTimeout_ = 0;
  Isolation isolation_ = Isolation::ReadCommitted;
  int depth_ = 0;
  std::unordered_map<std::string, CachedStatement, TextHash, std::equal_to<>> cache_;
  uint64_t useClock_ = 0;
  sql::TranslationCache translations_;
  sqlite3_stmt* schemaVersionStmt_ = nullptr;
  uint64_t functionsVersion_ = UINT64_MAX;
  bool catalogueChecked_ = false;
  int64_t schemaVersion_ = -1;
  bool tablesLoaded_ = false;
  std::set<std::string> tables_;
  std::map<std::string, std::map<std::string, std::string>> catalogue_;
};

}  // namespace

bool readText(const Statement& statement, int index, std::string& into) {
  if (typeid(statement) != typeid(SqliteStatement)) return false;
  return static_cast<const SqliteStatement&>(statement).readText(index, into);
}

bool NativeStatement::bound(int rc) {
  if (rc == SQLITE_OK) return true;
  error_ = {rc, sqlite3_errmsg(db_)};
  return false;
}

NativeStatement::NativeStatement(sqlite3* db, sqlite3_stmt* stmt)
    : db_(db), stmt_(stmt), held_(static_cast<size_t>(sqlite3_bind_parameter_count(stmt)) + 1) {}

// The engine's binding, and what the parameter then holds (nothing known
// when the engine refused it; an index it refuses has no entry).
bool NativeStatement::bindNullNow(int index) {
  Held* h = heldAt(index);
  if (h) {
    h->kind = Held::Unknown;
    h->source = 0;
  }
  if (!bound(sqlite3_bind_null(stmt_, index))) return false;
  if (h) h->kind = Held::Null;
  return true;
}

bool NativeStatement::bindIntegerNow(int index, int64_t value) {
  Held* h = heldAt(index);
  if (h) {
    h->kind = Held::Unknown;
    h->source = 0;
  }
  if (!bound(sqlite3_bind_int64(stmt_, index, value))) return false;
  if (h) {
    h->kind = Held::Integer;
    h->bits = value;
  }
  return true;
}

bool NativeStatement::bindRealNow(int index, double value) {
  Held* h = heldAt(index);
  if (h) {
    h->kind = Held::Unknown;
    h->source = 0;
  }
  if (!bound(sqlite3_bind_double(stmt_, index, value))) return false;
  if (h) {
    h->kind = Held::Real;
    h->bits = bitsOf(value);
  }
  return true;
}

bool NativeStatement::bindTextNow(int index, std::string_view text) {
  Held* h = heldAt(index);
  if (!h) return bound(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
  h->kind = Held::Unknown;
  h->source = 0;
  h->text.assign(text);
  // The engine reads the copy where it stands; it changes only here, and is
  // bound again whenever it does.
  if (!bound(sqlite3_bind_text(stmt_, index, h->text.c_str(), static_cast<int>(h->text.size()), SQLITE_STATIC)))
    return false;
  h->kind = Held::Text;
  return true;
}

// The connection runs without the engine's locks (one thread per
// connection), so a column's value is read in place.
NativeStatement::Cell NativeStatement::cell(int index) const { return Cell(sqlite3_column_value(stmt_, index)); }

Value NativeStatement::Cell::value() const {
  sqlite3_value* value = value_;
  switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
      return Value(static_cast<int64_t>(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
      return Value::real(sqlite3_value_double(value));
    case SQLITE_NULL:
      return Value();
    default:
      return Value(std::string(text()));
  }
}

namespace {
constexpr const char* kRowSinkType = "tolv_row_sink";
}  // namespace

bool NativeStatement::bindRowSink(int index, RowSink& sink) {
  forget(index);
  return bound(sqlite3_bind_pointer(stmt_, index, &sink, kRowSinkType, nullptr));
}

void NativeStatement::takeRow(sqlite3_context* context, int count, sqlite3_value** values) {
  auto* sink = count > 0 ? static_cast<RowSink*>(sqlite3_value_pointer(values[0], kRowSinkType)) : nullptr;
  if (!sink || count - 1 > kMaxRowCells) {
    sqlite3_result_error(context, "tolv_take_row takes a row sink and at most 16 values", -1);
    return;
  }
  Cell cells[kMaxRowCells];
  for (int i = 1; i < count; ++i) cells[i - 1].value_ = values[i];
  if (!sink->take(cells, count - 1)) {
    sqlite3_result_error(context, "the read was stopped", -1);
    return;
  }
  sqlite3_result_int(context, 0);
}

NativeStatement::Type NativeStatement::columnType(int index) const { return typeOf(sqlite3_column_type(stmt_, index)); }
int64_t NativeStatement::columnInteger(int index) const { return sqlite3_column_int64(stmt_, index); }
double NativeStatement::columnReal(int index) const { return sqlite3_column_double(stmt_, index); }
std::string_view NativeStatement::columnText(int index) const {
  const unsigned char* text = sqlite3_column_text(stmt_, index);
  if (!text) return {};
  return {reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(stmt_, index))};
}

ReadSnapshot::ReadSnapshot(Connection& connection) {
  auto* sqlite = dynamic_cast<SqliteConnection*>(&connection);
  if (sqlite && sqlite->beginRead()) connection_ = &connection;
}

ReadSnapshot::~ReadSnapshot() {
  if (connection_) static_cast<SqliteConnection*>(connection_)->endRead();
}

// Asked for every row a manager posts or reads: the statement's own type
// is compared rather than searched for (nothing derives from it).
NativeStatement* nativeStatement(Statement& statement) {
  return typeid(statement) == typeid(SqliteStatement) ? static_cast<SqliteStatement*>(&statement) : nullptr;
}
const NativeStatement* nativeStatement(const Statement& statement) {
  return typeid(statement) == typeid(SqliteStatement) ? static_cast<const SqliteStatement*>(&statement) : nullptr;
}

std::shared_ptr<Connection> openConnection(const std::string& path, bool create, EngineError& error) {
  registerDatabaseRoutines();
  // Nothing reads the engine's memory statistics: without them an
  // allocation (several per row posted) takes no global lock. Settable only
  // before the engine starts; refused, harmlessly, once it has.
  static std::once_flag configured;
  std::call_once(configured, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
  sqlite3* db = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
  int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    error = {rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
    if (rc == SQLITE_CANTOPEN && !create) error.message = "the database file \"" + path + "\" does not exist or cannot be opened";
    sqlite3_close_v2(db);
    return nullptr;
  }
  sqlite3_extended_result_codes(db, 1);
  auto connection = std::make_shared<SqliteConnection>(path, db);
  if (!connection->start()) {
    error = connection->lastError();
    return nullptr;
  }
  error = {};
  return connection;
}

}  // namespace tolv::db
