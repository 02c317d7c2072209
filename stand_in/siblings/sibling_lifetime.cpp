// Start-up and shutdown of the sibling libraries. The stand-ins keep no state
// of their own beyond whether each library is up; every call is recorded for
// the tests of the library's lifetime.
#include <map>
#include <mutex>

#include "platform/siblings.h"
#include "stand_in/siblings/kumro_reporting.h"
#include "stand_in/siblings/sibling_calls.h"

namespace tolv {
namespace {

// Keeps one process-wide log of start-up and shutdown calls, together with a flag per library that
// says whether it is up. The INIT and KILL procedures all go through record, which changes both
// under one mutex, so a reader never sees a call without its flag. KUMRO's pair also switches the
// data library's default error sink after recording.
struct CallLog {
  std::mutex mutex;
  std::vector<SiblingCall> calls;
  std::map<std::string, bool, std::less<>> up;
};

// The static is built on first use, and the language makes that safe even when several threads
// arrive together.
CallLog& log() {
  static CallLog instance;
  return instance;
}

void record(const std::string& library, bool init, ErrorClass* errorHandler, INIClass* settings) {
  CallLog& l = log();
  std::lock_guard lock(l.mutex);
  l.calls.push_back({library + (init ? ":INIT" : ":KILL"), errorHandler, settings});
  l.up[library] = init;
}

}  // namespace

std::vector<SiblingCall> siblingCalls() {
  CallLog& l = log();
  std::lock_guard lock(l.mutex);
  return l.calls;
}

void clearSiblingCalls() {
  CallLog& l = log();
  std::lock_guard lock(l.mutex);
  // The up flags survive the clearing, so a library initialised earlier still counts as
  // initialised.
  l.calls.clear();
}

bool siblingInitialised(const std::string& library) {
  CallLog& l = log();
  std::lock_guard lock(l.mutex);
  auto it = l.up.find(library);
  // Looking up with find avoids adding an entry for a name never recorded, which simply answers
  // false.
  return it != l.up.end() && it->second;
}

void KUMRO_INIT(ErrorClass* e, INIClass* s) {
  record("KUMRO", true, e, s);
  siblings_detail::kumroStart(e);
}
void KUMRO_KILL() {
  record("KUMRO", false, nullptr, nullptr);
  siblings_detail::kumroStop();
}
void WASMEN_INIT(ErrorClass* e, INIClass* s) { record("WASMEN", true, e, s); }
void WASMEN_KILL() { record("WASMEN", false, nullptr, nullptr); }
void FENDAL_INIT(ErrorClass* e, INIClass* s) { record("FENDAL", true, e, s); }
void FENDAL_KILL() { record("FENDAL", false, nullptr, nullptr); }
void GUDRIK_INIT(ErrorClass* e, INIClass* s) { record("GUDRIK", true, e, s); }
void GUDRIK_KILL() { record("GUDRIK", false, nullptr, nullptr); }
void HOSKIN_INIT(ErrorClass* e, INIClass* s) { record("HOSKIN", true, e, s); }
void HOSKIN_KILL() { record("HOSKIN", false, nullptr, nullptr); }
void TRAMEL_INIT(ErrorClass* e, INIClass* s) { record("TRAMEL", true, e, s); }
void TRAMEL_KILL() { record("TRAMEL", false, nullptr, nullptr); }
void PELGAR_INIT(ErrorClass* e, INIClass* s) { record("PELGAR", true, e, s); }
void PELGAR_KILL() { record("PELGAR", false, nullptr, nullptr); }

}  // namespace tolv
