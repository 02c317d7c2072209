// The library's start-up and shutdown: the once-only flags, the siblings'
// order and arguments, the global objects and the references in use.
#include "frame/lifetime/library_lifetime.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/classlib.h"
#include "platform/datalib.h"
#include "platform/dictionary/proveedores.h"
#include "platform/runtime.h"
#include "stand_in/runtime/window/scripted_user.h"
#include "stand_in/siblings/sibling_calls.h"

namespace tolv {
namespace {

// Checks which calls reach the sibling libraries, which error handler and settings objects are in
// use, and what exists after a load or an unload. SetUp loads the library and empties the record
// of sibling calls; a test then runs TOLV_INIT or TOLV_KILL and compares siblingCalls() with the
// list that expectedCalls() builds. The order of the names here is part of that check. The
// once-only flags last from one load to the next, so tests that need a fresh start unload and load
// again. The last two tests make a real table insert fail, to see which handler gets the report.
const std::vector<std::string> kSiblings = {"KUMRO", "WASMEN", "FENDAL", "GUDRIK",
                                            "HOSKIN", "TRAMEL", "PELGAR"};

// Gives one entry per sibling in kSiblings order, each with the same two pointers: for "INIT" the
// list runs from "KUMRO:INIT" to "PELGAR:INIT".
std::vector<SiblingCall> expectedCalls(const std::string& operation, const void* errorHandler,
                                       const void* settings) {
  std::vector<SiblingCall> calls;
  for (const std::string& library : kSiblings) {
    calls.push_back({library + ":" + operation, errorHandler, settings});
  }
  return calls;
}

// A host's error handler that keeps what it was asked to report.
class HostErrors : public ErrorClass {
 public:
  struct Report {
    int id;
    std::string file;
  };
  std::vector<Report> reports;

 protected:
  // The file name is copied into a string because the view may not outlive the call. The message
  // text is dropped, and no box is shown.
  uint8_t report(int id, std::string_view, std::string_view file) override {
    reports.push_back({id, std::string(file)});
    return kLevelNotify;
  }
};

// Runs each test in a fresh folder of its own, for the settings file and
// the database.
class LibraryLifetime : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    // The process id and the test name together keep test processes running at the same time out
    // of each other's folder.
    folder_ = std::filesystem::temp_directory_path() /
              ("tolv-lifetime-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id may have left behind if it ended before
    // TearDown.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    // Comes before load() because the library names its settings file relative to the current
    // folder.
    std::filesystem::current_path(folder_);
    load();
    clearSiblingCalls();
  }
  // Host objects are locals of the test body and are already gone here, so the process-wide error
  // sink and table manager binding must not keep referring to them.
  void TearDown() override {
    unload();
    setDefaultErrorSink(nullptr);
    bindTableManagers(nullptr);
    setDatabasePath("");
    // Leaves the folder before deleting it; with a deleted current folder, the current_path() call
    // in the next SetUp would fail.
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }

  std::filesystem::path previous_;
  std::filesystem::path folder_;
};

TEST_F(LibraryLifetime, InitWithNullsStartsTheSiblingsInOrderWithNulls) {
  TOLV_INIT(nullptr, nullptr);
  EXPECT_EQ(siblingCalls(), expectedCalls("INIT", nullptr, nullptr));
  // Checked first because two null pointers would also compare equal below.
  ASSERT_NE(libraryErrorHandler(), nullptr);
  ASSERT_NE(librarySettings(), nullptr);
  EXPECT_EQ(errorHandlerInUse(), libraryErrorHandler());
  EXPECT_EQ(settingsInUse(), librarySettings());
}

// The second call passes different objects on purpose: had it counted, seven more entries would
// appear, or the host's objects would be in use.
TEST_F(LibraryLifetime, OnlyTheFirstInitCounts) {
  HostErrors hostErrors;
  INIClass hostSettings;
  TOLV_INIT(nullptr, nullptr);
  TOLV_INIT(&hostErrors, &hostSettings);
  EXPECT_EQ(siblingCalls(), expectedCalls("INIT", nullptr, nullptr));
  EXPECT_EQ(errorHandlerInUse(), libraryErrorHandler());
  EXPECT_EQ(settingsInUse(), librarySettings());
}

TEST_F(LibraryLifetime, TheHostsObjectsReplaceTheLibrarysAndReachTheSiblingsAsGiven) {
  HostErrors hostErrors;
  INIClass hostSettings;
  TOLV_INIT(&hostErrors, &hostSettings);
  EXPECT_EQ(siblingCalls(), expectedCalls("INIT", &hostErrors, &hostSettings));
  EXPECT_EQ(errorHandlerInUse(), &hostErrors);
  EXPECT_EQ(settingsInUse(), &hostSettings);
}

TEST_F(LibraryLifetime, KillWithoutInitShutsTheSiblingsDownOnce) {
  TOLV_KILL();
  TOLV_KILL();
  // Two calls still give seven entries, not fourteen. KILL hands no objects on, hence the nulls.
  EXPECT_EQ(siblingCalls(), expectedCalls("KILL", nullptr, nullptr));
}

TEST_F(LibraryLifetime, InitAfterKillDoesNothing) {
  // Whether or not an INIT came first: once shut down, the siblings stay down.
  for (bool initFirst : {true, false}) {
    // Each round needs its own load, or the flags set in the first round would decide the second.
    unload();
    load();
    if (initFirst) TOLV_INIT(nullptr, nullptr);
    TOLV_KILL();
    // Drops the entries of the calls above, so the empty list below speaks for the last INIT
    // alone.
    clearSiblingCalls();
    TOLV_INIT(nullptr, nullptr);
    EXPECT_TRUE(siblingCalls().empty()) << initFirst;
    for (const std::string& library : kSiblings) EXPECT_FALSE(siblingInitialised(library)) << library;
  }
}

TEST_F(LibraryLifetime, ANewLoadClearsTheOnceOnlyFlags) {
  TOLV_INIT(nullptr, nullptr);
  TOLV_KILL();
  unload();
  load();
  clearSiblingCalls();
  TOLV_INIT(nullptr, nullptr);
  TOLV_KILL();
  // The full list is the seven INIT entries followed by the seven KILL entries.
  std::vector<SiblingCall> expected = expectedCalls("INIT", nullptr, nullptr);
  for (const SiblingCall& call : expectedCalls("KILL", nullptr, nullptr)) expected.push_back(call);
  EXPECT_EQ(siblingCalls(), expected);
}

TEST_F(LibraryLifetime, LoadBuildsTheGlobalObjectsBehindTheInitialisationWindow) {
  // SetUp has already loaded the library without this user, so the load is repeated where the
  // window can be recorded.
  unload();
  ScriptedUser user;
  {
    UserScope scope(user);
    load();
  }
  EXPECT_EQ(user.printTranscript(), "window: Iniciando Aplicación... Módulo TOLV\n");
  EXPECT_EQ(topWindow(), nullptr);
  EXPECT_EQ(windowDefinition("$RUVOWINIT").icon, "Norvalis.ico");
  ASSERT_NE(libraryFuzzyMatcher(), nullptr);
  EXPECT_TRUE(libraryFuzzyMatcher()->inited());
  EXPECT_EQ(libraryFuzzyMatcher()->Option(1), 1);
  EXPECT_EQ(libraryFuzzyMatcher()->Option(2), 0);
  ASSERT_NE(libraryTranslator(), nullptr);
  EXPECT_EQ(librarySettings()->FileName(), ".\\Ventanas.ini");
  EXPECT_EQ(libraryErrorHandler()->status(), &threadErrorStatus());
  std::vector<std::string> names = procedureRegistry().names();
  // A lower bound, so further procedures may be registered as long as INIT and KILL stay first.
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names[0], "TOLV:INIT");
  EXPECT_EQ(names[1], "TOLV:KILL");
}

TEST_F(LibraryLifetime, UnloadDropsTheGlobalObjectsAndTheEntries) {
  unload();
  EXPECT_TRUE(procedureRegistry().empty());
  EXPECT_EQ(errorHandlerInUse(), nullptr);
  EXPECT_EQ(settingsInUse(), nullptr);
  EXPECT_EQ(libraryTranslator(), nullptr);
  EXPECT_EQ(libraryFuzzyMatcher(), nullptr);
  EXPECT_FALSE(libraryLoaded());
  unload();  // a second unload is harmless
}

TEST_F(LibraryLifetime, AHostErrorHandlerWithoutSettingsTakesTheReportsAndLeavesTheLibrarysSettingsFile) {
  // The path is set before the schema is created, so that the tables land in the test's own
  // folder.
  setDatabasePath((folder_ / "tolv.db").string());
  ASSERT_EQ(ensureDictionarySchema(), 0);
  HostErrors hostErrors;
  TOLV_INIT(&hostErrors, nullptr);
  EXPECT_EQ(errorHandlerInUse(), &hostErrors);

  // A table manager's failure goes to the host's handler, with its message.
  ASSERT_EQ(ACCESS_PROVEEDORES.Open(), 0);
  ACCESS_PROVEEDORES.Clear();
  PROVE.Id_Proveedor = 7;
  PROVE.Razon_Social = "Droguería del Sur";
  // The same record is inserted twice: the first goes in, and the second fails on its repeated
  // key.
  EXPECT_EQ(ACCESS_PROVEEDORES.Insert(), 0);
  EXPECT_EQ(ACCESS_PROVEEDORES.Insert(), kErrDuplicateKey);
  ACCESS_PROVEEDORES.Close();
  ASSERT_EQ(hostErrors.reports.size(), 1u);
  // The handler receives a message id, whereas Insert() returned an error code; the two are
  // separate sets of constants.
  EXPECT_EQ(hostErrors.reports[0].id, kMsgDuplicateKey);
  EXPECT_EQ(hostErrors.reports[0].file, "PROVEEDORES");
  EXPECT_EQ(threadErrorStatus().ErrorCode(), kErrDuplicateKey);

  // Saved settings keep going to the library's own file in the current folder.
  ASSERT_EQ(settingsInUse(), librarySettings());
  ASSERT_EQ(settingsInUse()->Update("Export:RECE", "Loc:FechaDesde", "72687"), 0);
  EXPECT_TRUE(std::filesystem::exists(folder_ / "Ventanas.ini"));
  EXPECT_EQ(settingsInUse()->Fetch("Export:RECE", "Loc:FechaDesde"), "72687");
}

TEST_F(LibraryLifetime, WithNullsTheTableManagersReportThroughTheLibrarysHandler) {
  setDatabasePath((folder_ / "tolv.db").string());
  ASSERT_EQ(ensureDictionarySchema(), 0);
  ScriptedUser user;
  // In place before the failing insert, so that the box goes to the scripted user.
  UserScope scope(user);
  TOLV_INIT(nullptr, nullptr);
  ASSERT_EQ(ACCESS_PROVEEDORES.Open(), 0);
  ACCESS_PROVEEDORES.Clear();
  PROVE.Id_Proveedor = 8;
  EXPECT_EQ(ACCESS_PROVEEDORES.Insert(), 0);
  EXPECT_EQ(ACCESS_PROVEEDORES.Insert(), kErrDuplicateKey);
  ACCESS_PROVEEDORES.Close();
  // The library's own handler shows its box to the user.
  ASSERT_EQ(user.transcript().size(), 1u);
  EXPECT_EQ(user.transcript()[0].kind, TranscriptEntry::Kind::Message);
  // Only the table name is looked for, which leaves the wording of the message free to change.
  EXPECT_NE(user.transcript()[0].text.find("PROVEEDORES"), std::string::npos);
}

}  // namespace
}  // namespace tolv
