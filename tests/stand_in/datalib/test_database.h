// A fresh database file with the dictionary's schema for each test, under
// the build folder, and an error handler that records what it is told.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <vector>

#include "platform/datalib.h"

namespace tolv::testing {

class RecordingSink : public ErrorSink {
 public:
  void reportDataError(const DataError& error) override { errors.push_back(error); }
  std::vector<DataError> errors;
};

inline std::filesystem::path testFolder() {
  std::filesystem::path folder = std::filesystem::path(TOLV_BINARY_DIR) / "test-databases";
  std::filesystem::create_directories(folder);
  return folder;
}

inline void removeDatabase(const std::filesystem::path& file) {
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
}

// The file is named after the test, so two test programs never share one.
inline std::string freshDatabase(const std::string& name) {
  std::filesystem::path file = testFolder() / (name + ".db");
  removeDatabase(file);
  return file.string();
}

// A copy of a database made once per test program with the dictionary's
// schema (making the schema costs more than copying it).
inline std::string databaseWithSchema(const std::string& name) {
  struct Schema {
    std::filesystem::path file = testFolder() / ("schema-" + std::to_string(::getpid()) + ".db");
    Schema() {
      removeDatabase(file);
      setDatabasePath(file.string());
      EXPECT_EQ(ensureDictionarySchema(), 0) << lastDataError().engineMessage;
      closeThreadConnection();  // the last connection to close folds the log into the file
    }
    ~Schema() { removeDatabase(file); }
  };
  static const Schema schema;
  std::string file = freshDatabase(name);
  std::filesystem::copy_file(schema.file, file);
  return file;
}

class DatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = databaseWithSchema(std::string(info->test_suite_name()) + "_" + info->name());
    setDatabasePath(path_);
    fixClock(makeDate(3, 20, 2026), makeTime(8, 50, 18));
    resetGlobals();
    bindTableManagers(&sink_);
  }
  void TearDown() override {
    bindTableManagers(nullptr);
    SQL.Close();
    closeThreadConnection();
    setClock({});
  }
  const std::string& path() const { return path_; }
  // Runs a statement of the test's own (rows, a table broken on purpose).
  static void run(const std::string& statement) {
    SQLODBCCLASS sql;
    ASSERT_EQ(sql.EXEC(statement), 0) << statement << ": " << sql.LastError().engineMessage;
  }

  RecordingSink sink_;

 private:
  std::string path_;
};

}  // namespace tolv::testing
