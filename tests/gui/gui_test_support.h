// What the desktop front-end's tests share: a folder of the test's own with
// the demo database (made by `tolv demo`), the library started on it as the
// host starts it, the desktop user with timers that do not wait, and a
// robot that plays steps on the widgets while the procedure waits for the
// person (each step is tried on Qt's loop until it says it is done; a step
// that never is fails the test, and the robot then closes every box and
// window so the run ends).
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/window.h"
#include "stand_in/gui/gui_user.h"
#include "stand_in/gui/window_view.h"

namespace tolv::gui::testing {

namespace fs = std::filesystem;

// Runs a command line; its exit status.
int shell(const std::string& command);
std::string slurp(const fs::path& path);
std::string quoted(const std::string& text);
// Where the tests leave the screenshots a person can look at.
fs::path screenshotFolder();
// Saves a widget's picture there as NAME.png ("$" written "_").
void saveScreenshot(QWidget* widget, const std::string& name);

class Robot : public QObject {
 public:
  using Step = std::function<bool()>;
  explicit Robot(GuiUser& user, std::chrono::milliseconds patience = std::chrono::seconds(20));
  // Adds a step; `what` names it in a failure.
  Robot& then(const std::string& what, Step step);
  bool finished() const { return steps_.empty(); }
  bool failed() const { return failed_; }

 private:
  void tick();
  void escape();
  GuiUser& user_;
  std::deque<std::pair<std::string, Step>> steps_;
  QTimer timer_;
  std::chrono::milliseconds patience_;
  std::chrono::steady_clock::time_point since_;
  bool failed_ = false;
};

// The top modal dialog of a class, or null.
template <class T>
T* modal() {
  return qobject_cast<T*>(QApplication::activeModalWidget());
}

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs a procedure with the desktop user; tolv_call's status.
  int run(const std::string& procedure);
  // The view of the window that waits for the person, when it is the one
  // of that definition and is shown.
  WindowView* viewShowing(const std::string& definition);

  fs::path folder_;
  fs::path database_;
  GuiUser user_;
};

}  // namespace tolv::gui::testing
