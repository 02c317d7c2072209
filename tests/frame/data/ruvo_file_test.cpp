// RuvoFile: the column list of layouts with groups and fields over others,
// the SELECT it runs on a dictionary table with bound values, the end of the
// rows, the boxes of a failed query, and opening and closing only what it
// opened.
#include "frame/data/ruvo_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/datalib.h"
#include "platform/dictionary/bancos.h"
#include "platform/runtime.h"
#include "stand_in/runtime/window/scripted_user.h"
#include "tests/frame/service_test_fixture.h"

namespace tolv {
namespace {

RuvoField plain(std::string label, int size, bool isString = false) {
  RuvoField f;
  f.label = std::move(label);
  f.size = size;
  f.isString = isString;
  return f;
}
RuvoField group(bool over) {
  RuvoField f;
  f.label = "PRE:Grupo";
  f.group = true;
  f.over = over;
  return f;
}
RuvoField stringOver(std::string label, int size) {
  RuvoField f = plain(std::move(label), size, true);
  f.over = true;
  return f;
}

TEST(RuvoColumnList, GroupsAndFieldsOverOthers) {
  struct Case {
    const char* what;
    std::vector<RuvoField> fields;
    const char* columns;
  };
  const std::vector<Case> cases = {
      {"a group over a STRING(8) holding a DATE and a TIME covers it",
       {plain("PRE:Id", 4), plain("PRE:Fecha", 8, true), group(true), plain("PRE:Fecha_Date", 4),
        plain("PRE:Fecha_Time", 4), plain("PRE:Nombre", 40, true)},
       "Id,Fecha,Nombre"},
      {"a plain group lists its members, not itself",
       {plain("PRE:Id", 4), group(false), plain("PRE:Desde", 4), plain("PRE:Hasta", 4)},
       "Id,Desde,Hasta"},
      {"a STRING over another field is no column",
       {plain("PRE:Importe", 8), stringOver("PRE:Importe_Txt", 8), plain("PRE:Otro", 2)},
       "Importe,Otro"},
      {"a group over a wide field skips only as many bytes as that field holds",
       {plain("PRE:Clave", 6, true), group(true), plain("PRE:Parte1", 2, true), plain("PRE:Parte2", 4, true),
        plain("PRE:Despues", 4)},
       "Clave,Despues"},
      {"labels without a prefix are taken whole; trailing blanks are dropped",
       {plain("Codigo", 4), plain("PRE:Nombre   ", 10, true)},
       "Codigo,Nombre"},
      {"an empty layout", {}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ruvoColumnList(c.fields), c.columns) << c.what;
}

TEST(RuvoColumnList, DictionaryTableListsEveryColumn) {
  const db::TableMeta& bancos = tableMeta(BANCOS_Record::kTable);
  std::vector<RuvoField> fields = ruvoFields(bancos);
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[0].label, "BAN:Id_Banco");
  EXPECT_EQ(fields[0].size, 2);
  EXPECT_EQ(fields[1].label, "BAN:Cuit");
  EXPECT_TRUE(fields[1].isString);
  EXPECT_EQ(fields[1].size, 19);
  EXPECT_EQ(ruvoColumnList(fields), "Id_Banco,Cuit");
}

class RuvoFileTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    ACCESS_BANCOS.Open();
    for (auto [id, cuit] : std::vector<std::pair<int16_t, const char*>>{{1, "30-1"}, {2, "O'Brien"}, {3, "30-3"}}) {
      BAN.Id_Banco = id;
      BAN.Cuit = cuit;
      ASSERT_EQ(ACCESS_BANCOS.Insert(), 0);
    }
    ACCESS_BANCOS.Close();
    ACCESS_BANCOS.Clear();
  }

  // Reads every row the query gives, as the imports do, and the code that
  // ended the walk.
  std::vector<int16_t> readAll(RuvoFile& file, uint8_t& last) {
    std::vector<int16_t> ids;
    while ((last = file.Next()) == 0) ids.push_back(BAN.Id_Banco);
    return ids;
  }
};

TEST_F(RuvoFileTest, QueryReadsEveryRowThenEndsWithoutABox) {
  RuvoFile file;
  file.Archivo = &ACCESS_BANCOS;
  file.Open();
  ASSERT_EQ(file.Query(""), 0);
  EXPECT_EQ(file.Statement(), "SELECT Id_Banco,Cuit FROM Bancos");
  uint8_t last = 0;
  EXPECT_EQ(readAll(file, last), (std::vector<int16_t>{1, 2, 3}));
  EXPECT_EQ(last, 33);
  EXPECT_EQ(file.Next(), 33);
  EXPECT_TRUE(messages(user_).empty());
  file.Close();
  file.Clear();
  EXPECT_FALSE(ACCESS_BANCOS.IsOpen());
}

TEST_F(RuvoFileTest, ConditionTakesItsValuesBound) {
  RuvoFile file;
  file.Archivo = &ACCESS_BANCOS;
  file.Open();
  // A value with a quote goes bound; blanks after the condition are dropped.
  ASSERT_EQ(file.Query("Cuit = ?   ", {db::Value("O'Brien")}), 0);
  EXPECT_EQ(file.Statement(), "SELECT Id_Banco,Cuit FROM Bancos WHERE Cuit = ?");
  uint8_t last = 0;
  EXPECT_EQ(readAll(file, last), (std::vector<int16_t>{2}));
  EXPECT_EQ(BAN.Cuit, "O'Brien");
  // The same value through the quoting helper.
  ASSERT_EQ(file.Query("Cuit = " + sqlText("O'Brien") + " OR Id_Banco = 1"), 0);
  EXPECT_EQ(readAll(file, last), (std::vector<int16_t>{1, 2}));
  EXPECT_TRUE(messages(user_).empty());
  file.Close();
}

TEST_F(RuvoFileTest, FailedQueryPutsTheStatementOnTheClipboardAndShowsTheError) {
  RuvoFile file;
  file.Archivo = &ACCESS_BANCOS;
  file.Open();
  uint8_t rc = file.Query("No_Existe = 1");
  EXPECT_EQ(rc, kErrDriver);
  const std::string statement = "SELECT Id_Banco,Cuit FROM Bancos WHERE No_Existe = 1";
  EXPECT_EQ(clipboard(), statement);
  std::vector<TranscriptEntry> boxes = messages(user_);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "");
  EXPECT_EQ(boxes[0].icon, MessageIcon::None);
  const std::string start = "ERROR EN EL Query. |Error: 90 - File Driver Error|Error de Archivo: ";
  EXPECT_EQ(boxes[0].text.substr(0, start.size()), start) << boxes[0].text;
  EXPECT_NE(boxes[0].text.find("No_Existe"), std::string::npos) << boxes[0].text;
  // The walk that follows ends at once.
  EXPECT_EQ(file.Next(), 33);
  EXPECT_EQ(messages(user_).size(), 1u);
  file.Close();
}

TEST_F(RuvoFileTest, ClosesOnlyWhatItOpened) {
  // A window that opened the table itself keeps it open when an object that
  // never ran Open is closed.
  ACCESS_BANCOS.Open();
  RuvoFile unused;
  unused.Archivo = &ACCESS_BANCOS;
  unused.Close();
  EXPECT_TRUE(ACCESS_BANCOS.IsOpen());

  FileOpenerClass opener;
  opener.Archivo = &ACCESS_BANCOS;
  opener.Open();
  opener.Close();
  EXPECT_TRUE(ACCESS_BANCOS.IsOpen());  // the window's own opening is still there
  ACCESS_BANCOS.Close();
  EXPECT_FALSE(ACCESS_BANCOS.IsOpen());

  // Clear forgets the manager but not that Open ran.
  opener.Open();
  opener.Clear();
  EXPECT_EQ(opener.Archivo, nullptr);
  EXPECT_EQ(opener.InitUsed, 1);
  opener.Close();  // nothing to close through
  EXPECT_TRUE(ACCESS_BANCOS.IsOpen());
  ACCESS_BANCOS.Close();
}

}  // namespace
}  // namespace tolv
