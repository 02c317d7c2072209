// The file layer: names, the environment, text files in code page 1252.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "platform/runtime/files.h"
#include "platform/runtime/values.h"
#include "tests/stand_in/runtime/hostile_files.h"

namespace tolv {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test under the build folder, removed afterwards.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = std::string(TOLV_BINARY_DIR) + "/files_test_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  std::vector<std::string> readAll(const std::string& name, size_t recordSize = 2000) {
    TextFile f;
    EXPECT_EQ(f.open(name, TextFile::Mode::Read, recordSize), 0);
    std::vector<std::string> lines;
    std::string line;
    while (f.readLine(line)) lines.push_back(line);
    return lines;
  }

  std::string dir_;
};

TEST(MapPath, TurnsBackslashesIntoSlashes) {
  EXPECT_EQ(mapPath(".\\Ventas.txt"), "./Ventas.txt");
  EXPECT_EQ(mapPath("C:\\T\\Norvalis\\X.txt"), "C:/T/Norvalis/X.txt");
  EXPECT_EQ(mapPath("\\Norvalis"), "/Norvalis");
  EXPECT_EQ(mapPath("/tmp/x"), "/tmp/x");
  EXPECT_EQ(mapPath("Ret_Perc_IVA.txt"), "Ret_Perc_IVA.txt");  // case kept
}

// Saves and restores the variables a test changes.
class Environment : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* n : {"TEMP", "TMPDIR"}) {
      const char* v = std::getenv(n);
      saved_.emplace_back(n, v ? std::optional<std::string>(v) : std::nullopt);
    }
  }
  void TearDown() override {
    for (auto& [n, v] : saved_) v ? (void)::setenv(n.c_str(), v->c_str(), 1) : (void)::unsetenv(n.c_str());
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(Environment, TempFallsBackToTmpdirThenTmp) {
  setEnvVar("TEMP", "/data/temp");
  setEnvVar("TMPDIR", "/data/tmpdir");
  EXPECT_EQ(envVar("TEMP"), "/data/temp");
  ::unsetenv("TEMP");
  EXPECT_EQ(envVar("TEMP"), "/data/tmpdir");
  ::unsetenv("TMPDIR");
  EXPECT_EQ(envVar("TEMP"), "/tmp");
  EXPECT_EQ(envVar("TOLV_SURELY_UNSET_VARIABLE"), "");
}

TEST_F(FilesTest, DirectoriesAndRemoval) {
  std::string deep = path("a/b/c");
  EXPECT_TRUE(createDirectory(deep));
  EXPECT_TRUE(directoryExists(deep));
  EXPECT_TRUE(createDirectory(deep));  // existing: success
  EXPECT_FALSE(fileExists(deep));

  ASSERT_EQ(writeFileBytes(path("f.txt"), "x"), 0);
  EXPECT_TRUE(fileExists(path("f.txt")));
  EXPECT_FALSE(createDirectory(path("f.txt/sub")));
  EXPECT_EQ(removeFile(path("f.txt")), 0);
  EXPECT_FALSE(fileExists(path("f.txt")));
  EXPECT_EQ(removeFile(path("f.txt")), 0);  // already gone
  EXPECT_NE(removeFile(deep), 0);           // a folder is not a file: the failure's errno
  EXPECT_TRUE(directoryExists(deep));
}

TEST_F(FilesTest, BackslashNamesReachTheSameFile) {
  std::string windowsName = dir_ + "\\Ventas.txt";
  TextFile f;
  ASSERT_EQ(f.open(windowsName, TextFile::Mode::Append), 0);
  EXPECT_EQ(f.name(), windowsName);
  EXPECT_EQ(f.appendLine("x"), 0);
  f.close();
  EXPECT_TRUE(fileExists(path("Ventas.txt")));
  EXPECT_FALSE(fileExists(path("ventas.txt")));
}

TEST_F(FilesTest, LinesAreCodePage1252WithCrLfExactlyAsBuilt) {
  std::string name = path("out.txt");
  {
    TextFile f;
    ASSERT_EQ(f.open(name, TextFile::Mode::Append), 0);
    EXPECT_EQ(f.appendLine(fit("Compañía Ñandú", 20)), 0);
    EXPECT_EQ(f.appendLine(""), 0);
    EXPECT_EQ(f.appendLine("Sí 日"), 0);  // 日 is not in 1252: one "?" keeps the width
  }
  auto bytes = readFileBytes(name);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, std::string("Compa\xF1\xED" "a \xD1" "and\xFA      \r\n\r\nS\xED ?\r\n"));
  EXPECT_EQ(bytes->find("\r\n"), 20u);
}

TEST_F(FilesTest, AppendKeepsWhatIsThere) {
  std::string name = path("log.txt");
  ASSERT_EQ(writeFileBytes(name, "uno\r\n"), 0);
  TextFile f;
  ASSERT_EQ(f.open(name, TextFile::Mode::Append), 0);
  f.appendLine("dos");
  ASSERT_EQ(f.flush(), 0);
  EXPECT_EQ(*readFileBytes(name), "uno\r\ndos\r\n");
}

TEST_F(FilesTest, ReadingTakesCrLfLfAndCrAloneAsLineEndsAndConvertsFrom1252) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"mixed", "a\nb\r\n\r\nCompa\xF1\xED" "a  \r\nlast", {"a", "b", "", "Compañía  ", "last"}},
      {"carriage returns alone", "a;1\rb;2\r\rc;3\r", {"a;1", "b;2", "", "c;3"}},
      {"a CR LF is one end, LF CR two", "x\r\ny\n\rz", {"x", "y", "", "z"}},
      {"nothing", "", {}},
      {"one end only", "\r", {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string name = path("in.txt");
    ASSERT_EQ(writeFileBytes(name, c.bytes), 0);
    EXPECT_EQ(readAll(name), c.lines);
  }
}

// A line is never held past the record: a longer one stops the reading at
// its number, whatever follows it, and the memory stays that of one record.
TEST_F(FilesTest, ALineLongerThanTheRecordStopsTheReadingAtItsNumber) {
  std::string name = path("records.txt");
  ASSERT_EQ(writeFileBytes(name, "ABCDE\r\n\xF1\xF1\xF1\xF1\xF1\r\nXYZXYZ\r\nlast\r\n"), 0);
  TextFile f;
  ASSERT_EQ(f.open(name, TextFile::Mode::Read, 5), 0);
  std::vector<std::string> got;
  std::string line;
  while (f.readLine(line)) got.push_back(line);
  EXPECT_EQ(got, (std::vector<std::string>{"ABCDE", "ñññññ"}));
  EXPECT_EQ(f.readError(), EOVERFLOW);
  EXPECT_EQ(f.lineNumber(), 3);
  EXPECT_EQ(readFailureText(f), name + ", línea 3: la línea tiene más de 5 caracteres");
  EXPECT_FALSE(f.readLine(line));  // it stays stopped
  // Lines within the record read to the end with no error.
  TextFile whole;
  ASSERT_EQ(whole.open(name, TextFile::Mode::Read, 6), 0);
  int lines = 0;
  while (whole.readLine(line)) ++lines;
  EXPECT_EQ(lines, 4);
  EXPECT_EQ(whole.readError(), 0);
}

// The lines of `bytes` as a reader taking one character at a time gives
// them: what the block reading must give, line for line, wherever a block
// ends (a CR LF cut in two, a line cut across blocks, a last line without
// its end, a line over the record).
struct ReferenceRead {
  std::vector<std::string> lines;
  bool overflow = false;
  long lineNumber = 0;
};
ReferenceRead referenceRead(const std::string& bytes, size_t limit) {
  ReferenceRead read;
  size_t i = 0;
  while (i < bytes.size()) {
    std::string raw;
    bool ended = false;
    while (i < bytes.size()) {
      char c = bytes[i++];
      if (c == '\n') {
        ended = true;
        break;
      }
      if (c == '\r') {
        if (i < bytes.size() && bytes[i] == '\n') ++i;
        ended = true;
        break;
      }
      if (raw.size() == limit) {
        read.overflow = true;
        ++read.lineNumber;
        return read;
      }
      raw += c;
    }
    (void)ended;
    ++read.lineNumber;
    read.lines.push_back(cp1252ToUtf8(raw));
  }
  return read;
}

TEST_F(FilesTest, BlockReadingGivesTheLinesOfACharacterByCharacterReading) {
  // Files larger than a block (a quarter of a megabyte), whose lines end
  // every way, so that every kind of end falls on a block's edge somewhere.
  const std::string name = path("blocks.txt");
  std::mt19937 random(2211);
  const char* ends[] = {"\r\n", "\n", "\r", "\n\r", "\r\r\n", ""};
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    const size_t limit = round < 3 ? 2000 : (round == 3 ? 40 : 1);
    std::string bytes;
    while (bytes.size() < (size_t{1} << 19) + 7 * round) {
      const size_t length = random() % (round == 2 ? 2200 : 90);
      for (size_t i = 0; i < length; ++i) {
        const unsigned r = random() % 64;
        bytes += r == 0 ? '\xF1' : r == 1 ? ';' : static_cast<char>('0' + r % 10);
      }
      bytes += ends[random() % (round == 5 ? 6 : 5)];
    }
    if (round % 2 == 0) bytes += "last line without its end";
    ASSERT_EQ(writeFileBytes(name, bytes), 0);
    const ReferenceRead expected = referenceRead(bytes, limit);
    TextFile f;
    ASSERT_EQ(f.open(name, TextFile::Mode::Read, limit), 0);
    std::vector<std::string> got;
    std::string_view line;
    while (f.readLine(line)) got.emplace_back(line);
    ASSERT_EQ(got.size(), expected.lines.size());
    for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], expected.lines[i]) << "line " << i + 1;
    EXPECT_EQ(f.readError(), expected.overflow ? EOVERFLOW : 0);
    EXPECT_EQ(f.lineNumber(), expected.lineNumber);
  }
  // A CR LF whose CR ends a block and whose LF begins the next is one end.
  std::string edge(size_t{1} << 18, 'x');
  edge[(size_t{1} << 18) - 1] = '\r';
  edge[999] = '\n';
  edge += "\nnext\r\n";
  ASSERT_EQ(writeFileBytes(name, edge), 0);
  TextFile f;
  ASSERT_EQ(f.open(name, TextFile::Mode::Read, (size_t{1} << 18) - 1000), 0);
  std::string text;
  ASSERT_TRUE(f.readLine(text));
  EXPECT_EQ(text, std::string(999, 'x'));
  ASSERT_TRUE(f.readLine(text));
  EXPECT_EQ(text.size(), (size_t{1} << 18) - 1001);
  ASSERT_TRUE(f.readLine(text));
  EXPECT_EQ(text, "next");
  EXPECT_FALSE(f.readLine(text));
  EXPECT_EQ(f.readError(), 0);
  EXPECT_EQ(f.lineNumber(), 3);
}

TEST_F(FilesTest, AnEndlessFileIsRefusedAtItsFirstLine) {
  if (!fs::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero on this system";
  TextFile f;
  ASSERT_EQ(f.open("/dev/zero", TextFile::Mode::Read, 2000), 0);
  std::string line;
  EXPECT_FALSE(f.readLine(line));
  EXPECT_EQ(f.readError(), EOVERFLOW);
  EXPECT_EQ(f.lineNumber(), 1);
}

TEST_F(FilesTest, AFolderOrAFailedReadIsAnErrorNotAnEnd) {
  TextFile f;
  EXPECT_EQ(f.open(dir_, TextFile::Mode::Read), EISDIR);
  EXPECT_FALSE(f.isOpen());
}

// Reading opens for reading only: a file on read-only storage reads.
TEST_F(FilesTest, AFileOnReadOnlyStorageReads) {
  testing::SmallFileSystem storage(path("solo_lectura"), 64);
  if (!storage.available()) GTEST_SKIP() << "no right to mount a file system here";
  ASSERT_TRUE(storage.put("padron.txt", "uno\r\ndos\r\n"));
  ASSERT_TRUE(storage.makeReadOnly());
  EXPECT_EQ(readAll(storage.path("padron.txt")), (std::vector<std::string>{"uno", "dos"}));
  TextFile writer;
  EXPECT_EQ(writer.open(storage.path("padron.txt"), TextFile::Mode::Append), EROFS);
}

// A named pipe with no one writing to it reads as empty at once; a
// watchdog lets a waiting open go, and says it had to.
TEST_F(FilesTest, ANamedPipeWithNoWriterReadsAsEmptyWithoutWaiting) {
  const std::string pipe = path("padron.fifo");
  if (!testing::makeNamedPipe(pipe)) GTEST_SKIP() << "no named pipes here";
  std::mutex m;
  std::condition_variable done;
  bool finished = false, released = false;
  std::thread watchdog([&] {
    std::unique_lock lock(m);
    if (done.wait_for(lock, std::chrono::seconds(5), [&] { return finished; })) return;
    released = true;
    // A writer that comes and goes: a waiting reader opens and reads the end.
    int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd < 0) fd = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);  // a waiting writer
    if (fd >= 0) ::close(fd);
  });
  TextFile f;
  int rc = f.open(pipe, TextFile::Mode::Read);
  std::string line;
  bool read = rc == 0 && f.readLine(line);
  {
    std::lock_guard lock(m);
    finished = true;
  }
  done.notify_one();
  watchdog.join();
  EXPECT_FALSE(released) << "the open waited for a writer";
  EXPECT_EQ(rc, 0);
  EXPECT_FALSE(read);
  EXPECT_EQ(f.readError(), 0);
}

TEST_F(FilesTest, FailuresAreErrnoValues) {
  TextFile f;
  EXPECT_EQ(f.open(path("missing.txt"), TextFile::Mode::Read), ENOENT);
  EXPECT_FALSE(f.isOpen());
  EXPECT_NE(f.appendLine("x"), 0);
  std::string line;
  EXPECT_FALSE(f.readLine(line));
  EXPECT_NE(f.open(path("no/such/folder/x.txt"), TextFile::Mode::Append), 0);
  EXPECT_FALSE(readFileBytes(path("missing.txt")));
  EXPECT_NE(writeFileBytes(path("no/such/folder/x.txt"), "x"), 0);
}

// Writes to /dev/full fail with ENOSPC, as on a full disk. Lines are
// buffered: a few fail only when the buffer is written (at flush or close),
// many fail at the append that fills the buffer; once a write has failed,
// flush and close keep saying so, since the file is incomplete.
TEST_F(FilesTest, AFullDiskIsReportedByTheWriteThatFailsAndByFlushAndClose) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  const std::string line(100, 'x');
  struct Case {
    const char* name;
    int lines;
    bool flushFirst;
    bool appendFails;  // some append reports the failure
  } cases[] = {
      {"one buffered line, closed", 1, false, false},
      {"one buffered line, flushed then closed", 1, true, false},
      {"more lines than the buffer holds", 1000, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextFile f;
    ASSERT_EQ(f.open("/dev/full", TextFile::Mode::Append), 0);
    int firstFailure = 0;
    for (int i = 0; i < c.lines && firstFailure == 0; ++i) firstFailure = f.appendLine(line);
    EXPECT_EQ(firstFailure, c.appendFails ? ENOSPC : 0);
    if (c.flushFirst) {
      EXPECT_EQ(f.flush(), ENOSPC);
    }
    EXPECT_EQ(f.close(), ENOSPC);
    EXPECT_EQ(f.close(), 0);  // closed: nothing more to report
  }
  // A file that took every line closes with 0.
  TextFile good;
  ASSERT_EQ(good.open(path("ok.txt"), TextFile::Mode::Append), 0);
  EXPECT_EQ(good.appendLine(line), 0);
  EXPECT_EQ(good.flush(), 0);
  EXPECT_EQ(good.close(), 0);
}

TEST_F(FilesTest, AFileMovesWithItsState) {
  std::string name = path("m.txt");
  ASSERT_EQ(writeFileBytes(name, "1\n2\n3\n"), 0);
  TextFile a;
  ASSERT_EQ(a.open(name, TextFile::Mode::Read), 0);
  std::string line;
  ASSERT_TRUE(a.readLine(line));
  TextFile b(std::move(a));
  EXPECT_FALSE(a.isOpen());
  ASSERT_TRUE(b.readLine(line));
  EXPECT_EQ(line, "2");
  EXPECT_EQ(b.lineNumber(), 2);
}

TEST_F(FilesTest, WholeFilesReplaceWhatWasThere) {
  std::string name = path("w.bin");
  ASSERT_EQ(writeFileBytes(name, std::string("long content\0x", 14)), 0);
  ASSERT_EQ(writeFileBytes(name, "short"), 0);
  EXPECT_EQ(*readFileBytes(name), "short");
}

}  // namespace
}  // namespace tolv
