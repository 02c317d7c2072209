// Starting outside programs: small shell scripts in the test's own folder
// stand in for them and write down the arguments they were given, one a line.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os.h"

namespace tolv {
namespace {

class ProgramStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "tolv_program_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // An executable script named `name` in the test's folder.
  static void writeProgram(const std::string& name, const std::string& body) {
    std::ofstream(name) << "#!/bin/sh\n" << body;
    ::chmod(name.c_str(), 0755);
  }
  static std::vector<std::string> linesOf(const std::string& name) {
    std::ifstream in(name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::filesystem::path folder_;
  std::filesystem::path previous_;
};

TEST_F(ProgramStartTest, EveryValueIsOneArgumentAndNoShellReadsIt) {
  writeProgram("Recorder", "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> args.txt; done\nexit 3\n");
  const ProgramOutcome outcome =
      startProgram({".\\Recorder", {"mi usuario", "", "a;b $(touch hacked) `x`", "*", ".\\Planilla.csv"}, true});
  EXPECT_TRUE(outcome.started);
  EXPECT_EQ(outcome.exitCode, 3);
  EXPECT_EQ(linesOf("args.txt"), (std::vector<std::string>{"[mi usuario]", "[]", "[a;b $(touch hacked) `x`]", "[*]",
                                                           "[.\\Planilla.csv]"}));
  EXPECT_FALSE(std::filesystem::exists("hacked"));
}

TEST_F(ProgramStartTest, TheCallWaitsForTheProgramToEnd) {
  writeProgram("Slow", "sleep 0.3\necho done > done.txt\n");
  ASSERT_TRUE(startProgram({".\\Slow", {}, true}).started);
  EXPECT_EQ(linesOf("done.txt"), std::vector<std::string>{"done"});
}

TEST_F(ProgramStartTest, AProgramIsLookedForInTheWorkingFolderOnly) {
  // "sh" is on every search path; a bare name is still a file of this folder.
  const ProgramOutcome missing = startProgram({"sh", {"-c", "touch ran"}, true});
  EXPECT_FALSE(missing.started);
  EXPECT_FALSE(missing.reason.empty());
  EXPECT_FALSE(std::filesystem::exists("ran"));
}

TEST_F(ProgramStartTest, AProgramThatCannotRunIsNotStarted) {
  std::ofstream("NotExecutable") << "#!/bin/sh\ntouch ran\n";
  const ProgramOutcome outcome = startProgram({".\\NotExecutable", {}, true});
  EXPECT_FALSE(outcome.started);
  EXPECT_FALSE(outcome.reason.empty());
  EXPECT_FALSE(std::filesystem::exists("ran"));
}

}  // namespace
}  // namespace tolv
