// A fixture for the services that work relative to the current folder (the
// settings file ".\Ventanas.ini", the dated trace log): each test runs in a
// fresh temporary folder with a fresh database, the data library's globals
// reset, user 1 logged on and a scripted user that records what is shown.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/datalib.h"
#include "platform/runtime.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv {

class ServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "tolv_service_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    resetGlobals();
    clearDataError();
    Security.SetUserNumber(1);
    setDatabasePath((folder_ / "test.db").string());
    ASSERT_EQ(ensureDictionarySchema(), 0);
    setUserInterface(&user_);
  }

  void TearDown() override {
    setUserInterface(nullptr);
    closeThreadConnection();
    setDatabasePath("");
    resetGlobals();
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // The file's text as the program reads it (code page 1252 to UTF-8).
  static std::string fileText(const std::string& name) {
    auto bytes = readFileBytes(name);
    return bytes ? cp1252ToUtf8(*bytes) : std::string();
  }

  // The message boxes the user was shown, in order.
  static std::vector<TranscriptEntry> messages(const ScriptedUser& user) {
    std::vector<TranscriptEntry> boxes;
    for (const TranscriptEntry& e : user.transcript())
      if (e.kind == TranscriptEntry::Kind::Message) boxes.push_back(e);
    return boxes;
  }

  // Runs body(t) for t = 0 .. count-1 on as many threads at once, each with
  // a scripted user of its own; gives what each thread's user was shown.
  static std::vector<std::vector<TranscriptEntry>> onThreads(int count, const std::function<void(int)>& body) {
    std::vector<std::vector<TranscriptEntry>> shown(static_cast<size_t>(count));
    std::vector<std::thread> threads;
    for (int t = 0; t < count; ++t) {
      threads.emplace_back([t, &body, &shown] {
        ScriptedUser user;
        UserScope scope(user);
        body(t);
        shown[static_cast<size_t>(t)] = user.transcript();
        closeThreadConnection();
      });
    }
    for (std::thread& thread : threads) thread.join();
    return shown;
  }

  std::filesystem::path folder_;
  std::filesystem::path previous_;
  ScriptedUser user_;
};

}  // namespace tolv
