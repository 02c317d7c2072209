// The remembered window variables: the row per user, procedure, preset and
// variable; the settings file as the older store that is read once and never
// written back; the cuts; the table switched off; the table that cannot open.
#include "frame/lifetime/user_vars.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "frame/lifetime/library_lifetime.h"
#include "platform/classlib.h"
#include "platform/datalib.h"
#include "platform/runtime.h"
#include "stand_in/runtime/window/scripted_user.h"
#include "tests/frame/service_test_fixture.h"

namespace tolv {
namespace {

// Checks where FetchUserVar and SaveUserVar keep a value: in a row of Seg_Usuarios_Var or in the
// settings file. A fetch takes the row when there is one; otherwise it takes the file's value, or
// a blank, and stores it as a new row, so the file no longer counts for that variable. A save goes
// to the row, and a last argument of 0 makes both calls use the file alone. The tests look at the
// table directly through row() and rowCount(). TOLV_INIT is given the address of settings_, so
// TearDown calls TOLV_KILL while that object still exists.
class UserVars : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    settings_.Init(kLibrarySettingsFile);
    load();
    TOLV_INIT(nullptr, &settings_);
    ASSERT_EQ(settingsInUse(), &settings_);
  }
  void TearDown() override {
    TOLV_KILL();
    unload();
    ServiceTest::TearDown();
  }

  static int64_t rowCount() { return longFromText(SQL.FETCH(1, "SELECT COUNT(*) FROM Seg_Usuarios_Var")); }

  // The stored value of one row, or nothing when the row is missing.
  static std::optional<std::string> row(int user, std::string_view procedure, std::string_view variable) {
    // Counted first, so that a missing row gives nullopt and a row holding a blank gives "". Only
    // preset 0 is looked at.
    std::string count = SQL.FETCH(1,
                                  "SELECT COUNT(*) FROM Seg_Usuarios_Var WHERE Id_Usuario = ? AND "
                                  "Procedimiento = ? AND Id_Preset = 0 AND Variable = ?",
                                  {user, procedure, variable});
    if (longFromText(count) == 0) return std::nullopt;
    return SQL.FETCH(1,
                     "SELECT Valor FROM Seg_Usuarios_Var WHERE Id_Usuario = ? AND Procedimiento = ? AND "
                     "Id_Preset = 0 AND Variable = ?",
                     {user, procedure, variable});
  }

  // The file is written after settings_ was set up, so the tests count on its values being read at
  // the fetch and not at Init.
  static void writeSettings(std::string_view text) { ASSERT_EQ(writeFileBytes("Ventanas.ini", text), 0); }

  INIClass settings_;
};

TEST_F(UserVars, AVariableNeverSavedReadsBlankAndLeavesABlankRow) {
  EXPECT_EQ(FetchUserVar("Export:RECE", "Loc:FechaDesde"), "");
  // The row exists and holds a blank; a missing row would give nullopt here.
  EXPECT_EQ(row(1, "Export:RECE", "Loc:FechaDesde"), std::optional<std::string>(""));
  EXPECT_EQ(rowCount(), 1);
  // A second read finds the row and adds none.
  EXPECT_EQ(FetchUserVar("Export:RECE", "Loc:FechaDesde"), "");
  EXPECT_EQ(rowCount(), 1);
  EXPECT_TRUE(messages(user_).empty()) << user_.printTranscript();
}

TEST_F(UserVars, TheSettingsFileIsReadOnceIntoTheRowAndNeverWrittenBack) {
  writeSettings("[Export:RECE]\r\nLoc:Informar_fecha=1\r\n");
  EXPECT_EQ(FetchUserVar("Export:RECE", "Loc:Informar_fecha"), "1");
  EXPECT_EQ(row(1, "Export:RECE", "Loc:Informar_fecha"), std::optional<std::string>("1"));

  writeSettings("[Export:RECE]\r\nLoc:Informar_fecha=0\r\n");
  // The file now says 0, but the row made by the first fetch answers.
  EXPECT_EQ(FetchUserVar("Export:RECE", "Loc:Informar_fecha"), "1");

  SaveUserVar("Export:RECE", "Loc:Informar_fecha", "7");
  EXPECT_EQ(FetchUserVar("Export:RECE", "Loc:Informar_fecha"), "7");
  // The bytes are those of the second writeSettings: the save of 7 went to the row alone.
  EXPECT_EQ(fileText("Ventanas.ini"), "[Export:RECE]\r\nLoc:Informar_fecha=0\r\n");
}

TEST_F(UserVars, SaveThenFetchGivesTheValueBackAndTheLastSaveWins) {
  SaveUserVar("Export:RECE", "Loc:FechaDesde", "80000");
  EXPECT_EQ(FetchUserVar("Export:RECE", "Loc:FechaDesde"), "80000");
  SaveUserVar("Export:RECE", "Loc:FechaDesde", "80031");
  EXPECT_EQ(FetchUserVar("Export:RECE", "Loc:FechaDesde"), "80031");
  // Counted before the two fetches below, since each of them adds a blank row of its own. The
  // second save changed the row of the first.
  EXPECT_EQ(rowCount(), 1);
  // The procedure and the variable are both part of the key.
  EXPECT_EQ(FetchUserVar("Export:RECE", "Loc:FechaHasta"), "");
  EXPECT_EQ(FetchUserVar("Reg_Info_Vtas_Compras", "Loc:FechaDesde"), "");
}

TEST_F(UserVars, ValuesAreCutTo5000CharactersAndNamesTo100) {
  // The "ñ" is the 5000th character and takes two bytes in UTF-8, so a cut at 5000 bytes would
  // split it. The "yz" after it is what has to go.
  const std::string longValue = std::string(4999, 'x') + "ñyz";  // 5002 characters
  const std::string longProcedure = std::string(100, 'P') + "-extra";
  // "Loc:" and 96 letters make 100 characters, so the cut falls just before "-extra".
  const std::string longVariable = "Loc:" + std::string(96, 'V') + "-extra";
  SaveUserVar(longProcedure, longVariable, longValue);

  const std::string kept = std::string(4999, 'x') + "ñ";
  EXPECT_EQ(FetchUserVar(longProcedure, longVariable), kept);
  EXPECT_EQ(row(1, longProcedure.substr(0, 100), longVariable.substr(0, 100)), std::optional<std::string>(kept));
  // Names that differ only past their 100th character are the same variable.
  EXPECT_EQ(FetchUserVar(std::string(100, 'P') + "-other", "Loc:" + std::string(96, 'V') + "-other"), kept);
}

TEST_F(UserVars, TwoUsersKeepSeparateValues) {
  // The file holds 3, a value neither user saves, so the value read shows which store it came
  // from.
  writeSettings("[Export:RECE]\r\nLoc:Formato=3\r\n");
  Security.SetUserNumber(1);
  SaveUserVar("Export:RECE", "Loc:Formato", "1");
  Security.SetUserNumber(2);
  EXPECT_EQ(FetchUserVar("Export:RECE", "Loc:Formato"), "3");  // the older store, not user 1's row
  SaveUserVar("Export:RECE", "Loc:Formato", "2");
  Security.SetUserNumber(1);
  EXPECT_EQ(FetchUserVar("Export:RECE", "Loc:Formato"), "1");
  EXPECT_EQ(row(1, "Export:RECE", "Loc:Formato"), std::optional<std::string>("1"));
  EXPECT_EQ(row(2, "Export:RECE", "Loc:Formato"), std::optional<std::string>("2"));
}

TEST_F(UserVars, UseTableFlagZeroWorksOnTheSettingsFileAlone) {
  SaveUserVar("Export:RECE", "Loc:Archivo", "C:\\Salida\\x.txt", 0);
  EXPECT_EQ(settings_.Fetch("Export:RECE", "Loc:Archivo"), "C:\\Salida\\x.txt");
  EXPECT_EQ(FetchUserVar("Export:RECE", "Loc:Archivo", 0), "C:\\Salida\\x.txt");
  EXPECT_EQ(FetchUserVar("Export:RECE", "Loc:Nada", 0), "");
  // Not even the fetch of a variable found nowhere left a blank row.
  EXPECT_EQ(rowCount(), 0);
}

TEST_F(UserVars, ATableThatCannotBeOpenedShowsTheBoxReadsBlankAndLosesTheSave) {
  writeSettings("[Export:RECE]\r\nLoc:Formato=3\r\n");
  // Closed so that the next use has to open a database at the new path, whose folders do not
  // exist.
  closeThreadConnection();
  setDatabasePath((folder_ / "missing" / "folder" / "test.db").string());

  // The file holds 3, but it does not stand in for a table that fails to open: the fetch gives a
  // blank.
  EXPECT_EQ(FetchUserVar("Export:RECE", "Loc:Formato"), "");
  SaveUserVar("Export:RECE", "Loc:Formato", "9");

  const std::vector<TranscriptEntry> boxes = messages(user_);
  // One box for the fetch and one for the save.
  ASSERT_EQ(boxes.size(), 2u) << user_.printTranscript();
  for (const TranscriptEntry& shown : boxes) {
    EXPECT_EQ(shown.caption, "");
    EXPECT_EQ(shown.icon, MessageIcon::None);
    EXPECT_EQ(shown.text.rfind("Error al intentar abrir Seg_Usuarios_Var:", 0), 0u) << shown.text;
    EXPECT_GT(shown.text.size(), std::string("Error al intentar abrir Seg_Usuarios_Var:").size());
  }
  // The lost save was not sent to the file instead: it still holds 3, not 9.
  EXPECT_EQ(settings_.Fetch("Export:RECE", "Loc:Formato"), "3");
}

TEST_F(UserVars, TwoThreadsSavingTheSameVariablesAtOnceKeepOneRowEachWithoutAnError) {
  // Both threads read and save the same variables in the same order, so
  // each variable's first read (the insert) meets the other thread's. A
  // failed insert or update would be reported to the error sink.
  constexpr int kVariables = 60;
  struct CountingSink : ErrorSink {
    // Atomic because both threads may report at the same moment.
    std::atomic<int> reports{0};
    void reportDataError(const DataError&) override { ++reports; }
  } sink;
  ErrorSink& before = defaultErrorSink();
  setDefaultErrorSink(&sink);
  const auto shown = onThreads(2, [](int t) {
    for (int i = 0; i < kVariables; ++i) {
      const std::string variable = "Loc:V" + std::to_string(i);
      FetchUserVar("Export:RECE", variable);
      // The thread's number is part of the value: variable 5 is saved as "5" by thread 0 and as
      // "1005" by thread 1.
      SaveUserVar("Export:RECE", variable, std::to_string(t * 1000 + i));
    }
  });
  EXPECT_TRUE(shown[0].empty()) << shown[0].size();
  EXPECT_TRUE(shown[1].empty()) << shown[1].size();
  // `sink` ends with this test, so it has to be unbound here; the checks since it was bound are
  // EXPECTs, which do not return early and skip this. A null pointer stands for the stderr sink.
  setDefaultErrorSink(&before == &stderrErrorSink() ? nullptr : &before);
  EXPECT_EQ(sink.reports.load(), 0);
  EXPECT_EQ(rowCount(), kVariables);
  for (int i = 0; i < kVariables; ++i) {
    const std::string value = FetchUserVar("Export:RECE", "Loc:V" + std::to_string(i));
    // Either thread may have saved last, so both values are right.
    EXPECT_TRUE(value == std::to_string(i) || value == std::to_string(1000 + i)) << i << ": " << value;
  }
}

}  // namespace
}  // namespace tolv
