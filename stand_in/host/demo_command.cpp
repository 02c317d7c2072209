// `tolv demo`: the demo database and the first export run on it.
#include "stand_in/host/demo_command.h"
#include "stand_in/runtime/window/scripted_user.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "platform/datalib.h"
#include "platform/runtime.h"
#include "stand_in/host/host_session.h"
#include "stand_in/host/host_user.h"
#include "stand_in/host/library_loader.h"
#include "stand_in/sqlite/sql_tokenizer.h"

namespace tolv::host {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCommand = "tolv demo: ";
constexpr const char* kProcedure = "Export:RECE";
// The demo's month of sales.
constexpr const char* kFrom = "2024-03-01";
constexpr const char* kTo = "2024-03-31";
// The export's file under the TEMP folder.
constexpr const char* kOutput = "Norvalis/Facturas_Autorizacion.txt";
constexpr size_t kLinesShown = 10;

struct Statement {
  std::string text;
  size_t line = 0;  // where it starts in the data file
};

size_t lineAt(std::string_view text, size_t offset) {
  size_t line = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) line += text[i] == '\n';
  return line;
}

// The statements of the data file, each with its first line; false with a
// message naming the line when the file does not read as SQL.
bool splitData(std::string_view text, const std::string& origin, std::vector<Statement>& statements,
               std::string& error) {
  sql::Tokens tokens = sql::tokenize(text);
  if (!tokens.error.empty()) {
    error = origin + ":" + std::to_string(lineAt(text, tokens.errorOffset)) + ": " + tokens.error;
    return false;
  }
  std::optional<size_t> start;
  auto close = [&](size_t end) {
    if (start) statements.push_back({std::string(text.substr(*start, end - *start)), lineAt(text, *start)});
    start.reset();
  };
  for (const sql::Token& token : tokens.tokens) {
    if (token.is(sql::TokenKind::Punct, ";")) {
      close(token.offset);
    } else if (token.significant() && !start) {
      start = token.offset;
    }
  }
  close(text.size());
  return true;
}

// Loads the data set in one transaction: all of it or, on a failure, none.
bool loadData(std::string& error) {
  std::string origin;
  const std::string text = demoData(origin);
  std::vector<Statement> statements;
  if (!splitData(text, origin, statements, error)) return false;
  Transaction load;
  for (const Statement& statement : statements) {
    if (SQL.EXEC(statement.text) != 0) {
      const DataError& e = SQL.LastError();
      error = origin + ":" + std::to_string(statement.line) + ": " + (e.engineMessage.empty() ? e.text : e.engineMessage);
      return false;
    }
  }
  SQL.Close();
  if (load.commit() != 0) {
    error = "cannot store the demo data: " + lastDataError().engineMessage;
    return false;
  }
  return true;
}

// The library started as the host starts it, and shut down on every way out.
class StartedLibrary {
 public:
  explicit StartedLibrary(LoadedLibrary& library) : library_(library) { library_.init(nullptr, nullptr); }
  ~StartedLibrary() { library_.kill(); }
  StartedLibrary(const StartedLibrary&) = delete;
  StartedLibrary& operator=(const StartedLibrary&) = delete;

 private:
  LoadedLibrary& library_;
};

// Removes the database a failed demo made, so the next try starts clean.
void discard(const fs::path& database) {
  closeThreadConnection();
  setDatabasePath("");
  std::error_code ignored;
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(database.string() + suffix, ignored);
}

// The file's lines, as the program reads them.
std::vector<std::string> fileLines(const fs::path& file) {
  std::optional<std::string> bytes = readFileBytes(file.string());
  std::string text = bytes ? cp1252ToUtf8(*bytes) : std::string();
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// The batch the run recorded for the month, as one line.
std::string batchOfTheMonth() {
  SQLODBCCLASS sql;
  const std::string statement = "SELECT Lote, Descripcion, Cantidad, Importe FROM Cbtes_Lotes WHERE Fecha_Hasta = " +
                                sqlText(kTo) + " ORDER BY Lote";
  std::string found;
  if (sql.EXEC(statement) == 0) {
    while (sql.NEXT() == 0) {
      found = sql.COL(1) + " \"" + sql.COL(2) + "\", " + std::to_string(longFromText(sql.COL(3))) +
              " vouchers, total " + sql.COL(4);
    }
  }
  sql.Close();
  return found;
}

struct DemoArguments {
  std::string database = "demo.db";
};

std::optional<DemoArguments> parse(const std::vector<std::string>& args) {
  DemoArguments parsed;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--db" && i + 1 < args.size() && !args[i + 1].empty()) {
      parsed.database = args[++i];
    } else if (args[i] == "--db") {
      std::cerr << kCommand << "--db needs a file name\n";
      return std::nullopt;
    } else {
      std::cerr << kCommand << "unexpected argument \"" << args[i] << "\" (tolv demo [--db FILE])\n";
      return std::nullopt;
    }
  }
  return parsed;
}

}  // namespace

std::string demoData(std::string& origin) {
  const std::string folder = envVar("TOLV_RESOURCES");
  if (!folder.empty()) {
    const std::string file = folder + "/demo/demo_data.sql";
    if (std::optional<std::string> text = readFileBytes(file)) {
      origin = file;
      return *text;
    }
  }
  origin = "resources/demo/demo_data.sql";
  return std::string(compiledDemoData());
}

int demoCommand(const std::vector<std::string>& args) {
  std::optional<DemoArguments> parsed = parse(args);
  if (!parsed) return 2;
  const fs::path database = fs::absolute(parsed->database).lexically_normal();
  // The demo makes its own database; it never writes into one it did not make.
  if (fs::exists(database)) {
    std::cerr << kCommand << "\"" << parsed->database
              << "\" already exists; remove it or name a new file with --db\n";
    return 1;
  }

  std::string error;
  std::unique_ptr<LoadedLibrary> library = LoadedLibrary::open(error);
  if (!library) {
    std::cerr << kCommand << error << "\n";
    return 1;
  }
  if (!library->exports(kProcedure)) {
    std::cerr << kCommand << "the library \"" << library->path() << "\" has no " << kProcedure << "\n";
    return 1;
  }

  StartedLibrary started(*library);
  if (!openHostDatabase(database.string(), error)) {
    std::cerr << kCommand << error << "\n";
    return 1;
  }
  if (!loadData(error)) {
    std::cerr << kCommand << error << "\n";
    discard(database);
    return 1;
  }
  if (!setHostGlobals({{"GLO:ID_EMPRESA", "1"}}, error)) {
    std::cerr << kCommand << error << "\n";
    return 1;
  }
  // The export writes under TEMP: a folder beside the database, so the file
  // lands where this command says.
  const fs::path temp = database.parent_path() / "temp";
  std::error_code made;
  fs::create_directories(temp, made);
  setEnvVar("TEMP", temp.string());
  std::cout << "database: " << database.string() << "\n";

  HostUser user;
  user.set("Loc:FechaDesde", kFrom).set("Loc:FechaHasta", kTo).set("Loc:Informar_fecha", "1");
  int status;
  {
    UserScope scope(user);
    status = library->call(kProcedure);
  }
  std::cout << user.printTranscript();
  if (status != 0) {
    std::cerr << kCommand << kProcedure << " failed: " << library->lastError() << "\n";
    return 1;
  }

  const fs::path file = temp / kOutput;
  std::vector<std::string> lines = fileLines(file);
  if (lines.empty()) {
    std::cerr << kCommand << kProcedure << " wrote no file at " << file.string() << "\n";
    return 1;
  }
  std::cout << "file: " << file.string() << " (" << lines.size() << " lines)\n";
  for (size_t i = 0; i < lines.size() && i < kLinesShown; ++i) std::cout << "  " << lines[i] << "\n";
  if (lines.size() > kLinesShown) std::cout << "  ...\n";
  std::cout << "batch: " << batchOfTheMonth() << "\n";
  std::cout << "again: TEMP=" << temp.string() << " tolv run " << kProcedure << " --db " << database.string()
            << " --set Loc:FechaDesde=" << kFrom << " --set Loc:FechaHasta=" << kTo << "\n";
  closeThreadConnection();
  return 0;
}

}  // namespace tolv::host
