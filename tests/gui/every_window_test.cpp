// Every window on the offscreen screen: each definition draws one widget
// per control, and each exported procedure opens its windows without an
// error; a picture of each is left in build/gui-screenshots/ for a person
// to look at.
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <set>

#include "platform/host.h"
#include "tests/gui/gui_test_support.h"

namespace tolv::gui::testing {
namespace {

using EveryWindow = GuiTest;

TEST_F(EveryWindow, EachDefinitionDrawsAWidgetForEveryControlInsideTheWindow) {
  UserScope scope(user_);
  size_t drawn = 0;
  for (const std::string& name : windowDefinitionNames()) {
    const WindowDefinition& definition = windowDefinition(name);
    if (definition.report) continue;
    SCOPED_TRACE(name);
    Window window(definition);
    window.open();
    WindowView* view = user_.viewOf(window);
    ASSERT_NE(view, nullptr);
    view->refresh(window);
    view->show();
    for (const Control& c : definition.controls) {
      QWidget* widget = view->widgetOf(c.number);
      EXPECT_NE(widget, nullptr) << "control " << c.number;
      if (widget && c.kind != ControlKind::Tab && c.width > 0 && c.height > 0)
        EXPECT_TRUE(view->rect().intersects(widget->geometry())) << "control " << c.number << " stands outside";
    }
    saveScreenshot(view, "definitions/" + name);
    window.destroy();
    EXPECT_EQ(user_.viewOf(window), nullptr);
    ++drawn;
  }
  EXPECT_GT(drawn, 40u);
}

TEST_F(EveryWindow, EachProcedureOpensItsWindowsWithoutAnError) {
  std::string procedure;
  std::set<std::string> shot;  // what has its picture already
  std::map<std::string, std::vector<std::string>> shown;  // procedure -> windows and boxes it showed
  // Pictures every window and box once, then leaves it as Esc would (a box
  // by its escape button, a dialog cancelled).
  QTimer explorer;
  explorer.setInterval(2);
  QObject::connect(&explorer, &QTimer::timeout, [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      const std::string what = modal->objectName().toStdString() + ": " + modal->windowTitle().toStdString();
      shown[procedure].push_back(what);
      if (shot.insert(procedure + what).second) saveScreenshot(modal, procedure + "_" + modal->objectName().toStdString());
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
      return;
    }
    WindowView* view = user_.currentView();
    if (!view || !view->isVisible() || !view->isEnabled() || view->hasSteps() || !user_.currentWindow()) return;
    const std::string name = user_.currentWindow()->name();
    shown[procedure].push_back(name);
    if (shot.insert(name).second) saveScreenshot(view, name);
    view->queue([](Window& w) { w.close(); });
  });
  explorer.start();

  for (const char* const* entry = tolv_procedures(); *entry; ++entry) {
    procedure = *entry;
    if (procedure == "TOLV:INIT" || procedure == "TOLV:KILL") continue;
    SCOPED_TRACE(procedure);
    UserScope scope(user_);
    int status = tolv_call(procedure.c_str());
    if (status == 2) status = tolv_call_long(procedure.c_str(), 1);
    if (status == 2) continue;  // a function of two texts: no window
    EXPECT_EQ(status, 0) << tolv_last_error();
    EXPECT_FALSE(shown[procedure].empty()) << "showed nothing";
  }
  EXPECT_GT(shown.size(), 40u);
}

}  // namespace
}  // namespace tolv::gui::testing
