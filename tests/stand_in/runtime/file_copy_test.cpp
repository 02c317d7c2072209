// The runtime's file copy: the bytes exactly, the target replaced whole or
// not at all, and the names the copy refuses.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/files.h"

namespace tolv {
namespace {

namespace fs = std::filesystem;

// Each test works in its own new folder: it writes files through writeFileBytes, runs copyFile,
// and then checks the returned errno value, the bytes read back and, where leftovers matter, the
// folder's listing. The listing is what shows that no temporary or partial file stays beside the
// target. TearDown removes the folder with all it holds, so the tests share nothing on disk.
class FileCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = std::string(TOLV_BINARY_DIR) + "/file_copy_test_XXXXXX";
    // mkdtemp writes the final name over the X's in place, so it needs a writable buffer, and dir_
    // can be set only after it succeeds.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  // What the folder holds, names only.
  std::vector<std::string> entries(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // directory_iterator gives no fixed order; sorting lets the tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string dir_;
};

TEST_F(FileCopyTest, TheCopyHoldsTheSourcesBytesAndReplacesAnOlderTarget) {
  std::string bytes;
  // Byte values 0 to 255, then a long run and a CR LF: 200,258 bytes in all. A copy that stopped
  // at a NUL, converted characters or changed line ends would differ.
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  bytes += std::string(200000, 'x') + "\r\n";
  ASSERT_EQ(writeFileBytes(path("a.txt"), bytes), 0);
  ASSERT_EQ(writeFileBytes(path("b.txt"), "an older, longer file that must go entirely"), 0);
  // The system's own spelling of the names is mapped as everywhere else.
  EXPECT_EQ(copyFile(dir_ + "\\a.txt", dir_ + "\\b.txt"), 0);
  EXPECT_EQ(readFileBytes(path("b.txt")), bytes);
  EXPECT_EQ(readFileBytes(path("a.txt")), bytes);
  EXPECT_EQ(entries(dir_), (std::vector<std::string>{"a.txt", "b.txt"}));
}

TEST_F(FileCopyTest, ACopyOntoItselfLeavesTheFileAsItIs) {
  ASSERT_EQ(writeFileBytes(path("a.txt"), "list"), 0);
  EXPECT_EQ(copyFile(path("a.txt"), path("a.txt")), 0);
  // The same file under a second spelling, which a plain comparison of the two names would miss.
  // Emptying the target before reading would lose the content.
  EXPECT_EQ(copyFile(path("a.txt"), dir_ + "/./a.txt"), 0);
  EXPECT_EQ(readFileBytes(path("a.txt")), "list");
}

TEST_F(FileCopyTest, ACopyThatCannotBeMadeLeavesNothingBehind) {
  ASSERT_EQ(writeFileBytes(path("a.txt"), "list"), 0);
  ASSERT_EQ(writeFileBytes(path("kept.txt"), "kept"), 0);
  fs::create_directories(path("folder"));
  struct Case {
    const char* what;
    std::string from, to;
    int error;
  } cases[] = {
      {"a missing source", path("none.txt"), path("kept.txt"), ENOENT},
      {"an empty name", "", path("kept.txt"), ENOENT},
      {"a folder as the source", path("folder"), path("kept.txt"), EISDIR},
      {"a folder as the target", path("a.txt"), path("folder"), EISDIR},
      {"a target in a missing folder", path("a.txt"), path("missing/a.txt"), ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(copyFile(c.from, c.to), c.error);
  }
  // Three of the failing cases name kept.txt as their target, so its old content must have
  // outlived them all.
  EXPECT_EQ(readFileBytes(path("kept.txt")), "kept");
  EXPECT_EQ(entries(dir_), (std::vector<std::string>{"a.txt", "folder", "kept.txt"}));
  EXPECT_EQ(entries(path("folder")), std::vector<std::string>{});
}

}  // namespace
}  // namespace tolv
