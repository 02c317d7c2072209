// No touch screen and no touch keyboard on this system: the device reports
// no touch points and every keyboard start fails as a missing program does.
// The attempts are kept for the tests.
#include "stand_in/os/touch_keyboard.h"

#include <mutex>

#include "platform/os.h"

namespace tolv {

namespace {
std::mutex gMutex;
std::vector<std::string> gStarts;
}  // namespace

int touchPointCount() { return 0; }

int startTouchKeyboard(std::string_view program) {
  std::lock_guard<std::mutex> lock(gMutex);
  gStarts.emplace_back(program);
  return kProgramNotStarted;
}

std::vector<std::string> touchKeyboardStarts() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gStarts;
}

void clearTouchKeyboardStarts() {
  std::lock_guard<std::mutex> lock(gMutex);
  gStarts.clear();
}

}  // namespace tolv
