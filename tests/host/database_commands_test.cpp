// `tolv init` and `tolv sql`, run as the built command on a fresh file.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Drives the built host command through a shell and compares its exit status, standard output and
// error text with what is expected. The fixture gives a test its own temporary folder and a
// database path with no file behind it, so a test that needs tables runs `init` before `sql`. Runs
// within a test share that file, and later steps read what earlier ones stored. One test also
// opens the file directly through SQLite, to hold a write lock while the command runs.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// The process id and the test name in the folder name keep tests running in parallel out of each
// other's files.
class DatabaseCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("tolv-db-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    // Just a path: no file exists here until `init` or the test itself writes one.
    db_ = (folder_ / "tolv.db").string();
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The command with its arguments, `input` on its stdin.
  Outcome tolv(const std::vector<std::string>& args, const std::string& input = "") const {
    const std::filesystem::path in = folder_ / "in.txt", err = folder_ / "err.txt";
    // The temporary stream closes at the end of the statement, so the input is on disk before the
    // shell opens it.
    std::ofstream(in) << input;
    std::string command = shellWord(TOLV_HOST);
    for (const std::string& arg : args) command += " " + shellWord(arg);
    // Stdin is redirected even for empty input, so a command that reads it meets end of file
    // instead of waiting on the terminal. Stderr goes through a file because popen hands back one
    // stream.
    command += " <" + shellWord(in.string()) + " 2>" + shellWord(err.string());
    Outcome run;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    int raw = pclose(pipe);
    // -1 stands for a shell that did not exit normally, which no expected status equals.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream errors(err);
    std::stringstream text;
    text << errors.rdbuf();
    run.err = text.str();
    return run;
  }
  // Inside single quotes the shell leaves everything alone but the quote itself, which is closed,
  // escaped and reopened: it's becomes 'it'\''s'. The SQL passed as an argument depends on this.
  static std::string shellWord(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
  }

  std::filesystem::path folder_;
  std::string db_;
};

TEST_F(DatabaseCommands, InitThenSqlRunsTheLibrarysDialect) {
  Outcome init = tolv({"init", "--db", db_});
  ASSERT_EQ(init.status, 0) << init.err;
  Outcome insert = tolv({"sql", "--db", db_, "INSERT INTO Cbtes (Id_Trans, Fecha) VALUES (1, '2026-03-15')"});
  ASSERT_EQ(insert.status, 0) << insert.err;
  EXPECT_EQ(insert.out, "");
  // Compared as plain text, '2026-03-15' would sort before '20260301', since '-' precedes '0'. The
  // row comes back when the literal is taken as a date.
  Outcome select = tolv({"sql", "--db", db_, "SELECT TOP 1 Id_Trans, Fecha FROM Cbtes WHERE Fecha >= '20260301'"});
  ASSERT_EQ(select.status, 0) << select.err;
  EXPECT_EQ(select.out, "1\t2026-03-15\n");
}

TEST_F(DatabaseCommands, StatementsFromStdinRunInOrderUntilOneFails) {
  ASSERT_EQ(tolv({"init", "--db", db_}).status, 0);
  Outcome run = tolv({"sql", "--db", db_, "-"},
                 "INSERT INTO Iva (Id_Iva, Id_Tributario) VALUES ('1', '05');\n"
                 "SELECT Id_Iva + '-' + Id_Tributario, NULL FROM Iva WHERE Id_Iva = '1 ';\n"
                 "SELECT Nada FROM Iva;\n"
                 "SELECT 'not reached';\n");
  EXPECT_EQ(run.status, 1);
  // The second statement joins strings with +, matches '1 ' to '1' despite the trailing blank and
  // prints NULL as an empty cell. Its output survives the third statement's failure, and the
  // fourth adds nothing.
  EXPECT_EQ(run.out, "1-05\t\n");
  EXPECT_NE(run.err.find("statement 3"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("no such column"), std::string::npos) << run.err;
}

TEST_F(DatabaseCommands, ATriggerIsCreatedWithItsWholeBody) {
  ASSERT_EQ(tolv({"init", "--db", db_}).status, 0);
  // The semicolons inside BEGIN ... END must not split the statement. The inserted '05' becomes
  // '98' and then '99', so 99 shows that both updates ran in order.
  Outcome run = tolv({"sql", "--db", db_, "-"},
                     "CREATE TRIGGER copia AFTER INSERT ON Iva BEGIN\n"
                     "  UPDATE Iva SET Id_Tributario = '98' WHERE Id_Iva = NEW.Id_Iva;\n"
                     "  UPDATE Iva SET Id_Tributario = '99' WHERE Id_Tributario = '98';\n"
                     "END;\n"
                     "INSERT INTO Iva (Id_Iva, Id_Tributario) VALUES ('7', '05');\n"
                     "SELECT Id_Tributario FROM Iva;\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "99\n");
}

TEST_F(DatabaseCommands, InitAddsWhatAnOlderFileLacks) {
  ASSERT_EQ(tolv({"init", "--db", db_}).status, 0);
  ASSERT_EQ(tolv({"sql", "--db", db_, "DROP TABLE Iva"}).status, 0);
  Outcome again = tolv({"init", "--db", db_});
  ASSERT_EQ(again.status, 0) << again.err;
  // The leading ": " keeps a count such as 11 from matching.
  EXPECT_NE(again.out.find(": 1 tables created"), std::string::npos) << again.out;
  EXPECT_EQ(tolv({"sql", "--db", db_, "SELECT COUNT(*) FROM Iva"}).out, "0\n");
}

TEST_F(DatabaseCommands, BadArgumentsAndUnusableFilesAreRefused) {
  // Status 2 marks a malformed command line, status 1 a well-formed command that fails.
  EXPECT_EQ(tolv({"init"}).status, 2);
  EXPECT_EQ(tolv({"sql", "--db", db_}).status, 2);
  EXPECT_EQ(tolv({"sql", "--db", db_, "SELECT 1", "SELECT 2"}).status, 2);
  EXPECT_EQ(tolv({"init", "--db", db_, "--verbose"}).status, 2);

  Outcome missing = tolv({"sql", "--db", db_, "SELECT 1"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("does not exist"), std::string::npos) << missing.err;
  EXPECT_FALSE(std::filesystem::exists(db_));  // sql never makes a database

  std::ofstream(db_) << "these are not the bytes of a database, but they are long enough to look like a header";
  Outcome junk = tolv({"sql", "--db", db_, "SELECT 1"});
  EXPECT_EQ(junk.status, 1);
  EXPECT_NE(junk.err.find(db_), std::string::npos) << junk.err;
  EXPECT_EQ(tolv({"init", "--db", db_}).status, 1);
}

// While one import writes to the database, another run on it checks the
// schema without waiting for the write lock (it waited 15 s, then failed
// with "database is locked").
TEST_F(DatabaseCommands, AnotherRunOpensTheDatabaseWhileOneIsWriting) {
  ASSERT_EQ(tolv({"init", "--db", db_}).status, 0);
  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open(db_.c_str(), &writer), SQLITE_OK);
  // The CREATE TABLE commits by itself before BEGIN IMMEDIATE takes the write lock, so the other
  // process sees the table but not its row.
  ASSERT_EQ(sqlite3_exec(writer, "CREATE TABLE Escritura (x); BEGIN IMMEDIATE; INSERT INTO Escritura VALUES (1);", nullptr,
                         nullptr, nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(writer);
  // Opening the database for a run checks its schema, as `tolv init` of a
  // complete file does.
  Outcome opened = tolv({"init", "--db", db_});
  EXPECT_EQ(opened.status, 0) << opened.err;
  Outcome read = tolv({"sql", "--db", db_, "SELECT COUNT(*) FROM Escritura"});
  EXPECT_EQ(read.status, 0) << read.err;
  EXPECT_EQ(read.out, "0\n");  // the writer's row is not committed yet
  sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(writer);
}

}  // namespace
