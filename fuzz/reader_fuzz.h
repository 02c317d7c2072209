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

// The database file as it stood after the set-up, put back after an input
// that was accepted.
class SavedDatabase {
 public:
  explicit SavedDatabase(std::filesystem::path database) : database_(std::move(database)) {
    closeThreadConnection();
    std::filesystem::copy_file(database_, saved(), std::filesystem::copy_options::overwrite_existing);
    setDatabasePath(database_.string());
  }
  void restore() const {
    closeThreadConnection();
    for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(database_.string() + suffix);
    std::filesystem::copy_file(saved(), database_, std::filesystem::copy_options::overwrite_existing);
    setDatabasePath(database_.string());
  }

 private:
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
