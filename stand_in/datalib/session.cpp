// The database file the host names, each thread's connection to it, the
// schema made from the dictionary, and transactions.
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/datalib.h"
#include "stand_in/datalib/datalib_internal.h"

namespace tolv {

namespace {

std::mutex pathMutex;
std::string path;
std::atomic<uint64_t> generation{1};

struct ThreadConnection {
  std::shared_ptr<db::Connection> connection;
  uint64_t generation = 0;
};
thread_local ThreadConnection current;

}  // namespace

void setDatabasePath(std::string_view newPath) {
  std::lock_guard lock(pathMutex);
  path = mapPath(newPath);
  generation.fetch_add(1);
}

std::string databasePath() {
  std::lock_guard lock(pathMutex);
  return path;
}

std::shared_ptr<db::Connection> threadConnection() {
  const uint64_t now = generation.load();
  if (current.connection && current.generation == now) return current.connection;
  current.connection.reset();
  std::string file = databasePath();
  if (file.empty()) {
    db::EngineError engine{1, "no database was named"};
    datalib::keepError(datalib::engineFailure(DataOperation::Open, "", engine));
    return nullptr;
  }
  db::EngineError engine;
  std::shared_ptr<db::Connection> connection = db::openConnection(file, true, engine);
  if (!connection) {
    datalib::keepError(datalib::engineFailure(DataOperation::Open, "", engine));
    return nullptr;
  }
  current.connection = std::move(connection);
  current.generation = now;
  return current.connection;
}

void closeThreadConnection() { current = ThreadConnection{}; }

int ensureDictionarySchema(db::SchemaReport* report) {
  std::shared_ptr<db::Connection> connection = threadConnection();
  if (!connection) return lastDataError().code;
  db::SchemaReport local;
  db::SchemaReport& r = report ? *report : local;
  if (!connection->ensureSchema(dictionaryTables(), &r)) {
    db::EngineError engine{1, r.errors.empty() ? connection->lastError().message : r.errors.front()};
    datalib::keepError(datalib::engineFailure(DataOperation::Execute, "", engine));
    return kErrDriver;
  }
  clearDataError();
  return 0;
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction() : connection_(threadConnection()) {
  if (!connection_) return;
  active_ = connection_->begin();
  if (!active_) datalib::keepError(datalib::engineFailure(DataOperation::Execute, "", connection_->lastError()));
}

Transaction::~Transaction() { rollback(); }

int Transaction::commit() {
  if (!active_) return lastDataError().code ? lastDataError().code : kErrDriver;
  if (!connection_->commit()) {
    datalib::keepError(datalib::engineFailure(DataOperation::Execute, "", connection_->lastError()));
    rollback();
    return kErrDriver;
  }
  active_ = false;
  return 0;
}

void Transaction::rollback() {
  if (!active_) return;
  active_ = false;
  connection_->rollback();
}

namespace {

constexpr size_t kKeptTexts = 64;

// The MAX statement of a table's column, as the caller names them.
struct NewIdText {
  std::string table;
  std::string column;
  std::string sql;
};

// The statement's text for a table and column, checked; nullopt when
// either is unknown. newId runs once per posted row, mostly on the same few
// columns of the dictionary's tables, whose names never change: their texts
// are kept per thread, exactly as named. Other tables are checked at every
// call (the database may drop them).
std::optional<std::string_view> newIdText(std::string_view table, std::string_view column) {
  thread_local std::vector<NewIdText> known = [] {
    std::vector<NewIdText> kept;
    kept.reserve(kKeptTexts);  // never moved, so a text handed out stays put
    return kept;
  }();
  for (const NewIdText& text : known)
    if (text.table == table && text.column == column) return text.sql;
  std::optional<std::string> tableName = checkedTableName(table);
  std::optional<std::string> columnName = tableName ? checkedColumnName(*tableName, column) : std::nullopt;
  if (!columnName) return std::nullopt;
  std::string sql = "SELECT MAX(" + datalib::bracketed(*columnName) + ") FROM " + datalib::bracketed(*tableName);
  const db::TableMeta* meta = findTable(table);
  if (!meta || meta->sqlName != *tableName || meta->columnIndex(*columnName) < 0 || known.size() >= kKeptTexts) {
    thread_local std::string once;
    once = std::move(sql);
    return once;
  }
  known.push_back({std::string(table), std::string(column), std::move(sql)});
  return known.back().sql;
}

}  // namespace

int64_t Transaction::newId(std::string_view table, std::string_view column) {
  std::optional<std::string_view> text = active_ ? newIdText(table, column) : std::nullopt;
  if (!text) {
    datalib::keepError(datalib::failure(DataOperation::Read, table, kErrInvalidKey));
    return 0;
  }
  // Called once per posted row: the connection keeps the statement.
  std::shared_ptr<db::Statement> statement = connection_->prepareCached(*text);
  if (!statement) {
    datalib::keepError(datalib::engineFailure(DataOperation::Read, table, connection_->lastError()));
    return 0;
  }
  if (!statement->step() && statement->failed()) {
    datalib::keepError(datalib::engineFailure(DataOperation::Read, table, statement->error()));
    return 0;
  }
  int64_t next = statement->value(0).asInteger() + 1;
  statement->reset();  // a kept statement left on its row would hold its read open
  return next;
}

}  // namespace tolv
