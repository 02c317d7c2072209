// The library's thread hooks: each thread that runs in the library has its
// own error status, and what its procedures leave to clean up runs when the
// thread ends, latest first.
#include "frame/lifetime/thread_hooks.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "frame/lifetime/entry_calls.h"
#include "frame/lifetime/library_lifetime.h"
#include "platform/classlib.h"

namespace tolv {
namespace {

std::vector<std::string> cleanedUp;

void Prueba_Vistas() {
  enterLibraryThread().atThreadEnd([] { cleanedUp.push_back("primera vista"); });
  enterLibraryThread().atThreadEnd([] { cleanedUp.push_back("segunda vista"); });
}

TEST(ThreadHooks, ACallingThreadHasItsOwnStatusAndItsCleanUpsRunWhenItEnds) {
  load([](ProcedureRegistry& registry) { registry.add("Prueba:Vistas", Prueba_Vistas); });
  cleanedUp.clear();
  const ErrorStatusClass* mine = &enterLibraryThread().errorStatus();
  EXPECT_EQ(mine, &threadErrorStatus());
  const ErrorStatusClass* theirs = nullptr;
  std::thread host([&] {
    EXPECT_EQ(callProcedure("Prueba:Vistas"), kCallDone);
    theirs = &enterLibraryThread().errorStatus();
    EXPECT_TRUE(cleanedUp.empty());
  });
  host.join();
  EXPECT_NE(theirs, mine);
  EXPECT_EQ(cleanedUp, (std::vector<std::string>{"segunda vista", "primera vista"}));
  unload();
}

}  // namespace
}  // namespace tolv
