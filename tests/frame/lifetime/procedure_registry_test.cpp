// The registry of exported entries and the calls by name that the C
// interface makes through it.
#include "frame/lifetime/procedure_registry.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "frame/lifetime/entry_calls.h"

namespace tolv {
namespace {

// Fills the shared registry with an initialiser, two plain procedures, a long procedure and a text
// function before each test, then looks them up and calls them by name. The free functions leave
// their traces in timesRun and lastLong, so a test can tell a call that ran its entry from one
// that was turned away. Each call is judged by its result code, and the text from lastCallError is
// checked after some of them.
int timesRun = 0;
int32_t lastLong = 0;
void countingProcedure() { ++timesRun; }
void failingProcedure() { throw std::runtime_error("se acabó el papel"); }
void longProcedure(int32_t value) { lastLong = value; }
std::string joinTexts(std::string_view a, std::string_view b) { return std::string(a) + "|" + std::string(b); }

class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registry outlives a test and refuses a name it already holds, so entries left by an
    // earlier test would make the registrations below throw.
    procedureRegistry().clear();
    timesRun = 0;
    ProcedureRegistry& r = procedureRegistry();
    r.addInitialiser("TOLV:INIT");
    r.add("Prueba:Contar", countingProcedure);
    r.add("Prueba:Fallar", failingProcedure);
    r.addLong("Prueba:Largo", longProcedure);
    r.addTextFunction("Prueba:Texto", joinTexts);
  }
  void TearDown() override { procedureRegistry().clear(); }
};

TEST_F(Registry, NamesKeepTheirRegistrationOrderAndCase) {
  EXPECT_EQ(procedureRegistry().names(),
            (std::vector<std::string>{"TOLV:INIT", "Prueba:Contar", "Prueba:Fallar", "Prueba:Largo",
                                      "Prueba:Texto"}));
  // Found without regard to case, as the system's callers write the names.
  ASSERT_NE(procedureRegistry().find("PRUEBA:CONTAR"), nullptr);
  EXPECT_EQ(procedureRegistry().find("prueba:contar")->name, "Prueba:Contar");
  // The whole name has to match: one letter more is enough to miss.
  EXPECT_EQ(procedureRegistry().find("prueba:contarx"), nullptr);
}

TEST_F(Registry, ASecondRegistrationOfANameIsRefused) {
  EXPECT_THROW(procedureRegistry().add("Prueba:Contar", countingProcedure), std::logic_error);
  // Names are unique across kinds: one held by an initialiser cannot be taken by a long procedure.
  EXPECT_THROW(procedureRegistry().addLong("TOLV:INIT", longProcedure), std::logic_error);
  EXPECT_THROW(procedureRegistry().add("prueba:contar", countingProcedure), std::logic_error);
  EXPECT_THROW(procedureRegistry().add("", countingProcedure), std::logic_error);
  EXPECT_THROW(procedureRegistry().add("Prueba:Nulo", nullptr), std::logic_error);
  // The five refused registrations left nothing behind; these are the five entries from SetUp.
  EXPECT_EQ(procedureRegistry().size(), 5u);
}

TEST_F(Registry, CallsReachTheirEntryOrSayWhyNot) {
  EXPECT_EQ(callProcedure("Prueba:Contar"), kCallDone);
  EXPECT_EQ(timesRun, 1);
  EXPECT_EQ(lastCallError(), "");

  EXPECT_EQ(callProcedure("Prueba:NoExiste"), kCallNotExported);
  EXPECT_NE(lastCallError().find("Prueba:NoExiste"), std::string::npos);
  EXPECT_EQ(callProcedure("TOLV:INIT"), kCallWrongKind);
  EXPECT_EQ(callProcedure("Prueba:Largo"), kCallWrongKind);
  EXPECT_EQ(callLongProcedure("Prueba:Contar", 1), kCallWrongKind);
  // Still 1 from the first call: asking for Prueba:Contar as a long procedure did not run it.
  EXPECT_EQ(timesRun, 1);

  EXPECT_EQ(callProcedure("PRUEBA:CONTAR"), kCallDone);
  EXPECT_EQ(timesRun, 2);
  EXPECT_EQ(callLongProcedure("Prueba:Largo", 4711), kCallDone);
  EXPECT_EQ(lastLong, 4711);
  std::string answer;
  EXPECT_EQ(callTextFunction("Prueba:Texto", "Cbtes", "Fecha", answer), kCallDone);
  EXPECT_EQ(answer, "Cbtes|Fecha");
}

TEST_F(Registry, AFailingProcedureIsStoppedAtTheCall) {
  EXPECT_EQ(callProcedure("Prueba:Fallar"), kCallFailed);
  EXPECT_EQ(lastCallError(), "Prueba:Fallar: se acabó el papel");
  // A call that succeeds clears the text of the failure before it, so lastCallError speaks of the
  // latest call.
  EXPECT_EQ(callProcedure("Prueba:Contar"), kCallDone);
  EXPECT_EQ(lastCallError(), "");
}

}  // namespace
}  // namespace tolv
