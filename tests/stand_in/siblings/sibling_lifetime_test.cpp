// The siblings' start-up and shutdown as the stand-ins record and apply it:
// KUMRO hands the host's error handler to the data library's managers.
#include <gtest/gtest.h>

#include "platform/classlib.h"
#include "platform/datalib.h"
#include "platform/siblings.h"
#include "stand_in/siblings/sibling_calls.h"

namespace tolv {
namespace {

// Calls the siblings' start-up and shutdown procedures and reads back the state they change
// outside the test: the list of recorded calls and the default sink for data errors.
// CountingErrors keeps the number and the last id of its reports, which shows whether an error
// sent to the sink reached the host's handler. Both tests clear the call list when they end.
class CountingErrors : public ErrorClass {
 public:
  int reports = 0;
  int lastId = 0;

 protected:
  uint8_t report(int id, std::string_view, std::string_view) override {
    ++reports;
    lastId = id;
    return kLevelNotify;
  }
};

TEST(SiblingLifetime, CallsAreRecordedWithTheirArguments) {
  clearSiblingCalls();
  CountingErrors errors;
  INIClass settings;
  WASMEN_INIT(&errors, &settings);
  PELGAR_INIT(nullptr, nullptr);
  WASMEN_KILL();
  EXPECT_EQ(siblingCalls(), (std::vector<SiblingCall>{{"WASMEN:INIT", &errors, &settings},
                                                      {"PELGAR:INIT", nullptr, nullptr},
                                                      {"WASMEN:KILL", nullptr, nullptr}}));
  EXPECT_FALSE(siblingInitialised("WASMEN"));
  EXPECT_TRUE(siblingInitialised("PELGAR"));
  // Ends the start-up still open; the list is cleared afterwards because a kill is recorded too.
  PELGAR_KILL();
  clearSiblingCalls();
}

TEST(SiblingLifetime, KumroHandsTheHostsHandlerToTheManagersUntilItsKill) {
  CountingErrors errors;
  KUMRO_INIT(nullptr, nullptr);
  // A start-up without a handler leaves the standard error sink in place.
  EXPECT_EQ(&defaultErrorSink(), &stderrErrorSink());
  KUMRO_INIT(&errors, nullptr);
  EXPECT_EQ(&defaultErrorSink(), errors.DataErrorSink());
  DataError failure;
  failure.code = kErrFileNotFound;
  failure.text = dataErrorText(kErrFileNotFound);
  failure.operation = DataOperation::Open;
  failure.file = "CBTES";
  defaultErrorSink().reportDataError(failure);
  EXPECT_EQ(errors.reports, 1);
  EXPECT_EQ(errors.lastId, kMsgOpenFailed);
  // Must come before errors goes out of scope, as the default sink belongs to it until then.
  KUMRO_KILL();
  EXPECT_EQ(&defaultErrorSink(), &stderrErrorSink());
  clearSiblingCalls();
}

}  // namespace
}  // namespace tolv
