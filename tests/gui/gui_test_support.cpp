// The front-end tests' folder, database and robot.
#include "tests/gui/gui_test_support.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>
#include <QPixmap>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/datalib.h"
#include "platform/host.h"
#include "stand_in/host/host_session.h"
#include "stand_in/host/host_settings.h"

namespace tolv::gui::testing {

// Gives each test its own folder and database, and a robot that acts while a procedure holds the
// test's thread. SetUp makes the database with the host binary, starts the library and opens the
// database in it. run() then enters the procedure, and Qt's loop inside that call fires tick(),
// which tries the step at the front of the queue. TearDown stops the library and closes the
// connection before it deletes the folder.
int shell(const std::string& command) { return std::system(command.c_str()); }

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string quoted(const std::string& text) {
  std::string q = "'";
  // A quote cannot stand inside single quotes, so each one closes the string, adds an escaped
  // quote and opens it again: it's becomes 'it'\''s'.
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

fs::path screenshotFolder() {
  fs::path folder = fs::path(TOLV_BINARY_DIR) / "gui-screenshots";
  fs::create_directories(folder);
  return folder;
}

void saveScreenshot(QWidget* widget, const std::string& name) {
  std::string file = name;
  for (char& c : file)
    if (c == '$' || c == ':' || c == ' ') c = '_';
  const fs::path path = screenshotFolder() / (file + ".png");
  fs::create_directories(path.parent_path());
  ASSERT_TRUE(widget->grab().save(QString::fromStdString(path.string())))
      << "screenshot of " << name;
}

// ---------------------------------------------------------------- robot

Robot::Robot(GuiUser& user, std::chrono::milliseconds patience) : user_(user), patience_(patience) {
  timer_.setInterval(2);
  connect(&timer_, &QTimer::timeout, this, &Robot::tick);
  timer_.start();
  // The first step's patience runs from here, so time spent before the procedure's loop starts
  // counts against it.
  since_ = std::chrono::steady_clock::now();
}

Robot& Robot::then(const std::string& what, Step step) {
  steps_.emplace_back(what, std::move(step));
  return *this;
}

void Robot::tick() {
  if (failed_) return escape();
  if (steps_.empty()) return;
  if (steps_.front().second()) {
    steps_.pop_front();
    // Each step gets the whole patience, however long the one before it took.
    since_ = std::chrono::steady_clock::now();
    return;
  }
  if (std::chrono::steady_clock::now() - since_ > patience_) {
    ADD_FAILURE() << "the robot waited in vain for: " << steps_.front().first;
    failed_ = true;
    // This also makes finished() true; the failure itself is told by ADD_FAILURE and failed().
    steps_.clear();
  }
}

void Robot::escape() {
  // One layer goes per tick: a modal box first, and the window on a later tick when no box is
  // left.
  if (QWidget* box = QApplication::activeModalWidget()) {
    if (auto* dialog = qobject_cast<QDialog*>(box)) dialog->reject();
    else box->close();
    return;
  }
  if (WindowView* view = user_.currentView()) view->queue([](Window& w) { w.close(); });
}

// ---------------------------------------------------------------- fixture

void GuiTest::SetUp() {
  folder_ = fs::temp_directory_path() / ("tolv-gui-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(folder_);
  fs::create_directories(folder_);
  database_ = folder_ / "demo.db";
  ASSERT_EQ(shell(quoted(TOLV_HOST) + " demo --db " + quoted(database_.string()) + " >/dev/null"), 0);
  setenv("TEMP", (folder_ / "temp").c_str(), 1);
  tolv_init(nullptr, nullptr);
  std::string error;
  ASSERT_TRUE(host::openHostDatabase(database_.string(), error)) << error;
  ASSERT_TRUE(host::setHostGlobals({{"GLO:ID_EMPRESA", "1"}}, error)) << error;
  ASSERT_TRUE(host::setHostSettings(database_.string(), {}, error)) << error;
  user_.setTimerScale(0);
}

void GuiTest::TearDown() {
  tolv_kill();
  closeThreadConnection();
  setDatabasePath("");
  fs::remove_all(folder_);
}

int GuiTest::run(const std::string& procedure) {
  UserScope scope(user_);
  return tolv_call(procedure.c_str());
}

WindowView* GuiTest::viewShowing(const std::string& definition) {
  WindowView* view = user_.currentView();
  // Null also covers a view that is hidden or disabled, so a robot step that gets it can return
  // false and be tried again.
  if (!view || !view->isVisible() || !view->isEnabled() || !user_.currentWindow()) return nullptr;
  return user_.currentWindow()->name() == definition ? view : nullptr;
}

}  // namespace tolv::gui::testing
