// ARCHIVOASCII and ARCHIVODBG: lines in code page 1252, records padded to
// their size, the end-of-record option, one thread at a time on the log.
#include <cerrno>
#include <filesystem>
#include <latch>
#include <thread>

#include "tests/stand_in/datalib/test_database.h"
#include "tests/stand_in/runtime/hostile_files.h"
#include "platform/runtime/text.h"

namespace tolv {
namespace {

std::string freshFile(const std::string& name) {
  std::filesystem::path file = testing::testFolder() / name;
  std::filesystem::remove(file);
  return file.string();
}

TEST(ArchivoAscii, WritesLinesAndReadsThemBackPadded) {
  GLO_ARCHIVOASCII = freshFile("archivo_ascii.txt");
  ASSERT_EQ(RELATE_ARCHIVOASCII.Open(), 0);  // a missing file is created
  ARC.RECORD = "1|Ni\xC3\xB1o  ";               // trailing blanks are kept
  ASSERT_EQ(ACCESS_ARCHIVOASCII.Add(), 0);
  ARC.RECORD = "2";
  ASSERT_EQ(ACCESS_ARCHIVOASCII.Add(), 0);
  ASSERT_EQ(ACCESS_ARCHIVOASCII.Next(), 0);
  EXPECT_EQ(charLength(ARC.RECORD), kArchivoAsciiRecordSize);
  EXPECT_EQ(clip(ARC.RECORD), "1|Ni\xC3\xB1o");
  ASSERT_EQ(ACCESS_ARCHIVOASCII.Next(), 0);
  EXPECT_EQ(clip(ARC.RECORD), "2");
  EXPECT_EQ(ACCESS_ARCHIVOASCII.Next(), kErrRecordNotAvailable);
  RELATE_ARCHIVOASCII.Close();
  EXPECT_EQ(readFileBytes(GLO_ARCHIVOASCII), std::string("1|Ni\xF1o  \r\n2\r\n"));
  GLO_ARCHIVOASCII.clear();
}

std::vector<std::string> readArchivoAscii() {
  std::vector<std::string> lines;
  while (ACCESS_ARCHIVOASCII.Next() == 0) lines.push_back(clip(ARC.RECORD));
  return lines;
}

TEST(ArchivoAscii, ReadsLinesEndedByCrLfLfOrCrAloneWhateverTheOption) {
  GLO_ARCHIVOASCII = freshFile("archivo_cr.txt");
  ASSERT_EQ(writeFileBytes(GLO_ARCHIVOASCII, "a;1\rb;2\r\nc;3\nd;4\r"), 0);
  for (const char* option : {"ENDOFRECORD = 1,13", "ENDOFRECORD=2,13,10", "ENDOFRECORD = 1,10"}) {
    SCOPED_TRACE(option);
    ACCESS_ARCHIVOASCII.SendOption(option);
    ASSERT_EQ(ACCESS_ARCHIVOASCII.Open(), 0);
    EXPECT_EQ(readArchivoAscii(), (std::vector<std::string>{"a;1", "b;2", "c;3", "d;4"}));
    ASSERT_EQ(ACCESS_ARCHIVOASCII.Set(), 0);  // and again from the first line
    EXPECT_EQ(readArchivoAscii().size(), 4u);
    ACCESS_ARCHIVOASCII.Close();
  }
  ACCESS_ARCHIVOASCII.SendOption("ENDOFRECORD=2,13,10");
  GLO_ARCHIVOASCII.clear();
}

// A line past the record is no record: Next stops there with the file and
// the line in the failure, and tells no one (the caller says what it means).
TEST(ArchivoAscii, ALineLongerThanTheRecordStopsTheReadingNamingFileAndLine) {
  for (const bool endless : {false, true}) {
    SCOPED_TRACE(endless ? "/dev/zero" : "a long line");
    if (endless && !std::filesystem::exists("/dev/zero")) continue;
    GLO_ARCHIVOASCII = endless ? "/dev/zero" : freshFile("archivo_largo.txt");
    if (!endless) {
      ASSERT_EQ(writeFileBytes(GLO_ARCHIVOASCII, "uno\r\n" + std::string(kArchivoAsciiRecordSize + 1, 'x') + "\r\n"), 0);
    }
    testing::RecordingSink sink;
    ACCESS_ARCHIVOASCII.SetErrors(&sink);
    ASSERT_EQ(ACCESS_ARCHIVOASCII.Open(), 0);
    if (!endless) {
      EXPECT_EQ(ACCESS_ARCHIVOASCII.Next(), 0);
    }
    EXPECT_EQ(ACCESS_ARCHIVOASCII.Next(), kErrAccessDenied);
    EXPECT_EQ(lastDataError().engineMessage,
              GLO_ARCHIVOASCII + ", línea " + (endless ? "1" : "2") + ": la línea tiene más de 2000 caracteres");
    EXPECT_EQ(ACCESS_ARCHIVOASCII.Next(), kErrAccessDenied);
    EXPECT_TRUE(sink.errors.empty());
    ACCESS_ARCHIVOASCII.Close();
    ACCESS_ARCHIVOASCII.SetErrors(nullptr);
  }
  GLO_ARCHIVOASCII.clear();
}

// NextLine hands out the line as the file holds it (in UTF-8, trailing
// blanks kept, nothing padded), leaves the record alone, and stops at a line
// past the record as Next does.
TEST(ArchivoAscii, NextLineReadsTheLinesUnpaddedAndStopsAtOnePastTheRecord) {
  GLO_ARCHIVOASCII = freshFile("archivo_lineas.txt");
  ASSERT_EQ(writeFileBytes(GLO_ARCHIVOASCII, std::string("Ni\xF1o  \r\n\r\nuno;dos\n") +
                                                 std::string(kArchivoAsciiRecordSize + 1, 'x') + "\r\n"),
            0);
  ASSERT_EQ(ACCESS_ARCHIVOASCII.Open(), 0);
  ARC.RECORD = "sin tocar";
  std::string_view line;
  ASSERT_EQ(ACCESS_ARCHIVOASCII.NextLine(line), 0);
  EXPECT_EQ(line, "Ni\xC3\xB1o  ");
  ASSERT_EQ(ACCESS_ARCHIVOASCII.NextLine(line), 0);
  EXPECT_EQ(line, "");
  ASSERT_EQ(ACCESS_ARCHIVOASCII.NextLine(line), 0);
  EXPECT_EQ(line, "uno;dos");
  EXPECT_EQ(ARC.RECORD, "sin tocar");
  EXPECT_EQ(ACCESS_ARCHIVOASCII.NextLine(line), kErrAccessDenied);
  EXPECT_EQ(lastDataError().engineMessage, GLO_ARCHIVOASCII + ", línea 4: la línea tiene más de 2000 caracteres");
  ASSERT_EQ(ACCESS_ARCHIVOASCII.Set(), 0);
  ASSERT_EQ(ACCESS_ARCHIVOASCII.NextLine(line), 0);
  EXPECT_EQ(line, "Ni\xC3\xB1o  ");
  ACCESS_ARCHIVOASCII.Close();
  GLO_ARCHIVOASCII.clear();
  EXPECT_EQ(ACCESS_ARCHIVOASCII.NextLine(line), kErrFileNotOpen);
}

// A file that is there is opened for reading only: on read-only storage it
// reads, and only the first line added finds that it cannot be written.
TEST(ArchivoAscii, AFileOnReadOnlyStorageReads) {
  testing::SmallFileSystem storage(testing::testFolder() / "archivo_solo_lectura", 64);
  if (!storage.available()) GTEST_SKIP() << "no right to mount a file system here";
  ASSERT_TRUE(storage.put("padron.txt", "uno\r\ndos\r\n"));
  ASSERT_TRUE(storage.makeReadOnly());
  GLO_ARCHIVOASCII = storage.path("padron.txt");
  testing::RecordingSink sink;
  ACCESS_ARCHIVOASCII.SetErrors(&sink);
  ASSERT_EQ(ACCESS_ARCHIVOASCII.Open(), 0);
  EXPECT_EQ(readArchivoAscii(), (std::vector<std::string>{"uno", "dos"}));
  EXPECT_TRUE(sink.errors.empty());
  ARC.RECORD = "tres";
  EXPECT_EQ(ACCESS_ARCHIVOASCII.Add(), kErrAccessDenied);
  ASSERT_EQ(sink.errors.size(), 1u);
  EXPECT_EQ(sink.errors[0].engineMessage, GLO_ARCHIVOASCII + ": Read-only file system");
  ACCESS_ARCHIVOASCII.Close();
  ACCESS_ARCHIVOASCII.SetErrors(nullptr);
  GLO_ARCHIVOASCII.clear();
}

TEST(ArchivoAscii, EachThreadHasItsOwnFileName) {
  GLO_ARCHIVOASCII = "main.txt";
  std::thread other([] {
    testing::RecordingSink sink;
    ACCESS_ARCHIVOASCII.SetErrors(&sink);
    EXPECT_EQ(GLO_ARCHIVOASCII, "");
    EXPECT_EQ(ACCESS_ARCHIVOASCII.Open(), kErrFileNotFound);  // no name, no file
    EXPECT_EQ(sink.errors.size(), 1u);
    ACCESS_ARCHIVOASCII.SetErrors(nullptr);
  });
  other.join();
  EXPECT_EQ(GLO_ARCHIVOASCII, "main.txt");
  GLO_ARCHIVOASCII.clear();
}

// /dev/full refuses every write, as a full disk does. The lines are buffered:
// the failure is returned by the Add that fills the buffer, or else by Flush,
// and by the Close that closes the file; the error handler hears of it once.
TEST(ArchivoAscii, AFullDiskIsReportedByAddFlushOrTheLastClose) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  struct Case {
    const char* what;
    int lines;
    bool flush;
    int addResult, flushResult, closeResult;
  } cases[] = {
      {"a few lines, closed", 3, false, 0, 0, kErrAccessDenied},
      {"a few lines, flushed", 3, true, 0, kErrAccessDenied, kErrAccessDenied},
      {"more lines than the buffer holds", 1000, false, kErrAccessDenied, 0, kErrAccessDenied},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::RecordingSink sink;
    ACCESS_ARCHIVOASCII.SetErrors(&sink);
    GLO_ARCHIVOASCII = "/dev/full";
    ASSERT_EQ(ACCESS_ARCHIVOASCII.Open(), 0);
    ASSERT_EQ(ACCESS_ARCHIVOASCII.Open(), 0);  // nested: only the last Close closes
    int added = 0;
    ARC.RECORD = std::string(100, 'x');
    for (int i = 0; i < c.lines && added == 0; ++i) added = ACCESS_ARCHIVOASCII.Add();
    EXPECT_EQ(added, c.addResult);
    if (c.flush) {
      EXPECT_EQ(ACCESS_ARCHIVOASCII.Flush(), c.flushResult);
    }
    EXPECT_EQ(ACCESS_ARCHIVOASCII.Close(), 0);
    EXPECT_EQ(ACCESS_ARCHIVOASCII.Close(), c.closeResult);
    EXPECT_FALSE(ACCESS_ARCHIVOASCII.IsOpen());
    // The handler is told once, whichever call found the loss first.
    ASSERT_EQ(sink.errors.size(), 1u);
    EXPECT_EQ(sink.errors[0].code, kErrAccessDenied);
    EXPECT_EQ(sink.errors[0].engineCode, ENOSPC);
    EXPECT_NE(sink.errors[0].engineMessage.find("/dev/full"), std::string::npos);
    ACCESS_ARCHIVOASCII.SetErrors(nullptr);
  }
  GLO_ARCHIVOASCII.clear();
}

TEST(ArchivoDbg, TwoThreadsTakeTheLogInTurn) {
  Glo_Dbg_NombreArchivo = freshFile("trace.log");
  std::latch opened(1);
  std::thread first([&] {
    ASSERT_EQ(ACCESS_ARCHIVODBG.Open(), 0);
    opened.count_down();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ADBG.RECORD = "first";
    ACCESS_ARCHIVODBG.Add();
    ACCESS_ARCHIVODBG.Close();
  });
  opened.wait();
  ASSERT_EQ(ACCESS_ARCHIVODBG.Open(), 0);  // waits for the first thread's Close
  ADBG.RECORD = "second";
  ACCESS_ARCHIVODBG.Add();
  ACCESS_ARCHIVODBG.Close();
  first.join();
  EXPECT_EQ(readFileBytes(Glo_Dbg_NombreArchivo), std::string("first\r\nsecond\r\n"));
  Glo_Dbg_NombreArchivo.clear();
}

}  // namespace
}  // namespace tolv
