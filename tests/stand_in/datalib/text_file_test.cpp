// ARCHIVOASCII and ARCHIVODBG: lines in code page 1252, records padded to
// their size, the end-of-record option, one thread at a time on the log.
#include <filesystem>
#include <latch>
#include <thread>

#include "tests/stand_in/datalib/test_database.h"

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

TEST(ArchivoAscii, ReadsLinesEndedByACarriageReturnWhenTold) {
  GLO_ARCHIVOASCII = freshFile("archivo_cr.txt");
  ASSERT_EQ(writeFileBytes(GLO_ARCHIVOASCII, "a;1\rb;2\r"), 0);
  ACCESS_ARCHIVOASCII.SendOption("ENDOFRECORD = 1,13");
  ASSERT_EQ(ACCESS_ARCHIVOASCII.Open(), 0);
  std::vector<std::string> lines;
  while (ACCESS_ARCHIVOASCII.Next() == 0) lines.push_back(clip(ARC.RECORD));
  EXPECT_EQ(lines, (std::vector<std::string>{"a;1", "b;2"}));
  ACCESS_ARCHIVOASCII.Close();
  ACCESS_ARCHIVOASCII.SendOption("ENDOFRECORD=2,13,10");
  ASSERT_EQ(ACCESS_ARCHIVOASCII.Open(), 0);
  ASSERT_EQ(ACCESS_ARCHIVOASCII.Next(), 0);
  EXPECT_EQ(ARC.RECORD.rfind("a;1\rb;2", 0), 0u);  // one line: no line feed in it
  ACCESS_ARCHIVOASCII.Close();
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
