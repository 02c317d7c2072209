// What every fuzz target of a reader of outside files checks, and the
// database it starts each input from.
//
// A target writes the input as the file a user would choose, runs the
// reader as the system runs it, and then holds the reader to its promise:
// a refused file is named in the refusal together with a line ("línea"),
// and the tables the reader writes are exactly as they were. An accepted
// file may change them; the database is then put back as it was before the
// input, so every input starts from the same rows. A broken promise aborts,
// which libFuzzer reports with the input that broke it.
#pragma once

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/datalib.h"
#include "tests/frame/sql_rows.h"

namespace tolv::fuzzing {

[[noreturn]] inline void broken(const std::string& promise, const std::string& detail) {
  std::fprintf(stderr, "\n*** %s\n%s\n", promise.c_str(), detail.c_str());
  std::abort();
}

// The refusal names the file and a line.
inline void expectNamesFileAndLine(const std::string& refusal, const std::string& file, bool lineRequired = true) {
  if (refusal.find(file) == std::string::npos) broken("a refusal that does not name its file", refusal);
  if (lineRequired && refusal.find("línea") == std::string::npos) broken("a refusal that names no line", refusal);
}

// Every row of the tables, in order, to compare before and after.
inline std::vector<std::string> snapshot(const std::vector<std::string>& tables) {
  std::vector<std::string> rows;
  for (const std::string& table : tables) {
    rows.push_back("-- " + table);
    for (std::string& row : sqlRows("SELECT * FROM " + table + " ORDER BY rowid")) rows.push_back(std::move(row));
  }
  return rows;
}

inline void expectUnchanged(const std::vector<std::string>& before, const std::vector<std::string>& tables,
                            const std::string& refusal) {
  if (snapshot(tables) != before) broken("a refused file changed the database", refusal);
}

// The database as it stood after the set-up, put back after an input that
// was accepted. The copies go through the engine's online backup, never
// around it: the run's connections (the thread's, the statement objects'
// own) stay open on the file, and a file copied under them reads to them as
// a damaged one ("disk I/O error").
class SavedDatabase {
 public:
  explicit SavedDatabase(std::filesystem::path database) : database_(std::move(database)) {
    copyDatabase(database_, saved());
  }
  void restore() const { copyDatabase(saved(), database_); }

 private:
  static void copyDatabase(const std::filesystem::path& from, const std::filesystem::path& to) {
    sqlite3* source = nullptr;
    sqlite3* target = nullptr;
    const auto fail = [&](const char* what, sqlite3* where) {
      const std::string detail = from.string() + " -> " + to.string() + ": " +
                                 (where != nullptr ? sqlite3_errmsg(where) : "out of memory");
      sqlite3_close(source);
      sqlite3_close(target);
      broken(what, detail);
    };
    if (sqlite3_open_v2(from.c_str(), &source, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
      fail("the database could not be opened to be copied", source);
    if (sqlite3_open_v2(to.c_str(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
      fail("the database copy could not be opened", target);
    sqlite3_busy_timeout(target, 5000);
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    if (backup == nullptr) fail("the database could not be copied", target);
    const int stepped = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE) fail("the database could not be copied", target);
    sqlite3_close(source);
    sqlite3_close(target);
  }
  std::filesystem::path saved() const { return database_.string() + ".saved"; }
  std::filesystem::path database_;
};

}  // namespace tolv::fuzzing

// The target's entry: one harness, set up at the first input and kept for
// the whole run (libFuzzer calls the entry once per input), that takes each
// input through its one().
#define TOLV_FUZZ_TARGET(HarnessType)                                     \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { \
    static HarnessType* harness = [] {                                    \
      auto* made = new HarnessType;                                       \
      made->start();                                                      \
      return made;                                                        \
    }();                                                                  \
    harness->one(data, size);                                             \
    return 0;                                                             \
  }
