// The sibling libraries' pickers over a small database: what they offer,
// what they leave in the tag sets and record buffers, and what they refuse.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "platform/classlib.h"
#include "platform/datalib.h"
#include "platform/dictionary/cbtes_reten_tipos.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/proveedores.h"
#include "platform/runtime.h"
#include "platform/siblings.h"
#include "stand_in/runtime/window/scripted_user.h"
#include "stand_in/siblings/table_picker.h"

namespace tolv {
namespace {

// Runs each picker against a throwaway database file, with a scripted user choosing the rows, and
// then reads what the run left behind. SetUp creates the schema and seeds three suppliers and four
// voucher types. The run helper plays one picker as a procedure, and its outcome is read
// afterwards from the tag sets, the record buffers, the global response or the user's transcript.
// That state lives outside the fixture, so what one run leaves is still there for the next, and
// several tests rely on this.
class Pickers : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name are both part of the file name, so tests running side by
    // side in separate processes do not share a database.
    path_ = std::filesystem::temp_directory_path() /
            ("tolv-pickers-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db");
    std::filesystem::remove(path_);
    setDatabasePath(path_.string());
    ASSERT_EQ(ensureDictionarySchema(), 0);
    // The tag sets do not belong to the fixture, so tags left by an earlier test in the same
    // process would otherwise count in this one.
    for (int set : {kVoucherTypeTagSet, kSupplierTagSet}) tagSet(set).clear();
    ASSERT_EQ(ACCESS_PROVEEDORES.Open(), 0);
    for (auto [id, name] : {std::pair{10, "Laboratorio Andino"}, std::pair{11, "Distribuidora Norte"},
                            std::pair{12, "Óptica Centro"}}) {
      // Emptied before each row so that fields not assigned below do not carry over from the row
      // before.
      ACCESS_PROVEEDORES.Clear();
      PROVE.Id_Proveedor = id;
      PROVE.Razon_Social = name;
      ASSERT_EQ(ACCESS_PROVEEDORES.Insert(), 0);
    }
    ACCESS_PROVEEDORES.Close();
    ASSERT_EQ(ACCESS_CBTES_TIPOS.Open(), 0);
    struct Type {
      const char* id;
      const char* name;
      int16_t factura, compras;
    };
    // Compromete_Factura is 1, -1, 0 and 0 here, so a condition IN (1,-1) keeps FA and NCA and
    // leaves out FC and REC.
    for (Type t : {Type{"FA", "Factura A", 1, 0}, Type{"NCA", "Nota de Crédito A", -1, 0},
                   Type{"FC", "Factura de Compra", 0, 1}, Type{"REC", "Recibo", 0, 0}}) {
      ACCESS_CBTES_TIPOS.Clear();
      CBTT.Id_Tipo_Cbte = t.id;
      CBTT.Descripcion = t.name;
      CBTT.Compromete_Factura = t.factura;
      CBTT.Compromete_Compras = t.compras;
      ASSERT_EQ(ACCESS_CBTES_TIPOS.Insert(), 0);
    }
    ACCESS_CBTES_TIPOS.Close();
  }
  void TearDown() override {
    // The connection is closed before its file is deleted; the -wal and -shm files are those
    // SQLite keeps beside a database in write-ahead mode.
    closeThreadConnection();
    setDatabasePath("");
    std::filesystem::remove(path_);
    std::filesystem::remove(path_.string() + "-wal");
    std::filesystem::remove(path_.string() + "-shm");
  }

  // Runs a picker as a procedure would, with the scripted user.
  static bool run(ScriptedUser& user, const std::function<void()>& picker) {
    // The scope lasts until runProcedure has returned, so the picker meets this user throughout.
    // The answer is true for a cancelled picker as well, and false when the procedure was stopped,
    // as a refused condition does.
    UserScope scope(user);
    return runProcedure(picker);
  }

  // Reads a tag set by first and next, where an empty id marks the end. The ids come in the order
  // they were tagged: picking NCA and then FA gives NCA, FA.
  static std::vector<std::string> walk(int set) {
    std::vector<std::string> ids;
    if (CNTTAG_POSM(set) == 0) return ids;
    for (std::string id = FSTTAG_POSM(set); !id.empty(); id = NXTTAG_POSM(set)) ids.push_back(id);
    return ids;
  }

  std::filesystem::path path_;
};

TEST_F(Pickers, SuppliersTaggedByTheUserAreInTagSet500) {
  ScriptedUser user;
  user.pickRow("10").pickRow("12");
  GLOBALREQUEST = kSelectRecord;
  ASSERT_TRUE(run(user, [] { PROVEEDORES_ELEGIRCONTAG(); }));
  EXPECT_NE(GETTAG_PTRM(kSupplierTagSet, 12), 0);
  EXPECT_NE(GETTAG_PTRM(kSupplierTagSet, 10), 0);
  EXPECT_EQ(GETTAG_PTRM(kSupplierTagSet, 11), 0);
  EXPECT_EQ(CNTTAG_PTRM(kSupplierTagSet), 2);
  EXPECT_EQ(user.printTranscript(), "window: Proveedores\npick: PROVEEDORES:ELEGIRCONTAG -> 10,12\n");
  // The picker must have closed its window by the time the procedure is over.
  EXPECT_EQ(topWindow(), nullptr);
}

// Three runs share one tag set: the first leaves 11, the cancelled one leaves it alone, and the
// last leaves only 12, so a new choice replaces the old tags instead of adding to them.
TEST_F(Pickers, TheChoiceHoldsUntilTheNextOneAndACancelKeepsIt) {
  ScriptedUser first;
  first.pickRow("11");
  ASSERT_TRUE(run(first, [] { PROVEEDORES_ELEGIRCONTAG(); }));
  ScriptedUser cancels;  // nothing scripted: the picker is cancelled
  ASSERT_TRUE(run(cancels, [] { PROVEEDORES_ELEGIRCONTAG(); }));
  EXPECT_EQ(tagSet(kSupplierTagSet).ids(), std::vector<std::string>{"11"});
  ScriptedUser next;
  next.pickRow("12");
  ASSERT_TRUE(run(next, [] { PROVEEDORES_ELEGIRCONTAG(); }));
  EXPECT_EQ(tagSet(kSupplierTagSet).ids(), std::vector<std::string>{"12"});
}

// A pick counts only if it names a listed row. No supplier has the id 99, and the text that merely
// begins with 10 equals no id, so one of the three picks is tagged.
TEST_F(Pickers, OnlyRowsOnTheListCanBeTagged) {
  ScriptedUser user;
  user.pickRow("99").pickRow("10").pickRow("10' OR 1=1 --");
  ASSERT_TRUE(run(user, [] { PROVEEDORES_ELEGIRCONTAG(); }));
  EXPECT_EQ(tagSet(kSupplierTagSet).ids(), std::vector<std::string>{"10"});
}

TEST_F(Pickers, VoucherTypesAreOfferedUnderTheCallersCondition) {
  ScriptedUser user;
  user.pickRow("NCA").pickRow("FC").pickRow("FA");
  ASSERT_TRUE(run(user, [] { CBTES_TIPOS_ELEGIRCONTAG("A.Compromete_Factura IN (1,-1)"); }));
  EXPECT_EQ(walk(kVoucherTypeTagSet), (std::vector<std::string>{"NCA", "FA"}));

  // Without a condition REC is offered too, although its Compromete_Factura is 0, and it replaces
  // the two tags of the run above.
  ScriptedUser all;
  all.pickRow("REC");
  ASSERT_TRUE(run(all, [] { CBTES_TIPOS_ELEGIRCONTAG(); }));
  EXPECT_EQ(walk(kVoucherTypeTagSet), std::vector<std::string>{"REC"});
  EXPECT_EQ(all.printTranscript(), "window: Tipos de Comprobantes\npick: CBTES_TIPOS:ELEGIRCONTAG -> REC\n");
}

TEST_F(Pickers, WithholdingTypesAreAllOfferedAndTaggedIntoTagSet140) {
  // SetUp clears only the voucher type and supplier sets, so this one has to be emptied here.
  tagSet(kWithholdingTypeTagSet).clear();
  ASSERT_EQ(ACCESS_CBTES_RETEN_TIPOS.Open(), 0);
  for (auto [id, name, tipo] : {std::tuple{"SUSS", "Seguridad Social", "R"}, std::tuple{"GAN", "Ganancias", "R"},
                                std::tuple{"PIVA", "Percepción IVA", "P"}}) {
    ACCESS_CBTES_RETEN_TIPOS.Clear();
    CBTRETT.Id_Tipo_Reten = id;
    CBTRETT.Descripcion = name;
    CBTRETT.Tipo = tipo;
    ASSERT_EQ(ACCESS_CBTES_RETEN_TIPOS.Insert(), 0);
  }
  ACCESS_CBTES_RETEN_TIPOS.Close();

  ScriptedUser user;
  // IVA is not among the rows inserted above. The transcript still lists it, since it records what
  // the user asked for, while the tag set holds only what was accepted.
  user.pickRow("SUSS").pickRow("PIVA").pickRow("IVA");
  ASSERT_TRUE(run(user, [] { RETENCIONES_TIPOS_ELEGIRCONTAG(); }));
  EXPECT_EQ(walk(kWithholdingTypeTagSet), (std::vector<std::string>{"SUSS", "PIVA"}));
  EXPECT_EQ(user.printTranscript(),
            "window: Tipos de Retenciones y Percepciones\npick: RETENCIONES_TIPOS:ELEGIRCONTAG -> SUSS,PIVA,IVA\n");
  EXPECT_TRUE(tagSet(kVoucherTypeTagSet).ids().empty());
}

TEST_F(Pickers, AConditionThatReachesBeyondItselfIsRefused) {
  // Tagged beforehand so that the last check can show that a refused picker leaves the earlier
  // choice in place.
  tagSet(kVoucherTypeTagSet).add("FA");
  for (const char* condition : {"1=1; DELETE FROM Cbtes_Tipos", "1=1) OR (1=1", "A.Activo = 1 -- x",
                                "A.Activo = 1 /* x */", "A.Descripcion = 'abierta"}) {
    ScriptedUser user;
    user.pickRow("REC");
    EXPECT_FALSE(run(user, [&] { CBTES_TIPOS_ELEGIRCONTAG(condition); })) << condition;
    // The stop is the only entry, so the refusal comes before a window is opened or a pick is
    // made.
    ASSERT_EQ(user.transcript().size(), 1u) << condition;
    EXPECT_EQ(user.transcript()[0].kind, TranscriptEntry::Kind::Stop) << condition;
  }
  EXPECT_EQ(tagSet(kVoucherTypeTagSet).ids(), std::vector<std::string>{"FA"});
}

// Counting parentheses is not enough: ") OR (" has one of each but closes before it opens. Quotes
// are followed in the same way: 'O''Brien' has four and ends closed, while without the last one
// the literal is still open.
TEST(PlainCondition, TellsAConditionFromMore) {
  struct Case {
    const char* text;
    bool plain;
  };
  const Case cases[] = {
      {"", true},
      {"A.Compromete_FACTURA IN (1,-1) AND A.COMPROMETE_IMPUESTOS IN (1,-1)", true},
      {"A.Descripcion LIKE '%;--%'", true},  // inside a literal they are text
      {"A.Descripcion = 'O''Brien'", true},
      {"A.Id IN ((1),(2))", true},
      {"A.Activo = 1; DROP TABLE Cbtes", false},
      {"A.Activo = 1 --", false},
      {"A.Activo = 1 /*", false},
      {"A.Activo = 1 */", false},
      {"A.Activo = 1)", false},
      {"(A.Activo = 1", false},
      {") OR (", false},
      {"A.Descripcion = 'O''Brien", false},
  };
  for (const Case& c : cases) EXPECT_EQ(siblings_detail::isPlainCondition(c.text), c.plain) << c.text;
}

TEST_F(Pickers, ASingleChoiceLeavesTheRowInTheRecordBufferAndAnswersCompleted) {
  using namespace siblings_detail;
  PickerSpec spec{"PROVEEDORES:ELEGIR", "PROVEEDORES$ELEGIRCONTAG",
                  "SELECT P.Id_Proveedor, P.Razon_Social FROM Proveedores P ORDER BY P.Id_Proveedor", {}};
  // Starts from an empty buffer, so the 12 and the name checked below can only come from the
  // picker.
  ACCESS_PROVEEDORES.Clear();
  ScriptedUser user;
  user.pickRow("12");
  bool chosen = false;
  ASSERT_TRUE(run(user, [&] { chosen = runSinglePicker(spec, ACCESS_PROVEEDORES, "Id_Proveedor"); }));
  EXPECT_TRUE(chosen);
  EXPECT_EQ(GLOBALRESPONSE, kRequestCompleted);
  EXPECT_EQ(PROVE.Id_Proveedor, 12);
  EXPECT_EQ(PROVE.Razon_Social, "Óptica Centro");

  // The empty entry scripts no pick at all, which cancels, and 99 is a row not on the list; both
  // must end alike. The flag is still true from the first choice, so the first false has to come
  // from a new answer.
  for (const char* scripted : {"", "99"}) {
    ScriptedUser other;
    if (*scripted != '\0') other.pickRow(scripted);
    ASSERT_TRUE(run(other, [&] { chosen = runSinglePicker(spec, ACCESS_PROVEEDORES, "Id_Proveedor"); }));
    EXPECT_FALSE(chosen) << scripted;
    EXPECT_EQ(GLOBALRESPONSE, kRequestCancelled) << scripted;
    EXPECT_EQ(PROVE.Id_Proveedor, 12) << scripted;  // the buffer is as it was
  }
}

}  // namespace
}  // namespace tolv
