// The export-file writer: how a line is built from its columns (fixed-width
// and delimited, qualifiers, replaced characters, formats, the truncation
// marker), the header line, the bytes that reach the file, and deleting an
// older file with the retry box.
#include "frame/writer/export_file.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <string>
#include <vector>

#include "platform/datalib.h"
#include "platform/runtime.h"
#include "stand_in/runtime/window/scripted_user.h"
#include "tests/frame/service_test_fixture.h"

namespace tolv {
namespace {

// ---------------------------------------------------------------- building lines

struct ColumnSpec {
  uint16_t width;
  std::string alignment;
  std::string value;
  std::string type = "T";
  uint8_t lineType = 1;
};

struct LineCase {
  std::string what;
  std::string separator;
  std::string textQualifier;
  std::vector<ColumnSpec> columns;
  std::string expected;
};

// Builds the line of line type 1 from text variables holding the values.
std::string buildLine(const LineCase& c) {
  ExportFileClass writer;
  writer.SEP = c.separator;
  writer.SEPTEXT = c.textQualifier;
  std::vector<std::string> values;
  values.reserve(c.columns.size());  // the columns refer to these strings
  for (const ColumnSpec& spec : c.columns) {
    values.push_back(spec.value);
    writer.AddColumn(VarRef::text(values.back()), "", spec.width, spec.type, spec.alignment, spec.lineType);
  }
  return writer.BuildLine(1);
}

TEST(ExportFileLine, IsBuiltFromItsColumns) {
  const std::vector<LineCase> cases = {
      {"fixed widths, left", "", "", {{2, "L", "A"}, {4, "L", "BC"}, {3, "L", "DEFGH"}}, "A BC  DEF"},
      {"fixed widths, right", "", "", {{2, "R", "A"}, {4, "R", "BC"}, {3, "R", "DEF"}}, " A  BCDEF"},
      {"centred", "", "", {{6, "C", "AB"}, {1, "L", "Z"}}, "  AB  Z"},
      {"left drops leading blanks", "", "", {{4, "L", "  AB"}}, "AB  "},
      {"separator between padded values", ";", "", {{2, "L", "A"}, {4, "L", "BC"}, {3, "L", "DEFGH"}},
       "A ;BC  ;DEF"},
      {"the separator inside a value", ";", "", {{0, "L", "a;b"}, {0, "L", "c"}}, "a|b;c"},
      {"\"|\" inside a value with separator \"|\"", "|", "", {{0, "L", "a|b"}, {0, "L", "c"}}, "a-b|c"},
      {"line breaks", ";", "", {{0, "L", "a\r\nb"}, {0, "L", "c\nd"}}, "a||b;c|d"},
      {"line breaks with separator \"|\"", "|", "", {{0, "L", "a\r\nb"}}, "a--b"},
      {"text qualifier, width 0", ";", "\"", {{0, "L", "ABC"}, {0, "L", "D\"E"}}, "\"ABC\";\"D|E\""},
      {"text qualifier, width 5", ";", "\"", {{5, "L", "ABC"}, {0, "L", "D"}}, "\"ABC  \";\"D\""},
      {"an empty first value keeps its separator", ";", "", {{0, "L", ""}, {0, "L", "B"}, {0, "L", "C"}},
       ";B;C"},
      {"an empty first value with qualifiers", ";", "\"", {{0, "L", ""}, {0, "L", "B"}}, "\"\";\"B\""},
      {"an empty fixed-width first value", ";", "", {{2, "L", ""}, {1, "L", "B"}}, "  ;B"},
      {"other line types are skipped", ";", "", {{0, "L", "A"}, {0, "L", "X", "T", 2}, {0, "L", "B"}}, "A;B"},
      {"a line type without columns", ";", "", {{0, "L", "X", "T", 2}}, ""},
      {"a numeric text column stays as it is", "", "", {{4, "L", "0012"}}, "0012"},
      {"a number keeps the picture's leading blanks", ";", "", {{0, "L", "-2.5", "N"}, {20, "R", "1234.5", "N"}},
       std::string(13, ' ') + "-2,5000;" + std::string(10, ' ') + "1.234,5000"},
      {"left alignment drops them", "", "", {{12, "L", "1234.5", "N"}}, "1.234,5000  "},
      {"a date", "", "", {{10, "L", "72687", "D"}, {3, "L", "x", "D"}}, "01/01/2000x  "},
      {"a time", "", "", {{8, "L", std::to_string(makeTime(13, 5, 9)), "H"}}, "13:05:09"},
      {"widths count characters", "", "", {{4, "L", "ñandú"}, {2, "R", "é"}}, "ñand é"},
  };
  for (const LineCase& c : cases) EXPECT_EQ(buildLine(c), c.expected) << c.what;
}

// Characters of several bytes, the three alignments, qualifiers and empty
// columns together: the places where counting bytes instead of characters,
// or dropping a separator, would shift every later column.
TEST(ExportFileLine, PlacesEveryCharacterWhateverItsBytes) {
  const std::vector<LineCase> cases = {
      {"an empty column keeps both separators", ";", "", {{0, "L", "A"}, {0, "L", ""}, {0, "L", "C"}}, "A;;C"},
      {"an empty last column ends with the separator", ";", "", {{0, "L", "A"}, {0, "L", ""}}, "A;"},
      {"an empty column in the qualifier", ";", "\"", {{0, "L", "A"}, {0, "L", ""}, {0, "L", "C"}},
       "\"A\";\"\";\"C\""},
      {"an empty fixed-width column between others", ";", "", {{1, "L", "A"}, {3, "R", ""}, {1, "L", "C"}}, "A;   ;C"},
      {"right alignment cuts keeping the leftmost characters", "", "", {{3, "R", "ñandú"}, {4, "R", "º1"}},
       "ñan  º1"},
      {"left alignment cuts by characters", "", "", {{3, "L", "  Núñez"}, {4, "L", "ó"}}, "Núñó   "},
      {"centred, the odd blank to the right", "", "", {{5, "C", " ñá "}, {3, "C", "  Peña  "}}, " ñá  Peñ"},
      {"qualifiers around aligned values", ";", "\"", {{5, "R", "Año"}, {3, "C", "º"}, {4, "L", "ñ"}},
       "\"  Año\";\" º \";\"ñ   \""},
      {"a separator of one character of two bytes", "º", "", {{0, "L", "1ºA"}, {0, "L", "ñ"}}, "1|Aºñ"},
      {"a qualifier of one character of two bytes", ";", "«", {{0, "L", "a«b"}, {2, "R", "é"}}, "«a|b«;« é«"},
      {"a separator of two characters stays in values", "::", "", {{0, "L", "a:b"}, {0, "L", "c::d"}}, "a:b::c::d"},
      {"a blank qualifier is clipped with the value", ";", " ", {{0, "L", "A"}, {0, "L", ""}, {2, "L", "B"}},
       " A;; B  "},
  };
  for (const LineCase& c : cases) EXPECT_EQ(buildLine(c), c.expected) << c.what;
}

// The limits count characters: a line of two-byte characters is marked and
// cut at the same places as one of letters.
TEST(ExportFileLine, IsLimitedByCharactersWhateverTheirBytes) {
  std::string enes;  // 900 characters, 1800 bytes
  for (int i = 0; i < 900; ++i) enes += "ñ";
  std::string accents;  // 60 characters, "á1é2..." alternating
  for (int i = 0; i < 30; ++i) accents += (i % 2 ? "é" : "á") + std::to_string(i % 10);
  auto chars = [](const std::string& text, size_t n) { return sub(text, 1, static_cast<long>(n)); };
  std::string wide;  // 1200 characters
  for (int i = 0; i < 1200; ++i) wide += "ñ";
  const std::vector<LineCase> cases = {
      {"a piece that ends at 950 fits", "", "", {{900, "L", enes}, {49, "L", accents}}, enes + chars(accents, 49)},
      {"one more character is marked", "", "", {{900, "L", enes}, {50, "L", accents}},
       enes + "DATO TRUNCADO: ||" + chars(accents, 50) + "||"},
      {"the marker between separator and qualifiers", ";", "\"", {{900, "L", enes}, {60, "L", accents}},
       "\"" + enes + "\";\"DATO TRUNCADO: ||" + chars(accents, 48) + "||\""},
      {"an empty column at the limit, then the marker", ";", "",
       {{949, "L", "a"}, {0, "L", ""}, {0, "L", "z"}, {0, "L", "y"}},
       "a" + std::string(948, ' ') + ";;DATO TRUNCADO: ||||"},
      // The piece's trailing blanks take the line past 950: it stays, and the
      // next column finds no room left.
      {"a piece that runs long", ";", "", {{900, "L", enes}, {100, "L", "b"}},
       enes + ";b" + std::string(99, ' ')},
      {"a piece that runs long, then a column", ";", "", {{900, "L", enes}, {100, "L", "b"}, {1, "L", "c"}},
       enes + ";b" + std::string(96, ' ')},
      {"a value is taken in 1000 characters and the line cut at 998", "", "", {{0, "L", wide}}, chars(wide, 998)},
      {"a first field past 2000 characters", "", "", {{2500, "L", "ñ"}}, "ñ" + std::string(1999, ' ')},
      {"a first field past the limit, then a column", ";", "", {{960, "R", "ñ"}, {1, "L", "z"}},
       std::string(959, ' ') + "ñ;DATO TRUNCADO: ||||"},
  };
  for (const LineCase& c : cases) EXPECT_EQ(buildLine(c), c.expected) << c.what;
}

TEST(ExportFileLine, TheHeaderJoinsTheTitlesWithoutTheirFillerBlanks) {
  struct Title {
    uint16_t width;
    std::string text;
    uint8_t lineType = 1;
  };
  struct Case {
    std::string what, separator, textQualifier;
    std::vector<Title> titles;
    std::string expected;
  } cases[] = {
      {"filler blanks go before the separator", ";", "", {{8, "Nombre"}, {0, "Importe"}}, "Nombre;Importe"},
      {"each title in the text qualifier", ";", "\"", {{0, "Nombre"}, {0, "Importe"}}, "\"Nombre\";\"Importe\""},
      {"an empty first title keeps its separator", ";", "", {{0, ""}, {0, "B"}, {0, "C"}}, ";B;C"},
      {"titles of other line types are skipped", ";", "", {{0, "A"}, {0, "X", 2}, {0, "B"}}, "A;B"},
  };
  for (const Case& c : cases) {
    ExportFileClass writer;
    writer.SEP = c.separator;
    writer.SEPTEXT = c.textQualifier;
    std::string unused;
    for (const Title& t : c.titles) writer.AddColumn(VarRef::text(unused), t.text, t.width, "T", "L", t.lineType);
    EXPECT_EQ(writer.BuildHeader(1), c.expected) << c.what;
  }
}

TEST(ExportFileLine, NumberAndDateQualifiersSurroundTheirOwnColumns) {
  ExportFileClass writer;
  writer.SEP = ",";
  writer.SEPNUM = "#";
  writer.SEPTEXT = "'";
  writer.SEPDATE = "@";
  Decimal amount(15, 2);
  amount = Decimal::parse("7");
  DayNumber day = makeDate(2, 29, 2024);
  std::string name = "Ana";
  writer.AddColumn(VarRef::decimal(amount), "", 0, "N", "L", 0);
  writer.AddColumn(VarRef::date(day), "", 0, "D", "L", 0);
  writer.AddColumn(VarRef::text(name), "", 5, "T", "R", 0);
  EXPECT_EQ(writer.BuildLine(0), "#              7,0000#,@29/02/2024@,'  Ana'");
}

TEST(ExportFileLine, IsMarkedTruncatedPast950AndCutAt998) {
  // 900 characters placed, then a value that would pass 950: the marker, the
  // first 50 characters of the value, and no later column.
  std::string first(900, 'a'), second(60, 'b'), third = "c";
  for (int i = 0; i < 60; ++i) second[i] = static_cast<char>('A' + i % 26);
  ExportFileClass writer;
  writer.AddColumn(VarRef::text(first), "", 900, "T", "L", 1);
  writer.AddColumn(VarRef::text(second), "", 60, "T", "L", 1);
  writer.AddColumn(VarRef::text(third), "", 1, "T", "L", 1);
  EXPECT_EQ(writer.BuildLine(1), first + "DATO TRUNCADO: ||" + second.substr(0, 50) + "||");

  // With a separator and a text qualifier they frame the marker.
  writer.SEP = ";";
  writer.SEPTEXT = "\"";
  std::string line = writer.BuildLine(1);
  EXPECT_EQ(line.substr(0, 902), "\"" + first + "\"");
  EXPECT_EQ(line.substr(902), ";\"DATO TRUNCADO: ||" + second.substr(0, 48) + "||\"");

  // One value of 1000 characters: the line is cut at 998.
  std::string wide(1000, 'z');
  ExportFileClass single;
  single.AddColumn(VarRef::text(wide), "", 1000, "T", "L", 1);
  EXPECT_EQ(single.BuildLine(1), std::string(998, 'z'));
}

// ---------------------------------------------------------------- the file

class ExportFileTest : public ServiceTest {
 protected:
  std::string bytes(const std::string& name) { return readFileBytes(name).value_or("<missing>"); }
  // A writer that writes the one line "nuevo" and closes; 0 when Init opened the file.
  uint8_t writeOneLine(const std::string& name, uint8_t deleteFirst, int (*remove)(std::string_view) = &removeFile) {
    std::string value = "nuevo";
    ExportFileClass writer;
    writer.removeFileFn = remove;
    uint8_t result = writer.Init(name, "", "", "", "", deleteFirst, 0);
    writer.AddColumn(VarRef::text(value), "", 0, "T", "L", 1);
    writer.WriteRecord(1, 0, 0);
    writer.Kill();
    return result;
  }
  std::vector<TranscriptEntry> boxes() const {
    std::vector<TranscriptEntry> out;
    for (const auto& e : user_.transcript())
      if (e.kind == TranscriptEntry::Kind::Message) out.push_back(e);
    return out;
  }
};

TEST_F(ExportFileTest, WritesTheHeaderOnceBeforeTheFirstLine) {
  std::string name, amount;
  ExportFileClass writer;
  ASSERT_EQ(writer.Init("Salida.csv", ";", "", "\"", "", 1, 1), 0);
  writer.AddColumn(VarRef::text(name), "Nombre", 0, "T", "L", 1);
  writer.AddColumn(VarRef::text(amount), "Importe", 0, "N", "L", 1);
  writer.AddColumn(VarRef::text(name), "Otro", 0, "T", "L", 2);
  name = "Ana";
  amount = "1.5";
  EXPECT_EQ(writer.WriteRecord(1, 0, 0), 0);
  name = "Luis";
  amount = "x";
  EXPECT_EQ(writer.WriteRecord(1, 0, 0), 0);
  writer.Kill();
  EXPECT_EQ(bytes("Salida.csv"),
            "\"Nombre\";\"Importe\"\r\n\"Ana\";              1,5000\r\n\"Luis\";x\r\n");
  EXPECT_TRUE(writer.columns.empty());

  // Without the header flag there is none.
  ExportFileClass plain;
  ASSERT_EQ(plain.Init("Salida.csv", ";", "", "", "", 1, 0), 0);
  plain.AddColumn(VarRef::text(name), "Nombre", 0, "T", "L", 1);
  plain.WriteRecord(1, 0, 0);
  plain.Kill();
  EXPECT_EQ(bytes("Salida.csv"), "Luis\r\n");
}

TEST_F(ExportFileTest, StoresLinesInCodePage1252AtTheirBuiltLength) {
  std::string text = "Año Ñandú", wide = "Ω€";
  ExportFileClass writer;
  ASSERT_EQ(writer.Init(".\\Padron.txt", "", "", "", "", 1, 0), 0);
  EXPECT_EQ(GLO_ARCHIVOASCII, ".\\Padron.txt");
  writer.AddColumn(VarRef::text(text), "", 12, "T", "L", 1);
  writer.AddColumn(VarRef::text(wide), "", 4, "T", "L", 1);
  writer.WriteRecord(1, 0, 0);
  writer.Kill();
  // 12 + 4 characters, trailing blanks kept; Ω is not in 1252 and takes one
  // place as a replacement character.
  EXPECT_EQ(bytes("Padron.txt"), std::string("A\xF1o \xD1" "and\xFA   ?\x80  \r\n"));
}

TEST_F(ExportFileTest, DeletesAnOlderFileOrAppendsToIt) {
  ASSERT_EQ(writeFileBytes("Viejo.txt", "antes\r\n"), 0);
  writeOneLine("Viejo.txt", 0);
  EXPECT_EQ(bytes("Viejo.txt"), "antes\r\nnuevo\r\n");
  writeOneLine("Viejo.txt", 1);
  EXPECT_EQ(bytes("Viejo.txt"), "nuevo\r\n");
  EXPECT_TRUE(boxes().empty());
}

// Refuses the first two deletions, as a file another program holds open.
int failedDeletions = 0;
int removeFailingTwice(std::string_view name) {
  if (++failedDeletions <= 2) return 13;
  return removeFile(name);
}
int removeAlwaysFailing(std::string_view) { return 13; }

TEST_F(ExportFileTest, OffersToRetryWhileTheOldFileCannotBeDeleted) {
  ASSERT_EQ(writeFileBytes("Abierto.txt", "antes\r\n"), 0);
  failedDeletions = 0;
  user_.answer(1).answer(1);  // "&Reintentar" twice
  EXPECT_EQ(writeOneLine("Abierto.txt", 1, &removeFailingTwice), 0);
  EXPECT_EQ(bytes("Abierto.txt"), "nuevo\r\n");

  std::vector<TranscriptEntry> shown = boxes();
  ASSERT_EQ(shown.size(), 2u);
  for (const TranscriptEntry& box : shown) {
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.icon, MessageIcon::Information);
    EXPECT_EQ(box.text,
              "Ocurrió un error al intentar eliminar el archivo de exportación.|"
              "Si tiene abierto el archivo por favor ciérrelo o guárdelo con otro nombre.");
    EXPECT_EQ(box.buttons, (std::vector<std::string>{"&Reintentar", "&Cancelar"}));
  }
}

TEST_F(ExportFileTest, GoesOnWithTheOldFileAfterCancel) {
  ASSERT_EQ(writeFileBytes("Abierto.txt", "antes\r\n"), 0);
  user_.answer(2);  // "&Cancelar"
  EXPECT_EQ(writeOneLine("Abierto.txt", 1, &removeAlwaysFailing), 0);
  EXPECT_EQ(boxes().size(), 1u);
  EXPECT_EQ(bytes("Abierto.txt"), "antes\r\nnuevo\r\n");
}

// The last lines sit in a buffer until the file is flushed or closed; on a
// full disk (/dev/full) Flush and Kill say that they were lost.
TEST_F(ExportFileTest, FlushAndKillSayWhetherEveryLineReachedTheFile) {
  struct Case {
    const char* name;
    bool flush;
    uint8_t flushResult, killResult;
  } cases[] = {
      {"Entero.txt", true, 0, 0},
      {"/dev/full", false, 0, kErrAccessDenied},
      {"/dev/full", true, kErrAccessDenied, kErrAccessDenied},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.flush ? ", flushed" : ""));
    if (std::string(c.name) == "/dev/full" && !fileExists(c.name)) GTEST_SKIP() << "no /dev/full on this system";
    std::string value = "linea";
    ExportFileClass writer;
    ASSERT_EQ(writer.Init(c.name, "", "", "", "", 0, 0), 0);
    writer.AddColumn(VarRef::text(value), "", 0, "T", "L", 1);
    EXPECT_EQ(writer.WriteRecord(1, 0, 0), 0);  // still in the buffer
    if (c.flush) {
      EXPECT_EQ(writer.Flush(), c.flushResult);
    }
    EXPECT_EQ(writer.Kill(), c.killResult);
    EXPECT_EQ(writer.Flush(), 0);  // closed: nothing left to write
  }
  EXPECT_EQ(bytes("Entero.txt"), "linea\r\n");
}

// A stopped run discards its file: the writer removes only a file it made
// itself. A file the lines were added to, and a device, stay where they are.
TEST_F(ExportFileTest, DiscardRemovesOnlyTheFileInitMade) {
  ASSERT_EQ(writeFileBytes("Viejo.txt", "antes\r\n"), 0);
  ASSERT_EQ(writeFileBytes("Agregado.txt", "antes\r\n"), 0);
  struct Case {
    const char* name;
    uint8_t deleteFirst;
    bool removed;
    const char* left;  // what stays in the file when it stays ("": a device, not read)
  } cases[] = {
      {"Nuevo.txt", 1, true, ""},
      {"Viejo.txt", 1, true, ""},  // the older file was deleted first: the one left is the run's
      {"Agregado.txt", 0, false, "antes\r\nlinea\r\n"},
      {"/dev/full", 0, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (std::string(c.name) == "/dev/full" && !fileExists(c.name)) continue;
    std::string value = "linea";
    ExportFileClass writer;
    ASSERT_EQ(writer.Init(c.name, "", "", "", "", c.deleteFirst, 0), 0);
    writer.AddColumn(VarRef::text(value), "", 0, "T", "L", 1);
    writer.WriteRecord(1, 0, 0);
    EXPECT_EQ(writer.Discardable(), c.removed);
    EXPECT_EQ(writer.Discard(), c.removed);
    EXPECT_FALSE(ACCESS_ARCHIVOASCII.IsOpen());
    EXPECT_EQ(fileExists(c.name), !c.removed);
    if (!c.removed && std::string(c.left).size() > 0) {
      EXPECT_EQ(bytes(c.name), c.left);
    }
  }
  if (fileExists("/dev/full")) EXPECT_FALSE(regularFileExists("/dev/full"));
}

// Only an older ordinary file is deleted: a device or a socket named as the
// output is never removed (a socket stands in for a device, which a test
// must not put at risk).
TEST_F(ExportFileTest, InitDeletesAnOlderOrdinaryFileOnly) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = currentDirectory() + "/Enchufe.txt";
  ASSERT_LT(path.size(), sizeof(address.sun_path));
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ExportFileClass writer;
  writer.Init("Enchufe.txt", "", "", "", "", 1, 0);  // a socket cannot be opened as a file
  EXPECT_FALSE(writer.Discard());
  EXPECT_TRUE(fileExists("Enchufe.txt"));
  EXPECT_FALSE(regularFileExists("Enchufe.txt"));
  ::close(fd);
}

TEST_F(ExportFileTest, AFileThatCannotBeOpenedGives5AndStoresNothing) {
  std::string v = "x";
  ExportFileClass writer;
  EXPECT_EQ(writer.Init("no_hay_carpeta/Salida.txt", "", "", "", "", 1, 0), 5);
  writer.AddColumn(VarRef::text(v), "", 0, "T", "L", 1);
  EXPECT_NE(writer.WriteRecord(1, 0, 0), 0);
  writer.Kill();
  EXPECT_FALSE(fileExists("no_hay_carpeta/Salida.txt"));
}

}  // namespace
}  // namespace tolv
