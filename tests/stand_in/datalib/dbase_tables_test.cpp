// The data library's dBase tables: records round the file with their texts
// in code page 1252 and their numbers rounded to the field, a number its
// field cannot hold refused before anything is written, the exclusive open
// and the emptying it guards, and a file that lacks a field.
#include <gtest/gtest.h>
#include <shapefil.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/datalib.h"
#include "platform/runtime.h"

namespace tolv {
namespace {

class DbaseTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "tolv_dbase_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    name_ = (folder_ / "Articulos.dbf").string();
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // A manager over the test's file, on this test's own record.
  DbaseFileManager manager() {
    return DbaseFileManager("ARTICULOS", name_,
                            {DbaseField{"NOMBRE", 'C', 12, 0, VarRef::text(name, 12)},
                             DbaseField{"IMPORTE", 'N', 8, 2, VarRef::real(amount)}});
  }

  std::filesystem::path folder_;
  std::string name_;
  std::string name;
  double amount = 0;
};

TEST_F(DbaseTableTest, RecordsComeBackWithTheirTextsAndTheirNumbersRoundedToTheField) {
  {
    DbaseFileManager table = manager();
    ASSERT_EQ(table.Open(), 0) << lastDataError().engineMessage;  // a missing file is made
    name = "ÑANDÚ AZUL";
    amount = 2.345;  // half a cent goes up, whatever the binary value
    ASSERT_EQ(table.Add(), 0);
    name = "UNA DESCRIPCION LARGA";  // cut to its 12 characters
    amount = -1234.675;
    ASSERT_EQ(table.Add(), 0);
    // 123456.78 needs 9 characters of the field's 8: refused, nothing written.
    amount = 123456.78;
    EXPECT_EQ(table.Add(), kErrDriver);
    EXPECT_EQ(lastDataError().engineMessage,
              "El valor 123456.78 no cabe en el campo IMPORTE de " + name_ + " (8 posiciones, 2 decimales)");
    EXPECT_EQ(table.Records(), 2);
    table.Close();
  }
  // What the file holds, as another program reads it.
  DBFHandle raw = DBFOpen(name_.c_str(), "rb");
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(std::string(DBFReadStringAttribute(raw, 0, 0)), utf8ToCp1252("ÑANDÚ AZUL"));
  EXPECT_EQ(std::string(DBFReadStringAttribute(raw, 0, 1)), "2.35");
  EXPECT_EQ(std::string(DBFReadStringAttribute(raw, 1, 1)), "-1234.68");
  DBFClose(raw);

  DbaseFileManager table = manager();
  ASSERT_EQ(table.Open(), 0);
  ASSERT_EQ(table.Set(), 0);
  ASSERT_EQ(table.Next(), 0);
  EXPECT_EQ(name, "ÑANDÚ AZUL");
  EXPECT_DOUBLE_EQ(amount, 2.35);
  ASSERT_EQ(table.Next(), 0);
  EXPECT_EQ(name, "UNA DESCRIPC");
  EXPECT_DOUBLE_EQ(amount, -1234.68);
  EXPECT_EQ(table.Next(), kErrRecordNotAvailable);
}

TEST_F(DbaseTableTest, OnlyAnExclusiveOpenerEmptiesTheFileAndNoneOpensWhileAnotherHoldsIt) {
  DbaseFileManager first = manager();
  ASSERT_EQ(first.Open(), 0);
  name = "UNO";
  ASSERT_EQ(first.Add(), 0);
  EXPECT_EQ(first.Empty(), kErrAccessDenied);  // shared: others may be reading it

  DbaseFileManager second = manager();
  EXPECT_EQ(second.OpenExclusive(), kErrAccessDenied);
  first.Close();

  ASSERT_EQ(second.OpenExclusive(), 0);
  DbaseFileManager third = manager();
  EXPECT_EQ(third.Open(), kErrAccessDenied);  // not even to read
  ASSERT_EQ(second.Empty(), 0);
  EXPECT_EQ(second.Records(), 0);
  name = "DOS";
  ASSERT_EQ(second.Add(), 0);  // the emptied file takes records again
  second.Close();
  ASSERT_EQ(third.Open(), 0);
  EXPECT_EQ(third.Records(), 1);
}

TEST_F(DbaseTableTest, AFileWithoutOneOfTheFieldsIsNotOpened) {
  DBFHandle other = DBFCreate(name_.c_str());
  ASSERT_NE(other, nullptr);
  ASSERT_GE(DBFAddField(other, "NOMBRE", FTString, 12, 0), 0);
  DBFClose(other);
  DbaseFileManager table = manager();
  EXPECT_EQ(table.Open(), kErrAccessDenied);
  EXPECT_EQ(lastDataError().engineMessage, name_ + ": le falta el campo IMPORTE");
}

}  // namespace
}  // namespace tolv
