// A connection to a database of its own per test, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/database.h"

namespace tolv::db {

class ScratchConnection : public testing::Test {
 protected:
  explicit ScratchConnection(std::string name) : name_(std::move(name)) {}
  void SetUp() override {
    // The process id keeps test programs that run at the same time on separate files.
    path_ = ::testing::TempDir() + name_ + "_" + std::to_string(::getpid()) + ".db";
    // A file left by an aborted run would bring old tables along.
    std::remove(path_.c_str());
    EngineError error;
    connection_ = openConnection(path_, true, error);
    ASSERT_TRUE(connection_) << error.message;
  }
  void TearDown() override {
    // The connection is let go before its files are removed, among them SQLite's write-ahead log
    // and shared memory.
    connection_.reset();
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path_ + suffix).c_str());
  }

  std::string name_;
  std::string path_;
  std::shared_ptr<Connection> connection_;
};

}  // namespace tolv::db
