// The library's start-up and shutdown: the once-only flags, the siblings'
// order and arguments, and the references in use.
#include "frame/library_lifetime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stand_in/siblings/sibling_calls.h"

namespace tolv {
namespace {

// The order matters, because the tests compare the recorded calls as whole vectors. A sibling
// added, removed or moved in the start-up has to change here too.
const std::vector<std::string> kSiblings = {"KUMRO", "WASMEN", "FENDAL", "GUDRIK",
                                            "HOSKIN", "TRAMEL", "PELGAR"};

// Builds one call per sibling in list order, all with the same two pointers; for "INIT" the first
// is "KUMRO:INIT" and the last "PELGAR:INIT".
std::vector<SiblingCall> expectedCalls(const std::string& operation, const void* errorHandler,
                                       const void* settings) {
  std::vector<SiblingCall> calls;
  for (const std::string& library : kSiblings) {
    calls.push_back({library + ":" + operation, errorHandler, settings});
  }
  return calls;
}

// Each test starts from a fresh load. The recorded calls are cleared after it, so that the list
// holds only what the test itself causes.
class LibraryLifetime : public ::testing::Test {
 protected:
  void SetUp() override {
    load();
    clearSiblingCalls();
  }
  void TearDown() override { unload(); }
};

TEST_F(LibraryLifetime, InitWithNullsStartsTheSiblingsInOrderWithNulls) {
  TOLV_INIT(nullptr, nullptr);
  EXPECT_EQ(siblingCalls(), expectedCalls("INIT", nullptr, nullptr));
  EXPECT_EQ(errorHandlerInUse(), libraryErrorHandler());
  EXPECT_EQ(settingsInUse(), librarySettings());
}

// The two host pointers are made-up addresses with no object behind them, so they may be compared
// but not dereferenced. Had the second call counted, they would show up in the sibling calls or as
// the references in use.
TEST_F(LibraryLifetime, OnlyTheFirstInitCounts) {
  auto* hostErrors = reinterpret_cast<ErrorClass*>(0x1000);
  auto* hostSettings = reinterpret_cast<INIClass*>(0x2000);
  TOLV_INIT(nullptr, nullptr);
  TOLV_INIT(hostErrors, hostSettings);
  EXPECT_EQ(siblingCalls(), expectedCalls("INIT", nullptr, nullptr));
  EXPECT_EQ(errorHandlerInUse(), libraryErrorHandler());
  EXPECT_EQ(settingsInUse(), librarySettings());
}

// Without an INIT the shutdown still reaches all seven siblings, with null arguments, and the
// second KILL adds no calls.
TEST_F(LibraryLifetime, KillWithoutInitShutsTheSiblingsDownOnce) {
  TOLV_KILL();
  TOLV_KILL();
  EXPECT_EQ(siblingCalls(), expectedCalls("KILL", nullptr, nullptr));
}

TEST_F(LibraryLifetime, InitAfterKillDoesNothing) {
  // Whether or not an INIT came first: once shut down, the siblings stay down.
  for (bool initFirst : {true, false}) {
    // SetUp has already loaded the library, and the first pass leaves it shut down, so each pass
    // unloads and loads again to start with clear flags.
    unload();
    load();
    if (initFirst) TOLV_INIT(nullptr, nullptr);
    TOLV_KILL();
    // Drops the calls of the first INIT and the KILL, so that an empty list speaks only for the
    // INIT that follows.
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
  // Seven INIT calls followed by seven KILL calls, fourteen in all, show that both flags were
  // reset by the new load.
  std::vector<SiblingCall> expected = expectedCalls("INIT", nullptr, nullptr);
  for (const SiblingCall& call : expectedCalls("KILL", nullptr, nullptr)) expected.push_back(call);
  EXPECT_EQ(siblingCalls(), expected);
}

TEST_F(LibraryLifetime, TheLifetimeEntriesAreExported) {
  EXPECT_EQ(procedureRegistry().names(), (std::vector<std::string>{"TOLV:INIT", "TOLV:KILL"}));
  // TearDown unloads once more after this, so unload has to bear being called twice in a row.
  unload();
  EXPECT_TRUE(procedureRegistry().empty());
  EXPECT_EQ(errorHandlerInUse(), nullptr);
  EXPECT_EQ(settingsInUse(), nullptr);
}

}  // namespace
}  // namespace tolv
