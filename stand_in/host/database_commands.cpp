// `tolv init` and `tolv sql`.
#include "stand_in/host/database_commands.h"

#include <iostream>
#include <iterator>
#include <optional>

#include "platform/datalib.h"
#include "stand_in/host/host_session.h"
#include "stand_in/sqlite/sql_tokenizer.h"

namespace tolv::host {
namespace {

// Runs two database subcommands from their argument lists and returns the exit status: 0 for
// success, 1 when the database or a statement fails, 2 for wrong usage. Both go through the same
// argument parser first, so a usage error is reported before the database is touched. After that
// they work on the thread's connection, which depends on the database path having been set
// beforehand. Results go to stdout and failures to stderr.
struct DatabaseArguments {
  std::string database;
  std::vector<std::string> rest;
};

// "--db FILE" anywhere among the arguments; the others are kept in order.
std::optional<DatabaseArguments> parse(const std::string& command, const std::vector<std::string>& args) {
  DatabaseArguments parsed;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--db") {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        std::cerr << "tolv " << command << ": --db needs a file name\n";
        return std::nullopt;
      }
      // The increment consumes the file name, so even a name starting with a dash is taken as the
      // value. When the option is repeated, the last one wins.
      parsed.database = args[++i];
    } else if (args[i].size() > 1 && args[i][0] == '-' && args[i] != "-") {
      std::cerr << "tolv " << command << ": unknown option \"" << args[i] << "\"\n";
      return std::nullopt;
    } else {
      // A lone "-" lands here rather than among the unknown options, which lets sqlCommand use it
      // for stdin.
      parsed.rest.push_back(args[i]);
    }
  }
  if (parsed.database.empty()) {
    std::cerr << "tolv " << command << ": the database is missing (--db FILE)\n";
    return std::nullopt;
  }
  return parsed;
}

// With engine text "disk full" and code 13 this gives "disk full (engine error 13)"; without
// engine text the error's own text stands alone.
std::string engineMessage(const DataError& error) {
  if (error.engineMessage.empty()) return error.text;
  return error.engineMessage + " (engine error " + std::to_string(error.engineCode) + ")";
}

}  // namespace

int initCommand(const std::vector<std::string>& args) {
  std::optional<DatabaseArguments> parsed = parse("init", args);
  if (!parsed) return 2;
  if (!parsed->rest.empty()) {
    std::cerr << "tolv init: unexpected argument \"" << parsed->rest.front() << "\"\n";
    return 2;
  }
  const std::string& file = parsed->database;
  // Counted before openHostDatabase, because the summary derives the created tables by
  // subtraction: 10 dictionary tables with 4 present reads as 6 created, 4 already there. A new
  // file keeps the count at 0.
  size_t present = 0;
  if (fileExists(file) && !directoryExists(file)) {
    setDatabasePath(file);
    if (std::shared_ptr<db::Connection> connection = threadConnection()) {
      for (const db::TableMeta* table : dictionaryTables()) present += connection->tableExists(table->sqlName);
    }
  }
  std::string error;
  if (!openHostDatabase(file, error)) {
    std::cerr << "tolv init: " << error << "\n";
    return 1;
  }
  const size_t total = dictionaryTables().size();
  std::cout << file << ": " << total - present << " tables created, " << present << " already there\n";
  std::vector<std::string> added;
  if (!ensureSystemParameters(added, error)) {
    std::cerr << "tolv init: " << error << "\n";
    closeThreadConnection();
    return 1;
  }
  if (!added.empty()) {
    std::cout << file << ": system parameters added:";
    for (const std::string& name : added) std::cout << " " << name;
    std::cout << "\n";
  }
  closeThreadConnection();
  return 0;
}

int sqlCommand(const std::vector<std::string>& args) {
  std::optional<DatabaseArguments> parsed = parse("sql", args);
  if (!parsed) return 2;
  if (parsed->rest.size() != 1) {
    std::cerr << "tolv sql: give one statement, or \"-\" to read statements from stdin\n";
    return 2;
  }
  const std::string& file = parsed->database;
  if (!fileExists(file) || directoryExists(file)) {
    std::cerr << "tolv sql: the database \"" << file << "\" does not exist (tolv init --db " << file
              << " makes it)\n";
    return 1;
  }
  setDatabasePath(file);
  if (!threadConnection()) {
    std::cerr << "tolv sql: cannot use the database \"" << file << "\": " << engineMessage(lastDataError()) << "\n";
    return 1;
  }
  std::string text = parsed->rest.front();
  // Reads stdin to its end before anything runs.
  if (text == "-") text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  int status = 0;
  std::vector<std::string> statements = sql::splitStatements(text);
  // Statements run in order and the first failure stops the rest; messages number them from 1.
  for (size_t n = 0; n < statements.size() && status == 0; ++n) {
    if (SQL.EXEC(statements[n]) != 0) {
      std::cerr << "tolv sql: statement " << n + 1 << ": " << engineMessage(SQL.LastError()) << "\n";
      status = 1;
      break;
    }
    int rc;
    // Zero means a row was fetched. A statement without rows prints nothing.
    while ((rc = SQL.NEXT()) == 0) {
      for (int c = 1; c <= SQL.ColumnCount(); ++c) std::cout << (c > 1 ? "\t" : "") << SQL.COL(c);
      std::cout << "\n";
    }
    // Running out of rows is the normal end of the loop; any other code is a failure, though rows
    // already printed stay in the output.
    if (rc != kErrRecordNotAvailable) {
      std::cerr << "tolv sql: statement " << n + 1 << ": " << engineMessage(SQL.LastError()) << "\n";
      status = 1;
    }
  }
  // Reached after a failed statement too, since the break leaves only the loop.
  SQL.Close();
  closeThreadConnection();
  return status;
}

}  // namespace tolv::host
